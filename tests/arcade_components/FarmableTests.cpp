/*
 * Exercises a farmable resource through its whole life: being farmed in fractions, dropping ground
 * items, running empty, regrowing over timed cycles and showing a model that fits its output. The
 * fixture loads a small scene around one farmable, counts its farmed and emptied notifications and
 * initialises it; tests then call Farm or SetActiveModel and step time. Saved player preferences
 * supply the starting amount when present, otherwise the farmable starts full at 10. Several
 * expectations depend on exact step counts, so changing the process time or the step length would
 * shift them.
 */
#include "tests/arcade_components/StorageFixture.h"

#include "arcade_components/farming/FarmableResourceGenerator.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/core/Constants.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace FrameworkTests {
namespace {

using TembuPavro::Arcade::FarmableResourceGenerator;
using TembuPavro::Arcade::GroundResource;

// Regrowth: two cycles of 5 units, 0.1 s each, fill an empty farmable of 10.
constexpr const char* kFarmableConfig = R"({"output_id": "wood", "start_with_full_output": true,
    "equipment_id": "axe, saw", "levels": [{"output_amount": 5, "process_time": 0.1, "output_capacity": 10}]})";

// Tests write this key before MakeFarmable to choose the starting amount, and read it afterwards
// to see what was saved.
std::string OutputKey(const std::string& id) {
    return std::string(TembuPavro::Constants::GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX) + id;
}

class FarmableTest : public StorageFixture {
protected:
    // A farmable of entity `id` at the origin with four models and a zero-output model under "Models".
    FarmableResourceGenerator* MakeFarmable(const std::string& id, const std::string& extraFields = "",
                                            int32_t level = 1) {
        _record = Record(id, kFarmableConfig, level);
        // The text goes through fmt::format, so literal JSON braces are doubled, {0} is the id and
        // {1} the extra fields. Since {1} follows the last field directly, extraFields must begin
        // with a comma when it is not empty. "Models" starts inactive, which lets a test see that
        // the farmable switches it on.
        Engine::GameObject* const root =
            LoadBound(fmt::format(R"({{"name": "{0}", "layer": 11, "components": [
            {{"type": "FarmableResourceGenerator", "fields": {{
                "RequiredSkillLevelField": 2,
                "zeroOutputModel": {{"ref": "{0}/Models/Zero"}},
                "_modelReplacements": [{{"Model": {{"ref": "{0}/Models/M1"}}}}, {{"Model": {{"ref": "{0}/Models/M2"}}}},
                                       {{"Model": {{"ref": "{0}/Models/M3"}}}}, {{"Model": {{"ref": "{0}/Models/M4"}}}}]{1}}}}},
            {{"type": "PavroEntity", "fields": {{"_entityId": "{0}"}}}}],
          "children": [{{"name": "Models", "active": false, "children": [
            {{"name": "M1"}}, {{"name": "M2"}}, {{"name": "M3"}}, {{"name": "M4"}}, {{"name": "Zero", "active": false}}]}}]}})",
                                  id, extraFields),
                      _record);
        auto* const farmable = root->GetComponent<FarmableResourceGenerator>();
        // The counters are attached before Init. Subscribe adds a listener, while the emptied
        // callback is a single slot that is assigned.
        farmable->OnFarmed().Subscribe([this] { ++_farmed; });
        farmable->OnZeroResourcesLeft() = [this] { ++_emptied; };
        farmable->Init(*root->GetComponent<TembuPavro::Core::PavroEntity>());
        return farmable;
    }

    // The names of the models switched on, the zero-output model last.
    static std::vector<std::string> Shown(const FarmableResourceGenerator* farmable) {
        // Reads each child's own switch instead of its state in the hierarchy, so the result does
        // not depend on whether "Models" itself is on. Names come in child order, M1 to M4 and
        // then Zero.
        std::vector<std::string> shown;
        Engine::Transform* const models = farmable->transform()->Find("Models");
        for (int i = 0; i < models->childCount(); ++i) {
            if (models->GetChild(i)->gameObject()->activeSelf()) {
                shown.push_back(models->GetChild(i)->gameObject()->name());
            }
        }
        return shown;
    }

    static void StepUntilFinalSteps(const FarmableResourceGenerator* farmable) {
        // Stops at the first step on which the final animation runs, so callers can count steps
        // from its start. The bound of 20 keeps a farmable that never gets there from looping for
        // good; the assertion then reports it.
        for (int i = 0; i < 20 && !farmable->RegenerationAnimationRunning(); ++i) {
            Steps(1);
        }
        ASSERT_TRUE(farmable->RegenerationAnimationRunning());
    }

    std::shared_ptr<TembuPavro::Core::PavroEntityData> _record;
    int                                                _farmed = 0;
    int                                                _emptied = 0;
};

TEST_F(FarmableTest, FractionsAddUpAndEachWholeUnitFallsAsOneItemThatLandsCollectable) {
    Engine::PlayerPrefs::SetInt(OutputKey("f1"), 5);
    FarmableResourceGenerator* const farmable = MakeFarmable("f1");
    EXPECT_EQ(farmable->ResourceAmount(), 5);
    EXPECT_EQ(farmable->ResourceId(), "wood");
    EXPECT_EQ(farmable->EquipmentTypes(), (std::vector<std::string>{"axe", "saw"}));
    EXPECT_EQ(farmable->RequiredSkillLevel(), 2);
    EXPECT_TRUE(farmable->transform()->Find("Models")->gameObject()->activeSelf());  // the first child

    // 0.4 + 0.4 = 0.8 is less than a whole unit, so nothing drops, though both swings count as
    // farmed. The third makes 1.2: one unit drops and 0.2 is carried over to the next swing.
    EXPECT_TRUE(farmable->Farm(0.4f, nullptr).empty());
    EXPECT_TRUE(farmable->Farm(0.4f, nullptr).empty());
    EXPECT_EQ(_farmed, 2);
    const auto dropped = farmable->Farm(0.4f, nullptr);
    ASSERT_EQ(dropped.size(), 1u);
    GroundResource* const item = dropped.front().Get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(_farmed, 3);
    EXPECT_NEAR(farmable->FarmedAmount(), 0.2f, 1e-5f);
    EXPECT_EQ(item->ResourceId, "wood");
    EXPECT_EQ(item->ResourceAmount, 1);
    // The item cannot be collected while it is in flight; landing turns that on and raises
    // OnDropped once.
    EXPECT_FALSE(item->IsCollectable);
    EXPECT_EQ(item->gameObject()->layer(), TembuPavro::Constants::GROUND_RESOURCE_LAYER);
    EXPECT_EQ(item->transform()->localScale(), glm::vec3(0.7f));
    EXPECT_EQ(farmable->ResourceAmount(), 4);
    EXPECT_EQ(_emptied, 0);

    int landed = 0;
    item->OnDropped.Subscribe([&landed] { ++landed; });
    StepFor(0.5f);
    EXPECT_TRUE(item->IsCollectable);
    EXPECT_EQ(landed, 1);
    // On the ring around the farmable, lowered from the target's height.
    const glm::vec3 at = item->transform()->position();
    // The farmable stands at the origin, so the horizontal length of the position is the distance
    // from it. The bounds 1 and 2 are the same range that drop listeners receive, widened slightly
    // for rounding.
    const float     distance = std::sqrt(at.x * at.x + at.z * at.z);
    EXPECT_GE(distance, 1.0f - 1e-3f);
    EXPECT_LE(distance, 2.0f + 1e-3f);
    EXPECT_NEAR(at.y, 0.15f, 1e-3f);
}

TEST_F(FarmableTest, AnActionBeyondTheOutputDropsWhatIsLeftAndEmptiesIt) {
    Engine::PlayerPrefs::SetInt(OutputKey("f1"), 2);
    FarmableResourceGenerator* const farmable = MakeFarmable("f1");
    EXPECT_FALSE(farmable->IsRegenerating());

    // 3.7 holds three whole units but just 2 are left, so the drop is cut to 2 and arrives as one
    // item with an amount of 2. Reaching zero raises the emptied callback once, starts regrowth
    // and shows the zero-output model.
    const auto dropped = farmable->Farm(3.7f, nullptr);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped.front()->ResourceAmount, 2);
    EXPECT_EQ(farmable->ResourceAmount(), 0);
    EXPECT_EQ(_farmed, 1);
    EXPECT_EQ(_emptied, 1);
    EXPECT_TRUE(farmable->IsRegenerating());
    EXPECT_EQ(Shown(farmable), (std::vector<std::string>{"Zero"}));
}

TEST_F(FarmableTest, AnActionOfNothingOrLessIsIgnored) {
    FarmableResourceGenerator* const farmable = MakeFarmable("f1");
    int                              hits = 0;
    farmable->ResourceHitAction.AddListener([&hits](Engine::Transform*, Engine::GameObject*) { ++hits; });
    // Zero and negative amounts must return before any effect: no farmed event, no hit reaction
    // and no change to the 10 units.
    for (const float amount : {0.0f, -1.0f}) {
        EXPECT_TRUE(farmable->Farm(amount, nullptr).empty()) << amount;
    }
    EXPECT_EQ(_farmed, 0);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(farmable->ResourceAmount(), 10);

    // A swing that farms nothing still reacts, with the active model.
    Engine::GameObject* hitModel = nullptr;
    farmable->ResourceHitAction.AddListener(
        [&hitModel](Engine::Transform*, Engine::GameObject* model) { hitModel = model; });
    // The first listener is still attached, so hits going from 0 to 1 comes from this dry run
    // alone. The reaction carries the active model, and no output is spent.
    farmable->DryRunFarm(1.0f, nullptr);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(hitModel, farmable->ActiveModel());
    EXPECT_EQ(farmable->ResourceAmount(), 10);
}

TEST_F(FarmableTest, TheModelIndexRoundsHalvesToEven) {
    struct Case {
        int64_t output;
        int64_t capacity;
        size_t  models;
        int32_t index;
    };
    // The index is output / capacity * models, with halves going to the even neighbour. 1 of 4 on
    // 2 models gives 0.5 and so 0, 3 of 4 gives 1.5 and so 2; 5 of 8 on 4 gives 2.5 and so 2, 7 of
    // 8 gives 3.5 and so 4. Ordinary rounding up would turn the first and third of these into 1
    // and 3.
    for (const Case& c : {Case{5, 10, 4, 2}, Case{1, 10, 4, 0}, Case{1, 4, 2, 0}, Case{3, 4, 2, 2},
                          Case{5, 8, 4, 2}, Case{7, 8, 4, 4}, Case{10, 10, 4, 4}}) {
        EXPECT_EQ(FarmableResourceGenerator::ModelIndex(c.output, c.capacity, c.models), c.index)
            << c.output << " of " << c.capacity << " on " << c.models;
    }
}

TEST_F(FarmableTest, ReplacementShowsOneModelForTheOutputAndTheZeroModelWhenEmpty) {
    FarmableResourceGenerator* const farmable = MakeFarmable("f1");
    EXPECT_EQ(Shown(farmable), (std::vector<std::string>{"M4"}));
    int replaced = 0;
    farmable->OnModelReplacement = [&replaced] { ++replaced; };

    struct Case {
        int64_t     output;
        const char* shown;
    };
    // The index counts models from one: 5 of 10 gives 2 and shows M2, and 8 gives 3.2, so 3 and
    // M3. 1 of 10 rounds to index 0 but still shows M1, because the zero-output model is kept for
    // an output of exactly 0.
    for (const Case& c : {Case{5, "M2"}, Case{1, "M1"}, Case{0, "Zero"}, Case{0, "Zero"}, Case{8, "M3"}}) {
        farmable->SetActiveModel(c.output);
        EXPECT_EQ(Shown(farmable), (std::vector<std::string>{c.shown})) << c.output;
    }
    EXPECT_EQ(replaced, 4);  // the second 0 changes nothing
    EXPECT_EQ(farmable->ActiveModel()->name(), "M3");
}

TEST_F(FarmableTest, AdditionModeSwitchesRandomModelsToTheCount) {
    FarmableResourceGenerator* const farmable =
        MakeFarmable("f1", R"(, "_modelReplacementsAdditionMode": true)");
    EXPECT_EQ(Shown(farmable).size(), 4u);
    int replaced = 0;
    farmable->OnModelReplacement = [&replaced] { ++replaced; };

    // Which models are lit is random, so just their number is checked: 5 of 10 on four models
    // lights 2, and 8 gives 3.2 and lights 3. The replacement callback stays silent in this mode.
    farmable->SetActiveModel(5);
    EXPECT_EQ(Shown(farmable).size(), 2u);
    farmable->SetActiveModel(8);
    EXPECT_EQ(Shown(farmable).size(), 3u);
    farmable->SetActiveModel(0);
    EXPECT_TRUE(Shown(farmable).empty());  // the zero-output model is not this mode's
    EXPECT_EQ(replaced, 0);
}

TEST_F(FarmableTest, ItGrowsOnlyOnceEmptiedAndEndsWithTheModelsComingBackOneByOne) {
    FarmableResourceGenerator* const farmable = MakeFarmable("f1");
    // Standing: a farmable that still holds something does not grow.
    farmable->Farm(4.0f, nullptr);
    // Half a second would cover several 0.1 s cycles, so an amount still at 6 shows that growth is
    // off and not merely slow.
    StepFor(0.5f);
    EXPECT_EQ(farmable->ResourceAmount(), 6);
    EXPECT_FALSE(farmable->IsRegenerating());

    farmable->Farm(6.0f, nullptr);
    EXPECT_TRUE(farmable->IsRegenerating());
    // Regrowing: one cycle of 5 shows the growth at once.
    StepFor(0.15f);
    EXPECT_EQ(farmable->ResourceAmount(), 5);
    EXPECT_EQ(Shown(farmable), (std::vector<std::string>{"M2"}));
    EXPECT_FALSE(farmable->RegenerationAnimationRunning());

    // Full: the final steps show the models for 2.5 (to even: 2), 5, 7.5 and 10 units, one after
    // another, 0.2 s apart (seven steps of 0.03 s).
    StepUntilFinalSteps(farmable);
    EXPECT_EQ(farmable->ResourceAmount(), 10);
    EXPECT_EQ(Shown(farmable), (std::vector<std::string>{"M1"}));
    // Six steps are 0.18 s, just short of the 0.2 s switch, so M1 is still shown. Starting six
    // steps in, the following checks at 13, 20 and 27 steps each fall late in a model's turn of
    // seven steps.
    Steps(6);
    EXPECT_EQ(Shown(farmable), (std::vector<std::string>{"M1"}));
    for (const char* model : {"M2", "M3", "M4"}) {
        Steps(7);
        EXPECT_EQ(Shown(farmable), (std::vector<std::string>{model}));
        // The output has been back at 10 since the animation began, yet the farmable counts as
        // regenerating until the last model has had its turn.
        EXPECT_TRUE(farmable->IsRegenerating());
    }
    Steps(7);
    EXPECT_FALSE(farmable->IsRegenerating());
    EXPECT_FALSE(farmable->RegenerationAnimationRunning());
    EXPECT_EQ(farmable->ResourceAmount(), 10);
    // Standing again: it no longer grows.
    EXPECT_TRUE(farmable->Farm(1.0f, nullptr).size() == 1);
    StepFor(0.5f);
    EXPECT_EQ(farmable->ResourceAmount(), 9);
}

TEST_F(FarmableTest, WhenOnlyWholeItStaysUnfarmableAndBareUntilTheFinalSteps) {
    FarmableResourceGenerator* const farmable =
        MakeFarmable("f1", R"(, "_onlyRegenerateWhenEmptyAtOnce": true)");
    // After one cycle the generator holds 5, but ResourceAmount reports 0 and the zero-output
    // model stays. CurrentOutputCount shows the real growth and ResourceAmount what can be farmed,
    // so the two differ on purpose in this mode.
    farmable->Farm(10.0f, nullptr);
    StepFor(0.15f);
    EXPECT_EQ(farmable->CurrentOutputCount(), 5);
    EXPECT_EQ(farmable->ResourceAmount(), 0);
    EXPECT_EQ(Shown(farmable), (std::vector<std::string>{"Zero"}));

    StepUntilFinalSteps(farmable);
    EXPECT_EQ(farmable->ResourceAmount(), 0);
    EXPECT_EQ(Shown(farmable), (std::vector<std::string>{"M1"}));
    // Four models at seven steps of 0.03 s take 0.84 s, so 0.9 s outlasts the final steps and the
    // full 10 becomes farmable.
    StepFor(0.9f);
    EXPECT_EQ(farmable->ResourceAmount(), 10);
}

TEST_F(FarmableTest, AFarmedThenReloadedFarmableKeepsItsLoweredOutput) {
    FarmableResourceGenerator* farmable = MakeFarmable("f1");
    farmable->Farm(3.0f, nullptr);
    // The save happens during Farm itself: 10 - 3 = 7 is stored before the object is destroyed.
    // The default of -1 would reveal a missing key.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OutputKey("f1"), -1), 7);
    Engine::DestroyImmediate(farmable->gameObject());

    // MakeFarmable builds a new record as well as a new object, so the 7 can come only from the
    // saved preference. It also takes precedence over the configured full start, which would give
    // 10.
    farmable = MakeFarmable("f1");
    EXPECT_EQ(farmable->ResourceAmount(), 7);
}

TEST_F(FarmableTest, SceneDropListenersReplaceTheDefaultFlight) {
    FarmableResourceGenerator* const farmable = MakeFarmable("f1");
    float                            nearest = 0;
    float                            farthest = 0;
    // Once a scene listener is attached, moving and landing the item is left to it. This one
    // merely records the range, so after 0.6 s, longer than the default flight needs, the item
    // still lies at the origin and cannot be collected.
    farmable->ResourceDropAction.AddListener([&](GroundResource*, float min, float max) {
        nearest = min;
        farthest = max;
    });
    const auto dropped = farmable->Farm(1.0f, nullptr);
    ASSERT_EQ(dropped.size(), 1u);
    StepFor(0.6f);
    EXPECT_EQ(nearest, 1.0f);
    EXPECT_EQ(farthest, 2.0f);
    EXPECT_FALSE(dropped.front()->IsCollectable);
    EXPECT_EQ(dropped.front()->transform()->position(), glm::vec3(0.0f));
}

TEST_F(FarmableTest, AFarmableNotBuiltIsInert) {
    // Level 0 overrides the full start, so the amount is 0. Being empty does not start regrowth
    // here either, and 0.3 s, time enough for a cycle, adds nothing.
    FarmableResourceGenerator* const farmable = MakeFarmable("f1", "", 0);
    EXPECT_EQ(farmable->ResourceAmount(), 0);
    EXPECT_FALSE(farmable->IsRegenerating());
    StepFor(0.3f);
    EXPECT_EQ(farmable->ResourceAmount(), 0);
}

}  // namespace
}  // namespace FrameworkTests
