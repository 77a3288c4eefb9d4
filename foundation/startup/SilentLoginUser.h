#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"

#include <memory>
#include <string_view>

namespace Engine {
class GameObject;
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace MetaKit {
class BackendClient;
class Session;
}  // namespace MetaKit

namespace QuorVella {

class SilentLoginUI;

// One card of the account chooser: the device account or the cloud account, with the player's
// level, player coins, gems and the account's last change. Its two buttons are bound in the scene
// to OnBackgroundClick (select) and OnChooseClick (select and confirm).
//
// The values are read from the backend in the background; a failed read leaves the texts as
// they are and never holds up the choice. The reads end with the card.
class SilentLoginUser final : public Engine::Behaviour, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("SilentLoginUser")

public:
    void Reflect(Engine::Fields& fields) override;
    // "OnBackgroundClick" and "OnChooseClick" from the scene's button bindings.
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // Sets the card up for `session` (the cloud account when `isCloud`) and starts filling its
    // values.
    void Initalize(std::shared_ptr<MetaKit::BackendClient> client, std::shared_ptr<MetaKit::Session> session,
                   SilentLoginUI* chooser, bool isCloud);

    void OnBackgroundClick();
    void OnChooseClick();
    void ShowBaseBackground();
    void ShowSelectedBackground();

    const std::shared_ptr<MetaKit::Session>& GetSession() const { return _session; }
    bool                                     IsCloud() const { return _isCloud; }

    Engine::Ref<Engine::Image>      backgroundImage;
    std::shared_ptr<Engine::Sprite> baseBackgroundSprite;
    std::shared_ptr<Engine::Sprite> selectedBackgroundSprite;
    Engine::Ref<Engine::GameObject> deviceTag;
    Engine::Ref<Engine::GameObject> cloudTag;
    Engine::Ref<Engine::TextLabel>  levelText;
    Engine::Ref<Engine::TextLabel>  playerCoinText;
    Engine::Ref<Engine::TextLabel>  gemText;
    Engine::Ref<Engine::TextLabel>  dateText;
    Engine::Ref<Engine::TextLabel>  timeText;
    Engine::Ref<Engine::TextLabel>  buttonText;

private:
    // Touches the card only while `token` (the card's destroy token) is not cancelled.
    Engine::Task<void> FillValuesAsync(std::shared_ptr<MetaKit::BackendClient> client,
                                       std::shared_ptr<MetaKit::Session>       session,
                                       Engine::CancellationToken               token);

    std::shared_ptr<MetaKit::BackendClient> _client;
    std::shared_ptr<MetaKit::Session>       _session;
    Engine::Ref<SilentLoginUI>              _chooser;
    bool                                    _isCloud = false;
};

}  // namespace QuorVella
