#pragma once

#include "platform/engine/ScriptableObject.h"

#include <memory>
#include <string>

namespace Engine {

class Fields;

// A sound without samples: a name and a length. Clips are data assets
// ({"type": "AudioClip", "fields": {"length": 0.4}}) named after their file, or made in code.
class AudioClip final : public ScriptableObject {
    ENGINE_ASSET("AudioClip")

public:
    // A negative length reads as zero.
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);

    void Reflect(Fields& fields) override;

    float length() const { return _length; }

private:
    float _length = 1;  // seconds
};

}  // namespace Engine
