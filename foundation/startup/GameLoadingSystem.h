#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class Slider;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

// The loading screen of the boot scene. When it is switched on it fills its bar in fixed steps,
// waits until the global systems have all been tried, shows the player's id, stops when this build
// is older than the remote minimum build, and otherwise loads the player's last map.
//
// The sequence always ends in a clear state: a minimum build that is not a whole number, or a
// start-up without a backend session, is logged as an error and the map is loaded all the same
// (the game plays offline); only a build that is too old stops it.
class GameLoadingSystem final : public Engine::Behaviour {
    ENGINE_COMPONENT("GameLoadingSystem")

public:
    static constexpr float       BarStepSeconds = 0.5f;
    static constexpr int64_t     StepWaitMs = 500;
    static constexpr const char* ConnectingText = "Trying To Connect Server";
    static constexpr const char* MinBuildNumberKey = "MinBuildNumber";

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;

    void SetUserId(std::string text);

    // True once the sequence ended by loading the map; false while it runs or when it stopped.
    bool MapLoadStarted() const { return _mapLoadStarted; }
    // True when the sequence stopped because this build is older than the remote minimum.
    bool ForceUpdateShown() const { return _forceUpdateShown; }

    Engine::Ref<Engine::TextLabel> versionText;
    Engine::Ref<Engine::TextLabel> userId;
    Engine::Ref<Engine::Slider>    loadingBar;

private:
    Engine::Task<void> SliderLoad(Engine::CancellationToken token);
    Engine::Task<void> MoveBar(float value, Engine::CancellationToken token);
    void               SetText(const std::string& text);
    // The remote minimum build: a whole number (one past 32 bits is still a minimum no build
    // reaches), none (with an error line) when there is no remote configuration or no value, or
    // `unreadable` (with an error line) when the value is not a whole number.
    std::optional<int64_t> ReadMinBuildNumber(bool& unreadable) const;

    bool _mapLoadStarted = false;
    bool _forceUpdateShown = false;
};

}  // namespace QuorVella
