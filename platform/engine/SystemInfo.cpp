/*
 * Keeps one process-wide string, built from the default on first use; reads return a copy, while
 * setting and resetting overwrite that same string.
 */
#include "platform/engine/SystemInfo.h"

#include <utility>

namespace Engine {

namespace {
std::string& OperatingSystemText() {
    static std::string text = SystemInfo::DefaultOperatingSystem;
    return text;
}
}  // namespace

std::string SystemInfo::operatingSystem() {
    return OperatingSystemText();
}

void SystemInfo::SetOperatingSystem(std::string value) {
    OperatingSystemText() = std::move(value);
}

void SystemInfo::ResetForTests() {
    OperatingSystemText() = DefaultOperatingSystem;
}

}  // namespace Engine
