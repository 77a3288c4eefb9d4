#pragma once

#include "platform/kit/core/ILogger.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace MetaKit {

// A kit logger that keeps what it is given, for tests to read back.
class MemoryLogger final : public ILogger {
public:
    struct Entry {
        LogSeverity severity;
        std::string message;
    };

    void Write(LogSeverity severity, std::string_view message) override;

    const std::vector<Entry>& Entries() const { return _entries; }
    // True when an entry of `severity` contains `text`.
    bool   Contains(LogSeverity severity, std::string_view text) const;
    size_t Count(LogSeverity severity) const;
    void   Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;  // in the order written
};

}  // namespace MetaKit
