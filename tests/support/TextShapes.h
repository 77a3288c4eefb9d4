#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace TestSupport {

// True when `text` matches `pattern`, where '#' stands for a decimal digit, 'x' for a lower-case
// hex digit, 'v' for "89ab" (a version-4 GUID's variant) and any other character for itself.
// (The standard regex library trips the compiler's uninitialised-use warning at -O1.)
inline bool MatchesShape(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (pattern[i]) {
        case '#':
            if (std::isdigit(static_cast<unsigned char>(c)) == 0)
                return false;
            break;
        case 'x':
            if (std::isdigit(static_cast<unsigned char>(c)) == 0 && (c < 'a' || c > 'f'))
                return false;
            break;
        case 'v':
            if (std::string_view("89ab").find(c) == std::string_view::npos)
                return false;
            break;
        default:
            if (c != pattern[i])
                return false;
        }
    }
    return true;
}

// A version-4 GUID in its 36-character lower-case hyphenated text form.
inline bool IsGuidText(std::string_view text) {
    return MatchesShape(text, "xxxxxxxx-xxxx-4xxx-vxxx-xxxxxxxxxxxx");
}

}  // namespace TestSupport
