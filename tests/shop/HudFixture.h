#pragma once

#include "centre/wallet/CurrencyManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/TextLabel.h"
#include "shop/hud/ResourceUIUpdate.h"
#include "shop/hud/Resources.h"
#include "tests/centre/CentreFixture.h"

#include <string>
#include <vector>

namespace ShopTests {

// The centre's small map scene with the wallet on the real ledger, and a HUD canvas holding the
// top bar (UI::Resources) over its four counters: Hud/TopBar/CashCounter, GemCounter,
// PlayerCoinCounter and EnergyCellCounter, each a ResourceUIUpdate over its Text.
class HudFixture : public CentreTests::CentreFixture {
protected:
    // The HUD's root object; the bar leaves out the counters named in `unset` (left unreferenced).
    static std::string HudRoot(const std::vector<std::string>& unset = {}) {
        std::string       refs;
        const char* const fields[][2] = {{"gemResource", "GemCounter"},
                                         {"playerCoinResource", "PlayerCoinCounter"},
                                         {"cashResource", "CashCounter"},
                                         {"energyCellResource", "EnergyCellCounter"}};
        for (const auto& field : fields) {
            bool skip = false;
            for (const std::string& name : unset) {
                skip = skip || name == field[1];
            }
            if (!skip) {
                refs += std::string(refs.empty() ? "" : ", ") + "\"" + field[0] +
                        "\": {\"ref\": \"Hud/TopBar/" + field[1] + "\", \"component\": \"ResourceUIUpdate\"}";
            }
        }
        return R"({"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "TopBar", "components": [{"type": "RectTransform"}, {"type": "Resources", "fields": {)" +
               refs + R"(}}], "children": [)" + CounterJson("CashCounter", 0, 160) + ", " +
               CounterJson("GemCounter", 1, 420) + ", " + CounterJson("PlayerCoinCounter", 2, 680) + ", " +
               CounterJson("EnergyCellCounter", 4, 940) + "]}]}";
    }

    static std::string CounterJson(const std::string& name, int type, int x) {
        return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) +
               R"(, 1830, 0]}, "components": [{"type": "RectTransform"}, {"type": "ResourceUIUpdate", "fields": {
                  "resourceCountText": {"ref": "Hud/TopBar/)" +
               name + R"(/Text", "component": "TextLabel"}, "resourceType": )" + std::to_string(type) +
               R"(}}],
               "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]})";
    }

    // Loads the map with the HUD and steps past the counters' first frames.
    void LoadHud(const std::vector<std::string>& unset = {}) {
        LoadMap(HudRoot(unset));
        StepFrames(2);
    }

    static UI::Resources*               Bar() { return Engine::FindObjectOfType<UI::Resources>(true); }
    static QuorVella::ResourceUIUpdate* Counter(const std::string& name) {
        Engine::GameObject* const object = Engine::GameObject::Find("Hud/TopBar/" + name);
        return object != nullptr ? object->GetComponent<QuorVella::ResourceUIUpdate>() : nullptr;
    }
    static std::string        Shown(const std::string& name) { return Counter(name)->Text(); }
    static Engine::TextLabel* TextOf(const std::string& name) {
        return Counter(name)->resourceCountText.Get();
    }
};

}  // namespace ShopTests
