#pragma once

#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

// A list of the live components of one type, kept by the components themselves, for code that
// wants every one of a type now and then (a report, a tool): it walks those instead of every
// component of every object. A component type joins by deriving from Registered<Itself> after its
// component base; its subclasses are listed with it. Joining and leaving cost a push and a swap.
template <class T>
class Registered {
public:
    // Every listed component as FindObjectsOfType<T>(includeInactive) finds it: the same ones,
    // in the same order.
    static std::vector<T*> Instances(bool includeInactive = false) {
        std::vector<std::pair<std::pair<size_t, size_t>, T*>> placed;
        placed.reserve(Members().size());
        for (Registered* const member : Members()) {
            T* const component = static_cast<T*>(member);
            if (const auto place = detail::ObjectWalkPlace(component, includeInactive)) {
                placed.emplace_back(*place, component);
            }
        }
        std::sort(placed.begin(), placed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T*> found;
        found.reserve(placed.size());
        for (const auto& [place, component] : placed) {
            found.push_back(component);
        }
        return found;
    }

protected:
    Registered() : _member(Members().size()) { Members().push_back(this); }
    ~Registered() {
        std::vector<Registered*>& members = Members();
        members[_member] = members.back();
        members[_member]->_member = _member;
        members.pop_back();
    }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

private:
    // Never destroyed: components of the engine's own statics may leave it at exit.
    static std::vector<Registered*>& Members() {
        static std::vector<Registered*>* const members = new std::vector<Registered*>();
        return *members;
    }

    size_t _member;  // the place in Members()
};

}  // namespace Engine
