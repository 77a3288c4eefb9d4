/*
 * Parses the seven shipped map scenes as JSON and checks that each carries the saga map popup, the
 * HUD button wired to it, the new-map area and the component that counts the maps reached. The
 * scenes are read as data rather than loaded, so names, component types and fields are compared as
 * the content writes them. Look-ups hand back pointers into the parsed scene, and a trace with the
 * scene's path marks which map a failure belongs to.
 */
#include "tests/support/ShippedContent.h"

#include <filesystem>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ProgressionTests {
namespace {

using Json = nlohmann::json;

Json ReadContent(const std::string& relativePath) {
    return TestSupport::ReadShippedContent(relativePath);
}

const Json* FindChild(const Json& objects, const std::string& name) {
    return TestSupport::FindNamedObject(objects, name);
}

// Returns the first component of that type. An object without "components" gives null, the same as
// no match. The pointer leads into the caller's JSON, so it is valid only while that document
// lives.
const Json* FindComponent(const Json& object, const std::string& type) {
    const auto components = object.find("components");
    if (components == object.end()) {
        return nullptr;
    }
    for (const Json& component : *components) {
        if (component.value("type", "") == type) {
            return &component;
        }
    }
    return nullptr;
}

TEST(SagaMapContentTest, EveryMapHasTheSagaMapItsHudButtonTheNewMapAreaAndTheMapsReachedCount) {
    for (int map = 1; map <= 7; ++map) {
        const std::string file = "scenes/map0" + std::to_string(map) + ".json";
        SCOPED_TRACE(file);
        const Json  scene = ReadContent(file);
        const Json* canvas = FindChild(scene["objects"], "GameplayCanvas");
        ASSERT_NE(canvas, nullptr);
        const Json* popup = FindChild(canvas->at("children"), "SagaMapPopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->value("prefab", ""), "UI/SagaMapPopup");
        const Json* button = FindChild(canvas->at("children"), "SagaMapButton");
        ASSERT_NE(button, nullptr);
        const Json& call = FindComponent(*button, "Button")->at("fields")["onClick"]["persistentCalls"].at(0);
        EXPECT_EQ(call["target"]["ref"], "GameplayCanvas/SagaMapPopup");
        EXPECT_EQ(call["target"]["component"], "SagaMapPopup");
        EXPECT_EQ(call["method"], "SagaMapButton");
        EXPECT_NE(FindChild(canvas->at("children"), "DevMapSwitcher"), nullptr);

        const Json* area = FindChild(scene["objects"], "NewMapArea");
        ASSERT_NE(area, nullptr);
        EXPECT_NE(FindComponent(*area, "TriggerHandler"), nullptr);
        ASSERT_NE(FindComponent(*area, "NewMapArea"), nullptr);
        // The default of 0.0 makes a missing "time" fail just as a zero one does.
        EXPECT_GT(FindComponent(*area, "NewMapArea")->at("fields").value("time", 0.0), 0.0);
        const Json* counter = FindChild(scene["objects"], "ReachedMaxMapData");
        ASSERT_NE(counter, nullptr);
        EXPECT_NE(FindComponent(*counter, "ReachedMaxMapData"), nullptr);
    }
}

}  // namespace
}  // namespace ProgressionTests
