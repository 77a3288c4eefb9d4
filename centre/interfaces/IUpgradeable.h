#pragma once

#include "ledger/core/PavroConfig.h"

#include <cstdint>

namespace Quorvella::Interfaces {

// Something with a level that a pay area can buy or upgrade.
class IUpgradeable {
public:
    virtual ~IUpgradeable() = default;

    virtual int32_t                     CurrentLevel() const = 0;
    virtual int32_t                     MaxLevel() const = 0;
    virtual TembuPavro::Core::CostTable UpgradeTotalCost() const = 0;  // resource id -> amount
    virtual void                        UpgradeProgress(float paidCost) = 0;
    virtual void                        Upgrade() = 0;
};

}  // namespace Quorvella::Interfaces
