#pragma once

#include "arcade_components/storage/ResourceStandConfig.h"
#include "arcade_components/storage/ResourceStorage.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TembuPavro::Arcade {

// A storage that sells to customers: goods are paid into it at its sink area, and customers take
// goods while standing at one of its standing points, each take lasting the level's process time.
// The output area stays off; customers take through TakeResource.
class ResourceStand : public ResourceStorage {
    ENGINE_COMPONENT("ResourceStand")

public:
    void Reflect(Engine::Fields& fields) override;

    // The storage's initialisation, then the stand's configuration, one free flag per new
    // standing point, the output area off and the sink area open (also when not built).
    void Initialize() override;

    // The first free standing point, now occupied; nullptr when all are taken.
    Engine::Transform* GetStandingPoint();
    void               ReleaseStandingPoint(int32_t index);
    // Frees the point when it is one of the stand's; anything else changes nothing.
    void ReleaseStandingPoint(const Engine::Transform* standingPoint);

    // One customer's take: waits, checking once a frame, until the stand holds `amount`; then
    // calls `onInteractionStarted`, takes the units, waits the level's process time and removes
    // as many items from the grid. An amount the stand can never hold (above its capacity, or
    // any amount while it is not built) is refused at once with a warning. A take whose
    // `takerGone` is cancelled while it waits (the customer was destroyed) ends without taking, so
    // no units leave the stand for nobody.
    Engine::Task<void> TakeResource(int64_t amount, std::function<void()> onInteractionStarted,
                                    Engine::CancellationToken takerGone = {});

    // The stand's level record in force; none when not built.
    const ResourceStandLevel* CurrentLevelConfig() const;
    // The stand configuration's resource; empty before the first initialisation.
    const std::string& ResourceId() const;

    const std::vector<Engine::Ref<Engine::Transform>>& StandingPoints() const { return _standingPoints; }
    const std::vector<bool>& StandingPointsOccupation() const { return _standingPointsOccupation; }

private:
    std::optional<ResourceStandConfig>          _config;  // the stand's own reading; none until initialised
    std::vector<Engine::Ref<Engine::Transform>> _standingPoints;
    std::vector<bool>                           _standingPointsOccupation;  // by standing point index
    Engine::Ref<InteractionArea>                _sinkInteractionArea;
    mutable int32_t                             _reportedStandLevel = 0;
};

}  // namespace TembuPavro::Arcade
