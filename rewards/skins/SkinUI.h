#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/tween/Tween.h"
#include "rewards/IAlertable.h"
#include "rewards/IRefreshable.h"
#include "rewards/skins/SkinRarity.h"
#include "rewards/skins/SkinUIProperties.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class Animator;
class Fields;
class GameObject;
class Image;
class ParticleSystem;
class SkinnedMeshRenderer;
class Sprite;
}  // namespace Engine

namespace QuorVella {
class ISceneSystem;
class SaveSystem;
}  // namespace QuorVella

namespace Quorvella::Systems::Inventory {
class InventoryManager;
}  // namespace Quorvella::Systems::Inventory

namespace SkinSystem {
class SkinSystemManager;
}  // namespace SkinSystem

class SkinAndAbilityAlertHandler;
class SkinAndAbilityUIController;

namespace Quorvella::SkinSystem {

class SkinBox;

// The skins panel: a fixed grid of skin cells (each names its skin), a preview of one skin (its
// name, picture and a preview character wearing it) and one main button under it, which selects an
// owned skin or tells how a locked one is obtained. The skins-and-abilities popup shows and hides
// it directly; it is not queued.
//
// Ownership is the kit inventory's alone. At its initialisation the panel also grants the skins
// won earlier whose grant did not go through (PendingSkinGrants), and puts the player back in the
// starting skin when the one he wore is no longer his (a timed skin that ran out).
class SkinUI final : public QuorVella::Scripts::Core::UI::AbstractPopup,
                     public ::IRefreshable,
                     public ::IAlertable {
    ENGINE_COMPONENT("SkinUI")

public:
    static constexpr const char* Id = "SkinUI";
    static constexpr const char* DefaultCharacter = "default_character";
    static constexpr const char* SelectCaption = "SELECT";
    static constexpr float       LockedCaptionAlpha = 0.5f;
    static constexpr float       LockedCaptionFadeSeconds = 0.1f;
    static constexpr float       ComingSoonAlpha = 0.65f;  // the description of a zone quest
    static constexpr int64_t     RefreshWaitMs = 500;

    SkinUI();
    ~SkinUI() override;

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // The popup base's hide; then every alerted cell's alert goes off.
    void Hide() override;

    // Builds the panel once, over the inventory manager's codex skins.
    void Initialize(QuorVella::ISceneSystem* inventoryManager);
    bool IsInitialized() const { return _isInitialized; }
    // The worn skin id; a missing key is written "default_character" and that returned.
    std::string SelectedSkin();

    // Reads ownership of every cell afresh (never relocking one), then redraws the main button.
    Engine::Task<void> RefreshAsync() override;
    // Starts the host popup's refresh of both its panels; the panel's own refresh without a host.
    void RefreshEverything();
    bool HasSkin(const std::string& skinId) const;
    // Grants one of the skin's item; a skin kept as won is then no longer kept.
    Engine::Task<void> GrantSkinAsync(std::string skinId);

    void ChangePreviewedSkin(SkinBox* skinBox);
    void ChangeSelectedSkin(SkinBox* skinBox);
    void SetSelection(SkinBox* skinBox);
    void SetMainButtonListener();
    void UpdateUIPlayerMesh(Engine::Image* icon);
    void OnQuestType(SkinBox* skinBox);
    void OnGatchaType();
    void OnGamerRoadType();
    void OnStoreType(SkinBox* skinBox);
    void OnRvType(SkinBox* skinBox);
    void OnDailyRewardType();
    void SetQuestDescTextAlpha(float alphaValue);

    void CheckAlerts();
    bool HasAlert() const override { return _hasAlert; }
    void SetHasAlert(bool value) override { _hasAlert = value; }
    // Shows or hides the panel's badge, then has the host's badge recompute.
    void SetAlert(bool state) override;

    // The end of the scene: no cell hears anything from now on.
    void UIManagerOnRelease();

    SkinBox*                                 ActiveSkinBox() const { return _activeSkinBox.Get(); }
    SkinBox*                                 PreviewSkinBox() const { return _previewSkinBox.Get(); }
    const std::vector<Engine::Ref<SkinBox>>& SkinBoxes() const { return skinBoxes; }
    // The look of a main-button key or of a rarity; none when the scene gives none.
    const ::SkinSystem::SkinButtonProperties*        ButtonProperties(const std::string& key) const;
    const ::SkinSystem::SkinUIProperties*            RarityProperties(::SkinSystem::SkinRarity rarity) const;
    const std::shared_ptr<Engine::Sprite>&           GreenBackgroundSprite() const { return GreenBackground; }
    Quorvella::Systems::Inventory::InventoryManager* Inventory() const { return _inventoryManager.Get(); }
    ::SkinSystem::SkinSystemManager*                 SkinManager() const { return skinManager.Get(); }

    std::shared_ptr<Engine::Sprite>                 GreenBackground;
    Engine::Ref<::SkinSystem::SkinSystemManager>    skinManager;
    Engine::Ref<::SkinAndAbilityUIController>       _skinAndAbilityUIController;  // the host popup
    ::SkinSystem::VirtualUISkinVariables            UIVariables;
    std::vector<Engine::Ref<SkinBox>>               skinBoxes;
    std::vector<::SkinSystem::SkinButtonProperties> mainButtonProperties;
    std::vector<::SkinSystem::SkinUIProperties>     UIProperties;
    Engine::Ref<Engine::ParticleSystem>             previewParticle;
    Engine::Ref<Engine::ParticleSystem>             selectionParticle;
    Engine::Ref<Engine::SkinnedMeshRenderer>        characterMesh;
    Engine::Ref<Engine::Animator>                   animator;
    Engine::Ref<Engine::GameObject>                 alertObject;
    Engine::Ref<::SkinAndAbilityAlertHandler>       alertHandler;  // the host's badge

private:
    // Dresses a locked skin's button in the look of `key`, its caption "SELECT" faded, not
    // interactable, and the description shown.
    void SetLockedLook(const char* key, const std::string& description, float descriptionAlpha);
    void SetButtonLook(const char* key);
    void FadeCaption();
    // Grants the skins kept as won, then shows the cells they unlock.
    Engine::Task<void> GrantWonSkinsAsync();
    // The player wears the starting skin again when the worn one is no longer his.
    void CheckWornSkin();

    Engine::Ref<SkinBox>                                                _activeSkinBox;
    Engine::Ref<SkinBox>                                                _previewSkinBox;
    std::unordered_map<int32_t, ::SkinSystem::SkinUIProperties>         SkinUIPropertieDict;
    std::unordered_map<std::string, ::SkinSystem::SkinButtonProperties> _buttonPropertiesDict;
    Engine::Ref<Quorvella::Systems::Inventory::InventoryManager>        _inventoryManager;
    MetaKit::CachedSystem<QuorVella::SaveSystem>                        _saveSystem;
    Tweening::Tween                                                     _captionFade;
    bool                                                                _isInitialized = false;
    bool                                                                _hasAlert = false;
};

}  // namespace Quorvella::SkinSystem
