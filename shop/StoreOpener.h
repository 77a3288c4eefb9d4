#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Fields;
}  // namespace Engine

namespace QuorVella::Scripts::Core::UI {

class Store;

// The scene's bindings of buttons that open the shop but live in another prefab than the shop's
// (the HUD's shop button, its gem "+" button): a prefab's references stay inside it, so the scene
// holds these. Each button's click opens the shop, plainly or at its category.
class StoreOpener final : public Engine::Behaviour {
    ENGINE_COMPONENT("StoreOpener")

public:
    struct Binding {
        Engine::Ref<Engine::Button> button;
        std::string                 category;  // empty: the shop opens plainly

        void Reflect(Engine::Fields& fields);
    };

    void Reflect(Engine::Fields& fields) override;
    // Binds every button; a binding without its button, or without the shop, is warned about.
    void Awake() override;

    Engine::Ref<Store>   store;
    std::vector<Binding> buttons;

private:
    void Open(const std::string& category);
};

}  // namespace QuorVella::Scripts::Core::UI
