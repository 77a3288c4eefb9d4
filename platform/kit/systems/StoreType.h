#pragma once

#include <string_view>

namespace MetaKit {

// The app store the economy system sells real-money items through.
enum class StoreType { Unspecified = 0, Android = 1 };

// The enumerator's name ("Android").
constexpr std::string_view ToString(StoreType store) {
    switch (store) {
    case StoreType::Android:
        return "Android";
    case StoreType::Unspecified:
        break;
    }
    return "Unspecified";
}

}  // namespace MetaKit
