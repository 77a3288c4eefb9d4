#pragma once

namespace TembuPavro::Core {

// The optional second contract of an entity component: the entity's timed upgrades.
class ITimedUpgradeEntityComponent {
public:
    virtual ~ITimedUpgradeEntityComponent() = default;

    // A timed upgrade of the entity began; the level rises only when it is claimed.
    virtual void OnEntityTimedUpgradeStarted() = 0;
    // The timed upgrade finished and waits to be claimed.
    virtual void OnEntityTimedUpgradeCompleted() = 0;
};

}  // namespace TembuPavro::Core
