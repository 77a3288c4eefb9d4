/*
 * Runs the skins panel: it binds the cells to codex skins, previews and selects them, and draws
 * the main button to suit the cell shown. Initialize must succeed first, since it fills the look
 * tables and stores the inventory that the other steps use. Two cells are tracked, the previewed
 * one, which receives the main button's clicks, and the active one, which is worn. Both changes
 * end in SetSelection, which redraws the button area from ownership and opening type. Grants and
 * refreshes are coroutines that update the cells and then redraw that area.
 */
#include "rewards/skins/SkinUI.h"

#include "foundation/animation/UIExtensions.h"
#include "foundation/save_and_scenes/ISceneSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/Color.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/media/particles/ParticleSystem.h"
#include "platform/engine/media/rendering/SkinnedMeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/UiShortcuts.h"
#include "rewards/PlayerSkinProperties.h"
#include "rewards/collections/SkinAndAbilityAlertHandler.h"
#include "rewards/collections/SkinAndAbilityUIController.h"
#include "rewards/skins/PendingSkinGrants.h"
#include "rewards/skins/SkinBox.h"
#include "rewards/skins/SkinSystemManager.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

namespace Quorvella::SkinSystem {

ENGINE_REGISTER_COMPONENT(SkinUI);

namespace {

using Quorvella::Systems::Inventory::InventoryManager;
using ::SkinSystem::PendingSkinGrants;
using ::SkinSystem::SkinOpeningType;

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* const target = object.Get()) {
        target->SetActive(active);
    }
}

// The container of a text label: the object that holds it.
void SetContainerActive(const Engine::Ref<Engine::TextLabel>& label, bool active) {
    const Engine::TextLabel* const text = label.Get();
    if (text == nullptr) {
        return;
    }
    // Hiding the label alone would leave the holder's own graphics on screen. A label without a
    // parent is switched itself.
    const Engine::Transform* const parent = text->transform()->parent();
    (parent != nullptr ? parent->gameObject() : text->gameObject())->SetActive(active);
}

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& value) {
    if (Engine::TextLabel* const text = label.Get()) {
        text->SetText(value);
    }
}

void Play(const Engine::Ref<Engine::ParticleSystem>& particle) {
    if (Engine::ParticleSystem* const effect = particle.Get()) {
        effect->Play();
    }
}

}  // namespace

SkinUI::SkinUI() = default;

SkinUI::~SkinUI() = default;

void SkinUI::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("GreenBackground", GreenBackground);
    fields.Field("skinManager", skinManager);
    fields.Field("_skinAndAbilityUIController", _skinAndAbilityUIController);
    fields.Field("UIVariables", UIVariables);
    fields.Field("skinBoxes", skinBoxes);
    fields.Field("mainButtonProperties", mainButtonProperties);
    fields.Field("UIProperties", UIProperties);
    fields.Field("previewParticle", previewParticle);
    fields.Field("selectionParticle", selectionParticle);
    fields.Field("characterMesh", characterMesh);
    fields.Field("animator", animator);
    fields.Field("alertObject", alertObject);
    fields.Field("alertHandler", alertHandler);
}

void SkinUI::OnDestroy() {
    // The fade was started on the caption label, so it is stopped before the base class tears the
    // panel down.
    _captionFade.Kill();
    AbstractPopup::OnDestroy();
}

void SkinUI::Hide() {
    AbstractPopup::Hide();
    // Closing the panel counts as having seen its alerts. The flag set by SetAlert avoids walking
    // the cells when none is showing.
    if (!_hasAlert) {
        return;
    }
    for (const Engine::Ref<SkinBox>& ref : skinBoxes) {
        if (SkinBox* const cell = ref.Get(); cell != nullptr && cell->HasAlert()) {
            cell->SetAlert(false);
        }
    }
}

// ---- initialisation ----

void SkinUI::Initialize(QuorVella::ISceneSystem* inventoryManager) {
    // Only a completed run sets the flag. The early returns below leave it false, so a later call
    // may try again.
    if (_isInitialized) {
        return;
    }
    // The completion callback delivers the inventory as a plain ISceneSystem; a null pointer or
    // another system gives null here and is refused.
    auto* const inventory = dynamic_cast<InventoryManager*>(inventoryManager);
    if (inventory == nullptr) {
        Engine::Debug::LogError(
            "SkinUI needs the scene's InventoryManager; the skins panel stays uninitialised.");
        return;
    }
    _inventoryManager = inventory;
    std::vector<MetaKit::InventoryItem> skins;
    try {
        // The whole codex is read, not just the owned skins, because locked cells have to be bound
        // as well.
        skins = inventory->GetAllCodexSkins();
    } catch (const Engine::Exception& error) {
        Engine::Debug::LogError(fmt::format("SkinUI could not read the codex skins: {0}", error.what()));
        return;
    }
    for (const ::SkinSystem::SkinButtonProperties& look : mainButtonProperties) {
        // try_emplace keeps the first look of a repeated name. SetButtonLook later searches by
        // these names, such as "select", "gem" or "rv".
        _buttonPropertiesDict.try_emplace(look.ButtonTypeName, look);
    }
    for (const ::SkinSystem::SkinUIProperties& look : UIProperties) {
        // The key is the rarity's number, so the look for Epic is stored under 3, and
        // RarityProperties applies the same cast when it searches.
        SkinUIPropertieDict.try_emplace(static_cast<int32_t>(look.Rarity), look);
    }
    for (const Engine::Ref<SkinBox>& ref : skinBoxes) {
        SkinBox* const cell = ref.Get();
        if (cell == nullptr) {
            continue;
        }
        const auto item =
            std::find_if(skins.begin(), skins.end(),
                         [cell](const MetaKit::InventoryItem& skin) { return skin.Id == cell->SkinName(); });
        if (item == skins.end()) {
            // One unmatched cell does not stop the others; it is left without an item, and
            // GrantWonSkinsAsync skips it through IsBound.
            Engine::Debug::LogError(
                fmt::format("SkinUI: the cell of \"{0}\" names no skin of the codex; it stays unbound.",
                            cell->SkinName()));
            continue;
        }
        cell->Initialize(*item, this);
    }
    // Has to run before the worn id is read, since it may replace the saved id. Otherwise the cell
    // of a skin the player no longer owns would be marked as selected.
    CheckWornSkin();
    const std::string worn = SelectedSkin();
    const auto        wornCell =
        std::find_if(skinBoxes.begin(), skinBoxes.end(), [&worn](const Engine::Ref<SkinBox>& ref) {
            return ref.Get() != nullptr && ref.Get()->SkinName() == worn;
        });
    if (wornCell != skinBoxes.end()) {
        wornCell->Get()->SetSelectedOnStart();
    } else {
        Engine::Debug::LogError(fmt::format("SkinUI has no cell for the worn skin \"{0}\".", worn));
    }
    _isInitialized = true;
    // Started without waiting: the panel is usable meanwhile, and the coroutine refreshes the
    // cells itself once something has been granted.
    GrantWonSkinsAsync().Forget();
}

void SkinUI::CheckWornSkin() {
    const InventoryManager* const inventory = _inventoryManager.Get();
    const std::string             worn = SelectedSkin();
    // The worn skin is taken away only if the inventory knows the id and says it is not owned. The
    // default skin needs no ownership, and an unknown id is left as it is.
    if (inventory == nullptr || worn == DefaultCharacter || !inventory->IsItemExist(worn) ||
        inventory->HasItem(worn)) {
        return;
    }
    Engine::Debug::LogWarning(
        fmt::format("SkinUI: the worn skin \"{0}\" is no longer the player's; he wears \"{1}\" again.", worn,
                    DefaultCharacter));
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    if (QuorVella::SavedData* const document = saves != nullptr ? saves->PlayerData() : nullptr) {
        // The document is changed as well as the look; with the look alone, the next start would
        // read the lost skin's id again.
        document->SetData(::SkinSystem::SkinSystemManager::SelectedSkinKey,
                          QuorVella::SaveValue(DefaultCharacter));
    }
    if (::SkinSystem::SkinSystemManager* const manager = skinManager.Get()) {
        manager->SetPlayerSkin(DefaultCharacter);
    }
}

// Tries each stored win once per start. An entry leaves the store when it is granted or has become
// pointless; a failed one stays for the next start.
Engine::Task<void> SkinUI::GrantWonSkinsAsync() {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    QuorVella::SavedData* const                  document = saves != nullptr ? saves->PlayerData() : nullptr;
    if (document == nullptr) {
        co_return;
    }
    bool granted = false;
    for (const PendingSkinGrants::Entry& entry : PendingSkinGrants::List(*document)) {
        // Fetched anew in each round, because the previous round may have suspended at an await
        // and the inventory may be gone since.
        InventoryManager* const inventory = _inventoryManager.Get();
        if (inventory == nullptr) {
            co_return;
        }
        const int64_t now = Engine::WallClock::UtcNowSeconds();
        // The expiry second itself counts as run out: with now at 1000, an entry expiring at 1000
        // is dropped and one expiring at 1001 is still granted. An expiresAt of 0 skips the time
        // test.
        if ((entry.expiresAt != 0 && entry.expiresAt <= now) || !inventory->IsItemExist(entry.skinId) ||
            inventory->HasItem(entry.skinId)) {
            PendingSkinGrants::Remove(*document, entry.skinId);  // run out, unknown, or owned already
            continue;
        }
        try {
            Engine::Task<void> grant =
                inventory->GrantItemForAsync(entry.skinId, PendingSkinGrants::RemainingSeconds(entry, now));
            co_await Engine::Owned(this, grant);
            // Removed only after the await returns. If the game ends in between, the entry
            // survives, and the next start either grants it or drops it because the skin is owned.
            PendingSkinGrants::Remove(*document, entry.skinId);
            granted = true;
        } catch (const Engine::OperationCanceledException&) {
            // Caught ahead of the general handler so that an ending scene is not logged as a
            // failed grant.
            co_return;  // the scene ends; the next start tries again
        } catch (const std::exception& error) {
            // The entry is left in place and the loop goes on, so one failure does not hold back
            // the other wins.
            Engine::Debug::LogError(
                fmt::format("SkinUI could not grant the won skin \"{0}\"; the next start tries again: {1}",
                            entry.skinId, error.what()));
        }
    }
    // Without a new grant the cells already show the right state, and the refresh is skipped.
    if (!granted) {
        co_return;
    }
    for (const Engine::Ref<SkinBox>& ref : skinBoxes) {
        // Only cells that were locked before the refresh are looked at, so one that has its skin
        // afterwards is newly won and gets the alert. Skins owned earlier raise none.
        if (SkinBox* const cell = ref.Get(); cell != nullptr && cell->IsBound() && !cell->HasSkin()) {
            Engine::Task<void> refresh = cell->RefreshAsync();
            co_await Engine::Owned(this, refresh);
            if (cell->HasSkin()) {
                cell->SetAlert(true);
            }
        }
    }
    // The previewed skin may be one of those just granted, and its locked button then has to
    // become a select button. With no cell previewed the call does nothing.
    SetSelection(PreviewSkinBox());
}

std::string SkinUI::SelectedSkin() {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    QuorVella::SavedData* const                  document = saves != nullptr ? saves->PlayerData() : nullptr;
    return document != nullptr
               ? document->GetString(::SkinSystem::SkinSystemManager::SelectedSkinKey, DefaultCharacter)
               : std::string(DefaultCharacter);
}

// ---- refresh and grants ----

Engine::Task<void> SkinUI::RefreshAsync() {
    // Before Initialize there is no inventory to refresh and the cells are not bound.
    if (!_isInitialized) {
        co_return;
    }
    InventoryManager* const inventory = _inventoryManager.Get();
    if (inventory == nullptr) {
        co_return;
    }
    Engine::Task<void> refresh = inventory->RefreshInventoryAsync();
    co_await Engine::Owned(this, refresh);
    // Cells are read only after this pause following the inventory refresh. The token ties the
    // pause to the panel's life, so destroying the panel cancels it.
    Engine::Task<void> wait = Engine::Delay(RefreshWaitMs, destroyCancellationToken());
    co_await Engine::Owned(this, wait);
    // A copy is walked because the loop suspends at each cell; a change to skinBoxes in the
    // meantime would invalidate iterators into the member itself.
    const std::vector<Engine::Ref<SkinBox>> cells = skinBoxes;
    for (const Engine::Ref<SkinBox>& ref : cells) {
        if (SkinBox* const cell = ref.Get()) {
            Engine::Task<void> cellRefresh = cell->RefreshAsync();
            // Cells are refreshed one after another, each awaited before the next starts, so the
            // redraw after the loop sees them all up to date.
            co_await Engine::Owned(this, cellRefresh);
        }
    }
    SetSelection(PreviewSkinBox());
}

void SkinUI::RefreshEverything() {
    // With a host the refresh goes through it; without one the panel refreshes just itself.
    // Neither is awaited, so the caller must not expect new data on return.
    if (SkinAndAbilityUIController* const host = _skinAndAbilityUIController.Get()) {
        host->RefreshAsync().Forget();
    } else {
        RefreshAsync().Forget();
    }
}

bool SkinUI::HasSkin(const std::string& skinId) const {
    const InventoryManager* const inventory = _inventoryManager.Get();
    return inventory != nullptr && inventory->HasSkin(skinId);
}

// The id is taken by value because the coroutine uses it again after the await, when a string
// referenced from the caller might no longer exist.
Engine::Task<void> SkinUI::GrantSkinAsync(std::string skinId) {
    InventoryManager* const inventory = _inventoryManager.Get();
    if (inventory == nullptr) {
        // Throws instead of returning quietly, so an awaiting caller cannot mistake a missing
        // inventory for a completed grant.
        throw Engine::InvalidOperationException("SkinUI has no InventoryManager to grant \"" + skinId +
                                                "\" with.");
    }
    Engine::Task<void> grant = inventory->GrantItemAsync(skinId);
    co_await Engine::Owned(this, grant);
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    if (QuorVella::SavedData* const document = saves != nullptr ? saves->PlayerData() : nullptr) {
        // The same skin may also be waiting as a stored win; now that it is granted, that entry is
        // dropped. A grant that throws does not get here, and the entry is kept.
        PendingSkinGrants::Remove(*document, skinId);
    }
}

// ---- preview and selection ----

void SkinUI::ChangePreviewedSkin(SkinBox* skinBox) {
    if (skinBox == nullptr) {
        return;
    }
    if (SkinBox* const previous = _previewSkinBox.Get(); previous != nullptr) {
        previous->SetCorners(false);
    }
    // Must be set before SetSelection, which wires the main button to the cell held here; in the
    // other order a click would go to the cell previewed before.
    _previewSkinBox = skinBox;
    SetText(UIVariables.SkinName, skinBox->GetSkinName());
    UpdateUIPlayerMesh(skinBox->SkinIcon.Get());
    SetSelection(skinBox);
    Play(previewParticle);
    const ::SkinSystem::SkinSystemManager* const manager = skinManager.Get();
    const std::shared_ptr<PlayerSkinProperties>  look =
        manager != nullptr ? manager->GetSkinPropertie(skinBox->SkinName()) : nullptr;
    // By now the name, picture and button already belong to the new cell; only the character's
    // mesh and animation stay as they were.
    if (look == nullptr) {
        Engine::Debug::LogWarning(
            fmt::format("SkinUI has no skin asset for \"{0}\"; the preview character keeps its look.",
                        skinBox->SkinName()));
        return;
    }
    if (Engine::SkinnedMeshRenderer* const mesh = characterMesh.Get()) {
        mesh->set_sharedMesh(look->SkinMesh);
    }
    if (Engine::Animator* const preview = animator.Get()) {
        preview->set_runtimeAnimatorController(look->RuntimeAnimationController);
    }
}

void SkinUI::ChangeSelectedSkin(SkinBox* skinBox) {
    if (skinBox == nullptr) {
        return;
    }
    // Choosing the active cell again must not switch off its own frame, hence the second
    // comparison.
    if (SkinBox* const previous = _activeSkinBox.Get(); previous != nullptr && previous != skinBox) {
        previous->SetSelectedFrame(false);
    }
    // Stored ahead of SetSelection, which compares its argument with this member to show the
    // selected text in place of the button.
    _activeSkinBox = skinBox;
    SetSelection(skinBox);
    Play(selectionParticle);
}

void SkinUI::UpdateUIPlayerMesh(Engine::Image* icon) {
    if (Engine::Image* const picture = UIVariables.SkinImage.Get(); picture != nullptr && icon != nullptr) {
        picture->set_sprite(icon->sprite());
    }
}

void SkinUI::SetMainButtonListener() {
    Engine::Button* const button = UIVariables.MainButton.Get();
    if (button == nullptr) {
        return;
    }
    // Listeners add up, so without clearing them one click would also reach the cells previewed
    // earlier.
    button->onClick().RemoveAllListeners();
    if (SkinBox* const previewed = _previewSkinBox.Get()) {
        button->onClick().AddListener(previewed, &SkinBox::OnMainButtonClick);
    }
}

// Redraws the area around the main button for one cell in three cases: worn, owned but not worn,
// and locked. The locked case branches further by the way the skin is obtained.
void SkinUI::SetSelection(SkinBox* skinBox) {
    if (skinBox == nullptr) {
        return;
    }
    Engine::Button* const button = UIVariables.MainButton.Get();
    // The worn skin offers no action, so the button is hidden and its listener need not be
    // touched.
    if (skinBox == _activeSkinBox.Get()) {
        SetActive(UIVariables.SelectedText, true);
        if (button != nullptr) {
            button->gameObject()->SetActive(false);
        }
        SetActive(UIVariables.LockIcon, false);
        SetActive(UIVariables.QuestDescBg, false);
        SetContainerActive(UIVariables.mainButtonTimerText, false);
        return;
    }
    SetMainButtonListener();
    if (button != nullptr) {
        // Undoes what SetLockedLook may have left from the previous cell: a disabled button, a
        // faded caption and a visible description. The branches after this start from a neutral
        // state.
        button->set_interactable(true);
        button->gameObject()->SetActive(true);
    }
    SetActive(UIVariables.SelectedText, false);
    SetActive(UIVariables.QuestDescBg, false);
    SetContainerActive(UIVariables.mainButtonTimerText, false);
    // The fade has to stop before the colour is restored, or a running one would go on lowering
    // the alpha of the new caption.
    _captionFade.Kill();
    if (Engine::TextLabel* const caption = UIVariables.MainButtonText.Get()) {
        caption->set_color(Engine::Color::white);
    }
    // Ownership is tested before the opening type, so a bought or won skin shows the plain select
    // button however it was obtained.
    if (skinBox->HasSkin()) {
        SetButtonLook("select");
        SetText(UIVariables.MainButtonText, SelectCaption);
        if (Engine::Image* const icon = UIVariables.MainButtonIcon.Get()) {
            icon->gameObject()->SetActive(false);
        }
        SetActive(UIVariables.LockIcon, false);
        return;
    }
    SetActive(UIVariables.LockIcon, true);
    switch (skinBox->OpeningType()) {
    case SkinOpeningType::Quest:
        OnQuestType(skinBox);
        break;
    case SkinOpeningType::Gatcha:
        OnGatchaType();
        break;
    case SkinOpeningType::GamerRoad:
        OnGamerRoadType();
        break;
    case SkinOpeningType::Store:
        OnStoreType(skinBox);
        break;
    case SkinOpeningType::RV:
        OnRvType(skinBox);
        break;
    case SkinOpeningType::DailyReward:
        OnDailyRewardType();
        break;
    case SkinOpeningType::None:
        break;
    }
}

void SkinUI::SetButtonLook(const char* key) {
    const ::SkinSystem::SkinButtonProperties* const look = ButtonProperties(key);
    Engine::Image* const                            background = UIVariables.MainButtonBackground.Get();
    // An unknown key is logged and the button keeps its previous background; the caption and the
    // rest are still set by the caller.
    if (look == nullptr) {
        Engine::Debug::LogWarning(fmt::format("SkinUI has no main-button look \"{0}\".", key));
    } else if (background != nullptr) {
        background->set_sprite(look->ButtonImage);
    }
}

void SkinUI::FadeCaption() {
    if (Engine::TextLabel* const caption = UIVariables.MainButtonText.Get()) {
        // The handle is kept so that SetSelection and OnDestroy can stop the fade early.
        _captionFade = Tweening::DOFade(caption, LockedCaptionAlpha, LockedCaptionFadeSeconds);
    }
}

// Shared by the quest, gatcha, road and daily reward cases, in which the button itself can do
// nothing. Store and RV cells do not come through here, so their button stays clickable as
// SetSelection left it.
void SkinUI::SetLockedLook(const char* key, const std::string& description, float descriptionAlpha) {
    SetButtonLook(key);
    SetText(UIVariables.MainButtonText, SelectCaption);
    FadeCaption();
    if (Engine::Image* const icon = UIVariables.MainButtonIcon.Get()) {
        icon->gameObject()->SetActive(false);
    }
    if (Engine::Button* const button = UIVariables.MainButton.Get()) {
        button->set_interactable(false);
    }
    // The background follows the text, so an empty description does not leave a blank box.
    SetActive(UIVariables.QuestDescBg, !description.empty());
    SetText(UIVariables.QuestDesc, description);
    SetQuestDescTextAlpha(descriptionAlpha);
}

void SkinUI::OnQuestType(SkinBox* skinBox) {
    const std::optional<QuorVella::SkinData>& data = skinBox->SkinData();
    // A zone quest describes itself as "Coming Soon" and gets its own text alpha; a cell without
    // data is drawn like an ordinary quest.
    const bool comingSoon = data.has_value() && data->QuestType == ::SkinSystem::SkinQuestType::ZoneUnlock;
    SetLockedLook("quest", skinBox->GetQuestDesc(), comingSoon ? ComingSoonAlpha : 1.0f);
}

void SkinUI::OnGatchaType() {
    SetLockedLook("gatchaRoad", "Gatcha Road Skin", 1.0f);
}

void SkinUI::OnGamerRoadType() {
    SetLockedLook("gamerroad", "Gamer Road Skin", 1.0f);
}

void SkinUI::OnDailyRewardType() {
    // Uses the same button look as the gamer road; only the description tells the two apart.
    SetLockedLook("gamerroad", "Daily Reward Skin", 1.0f);
}

void SkinUI::OnStoreType(SkinBox* skinBox) {
    const std::optional<MetaKit::EconomyStoreItem>& item = skinBox->StoreItem();
    Engine::Image* const                            icon = UIVariables.MainButtonIcon.Get();
    // An item with an empty Sku is priced in gems. With a "gem" amount of 250 the caption reads
    // "250" on the gem look; with a Sku set, the store look shows the localized price instead.
    const bool                                      gemPrice = item.has_value() && item->Cost.Sku.empty();
    SetButtonLook(gemPrice ? "gem" : "store");
    std::string caption;  // without a store item the store look shows no price
    if (gemPrice) {
        const int64_t* const gems = item->Cost.Currencies.Find("gem");
        // A gem-priced item without a "gem" entry is shown as costing 0.
        caption = std::to_string(gems != nullptr ? *gems : 0);
    } else if (item.has_value()) {
        caption = item->Cost.LocalizedProductPrice;
    }
    SetText(UIVariables.MainButtonText, caption);
    if (icon != nullptr) {
        const ::SkinSystem::SkinButtonProperties* const look = ButtonProperties("gem");
        if (gemPrice && look != nullptr) {
            icon->set_sprite(look->ButtonIcon);
        }
        // The icon belongs to the gem price only; a localized price already carries its own
        // currency. Setting it both ways also clears what another cell left behind.
        icon->gameObject()->SetActive(gemPrice);
    }
    // The description text is shared by all cells, and a zone quest shown before may have changed
    // its alpha.
    SetQuestDescTextAlpha(1.0f);
}

void SkinUI::OnRvType(SkinBox* skinBox) {
    SetButtonLook("rv");
    // The caption is the progress itself: 2 watched of a target of 5 reads "2/5".
    SetText(UIVariables.MainButtonText,
            fmt::format("{0}/{1}", skinBox->GetCurrentProgress(), skinBox->GetTargetProgress()));
    if (Engine::Image* const icon = UIVariables.MainButtonIcon.Get()) {
        if (const ::SkinSystem::SkinButtonProperties* const look = ButtonProperties("rv")) {
            icon->set_sprite(look->ButtonIcon);
        }
        // Shown explicitly, since the select and locked looks hide this same icon.
        icon->gameObject()->SetActive(true);
    }
    SetQuestDescTextAlpha(1.0f);
}

void SkinUI::SetQuestDescTextAlpha(float alphaValue) {
    QuorVella::Extensions::UIExtensions::SetAlpha(UIVariables.QuestDesc.Get(), alphaValue);
}

// ---- alerts and the end of the scene ----

void SkinUI::CheckAlerts() {
    const bool any = std::any_of(skinBoxes.begin(), skinBoxes.end(), [](const Engine::Ref<SkinBox>& ref) {
        return ref.Get() != nullptr && ref.Get()->HasAlert();
    });
    // The panel's alert is worked out from all the cells each time, so clearing one cell keeps it
    // on while another still has an alert.
    SetAlert(any);
}

void SkinUI::SetAlert(bool state) {
    SetActive(alertObject, state);
    // Stored before the handler is called, so a handler that asks this panel finds the new state.
    _hasAlert = state;
    if (SkinAndAbilityAlertHandler* const handler = alertHandler.Get()) {
        handler->CheckAlerts();
    }
}

void SkinUI::UIManagerOnRelease() {
    // Goes over bound and unbound cells alike; only references that no longer resolve are passed
    // over.
    for (const Engine::Ref<SkinBox>& ref : skinBoxes) {
        if (SkinBox* const cell = ref.Get()) {
            cell->RemoveEventListeners();
        }
    }
}

const ::SkinSystem::SkinButtonProperties* SkinUI::ButtonProperties(const std::string& key) const {
    const auto found = _buttonPropertiesDict.find(key);
    // The pointer leads into the table filled by Initialize and stays valid while that entry
    // exists. Callers have to handle null for a name without a look.
    return found != _buttonPropertiesDict.end() ? &found->second : nullptr;
}

const ::SkinSystem::SkinUIProperties* SkinUI::RarityProperties(::SkinSystem::SkinRarity rarity) const {
    const auto found = SkinUIPropertieDict.find(static_cast<int32_t>(rarity));
    return found != SkinUIPropertieDict.end() ? &found->second : nullptr;
}

}  // namespace Quorvella::SkinSystem
