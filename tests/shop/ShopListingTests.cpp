// The shop's listing over a fixture catalogue on the shipped map01: the order, the groups and the
// bars of the "ShopCategories" record or, with the record off, the fallback bars; the card
// templates with their reward rows; and the items left out.
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/ShopCategoriesConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/layout/GridLayoutGroup.h"
#include "platform/engine/ui/layout/VerticalLayoutGroup.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "shop/ShopItemContent.h"
#include "tests/shop/ShopFixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using QuorVella::RCData;
using QuorVella::ShopCategoriesConfig;
using QuorVella::Scripts::Core::UI::ShopItemContent;

MetaKit::EconomyStoreItem Item(std::string id, std::string category, std::string order,
                               std::string templateId) {
    MetaKit::EconomyStoreItem item;
    item.Id = id;
    item.Name = "Name of " + id;
    item.Description = "About " + id;
    item.Category = std::move(category);
    item.Cost.LocalizedProductPrice = "$1.00";
    if (!order.empty()) {
        item.AdditionalProperties.Add("order", std::move(order));
    }
    if (!templateId.empty()) {
        item.AdditionalProperties.Add("templateId", std::move(templateId));
    }
    item.AdditionalProperties.Add("iconId", "23");
    item.AdditionalProperties.Add("backgroundId", "30");
    item.Reward.Currencies.Add("gem", MetaKit::CountRange{100, 100});
    return item;
}

// In the kit's order. "b" and "c" share an order; "d" is of the category "gems" in lower case;
// "e" has no whole number as its order, "g" no template id, "f" an unknown template.
std::vector<MetaKit::EconomyStoreItem> Catalogue() {
    std::vector<MetaKit::EconomyStoreItem> items = {
        Item("a", "Gems", "2", "2"), Item("b", "Gems", "1", "2"),    Item("c", "Items", "1", "1"),
        Item("d", "gems", "0", "2"), Item("e", "Items", "x", "1"),   Item("f", "Items", "3", "7"),
        Item("g", "Items", "4", ""), Item("h", "Bundles", "5", "3"),
    };
    // c: one icon per reward: the no-ads item (no count) and 1500 gems.
    items[2].Reward.Items.Add("no_ads", MetaKit::CountRange{1, 1});
    items[2].Reward.Currencies.At("gem") = MetaKit::CountRange{1500, 2000};
    // a: the card's single icon, also for a currency outside the icon table.
    items[0].Reward.Currencies.At("gem") = MetaKit::CountRange{2000000, 2000000};
    items[0].Reward.Currencies.Add("gatcha_token", MetaKit::CountRange{2, 2});
    // h: two timed passes.
    items[7].AdditionalProperties["iconId"] = "9";
    items[7].Reward.Currencies.Remove("gem");
    MetaKit::RewardEnergyModifier day;
    day.Id = "no_ads_energy";
    day.Duration = MetaKit::CountRange{86400, 86400};
    MetaKit::RewardEnergyModifier robot;
    robot.Id = "robot_helper_energy";
    robot.Duration = MetaKit::CountRange{5400, 7200};
    items[7].Reward.EnergyModifiers = {day, robot};
    return items;
}

RCData<ShopCategoriesConfig> Record(bool enabled) {
    RCData<ShopCategoriesConfig> record;
    record.isEnabled = enabled;
    const auto add = [&record](const char* title, int32_t order, bool visible, const char* layout,
                               int32_t columns) {
        ShopCategoriesConfig::CategoryData data;
        data.order = order;
        data.isVisible = visible;
        data.layoutGroup = layout;
        data.layoutColumn = columns;
        data.cellSizeX = 280;
        data.cellSizeY = 380;
        record.data.config.Add(title, data);
    };
    // "Empty" names no kit category; "Bundles" and "Early" share an order.
    add("Gems", 3, true, "Grid", 3);
    add("Bundles", 1, false, "Vertical", 1);
    add("Items", 2, true, "grid", 2);
    add("Early", 1, true, "Grid", 2);
    return record;
}

class ShopListing : public ShopWorld {
protected:
    void SetUp() override {
        ShopWorld::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        shop->storeContent->gameObject()->SetActive(true);
    }
    void List(bool withRecord, bool enabled = true) {
        const RCData<ShopCategoriesConfig> record = Record(enabled);
        shop->ListStoreItems(Catalogue(), shop->BuildCategories(withRecord ? &record : nullptr));
    }
    // The titles of the bars under the content, in order, and whether each is shown.
    std::vector<std::pair<std::string, bool>> Bars() const {
        std::vector<std::pair<std::string, bool>> bars;
        const Engine::Transform* const            content = shop->storeContent.Get();
        for (int i = 0; i < content->childCount(); ++i) {
            const ShopCategory* const bar = content->GetChild(i)->gameObject()->GetComponent<ShopCategory>();
            bars.emplace_back(bar->GetTitle(), bar->gameObject()->activeSelf());
        }
        return bars;
    }
    static std::vector<const ShopItemContent*> Rows(const StoreItem* card) {
        std::vector<const ShopItemContent*> rows;
        for (int i = 0; i < card->content->childCount(); ++i) {
            rows.push_back(card->content->GetChild(i)->gameObject()->GetComponent<ShopItemContent>());
        }
        return rows;
    }
    static std::string CountShown(const ShopItemContent* row) {
        return row->countText->gameObject()->activeSelf() ? row->countText->text() : "";
    }
};

TEST_F(ShopListing, RecordBarsGroupExactlyInOrderAndHideEmptyOnes) {
    List(true);
    // The record's order, equal orders in the record's own order; "Early" has no items and hides.
    EXPECT_EQ(Bars(), (std::vector<std::pair<std::string, bool>>{
                          {"Bundles", true}, {"Early", false}, {"Items", true}, {"Gems", true}}));
    // Equal orders keep the kit's order; "d" (category "gems") is not listed under "Gems".
    EXPECT_EQ(Cards(Bar("Gems")), (std::vector<std::string>{"b", "a"}));
    // "e" (no whole order) and "g" (no template id) are left out, "f" (template 7) gets no card.
    EXPECT_EQ(Cards(Bar("Items")), (std::vector<std::string>{"c"}));
    EXPECT_EQ(Cards(Bar("Bundles")), (std::vector<std::string>{"h"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'e' has no whole number as its \"order\" ('x')"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'g' has no whole number as its \"templateId\" ('')"));
    EXPECT_FALSE(log.Contains("'d'"));

    // The layouts: "Grid" exactly gives a grid; a hidden label means no top padding.
    const auto* gems = Bar("Gems")->gameObject()->GetComponent<Engine::GridLayoutGroup>();
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->constraint(), Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(gems->constraintCount(), 3);
    EXPECT_EQ(gems->cellSize(), glm::vec2(280, 380));
    EXPECT_EQ(gems->spacing(), glm::vec2(50, 50));
    EXPECT_EQ(gems->padding().top, 250);
    EXPECT_EQ(gems->padding().bottom, 50);
    EXPECT_EQ(Bar("Items")->gameObject()->GetComponent<Engine::GridLayoutGroup>(), nullptr);  // "grid"
    const auto* bundles = Bar("Bundles")->gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
    ASSERT_NE(bundles, nullptr);
    EXPECT_EQ(bundles->padding().top, 0);
    EXPECT_FALSE(Bar("Bundles")->background->gameObject()->activeSelf());
    EXPECT_TRUE(Bar("Gems")->background->gameObject()->activeSelf());
}

TEST_F(ShopListing, WithoutAnEnabledRecordEveryCategoryGetsAFallbackBar) {
    for (const bool withRecord : {false, true}) {
        SCOPED_TRACE(withRecord ? "disabled record" : "no record");
        for (int i = shop->storeContent->childCount() - 1; i >= 0; --i) {
            Engine::DestroyImmediate(shop->storeContent->GetChild(i)->gameObject());
        }
        List(withRecord, false);
        // Groups in the order of their first item, each under its own bar, none hidden.
        EXPECT_EQ(Bars(), (std::vector<std::pair<std::string, bool>>{
                              {"gems", true}, {"Gems", true}, {"Items", true}, {"Bundles", true}}));
        EXPECT_EQ(Cards(Bar("gems")), (std::vector<std::string>{"d"}));
        EXPECT_EQ(Cards(Bar("Gems")), (std::vector<std::string>{"b", "a"}));
        EXPECT_EQ(Cards(Bar("Items")), (std::vector<std::string>{"c"}));
        for (const char* title : {"gems", "Gems", "Items", "Bundles"}) {
            const auto* vertical = Bar(title)->gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
            ASSERT_NE(vertical, nullptr) << title;
            EXPECT_EQ(vertical->padding().top, 250) << title;
            EXPECT_EQ(vertical->spacing(), 50) << title;
            EXPECT_FALSE(vertical->childControlWidth());
            EXPECT_TRUE(vertical->childForceExpandWidth());
        }
    }
}

TEST_F(ShopListing, TemplatesFillTheirCards) {
    List(true);
    const auto icon = [](const char* id) { return Store::ShopIcon(id); };

    // Template 1: icon, title, description, one icon per reward, background, price.
    const StoreItem* const c = Card("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->icon->sprite(), icon("23"));
    EXPECT_EQ(c->storeNameText->text(), "Name of c");
    EXPECT_EQ(c->descriptionText->text(), "About c");
    EXPECT_EQ(c->background->sprite(), icon("30"));
    EXPECT_EQ(c->priceText->text(), "$1.00");
    EXPECT_EQ(c->buyButton->gameObject()->name(), "Name of c");
    auto rows = Rows(c);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->icon->sprite(), icon("9"));  // no ads, once: no count
    EXPECT_EQ(CountShown(rows[0]), "");
    EXPECT_EQ(rows[1]->icon->sprite(), icon("23"));
    EXPECT_EQ(CountShown(rows[1]), "+1.5K");

    // Template 2: title and the card's one icon on every row, the table's unknown currency too.
    const StoreItem* const a = Card("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->storeNameText->text(), "Name of a");
    rows = Rows(a);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(CountShown(rows[0]), "+2M");
    EXPECT_EQ(CountShown(rows[1]), "+2");
    EXPECT_EQ(rows[1]->icon->sprite(), icon("23"));

    // Template 3: rows and background, no title; the timed passes in whole hours.
    const StoreItem* const h = Card("h");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->storeNameText.Get(), nullptr);
    EXPECT_EQ(h->background->sprite(), icon("30"));
    rows = Rows(h);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(CountShown(rows[0]), "24h");
    EXPECT_EQ(CountShown(rows[1]), "1h");
    EXPECT_EQ(rows[1]->icon->sprite(), icon("9"));
}

TEST_F(ShopListing, MissingPriceReadsBuy) {
    std::vector<MetaKit::EconomyStoreItem> items = {Item("p", "Gems", "1", "2")};
    items[0].Cost.LocalizedProductPrice = "???";
    const RCData<ShopCategoriesConfig> record = Record(true);
    shop->ListStoreItems(items, shop->BuildCategories(&record));
    ASSERT_NE(Card("p"), nullptr);
    EXPECT_EQ(Card("p")->priceText->text(), "Buy");
    // The cloud service hears of the missing price.
    const auto& events = Sdk::CloudAnalyticsPlatform::Events();
    const auto  failed = std::find_if(events.begin(), events.end(), [](const Sdk::AnalyticsEvent& event) {
        return event.Name == "store_cost_failed";
    });
    ASSERT_NE(failed, events.end());
    const std::vector<Sdk::AnalyticsParameter> expected = {{"id", "p"},
                                                           {"sku", items[0].Cost.Sku},
                                                           {"localizedProductPrice", "???"},
                                                           {"isEconomySystemInitialized", "True"}};
    EXPECT_EQ(failed->Parameters, expected);
}

}  // namespace
}  // namespace ShopTests

namespace ShopTests {
namespace {

// A listing that starts while another runs (a show during a purchase's reload) supersedes it: the
// shop ends with one set of bars, whenever the second one starts.
TEST_F(ShopWorld, AListingStartedMeanwhileSupersedesTheEarlierOne) {
    OpenShop();
    for (const int framesApart : {0, 1, 3}) {
        SCOPED_TRACE(framesApart);
        Engine::Task<void> first = shop->SetStoreItems();
        Step(framesApart);
        Engine::Task<void> second = shop->SetStoreItems();
        ASSERT_TRUE(StepUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
        first.Result();
        second.Result();
        Step(1);
        std::vector<std::string> titles;
        for (int i = 0; i < shop->storeContent->childCount(); ++i) {
            titles.push_back(
                shop->storeContent->GetChild(i)->gameObject()->GetComponent<ShopCategory>()->GetTitle());
        }
        EXPECT_EQ(titles, (std::vector<std::string>{"Bundles", "Items", "Gems"}));
        EXPECT_EQ(Cards(Bar("Gems")), (std::vector<std::string>{"gem_1", "gem_2", "gem_3"}));
    }
}

}  // namespace
}  // namespace ShopTests
