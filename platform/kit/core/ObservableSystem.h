#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/IObserver.h"
#include "platform/kit/core/Subscription.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace MetaKit {

// Base of the kit systems others watch (the ledger, progressions, energies, the economy store,
// achievements). `T` is the derived system itself: observers receive it, so they read the
// current state from it.
//
// - Subscribing delivers one notification at once, inside Subscribe, with the current state.
// - Each NotifyObservers call notifies every subscriber in subscription order. A subscriber added
//   during a notification is not called by it (it had its own at once); one disposed during a
//   notification is not called after its disposal.
// - A subscriber that throws is logged through the system's logger and skipped; the others are
//   still called, and it stays subscribed.
// - A subscriber given an owner is dropped once the owner has expired (pass a component's
//   LifetimeToken(), so a destroyed component is never called).
template <class T>
class ObservableSystem {
public:
    ObservableSystem(const ObservableSystem&) = delete;
    ObservableSystem& operator=(const ObservableSystem&) = delete;

    // The observer must outlive its subscription, or name an owner whose expiry ends it.
    Subscription Subscribe(IObserver<T>& observer, std::weak_ptr<const void> owner = {}) {
        return Add(Entry{0, &observer, {}, std::move(owner), false, false});
    }

    Subscription Subscribe(std::function<void(T&)> onNext, std::weak_ptr<const void> owner = {}) {
        if (!onNext) {
            throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'onNext')");
        }
        return Add(Entry{0, nullptr, std::move(onNext), std::move(owner), false, false});
    }

    // Subscriptions a notification beginning now would call.
    int ObserverCount() const {
        int count = 0;
        for (const std::unique_ptr<Entry>& entry : _list->entries) {
            count += _list->IsLive(*entry) ? 1 : 0;
        }
        return count;
    }

protected:
    explicit ObservableSystem(std::shared_ptr<ILogger> logger)
        : _list(std::make_shared<List>()), _logger(std::move(logger)) {}
    virtual ~ObservableSystem() = default;

    // Tells every subscriber the system's current state.
    void NotifyObservers() {
        Dispatch([this](Entry& entry) { Deliver(entry); });
    }

    void NotifyCompleted() {
        Dispatch([](Entry& entry) {
            if (entry.observer != nullptr) {
                entry.observer->OnCompleted();
            }
        });
    }

    void NotifyError(std::exception_ptr error) {
        Dispatch([&error](Entry& entry) {
            if (entry.observer != nullptr) {
                entry.observer->OnError(error);
            }
        });
    }

private:
    struct Entry {
        uint64_t                  id;
        IObserver<T>*             observer;  // or onNext
        std::function<void(T&)>   onNext;
        std::weak_ptr<const void> owner;
        bool                      hasOwner;
        bool                      removed;
    };

    // Shared with the handles, so a handle disposed after the system is gone finds nothing.
    class List final : public detail::ObserverListBase {
    public:
        bool Remove(uint64_t id) override {
            Entry* entry = Find(id);
            if (entry == nullptr || !IsLive(*entry)) {
                return false;
            }
            entry->removed = true;
            CompactIfIdle();
            return true;
        }

        bool Contains(uint64_t id) const override {
            const Entry* entry = const_cast<List*>(this)->Find(id);
            return entry != nullptr && IsLive(*entry);
        }

        static bool IsLive(const Entry& entry) {
            return !entry.removed && !(entry.hasOwner && entry.owner.expired());
        }

        Entry* Find(uint64_t id) {
            const auto it =
                std::lower_bound(entries.begin(), entries.end(), id,
                                 [](const std::unique_ptr<Entry>& e, uint64_t v) { return e->id < v; });
            return it == entries.end() || (*it)->id != id ? nullptr : it->get();
        }

        // Entries are erased only while no notification walks the list.
        void CompactIfIdle() {
            if (depth == 0) {
                std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return !IsLive(*e); });
            }
        }

        std::vector<std::unique_ptr<Entry>> entries;  // in subscription order, ids ascending
        uint64_t                            lastId = 0;
        int                                 depth = 0;  // notifications running
    };

    static bool HasOwner(const std::weak_ptr<const void>& owner) {
        // A weak pointer that was never bound compares equivalent to an empty one.
        const std::weak_ptr<const void> empty;
        return owner.owner_before(empty) || empty.owner_before(owner);
    }

    Subscription Add(Entry entry) {
        // An owner that has already expired still counts as one: the subscription is then dead.
        entry.hasOwner = HasOwner(entry.owner);
        entry.id = ++_list->lastId;
        _list->entries.push_back(std::make_unique<Entry>(std::move(entry)));
        Entry&         added = *_list->entries.back();
        const uint64_t id = added.id;
        Subscription   handle(_list, id);
        // The list is held so that the entry stays put while it is notified.
        const std::shared_ptr<List> list = _list;
        ++list->depth;
        if (List::IsLive(added)) {
            Guarded(added, [this](Entry& e) { Deliver(e); });
        }
        --list->depth;
        list->CompactIfIdle();
        return handle;
    }

    template <class Call>
    void Dispatch(const Call& call) {
        const std::shared_ptr<List> list = _list;
        const size_t                count = list->entries.size();
        ++list->depth;
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = *list->entries[i];
            if (List::IsLive(entry)) {
                Guarded(entry, call);
            }
        }
        --list->depth;
        list->CompactIfIdle();
    }

    template <class Call>
    void Guarded(Entry& entry, const Call& call) {
        try {
            call(entry);
        } catch (...) {
            LogObserverFailure(std::current_exception());
        }
    }

    void Deliver(Entry& entry) {
        T& self = static_cast<T&>(*this);
        if (entry.observer != nullptr) {
            entry.observer->OnNext(self);
        } else {
            entry.onNext(self);
        }
    }

    void LogObserverFailure(std::exception_ptr error) {
        std::string source = "ObservableSystem";
        if constexpr (requires(const T& system) { system.Name(); }) {
            source = static_cast<const T&>(*this).Name();
        }
        const std::string text = Engine::Debug::Describe(error);
        if (_logger != nullptr) {
            _logger->Error("{0}: an observer failed and was skipped: {1}", source, text);
        } else {
            Engine::Debug::LogErrorFormat("{0}: an observer failed and was skipped: {1}", source, text);
        }
    }

    std::shared_ptr<List>    _list;
    std::shared_ptr<ILogger> _logger;  // may be none: failures then go to the engine log
};

}  // namespace MetaKit
