/*
 * Tests the chip rain booster on a token map: how many tokens fall, in which colours, where they
 * start and how the booster ends. LoadRainMap builds the scene, SetMapCount then writes the
 * machine and zone counts to the map document, and the rain reads them when it is asked for its
 * amount or look. Rains are started without being awaited, so the tests step time themselves to
 * move them on. TotalOut counts tokens as they drop, while TokensOut sees them only after they
 * register, about a second later. Some checks call the static helpers for colours and spots
 * directly.
 */
#include "centre/CentreRunCounters.h"
#include "centre/tokens/Token.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/rendering/MeshFilter.h"
#include "platform/engine/physics/SphereCollider.h"
#include "progression/boosters/ChipRain.h"
#include "tests/centre/TokenFixture.h"

#include <map>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ProgressionTests {
namespace {

using Boosters::ChipRain;
using Collectables::Token;
using Quorvella::Systems::Pool::PoolType;

// The token map with a pool of every rain colour, the map document of a save system, and the chip
// rain of the real template on the floor (its looks are the records of one, two and three zones).
class ChipRainTest : public CentreTests::TokenFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp, which would otherwise run without the request for a save
        // system that SetMapCount and Map depend on.
        _withSaves = true;
        CentreTests::TokenFixture::SetUp();
        ASSERT_TRUE(_saves->IsInitialized());
    }

    // extraRoots holds further root objects as JSON, separated by commas and without enclosing
    // brackets, because it is pasted into the list after the rain.
    void LoadRainMap(const std::string& extraRoots = "") {
        TokenMapOptions options;
        options.poolSize = 40;
        std::string roots =
            R"({"prefab": "Boosters/ChipRain", "name": "ChipRain", "transform": {"position": [4, 0, 4]}})";
        if (!extraRoots.empty()) {
            roots += ",\n" + extraRoots;
        }
        nlohmann::json scene = TokenScene(roots, options);
        for (nlohmann::json& root : scene["objects"]) {
            // The scene comes as finished JSON, so the pools are added by walking to GameManager
            // and its PoolManager child by name; value() with a default also copes with objects
            // that have no name.
            if (root.value("name", "") != "GameManager") {
                continue;
            }
            for (nlohmann::json& child : root["children"]) {
                if (child.value("name", "") != "PoolManager") {
                    continue;
                }
                // Taken from the first component of PoolManager, so the PoolManager component has
                // to stay first. The reference stays valid while the children list grows below, as
                // the two are separate arrays.
                nlohmann::json& holders = child["components"][0]["fields"]["typeHolder"];
                // Red is not added here. The numbers go into the scene as the pool types and have
                // to agree with the PoolType values that the rain asks for.
                for (const auto& [colour, type] :
                     {std::pair{"Green", 3}, std::pair{"Blue", 4}, std::pair{"Orange", 5}}) {
                    const std::string pool = std::string(colour) + "JetonPool";
                    const std::string path = "GameManager/PoolManager/" + pool;
                    // The holder's path and the child's name are built from the same string, so
                    // the ref finds the pool added next.
                    holders.push_back(
                        {{"type", type}, {"holder", {{"ref", path}, {"component", "JetonPool"}}}});
                    // Braces alone leave it to the JSON library whether a list becomes an object
                    // or an array, so the lists with one element are built with json::array.
                    child["children"].push_back(
                        {{"name", pool},
                         {"components",
                          nlohmann::json::array(
                              {{{"type", "JetonPool"},
                                {"fields",
                                 {{"poolType", type},
                                  {"maxCount", 40},
                                  {"poolObject", {{"ref", path + "/Template"}, {"component", "Token"}}}}}}})},
                         {"children",
                          nlohmann::json::array({nlohmann::json::parse(TokenTemplate("Template", 5))})}});
                }
            }
        }
        WriteContent("scenes/centre.json", scene.dump());
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
    }

    // Gives null once the rain has ended and its object is gone, so tests that outlive the rain
    // fetch the pointer beforehand.
    static ChipRain* Rain() {
        Engine::GameObject* const object = Engine::GameObject::Find("ChipRain");
        return object != nullptr ? object->GetComponent<ChipRain>() : nullptr;
    }
    QuorVella::SavedData& Map() { return *_saves->MapSavedData(); }
    void SetMapCount(const char* key, int32_t value) { Map().SetData(key, QuorVella::SaveValue(value)); }

    // The rain's tokens on the floor by colour (they register a second after they fall).
    static std::map<PoolType, int> TokensOut() {
        // All four colours start at zero, so at() can be used for a colour that has not fallen
        // instead of throwing.
        std::map<PoolType, int> out{{PoolType::RedJeton, 0},
                                    {PoolType::GreenJeton, 0},
                                    {PoolType::BlueJeton, 0},
                                    {PoolType::OrangeJeton, 0}};
        for (const Engine::Ref<Token>& ref : Registry()->tokens()->GetStorageItemsList()) {
            // A stored ref may point to a token that no longer exists; such entries are skipped.
            if (const Token* const token = ref.Get()) {
                ++out[token->poolType];
            }
        }
        return out;
    }
    // The tokens dropped so far.
    static int64_t TotalOut() { return QuorVella::CentreRunCounters::Current().rainTokens; }
};

TEST_F(ChipRainTest, ARainDropsThreeTokensPerOpenMachineButNoFewerThanItsMinimumThenEnds) {
    // The amount is three per machine with a floor of 20: 5 machines would give 15 and are raised
    // to 20, while 10 give 30.
    for (const auto& [machines, expected] : {std::pair{5, 20}, std::pair{10, 30}}) {
        LoadRainMap();
        // Without a reset in each pass the second rain would add to the first and end at 50
        // instead of 30.
        QuorVella::CentreRunCounters::Reset();
        SetMapCount("CurrentOpenedMachineCountInMap", machines);
        ChipRain* const rain = Rain();
        rain->StartRain(rain->CalculateRainAmount()).Forget();
        EXPECT_EQ(TotalOut(), 1) << machines;  // the first falls at once, the others 50 ms apart
        StepSeconds(0.5f);
        // Half a second holds about eleven drops at 50 ms each, so even the smaller rain must
        // still be running.
        EXPECT_LT(TotalOut(), expected) << machines;
        // The longer rain needs 29 gaps of 50 ms, or 1.45 seconds, and 2.5 seconds have passed by
        // the end of this step.
        StepSeconds(2.0f);
        EXPECT_EQ(TotalOut(), expected) << machines;
        // The booster may be in its Destroy state or already gone. The search comes first, so rain
        // is not used once its object has disappeared.
        EXPECT_EQ(Engine::GameObject::Find("ChipRain") == nullptr ||
                      rain->CurrentBoosterState() == Boosters::Booster::BoosterState::Destroy,
                  true);
    }
}

TEST_F(ChipRainTest, TakenTheBoosterHidesAndRainsAroundThePlayer) {
    LoadRainMap();
    QuorVella::CentreRunCounters::Reset();
    SetMapCount("CurrentOpenedMachineCountInMap", 8);
    ChipRain* const rain = Rain();
    // The booster needs these frames to reach the Ground state, from which it is taken.
    StepFrames(2);
    ASSERT_EQ(rain->CurrentBoosterState(), Boosters::Booster::BoosterState::Ground);
    rain->WhenTaken(nullptr);
    EXPECT_EQ(rain->CurrentBoosterState(), Boosters::Booster::BoosterState::Taken);
    // Only the model and the collider are switched off at once; the object itself has to live on
    // while its rain is falling.
    EXPECT_FALSE(rain->model->activeSelf());
    EXPECT_FALSE(rain->sphereCollider->enabled());
    // 8 machines give 24 tokens. The last falls after 23 * 50 ms = 1.15 seconds and registers a
    // second later, so 3 seconds cover both counts below.
    StepSeconds(3.0f);
    EXPECT_EQ(TotalOut(), 24);
    EXPECT_EQ(Registry()->GetTokensCount(), 24);
    EXPECT_TRUE(Engine::GameObject::Find("ChipRain") == nullptr ||
                rain->CurrentBoosterState() == Boosters::Booster::BoosterState::Destroy);
}

TEST_F(ChipRainTest, AMissingCurrentCountIsDerivedFromTheMachinesEverOpenedAndNeverStampedZero) {
    LoadRainMap();
    // Only the count of machines ever opened is written, which makes the rain derive the current
    // one.
    SetMapCount("OpenedMachineCountInMap", 8);
    // The derived count is one more than the stored 8, and asking for it also writes the 9 to the
    // map document, as the next check shows.
    EXPECT_EQ(Rain()->CurrentMachineCountInMap(), 9);
    EXPECT_EQ(Map().FindWholeNumber("CurrentOpenedMachineCountInMap"), 9);
}

TEST_F(ChipRainTest, TheColoursFollowTheOpenedZones) {
    // Zones 1 to 3 each pair a colour with its neighbour in the order red, green, blue, orange.
    // Zone counts outside that range, here 0 and 4, give all four. The lists are compared in
    // order, so the order of the colours counts too.
    const std::vector<std::tuple<int, std::vector<PoolType>>> table = {
        {0, {PoolType::RedJeton, PoolType::GreenJeton, PoolType::BlueJeton, PoolType::OrangeJeton}},
        {1, {PoolType::RedJeton, PoolType::GreenJeton}},
        {2, {PoolType::GreenJeton, PoolType::BlueJeton}},
        {3, {PoolType::BlueJeton, PoolType::OrangeJeton}},
        {4, {PoolType::RedJeton, PoolType::GreenJeton, PoolType::BlueJeton, PoolType::OrangeJeton}}};
    for (const auto& [zones, colours] : table) {
        EXPECT_EQ(ChipRain::ColoursFor(zones), colours) << zones;
    }
}

TEST_F(ChipRainTest, TwoOpenedZonesRainGreenAndBlueUnderTheSecondLookAndMoreZonesKeepTheLastLook) {
    LoadRainMap();
    SetMapCount("OpenedZoneCountInMap", 2);
    SetMapCount("CurrentOpenedMachineCountInMap", 10);
    ChipRain* const rain = Rain();
    rain->SetChipRain();
    // The looks are indexed from zero, so two zones use datas[1].
    EXPECT_EQ(rain->PopupIcon(), rain->datas[1].MeshIcon);
    EXPECT_EQ(rain->meshFilter->sharedMesh(), rain->datas[1].ChipRainMesh);
    rain->StartRain(rain->CalculateRainAmount()).Forget();
    // 30 tokens take 1.45 seconds to fall and one more to register.
    StepSeconds(3.0f);
    const std::map<PoolType, int> out = TokensOut();
    // How the 30 split between green and blue is not fixed, so the checks take the sums and ask
    // that both colours appear.
    EXPECT_EQ(out.at(PoolType::RedJeton) + out.at(PoolType::OrangeJeton), 0);
    EXPECT_EQ(out.at(PoolType::GreenJeton) + out.at(PoolType::BlueJeton), 30);
    EXPECT_GT(out.at(PoolType::GreenJeton), 0);
    EXPECT_GT(out.at(PoolType::BlueJeton), 0);

    LoadRainMap();
    // Five zones lie beyond the three looks, and the index has to stop at the last one instead of
    // running past the end.
    SetMapCount("OpenedZoneCountInMap", 5);
    Rain()->SetChipRain();
    ASSERT_EQ(Rain()->datas.size(), 3u);
    EXPECT_EQ(Rain()->PopupIcon(), Rain()->datas.back().MeshIcon);
}

TEST_F(ChipRainTest, EachTokenStartsAtHeightThirteenWithinOneUnitOfThePlayer) {
    LoadRainMap();
    // The player is moved off the origin, so spots drawn around the origin would fail the checks
    // below.
    Player()->transform()->set_position({-3, 0, 2});
    const glm::vec3 player = Player()->transform()->position();
    // The spots are random, so the limits are checked over many draws. The x and z of the first
    // argument bound the distance to either side, and its y gives the height.
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 spot = ChipRain::GetRandomPosCloseToPlayer({1, 13, 1}, 1.2f, Player()->transform());
        EXPECT_FLOAT_EQ(spot.y, 13.0f);
        EXPECT_LE(std::abs(spot.x - player.x), 1.0f);
        EXPECT_LE(std::abs(spot.z - player.z), 1.0f);
    }
}

TEST_F(ChipRainTest, TheSpotSearchAvoidsWhatLiesOnTheDefaultLayerOnly) {
    // Around a spot away from the player: a wall of the "Default" layer to its left refuses the
    // spots whose sphere reaches it; a wall of another layer to its right refuses nothing.
    LoadRainMap(R"({"name": "Centre", "transform": {"position": [30, 0, 30]}},
                   {"name": "Wall", "transform": {"position": [27.5, 2, 30]}, "components": [
                     {"type": "BoxCollider", "fields": {"size": [2, 4, 6]}}]},
                   {"name": "OtherLayerWall", "layer": 8, "transform": {"position": [32.5, 2, 30]}, "components": [
                     {"type": "BoxCollider", "fields": {"size": [2, 4, 6]}}]})");
    StepFrames(2);
    const Engine::Transform* const centre = Engine::GameObject::Find("Centre")->transform();
    // The left wall ends at x = 28.5. A sphere of radius 1.2 at 29 reaches 27.8 and hits it.
    EXPECT_FALSE(ChipRain::CheckPos({29, 0, 30}, 1.2f));
    // At 31 the sphere reaches from 29.8 to 32.2: clear of the left wall but inside the other one,
    // which starts at 31.5 and is ignored for its layer.
    EXPECT_TRUE(ChipRain::CheckPos({31, 0, 30}, 1.2f));
    bool rightOfCentre = false;
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 spot = ChipRain::GetRandomPosCloseToPlayer({1, 13, 1}, 1.2f, centre);
        // 28.5 + 1.2 = 29.7 is the nearest free x. The walls are only 4 high, so the search has to
        // test near the floor and not at the drop height of 13.
        EXPECT_GE(spot.x, 29.7f);
        // Spots beyond 30.5 touch the wall on the other layer, so finding at least one proves that
        // this wall does not block the search.
        rightOfCentre = rightOfCentre || spot.x > 30.5f;
    }
    EXPECT_TRUE(rightOfCentre);

    // Walled in on the "Default" layer: no spot is free and the last one drawn is used.
    LoadRainMap(R"({"name": "Centre", "transform": {"position": [30, 0, 30]}},
                   {"name": "Box", "transform": {"position": [30, 2, 30]}, "components": [
                     {"type": "BoxCollider", "fields": {"size": [8, 4, 8]}}]})");
    StepFrames(2);
    // The box covers 26 to 34 in x and z, so each candidate between 29 and 31 is refused. The
    // search must still come to an end and return a spot within the usual limits.
    const glm::vec3 spot = ChipRain::GetRandomPosCloseToPlayer(
        {1, 13, 1}, 1.2f, Engine::GameObject::Find("Centre")->transform());
    EXPECT_FLOAT_EQ(spot.y, 13.0f);
    EXPECT_LE(std::abs(spot.x - 30.0f), 1.0f);
    EXPECT_LE(std::abs(spot.z - 30.0f), 1.0f);
}

TEST_F(ChipRainTest, ADebugRainDropsItsCountsInOrderTenMillisecondsApart) {
    LoadRainMap();
    Engine::Dictionary<PoolType, int32_t> tokens;
    tokens.Add(PoolType::RedJeton, 5);
    tokens.Add(PoolType::OrangeJeton, 3);
    ChipRain::SpawnLastTokens(tokens).Forget();
    // The first sample is taken before any frame is stepped and already shows one token, since the
    // first drop happens inside the call.
    std::vector<int64_t> seen{TotalOut()};
    for (int step = 0; step < 10; ++step) {
        // The frame is as long as the gap between drops, so each step releases exactly one token
        // until 5 + 3 = 8 are out; the samples after that show that none follow.
        StepFrames(1, 0.01f);
        seen.push_back(TotalOut());
    }
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8}));
    // Time for the last token to register, which takes a second after its fall.
    StepSeconds(1.2f);
    EXPECT_EQ(TokensOut().at(PoolType::RedJeton), 5);
    EXPECT_EQ(TokensOut().at(PoolType::OrangeJeton), 3);
}

TEST_F(ChipRainTest, ARainThatFailsStillEndsTheBooster) {
    LoadRainMap();
    Engine::Destroy(Player()->gameObject());  // nobody to rain on
    // One frame lets the player's destruction take effect before the rain looks for someone to
    // fall on.
    StepFrames(1);
    Engine::LogCapture log;
    ChipRain* const    rain = Rain();
    // Nothing awaits the rain, so its failure can only be seen in the log and in the state of the
    // booster.
    rain->StartRain(5).Forget();
    StepFrames(2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The chip rain failed"));
    // The booster has to end on the failure path too, or it would stay in the scene after its rain
    // has stopped.
    EXPECT_TRUE(Engine::GameObject::Find("ChipRain") == nullptr ||
                rain->CurrentBoosterState() == Boosters::Booster::BoosterState::Destroy);
}

}  // namespace
}  // namespace ProgressionTests
