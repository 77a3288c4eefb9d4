#pragma once

#include "platform/engine/Component.h"

namespace Engine {

class Fields;

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// Plays a particle effect as state: no particles are simulated; a system counts as playing while
// it emits. It runs on the scaled game clock (or real time with `useUnscaledTime`) times the
// simulation speed. A system that does not loop stops by itself once its duration has passed; a
// looping one starts its duration over. Activating its object plays it when `playOnAwake`;
// deactivating stops it. Play, Stop, Pause and Clear act on the active systems below it too
// unless asked not to.
//
// Scene fields: "main": {"duration", "loop", "simulationSpeed", "useUnscaledTime", "playOnAwake"}.
class ParticleSystem final : public Component {
    ENGINE_COMPONENT("ParticleSystem")

public:
    // The values of the engine's main module that the effects set.
    struct MainModule {
        float duration = 5;  // seconds
        bool  loop = true;
        float simulationSpeed = 1;
        bool  useUnscaledTime = false;
        bool  playOnAwake = true;

        void Reflect(Fields& fields);
    };

    void Reflect(Fields& fields) override;

    MainModule&       main() { return _main; }
    const MainModule& main() const { return _main; }

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped; }
    bool isEmitting() const { return isPlaying(); }
    // Seconds into the current duration.
    float time() const { return static_cast<float>(_time); }
    float duration() const { return _main.duration; }

    // Starts (from the beginning when stopped) or resumes a paused system; a system whose
    // object is inactive does not play.
    void Play(bool withChildren = true);
    void Stop(bool                       withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the particles; with none simulated it changes no state.
    void Clear(bool withChildren = true);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class Action>
    void ForEach(bool withChildren, Action action);

    MainModule _main;
    State      _state = State::Stopped;
    double     _time = 0;           // seconds
    int        _startedFrame = -1;  // no time passes in the frame it starts
};

}  // namespace Engine
