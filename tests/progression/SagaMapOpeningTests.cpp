/*
 * Checks two ways the saga map reaches the popup queue: a click on the HUD button and the
 * completion of a new-map area. Both run on a small scene that the fixture writes and loads, where
 * the popup starts inactive and UIManager is the queue. Each test triggers its route, steps one
 * frame and then expects the popup to be the queue's active item and active in the hierarchy.
 */
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/UIInput.h"
#include "progression/saga/NewMapArea.h"
#include "progression/saga/SagaMapPopup.h"
#include "tests/progression/ProgressionFixture.h"

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using QuorVella::NewMapArea;
using QuorVella::SagaMapPopup;

// A map scene with the popup queue, an inactive saga map with no centres, the HUD button bound to
// it and a new-map area that names no saga map.
class SagaMapOpeningTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        // Written before LoadSceneNow, which loads it by the name "centre".
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"systemRefs": [
      {"ref": "GameManager/UIManager", "component": "UIManager"}]}}],
   "children": [{"name": "UIManager", "components": [{"type": "UIManager"}]}]},
  {"name": "GameplayCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"name": "SagaMapButton", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": {"persistentCalls": [{"target": {
           "ref": "GameplayCanvas/SagaMapPopup", "component": "SagaMapPopup"}, "method": "SagaMapButton"}]}}}]},
     {"name": "SagaMapPopup", "active": false, "components": [{"type": "RectTransform"},
        {"type": "SagaMapPopup", "fields": {"popupRoot": {"ref": "GameplayCanvas/SagaMapPopup"}}}]}]},
  {"name": "NewMapArea", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
     {"type": "TriggerHandler"}, {"type": "NewMapArea", "fields": {"time": 2}}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(2);
        // The argument includes inactive objects. The popup is saved inactive, so a plain search
        // would miss it.
        _sagaMap = Engine::FindObjectOfType<SagaMapPopup>(true);
        ASSERT_NE(_sagaMap, nullptr);
    }

    static QuorVella::UIManager* Queue() {
        return General::GameManager::Instance()->GetSystem<QuorVella::UIManager>();
    }

    SagaMapPopup* _sagaMap = nullptr;
};

TEST_F(SagaMapOpeningTest, TheHudButtonQueuesTheSagaMap) {
    ASSERT_TRUE(Engine::UIInput::Click("SagaMapButton"));
    StepFrames(1);
    // The queue deals in IDisplayItem pointers, so the popup is cast to that base before the two
    // are compared.
    EXPECT_EQ(Queue()->ActiveUI(), static_cast<QuorVella::IDisplayItem*>(_sagaMap));
    EXPECT_TRUE(_sagaMap->gameObject()->activeInHierarchy());
}

TEST_F(SagaMapOpeningTest, AFilledNewMapAreaFindsTheInactiveSagaMapAndQueuesIt) {
    NewMapArea* const area = Engine::FindObjectOfType<NewMapArea>();
    ASSERT_NE(area, nullptr);
    // The scene's "time" of 2 is the full cost, and all of it still remains before the area has
    // been used.
    EXPECT_FLOAT_EQ(area->TimeCost(), 2.0f);
    EXPECT_FLOAT_EQ(area->RemainingTime(), 2.0f);
    // Completion is called directly, so no player has to stand in the trigger. The returned task
    // is let go, and the frame step below gives it time to queue the popup.
    area->OnComplete().Forget();
    StepFrames(1);
    EXPECT_EQ(area->_sagaMap.Get(), _sagaMap);
    EXPECT_EQ(Queue()->ActiveUI(), static_cast<QuorVella::IDisplayItem*>(_sagaMap));
    EXPECT_TRUE(_sagaMap->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace ProgressionTests
