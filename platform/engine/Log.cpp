/*
 * Sends log messages to the attached captures and to a coloured stderr logger, sharing one
 * process-wide state that holds the filter, the console switch, the capture list and the logger.
 * The Log and LogException calls turn their input into a level and a text and hand both to Write,
 * which feeds the captures first and applies the filter to the console alone. A capture joins the
 * list when built and leaves it when destroyed, so it must outlive any use of its entries.
 */
#include "platform/engine/Log.h"

#include "platform/engine/Errors.h"

#include <algorithm>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine {
namespace {

struct LogState {
    LogLevel                        level = LogLevel::Debug;
    bool                            console = true;
    // Borrowed pointers: a capture belongs to whoever created it and takes itself off this list in
    // its destructor.
    std::vector<LogCapture*>        captures;
    std::shared_ptr<spdlog::logger> logger;
};

LogState& State() {
    static LogState state;
    // spdlog registers the logger by name and throws on a second "engine", so it is made once, on
    // first use.
    if (!state.logger) {
        state.logger = spdlog::stderr_color_mt("engine");
        state.logger->set_pattern("[%l] %v");
        // Opens spdlog's own filter fully so that state.level decides; its default of info would
        // swallow debug messages.
        state.logger->set_level(spdlog::level::trace);
    }
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Exception:
        return spdlog::level::critical;
    case LogLevel::Off:
        return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Captures see everything so a test can assert an entry whatever the filter.
    for (LogCapture* capture : state.captures) {
        capture->_entries.push_back({level, std::string(message)});
    }
    // Off ranks above the other levels, so a filter of Off silences them all on the console.
    if (level < state.level || !state.console) {
        return;
    }
    // The text goes in as an argument, so braces in it are printed and not read as placeholders.
    state.logger->log(ToSpd(level), "{}", message);
}

// One attached capture is enough for true, because Write records for captures before it looks at
// the filter.
bool Debug::Keeps(LogLevel level) {
    const LogState& state = State();
    return !state.captures.empty() || (level >= state.level && state.console);
}

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Debug::LogException(const std::exception& error) {
    Write(LogLevel::Exception, Describe(error));
}
void Debug::LogException(std::exception_ptr error) {
    Write(LogLevel::Exception, Describe(error));
}

std::string Debug::Describe(const std::exception& error) {
    if (const auto* engineError = dynamic_cast<const Exception*>(&error)) {
        return fmt::format("{}: {}", engineError->TypeName(), engineError->what());
    }
    return fmt::format("Exception: {}", error.what());
}

std::string Debug::Describe(std::exception_ptr error) {
    // Rethrowing a null exception_ptr is undefined behaviour, so null is answered before the try.
    if (!error) {
        return "Exception: unknown";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Describe(e);
    } catch (...) {
        return "Exception: unknown";
    }
}

void Debug::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Debug::Level() {
    return State().level;
}
void Debug::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace Engine
