/*
 * Checks the inventory system in its two roles: reading the codex of defined items and holding the
 * list of what the player owns. Grants made through the system show in its list at once, while
 * changes made on the backend wait for a refresh. Refused grants are checked after a refresh, so
 * the result reflects the backend and not only the client's copy.
 */
#include "tests/platform/kit/systems/KitSystemsFixture.h"

#include "platform/kit/systems/InventorySystem.h"

namespace KitSystemsTests {
namespace {

class InventorySystemTest : public KitSystemsFixture {
protected:
    void SetUp() override {
        KitSystemsFixture::SetUp();
        _inventory = std::make_shared<MetaKit::InventorySystem>(_logger, _backend);
        Await(_inventory->InitializeAsync());
    }

    static Engine::Dictionary<std::string, int64_t>
    Items(std::initializer_list<std::pair<std::string, int64_t>> items) {
        return Engine::Dictionary<std::string, int64_t>(items);
    }

    std::shared_ptr<MetaKit::InventorySystem> _inventory;
};

TEST_F(InventorySystemTest, TheCodexComesByCategoryWithItsTextProperties) {
    // An empty category returns the whole codex.
    const std::vector<MetaKit::InventoryItem> all = Await(_inventory->GetItemCodexAsync(""));
    ASSERT_EQ(all.size(), 3u);
    const std::vector<MetaKit::InventoryItem> skins = Await(_inventory->GetItemCodexAsync("skin"));
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_EQ(skins[0].Id, "default_character");
    EXPECT_EQ(skins[0].StringProperties.Get("rarity"), "common");
    // The codex describes items; the count is 0 because the player has been granted none.
    EXPECT_EQ(skins[0].Count, 0);
}

TEST_F(InventorySystemTest, AGrantIsOwnedAtOnceAndARefreshSeesWhatTheServerGranted) {
    EXPECT_TRUE(_inventory->Items().empty());
    Await(_inventory->GrantItemsAsync(Items({{"default_character", 1}, {"skin_b", 1}})));
    // No refresh comes between the grant and this check.
    ASSERT_EQ(_inventory->Items().size(), 2u);
    EXPECT_EQ(_inventory->Items()[0].Id, "default_character");
    EXPECT_EQ(_inventory->Items()[0].Count, 1);

    // A store purchase grants on the server; the client learns of it at its next refresh.
    _kit->Inventory().Grant(Player(), {{"no_ads", 1}}, false);
    EXPECT_EQ(_inventory->Items().size(), 2u);
    Await(_inventory->RefreshAsync());
    EXPECT_EQ(_inventory->Items().back().Id, "no_ads");
}

TEST_F(InventorySystemTest, ARefusedGrantChangesNothing) {
    // The skin could be granted, the hat is unknown, and one unknown item refuses the whole
    // request. If the skin were granted alone, the final check would find it.
    EXPECT_EQ(FailureOf(_inventory->GrantItemsAsync(Items({{"skin_b", 1}, {"hat", 1}}))),
              MetaKit::BackendStatus::NotFound);
    // This item exists but may not be granted by a client, hence Forbidden and not NotFound.
    EXPECT_EQ(FailureOf(_inventory->GrantItemsAsync(Items({{"no_ads", 1}}))),
              MetaKit::BackendStatus::Forbidden);
    Await(_inventory->RefreshAsync());
    EXPECT_TRUE(_inventory->Items().empty());
}

}  // namespace
}  // namespace KitSystemsTests
