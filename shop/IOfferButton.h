#pragma once

namespace QuorVella::Scripts::Core::UI {

// What the offer popup ends when its bundle is bought: the HUD button of the timed offer that
// opened it. The button's TimesUp ends the offer (the button goes).
class IOfferButton {
public:
    virtual ~IOfferButton() = default;

    virtual void TimesUp() = 0;
};

}  // namespace QuorVella::Scripts::Core::UI
