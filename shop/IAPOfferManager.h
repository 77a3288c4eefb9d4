#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/IAPOffersConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/async/Task.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
class Transform;
}  // namespace Engine

namespace TembuPavro::Core {
struct PavroEntityData;
}  // namespace TembuPavro::Core

namespace QuorVella::Scripts::Core::UI {

class FirstDayShopButton;
class OfferButton;
class OfferPopup;

// The scene's timed offers and starter pack. A timed offer starts when a ledger entity is upgraded
// to the level the record "IAPOffersConfig" names for it: it is saved with its start and end in
// the player document ("ActiveOffers"), gets a countdown button on the HUD and opens the offer
// popup. Running offers come back with their buttons when the scene starts again; ended ones (or
// ones that start in the future, after the clock went back) are dropped then. At most one offer
// runs per store item.
//
// The starter pack is offered when the end-of-day results close: not to a player who owns
// "no_ads", once per run ("isShow" on the device, also across map changes) and not within 4 hours
// of the last offer ("LastSessionTime"). The first start in a run clears "isShow", so a run that
// ended without its quit callback does not block the offer for good. Unreadable saved texts count
// as nothing saved: no running offer, no earlier starter-pack offer.
//
// It also reveals the first-day shop's HUD button when pc_map01_03 first reaches level 1 inside
// the account's first day, for a player without "no_ads".
class IAPOfferManager final : public Engine::Behaviour, public QuorVella::IEventListener {
    ENGINE_COMPONENT("IAPOfferManager")

public:
    static constexpr const char* RecordKey = "IAPOffersConfig";
    static constexpr const char* ActiveOffersKey = "ActiveOffers";              // player document
    static constexpr const char* StarterPackOfferedKey = "StarterPackOffered";  // device preference
    static constexpr const char* LastSessionTimeKey = "LastSessionTime";        // device preference
    static constexpr const char* IsShowKey = "isShow";                          // device preference
    static constexpr const char* EndOfDayPopupCloseEvent = "EndOfDayPopupClose";
    static constexpr const char* NoAdsItemId = "no_ads";
    static constexpr double      StarterPackGapHours = 4.0;
    // The text form of "LastSessionTime": round-trip, the same on every device.
    static constexpr const char* SessionTimeFormat = "o";

    // One running offer as the player document keeps it.
    struct ActiveIAPOffersData {
        ActiveIAPOffersData() = default;
        ActiveIAPOffersData(std::string storeItemId, int64_t startTimeSec, int64_t endTimeSec,
                            std::string buttonIconId);

        std::string storeItemId;       // at most one running offer per store item
        int64_t     startTimeSec = 0;  // unix seconds, UTC
        int64_t     endTimeSec = 0;    // unix seconds, UTC: the start plus the offer's duration
        std::string buttonIconId;      // the HUD button's icon in the shop icons

        bool operator==(const ActiveIAPOffersData&) const = default;
    };

    // The saved text of a list: a JSON array of {storeItemId, startTimeSec, endTimeSec,
    // buttonIconId}. Parsing throws FormatException for a text that is not such an array.
    static std::string                      WriteActiveOffers(const std::vector<ActiveIAPOffersData>& list);
    static std::vector<ActiveIAPOffersData> ParseActiveOffers(std::string_view text);

    void Reflect(Engine::Fields& fields) override;
    // The starting flow: the running offers and their buttons, the upgrade hook, the record, the
    // starter pack's saved state.
    void Start() override;
    // Listens to "EndOfDayPopupClose" while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // "isShow" back to 0: the next run may offer the starter pack again.
    void OnApplicationQuit() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // The ledger's upgrade hook: starts every offer whose trigger names this entity and level.
    void CheckUpgrades(const TembuPavro::Core::PavroEntityData& entityData);
    // Drops the ended offers from the list and gives the others their buttons. Completes at once.
    Engine::Task<void> CheckActiveOffers();
    // Reveals the first-day shop's button for pc_map01_03 at level 1 on the first day.
    void CheckFirstDayOffer(const TembuPavro::Core::PavroEntityData& entityData);
    // Offers the starter pack when none of its guards holds.
    void MakeOffer();

    // The running-offer list as it stands (none before the starting flow).
    const std::optional<std::vector<ActiveIAPOffersData>>& ActiveOffers() const { return activeOffers; }
    bool                                                   IsStarted() const { return _started; }
    bool                                                   IsFirstSession() const { return _firstSession; }
    bool             IsStarterPackOffered() const { return _isStarterPackOffered; }
    Engine::TimeSpan Duration() const { return _duration; }

    Engine::Ref<Engine::GameObject> starterPackOffer;  // carries the starter-pack popup
    Engine::Ref<OfferButton>        offerButton;       // template of the HUD buttons
    Engine::Ref<OfferPopup>         offerPopup;
    Engine::Ref<Engine::Transform>  offerButtonArea;  // the HUD container of the buttons
    Engine::Ref<Engine::GameObject> noAdsButton;      // the HUD's starter-pack button
    Engine::Ref<FirstDayShopButton> firstDayShopButton;
    // The offers of the record, by offer id in the record's order.
    Engine::Dictionary<std::string, QuorVella::IAPOffersConfig::OfferData> offers;

private:
    Engine::Task<void> StartFlow();
    void               ReadActiveOffers();
    void               ReadStarterPackState();
    OfferButton*       CreateOfferButton(const ActiveIAPOffersData& offer);
    void               SaveActiveOffers() const;
    static bool        OwnsNoAds();

    std::optional<std::vector<ActiveIAPOffersData>> activeOffers;
    int32_t                                         _isShow = 0;
    Engine::DateTime                                _lastSessionTime;  // local
    bool                                            _firstSession = false;
    bool                                            _isStarterPackOffered = false;
    Engine::TimeSpan                                _duration;  // from the last offer to this start
    bool                                            _started = false;
    bool                                            _listening = false;
    // Dropped with the manager: the ledger outlives the scene.
    Engine::ScopedSignalConnection _upgrades;
};

}  // namespace QuorVella::Scripts::Core::UI
