#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Exception = 4, Off = 5 };

// The engine log. Messages below the level filter are dropped; everything else reaches the
// console sink and every attached capture.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Logs an exception as "<TypeName>: <message>" at the exception level.
    static void LogException(const std::exception& error);
    static void LogException(std::exception_ptr error);
    static void Write(LogLevel level, std::string_view message);

    // fmt-formatted variants ("{0}" positional arguments work as fmt reads them).
    template <class... Args>
    static void LogFormat(fmt::format_string<Args...> format, Args&&... args) {
        Log(fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void LogWarningFormat(fmt::format_string<Args...> format, Args&&... args) {
        LogWarning(fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void LogErrorFormat(fmt::format_string<Args...> format, Args&&... args) {
        LogError(fmt::format(format, std::forward<Args>(args)...));
    }

    static void     SetLevel(LogLevel level);
    static LogLevel Level();
    // Whether a message at `level` would be kept anywhere: by an attached capture, or by a console
    // that is on and lets the level through. A caller that builds its text first checks this.
    static bool Keeps(LogLevel level);
    // Console output on or off (the headless runner keeps it quiet unless asked).
    static void SetConsoleEnabled(bool enabled);

    // The text of an exception as the log prints it: "<TypeName>: <message>".
    static std::string Describe(const std::exception& error);
    static std::string Describe(std::exception_ptr error);
};

struct LogEntry {
    LogLevel    level;
    std::string message;
};

// Collects every log entry written while it lives (whatever the level filter); tests read it to
// assert expected warnings and errors.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    // True when an entry at `level` contains `text`.
    bool   Contains(LogLevel level, std::string_view text) const;
    bool   Contains(std::string_view text) const;
    size_t Count(LogLevel level) const;
    void   Clear() { _entries.clear(); }

private:
    friend class Debug;
    std::vector<LogEntry> _entries;
};

}  // namespace Engine
