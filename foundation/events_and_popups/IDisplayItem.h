#pragma once

#include "platform/engine/Signal.h"

#include <cstdint>
#include <string>

namespace QuorVella {

// Whatever the popup queue (UIManager) can show: one modal window at a time, the most urgent
// first. The queue holds its items by weak handle, so an item is a scene component.
class IDisplayItem {
public:
    virtual ~IDisplayItem() = default;

    // The popup's own identifier; the queue does not read it.
    virtual std::string PopupId() const = 0;
    // Larger is more urgent.
    virtual int32_t Priority() const = 0;
    // While this item is on show the HUD's currency "+" buttons are closed and its buttons disabled.
    virtual bool HideCurrencyPlus() const = 0;
    // Handlers without arguments, called in the order they were added, after Show and after Hide.
    virtual Engine::Signal<>& OnShow() = 0;
    virtual Engine::Signal<>& OnHide() = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace QuorVella
