#pragma once

#include <string>

namespace Lirra::Utils {

// Puts a text on the device's copy buffer, as a "copy" button does.
class CopyToClipboard {
public:
    CopyToClipboard() = delete;

    // The whole text, the empty one included, replaces what the buffer held.
    static void CopyText(std::string textToBeCopied);
};

}  // namespace Lirra::Utils
