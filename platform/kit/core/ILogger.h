#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

namespace MetaKit {

enum class LogSeverity { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace detail {

// Booleans print as "True" and "False", as the game's texts show them; everything else as fmt
// prints it.
template <class T>
decltype(auto) ForDisplay(T&& value) {
    if constexpr (std::is_same_v<std::remove_cvref_t<T>, bool>) {
        return std::string_view(value ? "True" : "False");
    } else {
        return std::forward<T>(value);
    }
}

template <class T>
using DisplayType = decltype(ForDisplay(std::declval<T>()));

}  // namespace detail

// The kit's logger, handed to every global system at construction. Messages are format texts
// with "{0}"-style positional placeholders, checked against the arguments when compiled.
class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Write(LogSeverity severity, std::string_view message) = 0;
    // Whether a message of `severity` is kept at all; the text of one that is not is never built.
    virtual bool Accepts(LogSeverity /*severity*/) const { return true; }

    template <class... Args>
    void Debug(fmt::format_string<detail::DisplayType<Args>...> format, Args&&... args) {
        if (Accepts(LogSeverity::Debug)) {
            Write(LogSeverity::Debug, Compose(fmt::string_view(format), std::forward<Args>(args)...));
        }
    }
    template <class... Args>
    void Info(fmt::format_string<detail::DisplayType<Args>...> format, Args&&... args) {
        if (Accepts(LogSeverity::Info)) {
            Write(LogSeverity::Info, Compose(fmt::string_view(format), std::forward<Args>(args)...));
        }
    }
    template <class... Args>
    void Warning(fmt::format_string<detail::DisplayType<Args>...> format, Args&&... args) {
        if (Accepts(LogSeverity::Warning)) {
            Write(LogSeverity::Warning, Compose(fmt::string_view(format), std::forward<Args>(args)...));
        }
    }
    template <class... Args>
    void Error(fmt::format_string<detail::DisplayType<Args>...> format, Args&&... args) {
        if (Accepts(LogSeverity::Error)) {
            Write(LogSeverity::Error, Compose(fmt::string_view(format), std::forward<Args>(args)...));
        }
    }

private:
    // The text was checked against the displayed argument types when the call was compiled.
    template <class... Args>
    static std::string Compose(fmt::string_view format, Args&&... args) {
        return fmt::format(fmt::runtime(format), detail::ForDisplay(std::forward<Args>(args))...);
    }
};

}  // namespace MetaKit
