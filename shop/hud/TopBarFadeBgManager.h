#pragma once

#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "shop/hud/FadeTopBarData.h"

#include <vector>

namespace Engine {
class Image;
}  // namespace Engine

namespace UI {

// Gives the HUD's top bar the background colour of the current map, from the scene's list of
// colours per map. A map the list does not hold logs "Map ID not matching." and keeps the colour.
class TopBarFadeBgManager final : public Engine::Behaviour {
    ENGINE_COMPONENT("TopBarFadeBgManager")

public:
    static constexpr const char* MapNotMatchingMessage = "Map ID not matching.";

    void Reflect(Engine::Fields& fields) override;
    // SetTopBar.
    void Awake() override;

    // The colour of the first entry for the current map.
    void SetTopBar();
    void SetTopBarFadeBgColor(const Engine::Color& color);

    Engine::Ref<Engine::Image>  topBarFadeBg;
    std::vector<FadeTopBarData> fadeTopBarDataList;

private:
    QuorVella::SceneSystem::Maps _currentMap = QuorVella::SceneSystem::Maps::Map1;
};

}  // namespace UI
