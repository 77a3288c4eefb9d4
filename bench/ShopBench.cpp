// The shop's listing on the real first map: the kit's store laid out as bars and cards, for a
// catalogue of N items spread over the three categories of the shipped "ShopCategories" record,
// first into an empty shop, then rebuilt over the listing it replaces (what every show and every
// purchase's reload does once the store's list is in), and the whole reload after a purchase
// against the embedded kit (network check, store refresh, listing, inventory check).
//
// Measured (Release, one quiet machine): about 240 us a card whichever the catalogue's size (30
// items 7.2 ms, 300 items 69 ms, 3000 items 0.8 s), a rebuild over the old listing the same; of a
// card, about 150 us is the engine's copy of its template (BM_ShopCardCopy) and most of the rest
// the copies of its reward rows. The shipped store's whole reload takes 3.6 ms over 6 frames.
#include "bench/AllocationCounter.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/ShopCategoriesConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "shop/Store.h"
#include "shop/StoreItem.h"
#include "tests/support/BootedMap01.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using QuorVella::Scripts::Core::UI::Store;

struct QuietLog {
    QuietLog() {
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Debug::SetLevel(Engine::LogLevel::Warning);
    }
};

class BootedMap01 : private QuietLog, public TestSupport::BootedMap01 {};

// The shipped record's three bars.
QuorVella::RCData<QuorVella::ShopCategoriesConfig> Record() {
    QuorVella::RCData<QuorVella::ShopCategoriesConfig> record;
    record.isEnabled = true;
    const auto add = [&record](const char* title, int32_t order, const char* layout, int32_t columns) {
        QuorVella::ShopCategoriesConfig::CategoryData data;
        data.order = order;
        data.isVisible = true;
        data.layoutGroup = layout;
        data.layoutColumn = columns;
        data.cellSizeX = 280;
        data.cellSizeY = 380;
        record.data.config.Add(title, data);
    };
    add("Bundles", 1, "Vertical", 1);
    add("Items", 2, "Grid", 2);
    add("Gems", 3, "Grid", 3);
    return record;
}

// `count` items in the kit's order, their "order" running backwards, over the three categories and
// the three templates, each paying gems and an item with an icon of its own.
std::vector<MetaKit::EconomyStoreItem> Catalogue(int count) {
    const char* const                      categories[] = {"Bundles", "Items", "Gems"};
    std::vector<MetaKit::EconomyStoreItem> items;
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        MetaKit::EconomyStoreItem item;
        item.Id = "item_" + std::to_string(i);
        item.Name = "Item " + std::to_string(i);
        item.Description = "A benchmark item.";
        item.Category = categories[i % 3];
        item.Cost.LocalizedProductPrice = "$0.99";
        item.AdditionalProperties.Add("order", std::to_string(count - i / 2));
        item.AdditionalProperties.Add("templateId", std::to_string(1 + i % 3));
        item.AdditionalProperties.Add("iconId", "23");
        item.AdditionalProperties.Add("backgroundId", "31");
        item.Reward.Currencies.Add("gem", MetaKit::CountRange{100 + i, 100 + i});
        item.Reward.Items.Add("robot_helper", MetaKit::CountRange{1, 1});
        items.push_back(std::move(item));
    }
    return items;
}

void ClearListing(Store& shop) {
    Engine::Transform* const content = shop.storeContent.Get();
    for (int i = content->childCount() - 1; i >= 0; --i) {
        Engine::DestroyImmediate(content->GetChild(i)->gameObject());
    }
}

// A listing into an empty shop: bars, order, groups, cards with their rows.
void BM_ShopListing(benchmark::State& state) {
    BootedMap01                                  world;
    Store&                                       shop = *General::GameAssets::Instance()->Store;
    const std::vector<MetaKit::EconomyStoreItem> items = Catalogue(static_cast<int>(state.range(0)));
    const QuorVella::RCData<QuorVella::ShopCategoriesConfig> record = Record();
    shop.storeContent->gameObject()->SetActive(true);
    for (auto _ : state) {
        shop.ListStoreItems(items, shop.BuildCategories(&record));
        state.PauseTiming();
        ClearListing(shop);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShopListing)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// One card template copied and thrown away: the engine's share of a card in the listing.
void BM_ShopCardCopy(benchmark::State& state) {
    BootedMap01              world;
    Store&                   shop = *General::GameAssets::Instance()->Store;
    Engine::Transform* const content = shop.storeContent.Get();
    for (auto _ : state) {
        Engine::GameObject* const card = Engine::Instantiate(
            shop.templates[static_cast<size_t>(state.range(0)) - 1]->gameObject(), content);
        state.PauseTiming();
        Engine::DestroyImmediate(card);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopCardCopy)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The rebuild a purchase's reload makes: the listing's bars destroyed as the shop destroys them
// (at the end of the frame), then the store listed again.
void BM_ShopRebuildAfterPurchase(benchmark::State& state) {
    BootedMap01                                  world;
    Store&                                       shop = *General::GameAssets::Instance()->Store;
    const std::vector<MetaKit::EconomyStoreItem> items = Catalogue(static_cast<int>(state.range(0)));
    const QuorVella::RCData<QuorVella::ShopCategoriesConfig> record = Record();
    shop.storeContent->gameObject()->SetActive(true);
    shop.ListStoreItems(items, shop.BuildCategories(&record));
    for (auto _ : state) {
        Engine::Transform* const content = shop.storeContent.Get();
        for (int i = content->childCount() - 1; i >= 0; --i) {
            Engine::Destroy(content->GetChild(i)->gameObject());
        }
        Engine::Runtime::Step(TestSupport::BootedMap01::FrameSeconds);
        shop.ListStoreItems(items, shop.BuildCategories(&record));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShopRebuildAfterPurchase)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The whole reload after a purchase on the shipped store, against the embedded kit: the network
// check, the store's refresh, the listing and the inventory check, stepped frame by frame.
void BM_ShopReloadShipped(benchmark::State& state) {
    BootedMap01 world;
    Store&      shop = *General::GameAssets::Instance()->Store;
    int64_t     frames = 0;
    for (auto _ : state) {
        Engine::Task<void> reload = shop.Initialize();
        while (!reload.IsCompleted()) {
            Engine::Runtime::Step(TestSupport::BootedMap01::FrameSeconds);
            ++frames;
        }
        reload.Result();
    }
    state.counters["frames_per_reload"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShopReloadShipped)->Unit(benchmark::kMillisecond);

}  // namespace
