#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
class Sprite;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella::Scripts::Core::UI {

// The world-space banner a device shows above itself when it reaches a new level: the device's
// icon (and, for arcade devices, the token it takes) with its name and profit on a strip that
// slides out beside the icon. It is not a popup of the queue.
//
// A run opens the banner (the icon grows in, then the strip slides open), holds it 1.5 s, closes
// it the same way backwards and switches the banner off: 3.5 s in all. Filling it again while a
// run plays resets the parts and starts a second run alongside; the first still switches the
// banner off when it reaches its end. A banner destroyed during a run ends the run where it is.
class NewDevicePopUp final : public Engine::Behaviour {
    ENGINE_COMPONENT("NewDevicePopUp")

public:
    static constexpr float   HeightAboveTarget = 5.0f;  // world units above targetTra
    static constexpr float   StepTime = 0.5f;           // seconds, each of the four steps
    static constexpr int64_t HoldMs = 1500;             // how long the open banner stays

    // Indices into tokenSpriteList.
    static constexpr size_t DefaultToken = 0;
    static constexpr size_t GreenToken = 1;
    static constexpr size_t BlueToken = 2;
    static constexpr size_t OrangeToken = 3;

    void Reflect(Engine::Fields& fields) override;

    // Floats the banner HeightAboveTarget above targetTra and turns it as the main camera is
    // turned, so that it faces the camera.
    void Start() override;

    // Fills the banner for an arcade device taking `tokenType` and plays a run.
    void SetUIInfoArcade(std::shared_ptr<Engine::Sprite> icon, std::string_view tokenType,
                         std::string deviceNameText, std::string deviceProfitText);
    // Fills the banner for a vending device (the token image stays as it is) and plays a run.
    void SetUIInfoVending(std::shared_ptr<Engine::Sprite> icon, std::string deviceNameText,
                          std::string deviceProfitText);

    // The token image for a token id: green, blue or orange for "<colour>_token_01" to "_07"
    // (exact, case-sensitive), the default image for anything else. None, with a warning, when
    // tokenSpriteList has no image at that index.
    std::shared_ptr<Engine::Sprite> CheckTokenType(std::string_view tokenType) const;
    // The index into tokenSpriteList that CheckTokenType picks.
    static size_t TokenIndex(std::string_view tokenType);

    // The icon background at scale 0 and the strip closed.
    void ResetAnimationValues();
    // Switches the banner on and starts a run (see the class comment); returns at once.
    void PopupAnimation();

    Engine::Ref<Engine::Image>                   deviceIcon;
    Engine::Ref<Engine::Image>                   tokenIcon;
    Engine::Ref<Engine::TextLabel>               deviceName;
    Engine::Ref<Engine::TextLabel>               deviceProfit;
    std::vector<std::shared_ptr<Engine::Sprite>> tokenSpriteList;  // default, green, blue, orange
    Engine::Ref<Engine::Transform>               iconBackground;
    Engine::Ref<Engine::RectTransform>           descBackground;               // the description strip
    float                                        descStartAnchoredPos = 0.0f;  // strip's x, closed
    float                                        descEndAnchoredPos = 0.0f;    // strip's x, open
    Engine::Ref<Engine::Transform>               targetTra;  // the device the banner floats above

private:
    void Fill(std::shared_ptr<Engine::Sprite> icon, std::string deviceNameText, std::string deviceProfitText);
    Engine::Task<void> RunAsync(Engine::CancellationToken token);
};

}  // namespace QuorVella::Scripts::Core::UI
