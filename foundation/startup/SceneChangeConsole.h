#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/UIEvent.h"

#include <optional>
#include <string>
#include <string_view>

namespace QuorVella {

// The developer map switcher: one button per centre, each loading its map by the centre's theme
// name. It switches its own object off in the production environment.
class SceneChangeConsole final : public Engine::Behaviour, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("SceneChangeConsole")

public:
    void Awake() override;
    // A button bound to "SceneChange" with the theme name as its argument.
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // Button handler: loads the map of `themeName` ("City", "Beach", ... exactly); another name
    // does nothing.
    void SceneChange(const std::string& themeName);

    // The map id of a theme name, or none.
    static std::optional<std::string> MapIdOfTheme(std::string_view themeName);
};

}  // namespace QuorVella
