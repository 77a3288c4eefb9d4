#pragma once

#include "platform/engine/async/Cancellation.h"

#include <functional>

namespace Engine {
class AudioSource;
}  // namespace Engine

namespace QuorVella::Extensions {

// The steps of a sound repeated with rising pitch.
struct SoundPitchData {
    SoundPitchData() = default;
    SoundPitchData(float soundDelay, float maxPitch, float defaultPitch, float pitchAmount)
        : SoundDelay(soundDelay), MaxPitch(maxPitch), DefaultPitch(defaultPitch), PitchAmount(pitchAmount) {}

    float SoundDelay = 0;    // seconds between two plays
    float MaxPitch = 1;      // the pitch never rises above this
    float DefaultPitch = 1;  // the pitch at the start of a run
    float PitchAmount = 0;   // added after each play
};

// An object that drives a repeated sound.
class ISoundPitcher {
public:
    virtual ~ISoundPitcher() = default;
    virtual SoundPitchData            GetSoundPitchData() const = 0;
    virtual void                      SetSoundPitchData(const SoundPitchData& data) = 0;
    virtual Engine::CancellationToken GetCancellationToken() const = 0;
    virtual void                      OnSoundOver() = 0;
};

class SoundExtensions {
public:
    // The pitch becomes pitch + pitchAmount when that is below maxAmount, else maxAmount.
    static void PitchSound(Engine::AudioSource* source, float pitchAmount, float maxAmount);

    // Plays source over and over in the background while condition holds, starting at the
    // pitcher's DefaultPitch and rising by PitchAmount up to MaxPitch after each play, with
    // SoundDelay (whole milliseconds) between plays; then calls OnSoundOver. Returns at once.
    // With sounds switched off it does nothing. Cancelling the pitcher's token ends the run as a
    // logged failure, without OnSoundOver; so does the source being destroyed. The pitcher must
    // outlive the run or cancel its token first.
    static void PitchSoundContinuously(Engine::AudioSource* source, std::function<bool()> condition,
                                       ISoundPitcher* soundPitcher);
};

}  // namespace QuorVella::Extensions
