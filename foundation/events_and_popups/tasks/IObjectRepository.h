#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace QuorVella {

// A view of a repository's list, read as it is walked: each step reads the list as it is at that
// moment, so objects added or removed meanwhile show (or stop showing) from the next step on. With
// a query only the items for which it is true are yielded, and the query runs as the view is read.
template <class T>
class RepositorySequence {
public:
    using Query = std::function<bool(const T&)>;

    RepositorySequence(std::shared_ptr<const std::vector<T>> source, Query query)
        : _source(std::move(source)), _query(std::move(query)) {}

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator(const RepositorySequence* sequence, size_t index) : _sequence(sequence), _index(index) {
            SkipRejected();
        }

        const T&  operator*() const { return (*_sequence->_source)[_index]; }
        Iterator& operator++() {
            ++_index;
            SkipRejected();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return _index >= _sequence->_source->size(); }

    private:
        void SkipRejected() {
            const std::vector<T>& list = *_sequence->_source;
            while (_index < list.size() && _sequence->_query && !_sequence->_query(list[_index])) {
                ++_index;
            }
        }

        const RepositorySequence* _sequence;
        size_t                    _index;
    };

    Iterator                begin() const { return Iterator(this, 0); }
    std::default_sentinel_t end() const { return {}; }

    // Reads the whole sequence now.
    std::vector<T> ToList() const {
        std::vector<T> items;
        for (const T& item : *this) {
            items.push_back(item);
        }
        return items;
    }
    size_t Count() const {
        size_t count = 0;
        for (auto it = begin(); it != end(); ++it) {
            ++count;
        }
        return count;
    }

private:
    std::shared_ptr<const std::vector<T>> _source;
    Query                                 _query;  // none: every item
};

// A store of items that can be added, taken back newest first, and queried.
template <class T>
class IObjectRepository {
public:
    using Query = typename RepositorySequence<T>::Query;

    virtual ~IObjectRepository() = default;

    virtual void Add(T item) = 0;
    virtual T    RemoveAndGet() = 0;
    virtual bool Update(T item) = 0;
    // Every item (the live list) without a query, else the items the query accepts, in order.
    virtual RepositorySequence<T> GetAll(Query query = nullptr) = 0;
};

// The repositories the carry-stack and spawner templates share: scene objects by weak handle.
using SceneObjectRepository = IObjectRepository<Engine::Ref<Engine::GameObject>>;

}  // namespace QuorVella
