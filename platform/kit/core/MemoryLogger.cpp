/*
 * Appends log entries to a vector and answers questions about them by scanning it from the start,
 * so a test can check what was logged.
 */
#include "platform/kit/core/MemoryLogger.h"

#include <algorithm>

namespace MetaKit {

void MemoryLogger::Write(LogSeverity severity, std::string_view message) {
    // Copies the text, since the view may point at characters that are gone after the call.
    _entries.push_back({severity, std::string(message)});
}

bool MemoryLogger::Contains(LogSeverity severity, std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& entry) {
        return entry.severity == severity && entry.message.find(text) != std::string::npos;
    });
}

size_t MemoryLogger::Count(LogSeverity severity) const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                             [&](const Entry& entry) { return entry.severity == severity; }));
}

}  // namespace MetaKit
