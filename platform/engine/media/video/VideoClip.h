#pragma once

#include "platform/engine/ScriptableObject.h"

#include <memory>
#include <string>

namespace Engine {

class Fields;

// A video without pictures: a name and a length. A data asset
// ({"type": "VideoClip", "fields": {"length": 4.5}}) or made in code.
class VideoClip final : public ScriptableObject {
    ENGINE_ASSET("VideoClip")

public:
    // A negative length reads as zero.
    static std::shared_ptr<VideoClip> Create(std::string name, double lengthSeconds);

    void Reflect(Fields& fields) override;

    double length() const { return _length; }

private:
    double _length = 1;  // seconds
};

}  // namespace Engine
