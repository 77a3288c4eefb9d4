#pragma once

#include "platform/engine/async/Task.h"

#include <string>

namespace Lirra::UI {

class IViewData;

// A full-screen view: made visible, hidden and refreshed by its navigator.
class IView {
public:
    virtual ~IView() = default;

    // Unique among the live views; navigators compare views by it.
    virtual int Id() const = 0;
    // What callers find the view by; a template view's name is its class name.
    virtual std::string Name() const = 0;
    // Called once, when the navigator has made the view; leaves it hidden.
    virtual void               Initialize() = 0;
    virtual Engine::Task<void> Show(IViewData* data) = 0;
    virtual Engine::Task<void> Hide() = 0;
    virtual Engine::Task<void> Refresh(IViewData* data) = 0;
};

}  // namespace Lirra::UI
