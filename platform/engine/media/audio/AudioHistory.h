#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace Engine {

// One sound that started: what played, where and when.
struct AudioPlayRecord {
    std::string clip;       // the clip's name
    std::string source;     // the name of the audio source's object
    double      time = 0;   // Time::unscaledTime when it started
    int         frame = 0;  // Time::frameCount when it started
    bool        oneShot = false;
    float       volume = 1;  // the source's volume, times the one-shot's scale
    float       pitch = 1;
    bool        mute = false;
};

// What the audio sources have played, oldest first, so tests and the runner can see the sounds
// nothing can hear. Only the most recent `kCapacity` records are kept (a long run plays many);
// `TotalCount` counts them all. Nothing clears it but Clear().
class AudioHistory {
public:
    static constexpr size_t kCapacity = 4096;

    static const std::deque<AudioPlayRecord>& Entries();
    static uint64_t                           TotalCount();
    // The kept records of that clip.
    static size_t Count(std::string_view clip);
    static void   Clear();

    static void Record(AudioPlayRecord record);
};

}  // namespace Engine
