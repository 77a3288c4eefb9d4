#pragma once

#include "centre/interaction_systems/IInteraction.h"
#include "centre/interfaces/IRepairable.h"
#include "centre/interfaces/IUpgradeable.h"

namespace Quorvella::InteractionSystems {

// The interactions a pay area performs. Each holds only its target, which outlives it (the
// target creates it and hands it to its own area).

class BuyInteraction final : public IInteraction {
public:
    explicit BuyInteraction(Interfaces::IUpgradeable& upgradeable) : _upgradeable(&upgradeable) {}
    InteractionType interactionType() const override { return InteractionType::Buy; }
    void            Perform() override { _upgradeable->Upgrade(); }
    void            Progress() {}

private:
    Interfaces::IUpgradeable* _upgradeable;
};

class UpgradeInteraction final : public IInteraction {
public:
    explicit UpgradeInteraction(Interfaces::IUpgradeable& upgradeable) : _upgradeable(&upgradeable) {}
    InteractionType interactionType() const override { return InteractionType::Upgrade; }
    void            Perform() override;
    void            Progress() {}

private:
    Interfaces::IUpgradeable* _upgradeable;
};

class RepairInteraction final : public IInteraction {
public:
    explicit RepairInteraction(Interfaces::IRepairable& repairable) : _repairable(&repairable) {}
    InteractionType interactionType() const override { return InteractionType::Repair; }
    void            Perform() override;
    void            Progress() {}

private:
    Interfaces::IRepairable* _repairable;
};

class ZoneOpenInteraction final : public IInteraction {
public:
    explicit ZoneOpenInteraction(Interfaces::IUpgradeable& upgradeable) : _upgradeable(&upgradeable) {}
    InteractionType interactionType() const override { return InteractionType::ZoneOpen; }
    void            Perform() override { _upgradeable->Upgrade(); }
    void            Progress() {}

private:
    Interfaces::IUpgradeable* _upgradeable;
};

// The type the tokens report as their interaction; it has no interaction of its own, so asking for
// its type fails.
class CollectInteraction final : public IInteraction {
public:
    InteractionType interactionType() const override;
    void            Perform() override {}
};

}  // namespace Quorvella::InteractionSystems
