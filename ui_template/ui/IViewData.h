#pragma once

namespace Lirra::UI {

// What a caller may hand a view when it shows or refreshes it. A marker only: the template's
// views take none, and every caller passes none.
class IViewData {
public:
    virtual ~IViewData() = default;
};

}  // namespace Lirra::UI
