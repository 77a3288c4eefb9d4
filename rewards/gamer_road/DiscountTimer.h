#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <string>

namespace Engine {
class Fields;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

// The pass's days-and-hours countdown, shown in the gamer road popup and on the HUD's gamer road
// button ("{0}d {1}h"). It counts down from initialDays and initialHours and starts again from them
// when it runs out. The time the countdown last ran is kept in the device preference "LastPlayTime"
// (round-trip text, the same on every device), written at most once a second and when the game
// pauses or quits; a saved text that does not read counts as none.
class DiscountTimer final : public Engine::Behaviour {
    ENGINE_COMPONENT("DiscountTimer")

public:
    static constexpr const char* LastPlayTimeKey = "LastPlayTime";
    static constexpr float       SaveIntervalSeconds = 1.0f;

    void Reflect(Engine::Fields& fields) override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    float CurrentDays() const { return _currentDays; }
    float CurrentHours() const { return _currentHours; }
    // The text both labels show, "2d 23h".
    std::string Text() const;

    int32_t                        initialDays = 0;
    int32_t                        initialHours = 0;
    Engine::Ref<Engine::TextLabel> timerTextInGamerRoad;
    Engine::Ref<Engine::TextLabel> timerTextOnGamerRoadButton;

private:
    void SaveLastPlayTime();
    void ShowText();

    float            _currentDays = 0;
    float            _currentHours = 0;
    Engine::DateTime _lastPlayTime;
    float            _sinceSave = 0;
    int64_t          _shownDays = -1;  // what the labels show, so a frame only writes a change
    int64_t          _shownHours = -1;
    bool             _started = false;
};

}  // namespace QuorVella
