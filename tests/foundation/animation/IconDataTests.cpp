/*
 * Checks how an icon registry turns an id into a sprite. The fixture writes three sprites and one
 * registry as JSON content and loads the registry through the resource system; the tests then call
 * GetIcon on the loaded object. A hit must give the sprite of the first matching entry and log no
 * error, while a miss must give null and log an error naming the id. The empty registry is built
 * directly and needs no content.
 */
#include "foundation/animation/IconData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Sprite.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using QuorVella::IconData;

// A registry as the editor keeps it: sprites named by their assets, one id listed twice.
class IconDataTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        for (const char* sprite : {"BuyIcon", "UpgradeIcon", "BuyIconOld"}) {
            WriteContent(std::string("resources/") + sprite + ".json",
                         R"({"type": "Sprite", "fields": {"rect": [0, 0, 64, 64]}})");
        }
        WriteContent("resources/GeneralIcons.json", R"({"type": "IconData", "fields": {"Icons": [
            {"id": "Buy", "image": "BuyIcon"},
            {"id": "Upgrade", "image": "UpgradeIcon"},
            {"id": "Buy", "image": "BuyIconOld"}]}})");
        icons = Engine::Resources::Load<IconData>("GeneralIcons");
        ASSERT_NE(icons, nullptr);
        // All three entries must survive loading, the repeated "Buy" included, or the first-entry
        // test would prove nothing. A fatal failure here in SetUp keeps the test body from
        // running, so the tests use icons without a null check.
        ASSERT_EQ(icons->Icons.size(), 3u);
    }

    std::shared_ptr<IconData> icons;
};

TEST_F(IconDataTest, AnIdFindsTheSpriteOfItsFirstEntry) {
    Engine::LogCapture                    log;
    const std::shared_ptr<Engine::Sprite> buy = icons->GetIcon("Buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->name(), "BuyIcon");
    // Compares pointers, not contents: the registry must hand out the same shared sprite that a
    // direct load returns.
    EXPECT_EQ(buy, Engine::Resources::Load<Engine::Sprite>("BuyIcon"));
    ASSERT_NE(icons->GetIcon("Upgrade"), nullptr);
    EXPECT_EQ(icons->GetIcon("Upgrade")->name(), "UpgradeIcon");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

struct MissCase {
    const char* id;
    const char* logged;
};

class IconDataMissTest : public IconDataTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(IconDataMissTest, AnIdNoEntryEqualsExactlyYieldsNoSpriteAndIsLogged) {
    Engine::LogCapture log;
    EXPECT_EQ(icons->GetIcon(GetParam().id), nullptr);
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Entries().back().message, GetParam().logged);
}

// Near misses show that matching respects case and trailing spaces. The empty id gets no special
// treatment: its message simply ends after the colon.
INSTANTIATE_TEST_SUITE_P(Lookups, IconDataMissTest,
                         ::testing::Values(MissCase{"buy", "Doesn't find icon id :buy"},
                                           MissCase{"BUY", "Doesn't find icon id :BUY"},
                                           MissCase{"Buy ", "Doesn't find icon id :Buy "},
                                           MissCase{"Repair", "Doesn't find icon id :Repair"},
                                           MissCase{"", "Doesn't find icon id :"}));

TEST(IconDataEmptyTest, AnEmptyRegistryFindsNothing) {
    const IconData     empty;
    Engine::LogCapture log;
    EXPECT_EQ(empty.GetIcon("Gem"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Doesn't find icon id :Gem"));
}

}  // namespace
