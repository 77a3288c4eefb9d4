#pragma once

#include <string>

namespace QuorVella::Scripts::Areas::Interfaces {

// A text output that an area or a counter writes to.
class IUITextUpdate {
public:
    virtual ~IUITextUpdate() = default;

    virtual void UpdateText(std::string text) = 0;

    // The short form of an amount shown on pay areas, counters, shop cards and rewards:
    //   at least 1,000,000: millions cut to one decimal, the decimal shown only when not zero ("1.2M");
    //   10,000 up to a million: thousands cut to one decimal, then rounded to whole ("13K", "1000K");
    //   1,000 up to 10,000: thousands cut to one decimal, shown only when not zero ("1.5K");
    //   below 1,000 (negative amounts too): the amount rounded to whole ("999", "-1500").
    // Numbers are written in fixed point with "." as the decimal separator, whatever the machine's
    // locale. A value is first taken to 15 significant digits and then rounded to the decimals shown,
    // half away from zero. A result that rounds to zero is written "0" (never "-0"). Amounts that are
    // not numbers or infinite are written "NaN", "Infinity" and "-Infinity".
    static std::string ShortTheMoneyText(double amount);
};

}  // namespace QuorVella::Scripts::Areas::Interfaces
