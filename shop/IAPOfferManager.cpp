/*
 * Runs the timed offers, the first-day button and the starter pack. StartFlow restores the saved
 * timed offers with their buttons, subscribes to ledger upgrades and loads the configured offers.
 * Each upgrade record then goes to CheckUpgrades, which starts matching offers and ends with
 * CheckFirstDayOffer. The starter pack takes a separate path: the end-of-day event calls
 * MakeOffer, which decides from the state ReadStarterPackState took at the start. Running offers
 * are kept in activeOffers and saved to the player document whenever a new one starts.
 */
#include "shop/IAPOfferManager.h"

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "shop/FirstDayShop.h"
#include "shop/FirstDayShopButton.h"
#include "shop/OfferButton.h"
#include "shop/OfferPopup.h"
#include "shop/ShopReport.h"
#include "shop/Store.h"

#include <memory>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(IAPOfferManager);

namespace {

using Quorvella::Systems::Inventory::InventoryManager;

// Null when the coordinator is missing, so callers test a single pointer for both cases.
template <class T>
std::shared_ptr<T> GlobalSystem() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<T>() : nullptr;
}

// The raw pointer does not keep the save system alive, since the shared pointer ends with this
// call. Use it at once and do not store it.
QuorVella::SavedData* PlayerDocument() {
    const std::shared_ptr<QuorVella::SaveSystem> saves = GlobalSystem<QuorVella::SaveSystem>();
    return saves != nullptr ? saves->PlayerData() : nullptr;
}

}  // namespace

IAPOfferManager::ActiveIAPOffersData::ActiveIAPOffersData(std::string storeItemId, int64_t startTimeSec,
                                                          int64_t endTimeSec, std::string buttonIconId)
    : storeItemId(std::move(storeItemId)), startTimeSec(startTimeSec), endTimeSec(endTimeSec),
      buttonIconId(std::move(buttonIconId)) {}

std::string IAPOfferManager::WriteActiveOffers(const std::vector<ActiveIAPOffersData>& list) {
    // The ordered type keeps the keys in the order they are added, where plain json would sort
    // them. The four names must match those in ParseActiveOffers, or saved offers stop reading. An
    // empty list becomes "[]".
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const ActiveIAPOffersData& offer : list) {
        nlohmann::ordered_json entry;
        entry["storeItemId"] = offer.storeItemId;
        entry["startTimeSec"] = offer.startTimeSec;
        entry["endTimeSec"] = offer.endTimeSec;
        entry["buttonIconId"] = offer.buttonIconId;
        array.push_back(std::move(entry));
    }
    return array.dump();
}

std::vector<IAPOfferManager::ActiveIAPOffersData> IAPOfferManager::ParseActiveOffers(std::string_view text) {
    // With exceptions turned off, broken JSON gives a discarded value, which is no array, so it
    // ends in the same FormatException as valid JSON of the wrong kind.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_array()) {
        throw Engine::FormatException(fmt::format("\"{}\" is no JSON array of offers", ActiveOffersKey));
    }
    std::vector<ActiveIAPOffersData> list;
    for (const nlohmann::json& entry : document) {
        // An entry that is no object yields end() and so fails like a missing member. One bad
        // entry throws away the whole list; no partial list is returned.
        const auto text = [&entry](const char* name) {
            const auto member = entry.is_object() ? entry.find(name) : entry.end();
            if (member == entry.end() || !member->is_string()) {
                throw Engine::FormatException(
                    fmt::format("an entry of \"{}\" has no text \"{}\"", ActiveOffersKey, name));
            }
            return member->get<std::string>();
        };
        const auto seconds = [&entry](const char* name) {
            const auto member = entry.is_object() ? entry.find(name) : entry.end();
            // Only JSON integers pass: 3600 is accepted, while 3600.5 and the text "3600" are
            // refused.
            if (member == entry.end() || !member->is_number_integer()) {
                throw Engine::FormatException(
                    fmt::format("an entry of \"{}\" has no whole number \"{}\"", ActiveOffersKey, name));
            }
            return member->get<int64_t>();
        };
        list.emplace_back(text("storeItemId"), seconds("startTimeSec"), seconds("endTimeSec"),
                          text("buttonIconId"));
    }
    return list;
}

void IAPOfferManager::Reflect(Engine::Fields& fields) {
    fields.Field("starterPackOffer", starterPackOffer);
    fields.Field("offerButton", offerButton);
    fields.Field("offerPopup", offerPopup);
    fields.Field("offerButtonArea", offerButtonArea);
    fields.Field("noAdsButton", noAdsButton);
    fields.Field("firstDayShopButton", firstDayShopButton);
}

void IAPOfferManager::Start() {
    StartFlow().Forget();
}

void IAPOfferManager::OnEnable() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        bus != nullptr && !_listening) {
        bus->AddListener(EndOfDayPopupCloseEvent, this);
        _listening = true;
    }
}

void IAPOfferManager::OnDisable() {
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    // The flag is cleared below even when the bus is already gone, so the next OnEnable can
    // register again.
    if (_listening && bus != nullptr && bus->HasEvent(EndOfDayPopupCloseEvent)) {
        bus->RemoveListener(EndOfDayPopupCloseEvent, this);
    }
    _listening = false;
}

void IAPOfferManager::OnApplicationQuit() {
    Engine::PlayerPrefs::SetInt(IsShowKey, 0);
}

void IAPOfferManager::OnEvent(std::string_view eventType, const std::any& /*eventData*/) {
    if (eventType == EndOfDayPopupCloseEvent) {
        MakeOffer();
    }
}

Engine::Task<void> IAPOfferManager::StartFlow() {
    // The offer popup and the first-day button live in prefabs of their own: found once here
    // when the scene does not set them.
    if (offerPopup.Get() == nullptr) {
        offerPopup.Reset(Engine::FindObjectOfType<OfferPopup>(true));
    }
    if (firstDayShopButton.Get() == nullptr) {
        firstDayShopButton.Reset(Engine::FindObjectOfType<FirstDayShopButton>(true));
    }
    // "isShow" guards the run that set it: a run killed without its quit callback left it at 1,
    // and the first start of the next run clears it.
    ShopRunFigures& run = ShopRunFigures::Current();
    if (!run.offerManagerStarted) {
        run.offerManagerStarted = true;
        // Has to happen before ReadStarterPackState copies the key into _isShow; otherwise the old
        // 1 would block the starter pack for this run.
        Engine::PlayerPrefs::SetInt(IsShowKey, 0);
    }
    // The saved offers are restored before the upgrade subscription, so CheckUpgrades sees them as
    // running and does not start them a second time.
    ReadActiveOffers();
    co_await CheckActiveOffers();
    if (const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger =
            GlobalSystem<TembuPavro::Core::PavroSystem>()) {
        // The callback uses this, so the subscription is bound both to the _upgrades connection
        // and to the component's lifetime token.
        _upgrades = ledger->OnEntityUpgraded.SubscribeScoped(
            [this](const std::shared_ptr<TembuPavro::Core::PavroEntityData>& record) {
                if (record != nullptr) {
                    CheckUpgrades(*record);
                }
            },
            LifetimeToken());
    } else {
        Engine::Debug::LogWarning("The offer manager found no ledger (PavroSystem): no timed offer starts.");
    }
    // Emptied first, so without a config system or record no configured offer is left to match an
    // upgrade.
    offers.Clear();
    if (const std::shared_ptr<QuorVella::RemoteConfigSystem> config =
            GlobalSystem<QuorVella::RemoteConfigSystem>()) {
        if (const auto record = config->GetData<QuorVella::IAPOffersConfig>(RecordKey)) {
            offers = record->data.config;
        }
    }
    ReadStarterPackState();
    _started = true;
}

void IAPOfferManager::ReadActiveOffers() {
    // From here on the list exists, though it may be empty: nothing saved and unreadable data both
    // leave zero running offers.
    activeOffers.emplace();
    QuorVella::SavedData* const         player = PlayerDocument();
    std::optional<QuorVella::SaveValue> saved;
    if (player == nullptr || !player->GetData(ActiveOffersKey, saved) || !saved) {
        return;
    }
    const std::string* const text = std::get_if<std::string>(&*saved);
    try {
        if (text == nullptr) {
            // Thrown inside the try on purpose: a saved value of the wrong type takes the same
            // warning and clearing path as text that does not parse.
            throw Engine::FormatException(fmt::format("\"{}\" holds no text", ActiveOffersKey));
        }
        *activeOffers = ParseActiveOffers(*text);
    } catch (const Engine::FormatException& error) {
        Engine::Debug::LogWarning(
            fmt::format("The saved running offers do not read ({}); none is running.", error.what()));
        activeOffers->clear();
    }
}

Engine::Task<void> IAPOfferManager::CheckActiveOffers() {
    if (activeOffers) {
        const int64_t now = Engine::DateTime::UtcNow().ToUnixSeconds();
        // Runs from the back so that erasing does not skip entries: with three offers, erasing
        // index 1 moves index 2 down to 1, which has already been checked, and index 0 is still to
        // come.
        for (size_t i = activeOffers->size(); i-- > 0;) {
            const ActiveIAPOffersData& offer = (*activeOffers)[i];
            // The end is exclusive: an offer ending at second 1000 is dropped when now is 1000,
            // and one starting at 1000 is kept. A start in the future, as after the device clock
            // is set back, is dropped too. Only the list in memory changes here; the saved text
            // follows at the next SaveActiveOffers.
            if (offer.startTimeSec > now || offer.endTimeSec <= now) {
                activeOffers->erase(activeOffers->begin() + static_cast<std::ptrdiff_t>(i));
                // Must leave the iteration now, because after the erase the reference offer no
                // longer names this entry.
                continue;
            }
            if (OfferButton* const button = CreateOfferButton(offer)) {
                button->SetTimer(Engine::DateTime::FromUnixSeconds(offer.startTimeSec),
                                 Engine::DateTime::FromUnixSeconds(offer.endTimeSec));
            }
        }
    }
    return Engine::Task<void>::CompletedTask();
}

void IAPOfferManager::ReadStarterPackState() {
    // Copied once. MakeOffer tests this member, not the stored key, and sets both together.
    _isShow = Engine::PlayerPrefs::GetInt(IsShowKey, 0);
    const std::string saved = Engine::PlayerPrefs::GetString(LastSessionTimeKey, "");
    _firstSession = false;
    if (saved.empty()) {
        _firstSession = true;
        return;
    }
    if (Engine::DateTime::TryParse(saved, _lastSessionTime)) {
        // Both times are local, matching the local time MakeOffer saves. The gap is measured once,
        // up to this start, and does not grow while the game runs.
        _duration = Engine::DateTime::Now() - _lastSessionTime.ToLocalTime();
    } else {
        Engine::Debug::LogWarning(
            fmt::format("The saved \"{}\" '{}' is no time; the starter pack counts as never offered.",
                        LastSessionTimeKey, saved));
        // An unreadable time counts as a first session, so _duration, which was not computed, is
        // not consulted.
        _firstSession = true;
    }
}

// Can return null, and callers have to check. The offer itself then goes on running without a
// button.
OfferButton* IAPOfferManager::CreateOfferButton(const ActiveIAPOffersData& offer) {
    const OfferButton* const original = offerButton.Get();
    Engine::Transform* const area = offerButtonArea.Get();
    if (original == nullptr || area == nullptr) {
        Engine::Debug::LogWarning(fmt::format(
            "The offer manager {} has no offer-button template or HUD area; the offer of {} gets no button.",
            gameObject()->name(), offer.storeItemId));
        return nullptr;
    }
    OfferButton* const button = Engine::Instantiate(original, area);
    button->gameObject()->SetActive(true);
    return button->Init(offer.storeItemId, Store::ShopIcon(offer.buttonIconId), offerPopup.Get());
}

void IAPOfferManager::SaveActiveOffers() const {
    // Without a player document nothing is written, and a new offer lasts only as long as this
    // component's memory.
    if (QuorVella::SavedData* const player = PlayerDocument()) {
        player->SetData(ActiveOffersKey,
                        WriteActiveOffers(activeOffers.value_or(std::vector<ActiveIAPOffersData>{})));
    }
}

void IAPOfferManager::CheckUpgrades(const TembuPavro::Core::PavroEntityData& entityData) {
    // One upgrade can start several offers, as the loop goes on after a match. The level must be
    // equal: an offer set for level 3 is not started by an upgrade to level 4.
    for (const auto& [offerId, offer] : offers) {
        if (offer.when.entityId != entityData.EntityId || offer.when.level != entityData.Level) {
            continue;
        }
        if (!activeOffers) {
            activeOffers.emplace();
        }
        // Running offers are compared by store item, not by offer id, so two configured offers for
        // the same item do not run side by side.
        bool running = false;
        for (const ActiveIAPOffersData& active : *activeOffers) {
            running = running || active.storeItemId == offer.storeItemId;
        }
        if (running) {
            continue;
        }
        const Engine::DateTime start = Engine::DateTime::UtcNow();
        const Engine::DateTime end = start.AddHours(offer.offerDurationHours);
        // Stored as whole seconds: a two-hour offer started at second 1000 ends at 8200.
        activeOffers->emplace_back(offer.storeItemId, start.ToUnixSeconds(), end.ToUnixSeconds(),
                                   offer.buttonIconId);
        // Saved before any popup or button is made, so if the run stops here, the next start
        // restores the offer and CheckActiveOffers gives it its button.
        SaveActiveOffers();
        OfferPopup* const popup = offerPopup.Get();
        if (popup == nullptr || !popup->Init(offer.storeItemId, end, start)) {
            continue;  // saved as running; the popup offers nothing now
        }
        OfferButton* const button = CreateOfferButton(activeOffers->back());
        if (button != nullptr) {
            button->SetTimer(start, end);
        }
        // Passed on even when null, after a failed CreateOfferButton, so the popup does not depend
        // on the button's existence.
        popup->SetOfferButton(button);
        popup->TriggerShow();
    }
    CheckFirstDayOffer(entityData);
}

void IAPOfferManager::CheckFirstDayOffer(const TembuPavro::Core::PavroEntityData& entityData) {
    FirstDayShopButton* const button = firstDayShopButton.Get();
    // Only the upgrade to exactly level 1 of the button's entity counts, and a player who owns the
    // no-ads item is not offered the first day.
    if (button == nullptr || entityData.EntityId != button->EntityId() || entityData.Level != 1 ||
        OwnsNoAds()) {
        return;
    }
    const std::optional<Engine::DateTime> created = FirstDayShop::AccountCreateTime();
    // An offer late in the day gets only what is left: for an account created at 10:00 and an
    // upgrade at 09:00 the next day, 23 hours have passed and the countdown shows one more hour.
    if (!created || !FirstDayShop::IsFirstDay(*created, Engine::DateTime::UtcNow())) {
        return;
    }
    button->gameObject()->SetActive(true);
    button->SetAlertActivity(true);
    button->SetTimer();
    // FirstDayShopButton::Start reads this mark, so after a restart within the first day the
    // button stays visible without another upgrade.
    Engine::PlayerPrefs::SetInt(FirstDayShopButton::FirstDayOfferedKey, 1);
}

void IAPOfferManager::MakeOffer() {
    // Any one of these stops the offer. A first session skips only the gap test, because it has no
    // earlier offer to measure from. The _isShow test also holds back a manager created later in
    // the same run, since StartFlow clears the key only at the run's first start.
    if (OwnsNoAds() || _isShow == 1 || (!_firstSession && _duration.TotalHours() < StarterPackGapHours) ||
        _isStarterPackOffered) {
        return;
    }
    Engine::PlayerPrefs::SetInt(StarterPackOfferedKey, 1);
    if (Engine::GameObject* const button = noAdsButton.Get()) {
        button->SetActive(true);
    }
    // ReadStarterPackState parses this text at a later start, so SessionTimeFormat has to stay
    // readable for DateTime::TryParse.
    Engine::PlayerPrefs::SetString(LastSessionTimeKey, Engine::DateTime::Now().ToString(SessionTimeFormat));
    _isShow = 1;
    Engine::PlayerPrefs::SetInt(IsShowKey, 1);
    Engine::GameObject* const carrier = starterPackOffer.Get();
    AbstractPopup* const      popup = carrier != nullptr ? carrier->GetComponent<AbstractPopup>() : nullptr;
    if (popup != nullptr) {
        popup->TriggerShow();
    } else {
        Engine::Debug::LogWarning("The offer manager has no starter-pack popup to show.");
    }
    _isStarterPackOffered = true;
    ShopRunFigures::Current().starterPackOffered = true;
}

bool IAPOfferManager::OwnsNoAds() {
    const General::GameManager* const host = General::GameManager::Instance();
    const InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
    // A missing host or inventory counts as not owning the item, so offers are then still made.
    return inventory != nullptr && inventory->HasItem(NoAdsItemId);
}

}  // namespace QuorVella::Scripts::Core::UI
