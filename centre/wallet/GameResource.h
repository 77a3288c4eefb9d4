#pragma once

#include "centre/areas/ResourceType.h"
#include "centre/areas/interfaces/IResource.h"

namespace QuorVella {

// A pay area's view of one wallet currency. The pay area reserves each paid step in the ledger
// itself, so Deduct takes nothing: it only republishes the lowered balance to the HUD.
//
//   Money:     the cash balance; has some with at least 1 cash (a shortage raises the wallet's
//              not-enough event for Cash); Deduct raises the cash change event.
//   Gem:       the gem balance; has some above 0; Deduct raises the gem change event.
//   Ads:       40, always there, Deduct does nothing.
//   GemAndAds: 0, always there (the popup decides), Deduct does nothing.
class GameResource final : public Scripts::Areas::Interfaces::IResource {
public:
    explicit GameResource(Quorvella::InteractionSystems::ResourceType resourceType)
        : _resourceType(resourceType) {}

    GameResource& ChangeResourceType(Quorvella::InteractionSystems::ResourceType resourceType) {
        _resourceType = resourceType;
        return *this;
    }
    Quorvella::InteractionSystems::ResourceType resourceType() const { return _resourceType; }

    float CurrentAmount() const override;
    void  Deduct(float amount) override;
    bool  HasResource() override;

private:
    Quorvella::InteractionSystems::ResourceType _resourceType;
};

}  // namespace QuorVella
