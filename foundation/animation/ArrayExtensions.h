#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/Random.h"

#include <utility>
#include <vector>

namespace QuorVella::Extensions {

// List helpers drawing from the engine's generator, so they repeat under the same seed.
class ArrayExtensions {
public:
    // The element at a uniform index in [0, count). Throws ArgumentException for an empty list.
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        if (list.empty()) {
            throw Engine::ArgumentException("Cannot pick a random element from an empty list.");
        }
        return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // Fisher-Yates in place: from the last index i down to 1, element i swaps with the one at a
    // uniform index in [0, i]. Lists of fewer than two elements draw nothing.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) {
            const int j = Engine::Random::Range(0, i + 1);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }

    // A new list with the elements in reverse order; the input is left as it was.
    template <class T>
    static std::vector<T> ReverseArray(const std::vector<T>& array) {
        return std::vector<T>(array.rbegin(), array.rend());
    }
};

}  // namespace QuorVella::Extensions
