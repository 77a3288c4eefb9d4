#pragma once

#include "ui_template/ui/IView.h"

namespace Lirra::UI {

class AbstractNavigator;

// A view that a navigator holds. A screen may own a navigator of its own, whose screens are shown
// inside it.
class IScreen : public IView {
public:
    // The navigator inside this screen, or none.
    virtual AbstractNavigator* ChildNavigator() const = 0;
};

}  // namespace Lirra::UI
