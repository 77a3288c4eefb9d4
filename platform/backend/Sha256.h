#pragma once

#include <string>
#include <string_view>

namespace Backend {

// SHA-256 of a text, in lower-case hexadecimal. The server keeps session tokens only as this hash:
// a token's secret is 32 random bytes, so the hash alone can neither be reversed nor guessed, and a
// copy of the database holds no usable credential.
std::string Sha256Hex(std::string_view text);

}  // namespace Backend
