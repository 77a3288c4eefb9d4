#pragma once

#include "platform/engine/async/Task.h"

namespace QuorVella::Scripts::Core::UI {

// What hosts a store card's purchase (the shop, an offer popup): it shows a progress panel while
// the purchase runs and a success or failure mark when it ends, then does whatever it does after a
// purchase (the shop lists its store again).
class ITransactionProcess {
public:
    virtual ~ITransactionProcess() = default;

    // The success or failure state, then the host's own follow-up; the task ends with both.
    virtual Engine::Task<void> SetTransactionStatus(bool success) = 0;
    // Shows or hides the host's progress panel.
    virtual void SetTransactionProgress(bool state) = 0;
};

}  // namespace QuorVella::Scripts::Core::UI
