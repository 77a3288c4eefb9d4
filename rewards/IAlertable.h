#pragma once

// A panel or cell that can show an alert badge. A member's change makes its aggregator recompute,
// from cell to panel to the HUD's badge.
class IAlertable {
public:
    virtual ~IAlertable() = default;

    virtual bool HasAlert() const = 0;
    virtual void SetHasAlert(bool value) = 0;
    // Shows or hides the badge and tells the aggregator above.
    virtual void SetAlert(bool state) = 0;
};
