/*
 * Opens a store for a limited time counted from the creation of the backend account.
 * InitializeAsync lets the base store start only when the remote record is enabled, the creation
 * time is readable and the window is still open. The record also supplies the categories, and
 * CreateStoreItems filters their items and has CreateCard copy and fill a template for each one
 * kept. All end times derive from userCreateTime, which must therefore be set before cards are
 * made. Once the items are set, ShowListingState switches the shop button and the empty text to
 * match.
 */
#include "shop/FirstDayShop.h"

#include "centre/ui/Countdown.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/backend/ApiAccount.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "shop/FirstDayRush.h"
#include "shop/StoreItem.h"

#include <exception>
#include <memory>

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(FirstDayShop);

namespace {

using Quorvella::Systems::Inventory::InventoryManager;

std::shared_ptr<RemoteConfigSystem> RemoteConfig() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<RemoteConfigSystem>() : nullptr;
}

// An empty result means there is no RemoteConfigSystem to ask, which IsRecordEnabled treats like a
// record that is switched off.
std::optional<RCData<ShopCategoriesConfig>> FirstDayRecord() {
    const std::shared_ptr<RemoteConfigSystem> remote = RemoteConfig();
    if (remote == nullptr) {
        Engine::Debug::LogWarning(
            "The first-day shop found no RemoteConfigSystem; it reads its record as off.");
        return std::nullopt;
    }
    return remote->GetData<ShopCategoriesConfig>(FirstDayShop::FirstDayCategoriesKey);
}

}  // namespace

// Brings each kind of text to UTC, so it can be compared with UtcNow. A text reading 10:00 with
// offset +02:00 becomes 08:00 UTC, while 10:00 without a zone is taken as 10:00 UTC: only its kind
// changes, not its clock time.
Engine::DateTime FirstDayShop::CreateTimeInstant(std::string_view text) {
    const Engine::DateTime read = Engine::DateTime::Parse(text);
    switch (read.Kind()) {
    case Engine::DateTimeKind::Utc:
        return read;
    case Engine::DateTimeKind::Local:
        // A text with an offset reads as the device's local clock time of that instant.
        return read.ToUniversalTime();
    case Engine::DateTimeKind::Unspecified:
        break;
    }
    return Engine::DateTime::SpecifyKind(read, Engine::DateTimeKind::Utc);
}

std::optional<Engine::DateTime> FirstDayShop::AccountCreateTime() {
    const MetaKit::MetaKitCoordinator* const      coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<MetaKit::BackendSystem> backend =
        coordinator != nullptr ? coordinator->GetSystem<MetaKit::BackendSystem>() : nullptr;
    if (backend == nullptr || !backend->CurrentAccount().has_value()) {
        Engine::Debug::LogError(
            "The first day is counted from the backend account's creation, but the backend system holds no "
            "account: the first-day offers stay closed.");
        return std::nullopt;
    }
    const std::string& text = backend->CurrentAccount()->User.CreateTime;
    // Only a malformed text is turned into an empty result here; other exceptions pass on to the
    // caller.
    try {
        return CreateTimeInstant(text);
    } catch (const Engine::FormatException&) {
        Engine::Debug::LogError(fmt::format(
            "The backend account's creation time '{}' is no time: the first-day offers stay closed.", text));
        return std::nullopt;
    }
}

bool FirstDayShop::IsFirstDay(Engine::DateTime createTime, Engine::DateTime now) {
    // The limit itself still counts as the first day. A creation time ahead of the device's clock
    // gives negative hours and so counts as well.
    return (now - createTime).TotalHours() <= FirstDayHours;
}

bool FirstDayShop::IsRecordEnabled() {
    const std::optional<RCData<ShopCategoriesConfig>> record = FirstDayRecord();
    return record.has_value() && record->isEnabled;
}

void FirstDayShop::Reflect(Engine::Fields& fields) {
    Store::Reflect(fields);
    fields.Field("shopButton", shopButton);
    fields.Field("timer", timer);
    fields.Field("noContentText", noContentText);
}

Engine::Task<void> FirstDayShop::InitializeAsync() {
    // The record is checked before the account, so a shop switched off logs no error about a
    // missing account. These early returns leave _isInitalized alone, so a later call checks
    // everything again.
    if (_isInitalized || !IsRecordEnabled()) {
        co_return;
    }
    const std::optional<Engine::DateTime> created = AccountCreateTime();
    if (!created) {
        co_return;
    }
    // Stored before the base starts, because CreateStoreItems and CreateCard compute the offers'
    // end times from it.
    userCreateTime = *created;
    if (!IsFirstDay(userCreateTime, Engine::DateTime::UtcNow())) {
        co_return;
    }
    // This timer covers the whole shop window; each card gets its own end time in CreateCard.
    if (QuorVella::Countdown* const countdown = timer.Get()) {
        countdown->SetTimer(userCreateTime.AddHours(FirstDayHours), userCreateTime);
    }
    co_await Engine::Owned(this, Store::InitializeAsync());
}

std::optional<Store::CategoryMap> FirstDayShop::CreateCategories() {
    const std::optional<RCData<ShopCategoriesConfig>> record = FirstDayRecord();
    // The pointer refers to the local record and is valid only during this call; without a config
    // system it is null.
    return BuildCategories(record ? &*record : nullptr);
}

Engine::Task<void> FirstDayShop::SetStoreItems() {
    // The base must finish first, since ShowListingState looks at the children then present in the
    // store content.
    co_await Engine::Owned(this, Store::SetStoreItems());
    ShowListingState();
}

void FirstDayShop::ShowListingState() {
    bool                           listed = false;
    const Engine::Transform* const content = storeContent.Get();
    // Stops at the first active child: with three children of which the second is active, i = 1
    // sets listed and the third is not looked at. A missing content transform counts as nothing
    // listed.
    for (int i = 0; content != nullptr && i < content->childCount() && !listed; ++i) {
        listed = content->GetChild(i)->gameObject()->activeSelf();
    }
    if (Engine::GameObject* const text = noContentText.Get()) {
        text->SetActive(!listed);
    }
    if (Engine::GameObject* const button = shopButton.Get()) {
        button->SetActive(listed);
    }
}

// Returns null, after a warning, when the template is missing, so callers check before filling the
// card. The copy is activated whatever state its template is in.
StoreItem* FirstDayShop::Copy(int32_t templateId, const MetaKit::EconomyStoreItem& item,
                              Engine::Transform* parent) {
    const StoreItem* const original = Template(templateId);
    if (original == nullptr) {
        Engine::Debug::LogWarning(
            fmt::format("The first-day shop has no card template {}, so the store item '{}' "
                        "gets no card.",
                        templateId, item.Id));
        return nullptr;
    }
    StoreItem* const card = Engine::Instantiate(original, parent);
    card->gameObject()->SetActive(true);
    return card;
}

void FirstDayShop::CreateCard(int32_t templateId, const MetaKit::EconomyStoreItem& item,
                              Engine::Transform* parent, Engine::DateTime endTime) {
    const std::string  iconId = item.AdditionalProperties.GetValueOrDefault("iconId");
    const std::string  backgroundId = item.AdditionalProperties.GetValueOrDefault("backgroundId");
    // Refers into item, which stays intact because the Init calls below are given the item itself
    // and not a moved one.
    const std::string& price = item.Cost.LocalizedProductPrice;
    StoreItem*         card = nullptr;
    switch (templateId) {
    case 4: {
        // The cast gives null both for a missing template and for one of another type. It comes
        // before the copy, so the static_cast below is sound and no card has to be removed.
        if (dynamic_cast<const FirstDayRush*>(Template(4)) == nullptr) {
            Engine::Debug::LogWarning(fmt::format(
                "The first-day shop's card template 4 is no FirstDayRush, so '{}' gets no card.", item.Id));
            return;
        }
        auto* const rush = static_cast<FirstDayRush*>(Copy(4, item, parent));
        card = rush;
        try {
            // The ids go in before Init, which looks up the achievements by them.
            rush->SetAchievementCategory(item.AdditionalProperties.GetValueOrDefault("achievementCategory"))
                ->SetAchievementId(item.AdditionalProperties.GetValueOrDefault("achievementId"))
                ->SetPurchaseAchievementId(
                    item.AdditionalProperties.GetValueOrDefault("purchaseAchievementId"));
            // Throws when achievement data is missing; the catch then removes only this card, and
            // the items after it still get theirs.
            rush->Init(item, this, FirstDayShopName, this);
        } catch (const std::exception& error) {
            // Gone at once, so the listing's count of a bar's cards does not see it.
            Engine::DestroyImmediate(rush->gameObject());
            Engine::Debug::LogError(
                fmt::format("The first-day rush card '{}' is left out: {}", item.Id, error.what()));
            return;
        }
        // No SetContent here, because Init has already filled the rush card's rows.
        rush->SetTitle(item.Name)->SetBackground(ShopIcon(backgroundId))->SetPrice(price);
        break;
    }
    case 2:
        card = Copy(2, item, parent);
        if (card != nullptr) {
            card->Init(item, this, FirstDayShopName, this)
                ->SetTitle(item.Name)
                ->SetContent(item.Reward, iconId)
                ->SetBackground(ShopIcon(backgroundId))
                ->SetPrice(price);
        }
        break;
    case 1:
        card = Copy(1, item, parent);
        if (card != nullptr) {
            card->Init(item, this, FirstDayShopName, this)
                ->SetIcon(ShopIcon(iconId))
                ->SetTitle(item.Name)
                ->SetContent(item.Reward)
                ->SetBackground(ShopIcon(backgroundId))
                ->SetDescription(item.Description)
                ->SetPrice(price);
        }
        break;
    default:
        return;  // no card of its own in this shop
    }
    // Null here means that Copy found no template, and it has already logged that.
    if (card != nullptr) {
        card->SetCountDown(endTime, userCreateTime);
    }
}

void FirstDayShop::CreateStoreItems(const std::vector<const MetaKit::EconomyStoreItem*>& items,
                                    Engine::Transform*                                   categoryParent) {
    const General::GameManager* const host = General::GameManager::Instance();
    const InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
    // Without a live host or inventory manager no item counts as held. The captured pointer is
    // used only during this call.
    const auto                    hasItem = [inventory](const std::string& id) {
        return inventory != nullptr && inventory->HasItem(id);
    };
    for (const MetaKit::EconomyStoreItem* const item : items) {
        const std::optional<int32_t> templateId = IntegerProperty(*item, "templateId");
        if (!templateId) {
            Engine::Debug::LogError(
                fmt::format("The store item '{}' has no whole number as its \"templateId\" "
                            "('{}'), so the first-day shop leaves it out.",
                            item->Id, item->AdditionalProperties.GetValueOrDefault("templateId")));
            continue;
        }
        // Tested before the countdown, so owned items and those for other templates drop out
        // silently even when their countdown is unreadable.
        if (IsOwned(*item, hasItem) || (*templateId != 1 && *templateId != 2 && *templateId != 4)) {
            continue;
        }
        const std::optional<int32_t> hours = IntegerProperty(*item, "countdown");
        if (!hours) {
            Engine::Debug::LogError(
                fmt::format("The first-day offer '{}' has no whole number of hours as its "
                            "\"countdown\" ('{}'), so the first-day shop leaves it out.",
                            item->Id, item->AdditionalProperties.GetValueOrDefault("countdown")));
            continue;
        }
        // The hours run from the account's creation, not from now: a countdown of 12 on an account
        // created at 08:00 UTC ends at 20:00 UTC, whenever the shop is opened.
        CreateCard(*templateId, *item, categoryParent, userCreateTime.AddHours(*hours));
    }
}

}  // namespace QuorVella::Scripts::Core::UI
