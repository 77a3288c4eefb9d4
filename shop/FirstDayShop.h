#pragma once

#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "shop/Store.h"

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

namespace MetaKit {
struct EconomyStoreItem;
}  // namespace MetaKit

namespace QuorVella {
class Countdown;
}  // namespace QuorVella

namespace QuorVella::Scripts::Core::UI {

// The second shop of a new account's first day (24 hours from the backend account's creation):
// the first-day offers of the record "FirstDayShopCategories", among them the first-day rush
// (template 4, FirstDayRush). Its timer counts to the end of the first day; every card counts to
// the end of its own offer, "countdown" hours after the account's creation however late the shop
// is opened. Shown after the first day it still lists its categories, without the timer.
//
// The first day is computed, never stored: the account's creation time, read as the instant it
// names (its offset applied), against the wall clock's UTC time, 24 hours or fewer apart.
//
// A card whose "countdown" is no whole number, and a rush card whose achievement data the kit
// lacks, is logged and left out; the rest of the listing goes on.
class FirstDayShop final : public Store {
    ENGINE_COMPONENT("FirstDayShop")

public:
    static constexpr const char* Id = "FirstDayShop";
    static constexpr const char* FirstDayCategoriesKey = "FirstDayShopCategories";
    static constexpr const char* FirstDayShopName = "FirstDayShop";
    static constexpr double      FirstDayHours = 24;

    // The backend account's creation time as a UTC instant; none, with an error logged, without
    // an account or with a creation time that does not read as one.
    static std::optional<Engine::DateTime> AccountCreateTime();
    // A creation time text as the UTC instant it names: "Z" is UTC, an offset is applied, a text
    // without either counts as UTC. Throws FormatException for a text that is no time.
    static Engine::DateTime CreateTimeInstant(std::string_view text);
    // Whether `now` lies 24 hours or fewer after `createTime` (both UTC).
    static bool IsFirstDay(Engine::DateTime createTime, Engine::DateTime now);
    // Whether the record "FirstDayShopCategories" is there and enabled.
    static bool IsRecordEnabled();

    void        Reflect(Engine::Fields& fields) override;
    std::string PopupId() const override { return Id; }

    // Once: inside the first day, the shop's timer and the inventory refresh; nothing when the
    // record is off or the first day is over.
    Engine::Task<void>         InitializeAsync() override;
    std::optional<CategoryMap> CreateCategories() override;
    // The listing, then the no-content text or the shop button, by whether any bar is shown.
    Engine::Task<void> SetStoreItems() override;
    // The no-content text when no bar under the content is shown, else the shop button.
    void ShowListingState();
    void CreateStoreItems(const std::vector<const MetaKit::EconomyStoreItem*>& items,
                          Engine::Transform*                                   categoryParent) override;

    Engine::DateTime UserCreateTime() const { return userCreateTime; }

    Engine::Ref<Engine::GameObject>   shopButton;     // shown when the listing has content
    Engine::Ref<QuorVella::Countdown> timer;          // to the end of the first day
    Engine::Ref<Engine::GameObject>   noContentText;  // shown when no bar is

private:
    // An active copy of the template of `templateId` under `parent`, not yet initialised; none,
    // with a warning, when the shop has no such template.
    StoreItem* Copy(int32_t templateId, const MetaKit::EconomyStoreItem& item, Engine::Transform* parent);
    // The card of `item` by its template, finished with its countdown to `endTime`.
    void CreateCard(int32_t templateId, const MetaKit::EconomyStoreItem& item, Engine::Transform* parent,
                    Engine::DateTime endTime);

    Engine::DateTime userCreateTime;  // UTC
};

}  // namespace QuorVella::Scripts::Core::UI
