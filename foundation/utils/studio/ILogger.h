#pragma once

#include "foundation/utils/studio/LogLevel.h"

#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::Logger {

// A logger of format texts with "{0}"-style positional placeholders. The arguments travel as
// fmt's type-erased list, so a placeholder's format spec ("{0:.2f}") applies to
// the value itself.
class ILogger {
public:
    virtual ~ILogger() = default;

    virtual void Log(LogLevel level, std::string_view format, fmt::format_args args) = 0;

    // Convenience form; booleans print as "True" / "False", as the game's texts show them.
    template <class... Args>
    void Log(LogLevel level, std::string_view format, const Args&... args) {
        Forward(level, format, Display(args)...);
    }

private:
    template <class T>
    static decltype(auto) Display(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return std::string_view(value ? "True" : "False");
        } else {
            return (value);
        }
    }

    template <class... Shown>
    void Forward(LogLevel level, std::string_view format, const Shown&... shown) {
        Log(level, format, fmt::format_args(fmt::make_format_args(shown...)));
    }
};

}  // namespace QuorVella::Scripts::Core::Logger
