#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The number formatter behind Text::ToString and Text::Format, in the invariant culture: "." before
// decimals, "," between thousands, never the machine's locale. Text's header describes the
// formats it takes and how it rounds.
class NumberFormat {
public:
    // An integer given as its sign and magnitude; `bits` is its width, for the two's-complement
    // hexadecimal form of a negative value. Throws FormatException for an invalid standard format.
    static std::string Integer(bool negative, std::uint64_t magnitude, int bits, std::string_view format);
    // A double, or a float widened to one (`isFloat`: printed to the float's own precision).
    static std::string Floating(double value, bool isFloat, std::string_view format);
};

}  // namespace Engine
