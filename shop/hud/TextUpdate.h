#pragma once

#include "foundation/utils/IUITextUpdate.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <string>

namespace Engine {
class TextLabel;
}  // namespace Engine

namespace QuorVella {

// A plain text output: shows what it is given, unchanged.
class TextUpdate final : public Engine::Behaviour, public Scripts::Areas::Interfaces::IUITextUpdate {
    ENGINE_COMPONENT("TextUpdate")

public:
    void Reflect(Engine::Fields& fields) override;

    void UpdateText(std::string text) override;
    // What it shows now; empty without a text widget.
    std::string Text() const;

    Engine::Ref<Engine::TextLabel> resourceCountText;
};

}  // namespace QuorVella
