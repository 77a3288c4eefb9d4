/*
 * Runs a particle effect as a timer with three states: stopped, playing and paused. Play, Stop and
 * Pause hand a small action to ForEach, which applies it to this system alone or to the ones below
 * it as well. Update moves the timer while playing and, at the end of the duration, wraps it or
 * stops the system.
 */
#include "platform/engine/media/particles/ParticleSystem.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <cmath>

namespace Engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::MainModule::Reflect(Fields& fields) {
    fields.Field("duration", duration);
    fields.Field("loop", loop);
    fields.Field("simulationSpeed", simulationSpeed);
    fields.Field("useUnscaledTime", useUnscaledTime);
    fields.Field("playOnAwake", playOnAwake);
}

void ParticleSystem::Reflect(Fields& fields) {
    fields.Field("main", _main);
}

template <class Action>
void ParticleSystem::ForEach(bool withChildren, Action action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    // This system first, then the active ones below it in hierarchy order.
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) {
        action(*system);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        if (!system.gameObject()->activeInHierarchy()) {
            return;  // it plays when its object is activated, if it plays on awake
        }
        // Only a stopped system starts over. A paused one keeps its time and goes on from there,
        // and one that is already playing is not restarted.
        if (system._state == State::Stopped) {
            system._time = 0;
            system._startedFrame = Time::frameCount();
        }
        system._state = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior /*stopBehavior*/) {
    ForEach(withChildren, [](ParticleSystem& system) {
        system._state = State::Stopped;
        system._time = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        if (system._state == State::Playing) {
            system._state = State::Paused;
        }
    });
}

void ParticleSystem::Clear(bool /*withChildren*/) {}

void ParticleSystem::OnEnable() {
    if (_main.playOnAwake) {
        // Not passed on to the children: each system checks its own playOnAwake here, and passing
        // it on would start those that have it off.
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    Stop(false);
}

void ParticleSystem::Update() {
    if (_state != State::Playing || Time::frameCount() == _startedFrame) {
        return;
    }
    const float frame = _main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    _time += static_cast<double>(frame) * _main.simulationSpeed;
    const double duration = _main.duration;
    if (_time < duration) {
        return;
    }
    // A looping system with no duration stops instead, as fmod by zero would turn the time into
    // NaN.
    if (_main.loop && duration > 0) {
        // Keeps the time left over after whole durations, even when a long frame passes several:
        // with duration 5, a time of 12 becomes 2.
        _time = std::fmod(_time, duration);
    } else {
        _state = State::Stopped;
        _time = 0;
    }
}

}  // namespace Engine
