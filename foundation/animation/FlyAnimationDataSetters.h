#pragma once

#include "foundation/services/HapticType.h"

#include <functional>
#include <utility>

namespace QuorVella {

// The chained setters of the two reward-flight records: each sets its fields on the record and
// returns the updated record, so a caller chains them on a fresh one.
template <class Record>
struct FlyAnimationDataSetters {
    Record SetOnComplete(std::function<void()> onComplete) {
        Record& record = static_cast<Record&>(*this);
        record.OnComplete = std::move(onComplete);
        return record;
    }
    Record SetHaptics(Systems::Haptic::HapticType startHaptic, Systems::Haptic::HapticType endHaptic) {
        Record& record = static_cast<Record&>(*this);
        record.StartHaptic = startHaptic;
        record.EndHaptic = endHaptic;
        return record;
    }
};

}  // namespace QuorVella
