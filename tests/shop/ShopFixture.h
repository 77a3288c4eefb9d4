#pragma once

#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/StoreBilling.h"
#include "platform/kit/systems/StoreBillingClient.h"
#include "shop/ShopCategory.h"
#include "shop/Store.h"
#include "shop/StoreItem.h"
#include "tests/support/BootedMap01.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {

using QuorVella::Scripts::Core::UI::ShopCategory;
using QuorVella::Scripts::Core::UI::Store;
using QuorVella::Scripts::Core::UI::StoreItem;

// The game booted into map01 from the shipped content, with its shop (GameAssets' Store) found and
// every log entry kept.
class ShopWorld : public ::testing::Test {
protected:
    void SetUp() override {
        _map = std::make_unique<TestSupport::BootedMap01>();
        const General::GameAssets* const assets = General::GameAssets::Instance();
        ASSERT_NE(assets, nullptr);
        shop = assets->Store;
        ASSERT_NE(shop.Get(), nullptr);
    }
    // Requests still on their way when the world goes would keep the servers alive, and a timed
    // flow the engine drops mid-wait leaks its frame: the requests land and the map's timed cues
    // (its music's, up to 9 s) run out first.
    void TearDown() override {
        if (_map != nullptr) {
            StepUntil([this] { return _map->InFlight() == 0; });
            Step(10 * 60);
        }
        _map.reset();
    }

    static void Step(int frames) { TestSupport::BootedMap01::Step(frames); }
    // Steps until `done` holds, at most `frames` frames; whether it held.
    static bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            Step(1);
        }
        return done();
    }
    static QuorVella::UIManager* Queue() {
        const General::GameManager* const host = General::GameManager::Instance();
        return host != nullptr ? host->GetSystem<QuorVella::UIManager>() : nullptr;
    }
    // The id of the popup on show; empty when none.
    static std::string OnShow() {
        const QuorVella::UIManager* const    queue = Queue();
        const QuorVella::IDisplayItem* const item = queue != nullptr ? queue->ActiveUI() : nullptr;
        return item != nullptr ? item->PopupId() : std::string();
    }
    bool ContentShown() const { return shop->storeContent->gameObject()->activeSelf(); }
    // Shows the shop through the queue, at `category` when one is given, and waits for its listing.
    void OpenShop(const std::string& category = "") {
        if (category.empty()) {
            shop->TriggerShow();
        } else {
            shop->SetTargetCategoryAndShowShop(category);
        }
        ASSERT_TRUE(StepUntil([this] { return ContentShown(); })) << "the shop's listing never showed";
    }
    // The active bar titled `title` (exactly) directly under the content, or none.
    ShopCategory* Bar(const std::string& title) const {
        Engine::Transform* const content = shop->storeContent.Get();
        for (int i = 0; i < content->childCount(); ++i) {
            ShopCategory* const bar = content->GetChild(i)->gameObject()->GetComponent<ShopCategory>();
            if (bar != nullptr && bar->GetTitle() == title && bar->gameObject()->activeSelf()) {
                return bar;
            }
        }
        return nullptr;
    }
    // The item ids of the cards under `bar`, in order.
    static std::vector<std::string> Cards(const ShopCategory* bar) {
        std::vector<std::string> ids;
        for (int i = 0; bar != nullptr && i < bar->transform()->childCount(); ++i) {
            if (const StoreItem* card =
                    bar->transform()->GetChild(i)->gameObject()->GetComponent<StoreItem>()) {
                ids.push_back(card->Item().Id);
            }
        }
        return ids;
    }
    // The listed card of `itemId`, or none.
    StoreItem* Card(const std::string& itemId) const {
        for (StoreItem* card : shop->storeContent->gameObject()->GetComponentsInChildren<StoreItem>(true)) {
            if (card->Item().Id == itemId && card->IsAlive()) {
                return card;
            }
        }
        return nullptr;
    }
    static QuorVella::CurrencyManager& Wallet() { return *QuorVella::CurrencyManager::Instance(); }
    static std::shared_ptr<TembuPavro::Core::PavroSystem> Ledger() {
        return MetaKit::MetaKitCoordinator::Instance()->GetSystem<TembuPavro::Core::PavroSystem>();
    }
    // Gems granted through the ledger and sent to the server.
    static void GrantSyncedGems(int64_t amount) {
        Wallet().GrantGem(amount);
        Engine::Task<void> sync = Ledger()->SyncAsync(true, false);
        ASSERT_TRUE(StepUntil([&sync] { return sync.IsCompleted(); }));
        sync.Result();
    }
    static MetaKit::StoreBillingClient& Billing() {
        auto billing = std::dynamic_pointer_cast<MetaKit::StoreBillingClient>(
            MetaKit::StoreBilling::Find(MetaKit::StoreType::Android));
        if (billing == nullptr) {
            throw std::runtime_error("the booted game registered no store billing");
        }
        return *billing;
    }
    TestSupport::BootedMap01& Map() { return *_map; }

    Engine::LogCapture log;
    Engine::Ref<Store> shop;

private:
    std::unique_ptr<TestSupport::BootedMap01> _map;
};

}  // namespace ShopTests
