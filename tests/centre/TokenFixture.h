/*
 * Builds the centre's map as JSON, adds the token parts to it and loads it into the engine for the
 * tests that derive from it. The options go to the scene builder, which takes the base map's text
 * and wires in the registry, the pools and, if asked, the stack and the exchange; the result is
 * written to a file that the scene manager loads by name. References between objects are paths
 * from a root object, so names and places in the tree are part of the wiring. The pool lookup and
 * the token drop need a loaded map first.
 */
#pragma once

#include "centre/tokens/JetonPool.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenManager.h"
#include "foundation/services/PoolManager.h"
#include "tests/centre/CentreFixture.h"

#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

namespace CentreTests {

// The centre's small map with the token registry among the host's systems and a red (moneyCount
// 4 unless asked otherwise) and a purple (moneyCount 10) token pool beside the bill pool; on
// request the player's token stack with its MAX mark, and a token exchange with its pick-up area.
class TokenFixture : public CentreFixture {
protected:
    // Left at its defaults it gives a map with the registry and both pools, without stack or
    // exchange, so a test switches on what it uses.
    struct TokenMapOptions {
        // Not a cap on the tokens a map can hold: the starter token test expects 25 red ones with
        // the size left at 8.
        int  poolSize = 8;       // copies made per colour
        int  redMoney = 4;       // bills of a red token
        // At 0 or below the player's tokenCollector reference is left untouched and the MAX mark
        // is not added either.
        int  stackCapacity = 0;  // above 0: the player carries a token stack of that capacity
        bool exchange = false;   // a token exchange with four bill placements and its pick-up area
    };

    // The name and the number are spliced into the JSON text unescaped, so a name must not contain
    // quotes or backslashes. The template is inactive; it serves as the poolObject that AddPools
    // refers to.
    static std::string TokenTemplate(const std::string& name, int moneyCount) {
        return R"({"name": ")" + name + R"(", "active": false, "components": [
            {"type": "Rigidbody"},
            {"type": "BoxCollider", "fields": {"size": [0.6, 0.15, 0.6]}},
            {"type": "Token", "fields": {"moneyCount": )" +
               std::to_string(moneyCount) + "}}]}";
    }

    // The player's stack: a trigger capsule of radius 1 on a child of the player's body.
    static std::string StackObject(int capacity) {
        // The references spell out Player/TokenCollector, so this object has to hang directly
        // under the root named Player, where TokenScene puts it; renaming either breaks them. The
        // capsule's height of 2 equals twice its radius, which makes it a sphere from the ground
        // up to 2.
        return R"({"name": "TokenCollector", "components": [
            {"type": "CapsuleCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "radius": 1.0, "height": 2.0}},
            {"type": "AudioSource", "fields": {"clip": "Sound/SFX/CoinCollect", "playOnAwake": false}},
            {"type": "TokenCollector", "fields": {
                "playerController": {"ref": "Player", "component": "PlayerController"},
                "IWaitableRef": {"ref": "Player"},
                "tokenMaxCapacity": )" +
               std::to_string(capacity) + R"(,
                "animationVariables": {"StackParent": {"ref": "Player/TokenCollector/Stack", "component": "Transform"},
                                       "Offset": 0.12, "Duration": 0.25, "JumpPower": 1.0},
                "tokenCollectorCapsuleCol": {"ref": "Player/TokenCollector", "component": "CapsuleCollider"}}}],
            "children": [{"name": "Stack", "transform": {"position": [0, 1.4, -0.6]}}]})";
    }

    // The exchange at (10, 0, 0): a trigger box of 3 x 2 x 3, the landing point, the exit point and
    // four bill placements beside it.
    static std::string ExchangeObject() {
        // In world space the trigger spans x 8.5 to 11.5 and z -1.5 to 1.5, the money exit sits on
        // its edge at z -1.5, and the bills lie outside it around z -3. The order of the
        // placements matters: bills are laid P0 to P3 and then start again one floor higher, so
        // bill 7 is on P3, floor 1.
        return R"({"name": "TokenExchange", "transform": {"position": [10, 0, 0]}, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 3]}},
            {"type": "TokenExchange", "fields": {
                "tokenPlace": {"ref": "TokenExchange/TokenPlace", "component": "Transform"},
                "moneyExitPoint": {"ref": "TokenExchange/MoneyExit", "component": "Transform"},
                "layerSpacing": 0.05,
                "placements": [{"ref": "TokenExchange/Bills/P0", "component": "Transform"},
                               {"ref": "TokenExchange/Bills/P1", "component": "Transform"},
                               {"ref": "TokenExchange/Bills/P2", "component": "Transform"},
                               {"ref": "TokenExchange/Bills/P3", "component": "Transform"}]}}],
            "children": [{"name": "TokenPlace", "transform": {"position": [0, 1.2, 0]}},
                         {"name": "MoneyExit", "transform": {"position": [0, 0.8, -1.5]}},
                         {"name": "Bills", "transform": {"position": [0, 0, -3]}, "children": [
                            {"name": "P0", "transform": {"position": [-0.4, 0, -0.25]}},
                            {"name": "P1", "transform": {"position": [0.4, 0, -0.25]}},
                            {"name": "P2", "transform": {"position": [-0.4, 0, 0.25]}},
                            {"name": "P3", "transform": {"position": [0.4, 0, 0.25]}}]}]})";
    }

    // The pick-up area at (10, 0, -6), a trigger box of 2.5 x 2 x 2.5.
    static std::string TakeAreaObject() {
        // The trigger spans x 8.75 to 11.25 and z -7.25 to -4.75, clear of the exchange's own
        // trigger, which ends at z -1.5. A player at (10, 0, -6) therefore stands in the middle of
        // this area without entering the other one.
        return R"({"name": "MoneyTakeArea", "transform": {"position": [10, 0, -6]}, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [2.5, 2, 2.5]}},
            {"type": "AudioSource", "fields": {"clip": "Sound/SFX/CoinCollect", "playOnAwake": false}},
            {"type": "MoneyTakeArea"}]})";
    }

    // A pool needs two entries that agree: a holder that maps the type number to the pool's path,
    // and the pool object itself under the pool manager with the same number as its poolType.
    static void AddPools(nlohmann::json& poolManager, const TokenMapOptions& options) {
        // Relies on the pool manager being the first component of its object. With a non-const
        // json the index operator creates missing keys, so a wrong spelling here would add a new
        // entry instead of failing.
        nlohmann::json& holders = poolManager["components"][0]["fields"]["typeHolder"];
        // The two tuples must have the same type for the braced list to compile, and the colour is
        // a std::string so that it can be joined with a literal below.
        for (const auto& [colour, type, money] : {std::tuple{std::string("Red"), 2, options.redMoney},
                                                  std::tuple{std::string("Purple"), 9, 10}}) {
            const std::string pool = colour + "JetonPool";
            const std::string path = "GameManager/PoolManager/" + pool;
            holders.push_back({{"type", type}, {"holder", {{"ref", path}, {"component", "JetonPool"}}}});
            nlohmann::json fields = {{"poolType", type},
                                     {"maxCount", options.poolSize},
                                     {"poolObject", {{"ref", path + "/Template"}, {"component", "Token"}}}};
            // The arrays are spelled out with json::array because a braced list around a single
            // json value can otherwise be taken for that value itself.
            nlohmann::json object = {
                {"name", pool},
                {"components", nlohmann::json::array({{{"type", "JetonPool"}, {"fields", fields}}})},
                {"children",
                 nlohmann::json::array({nlohmann::json::parse(TokenTemplate("Template", money))})}};
            poolManager["children"].push_back(object);
        }
    }

    // The map scene as JSON, with the registry, the two token pools and what the options ask for.
    static nlohmann::json TokenScene(const std::string& extraRoots, const TokenMapOptions& options) {
        // The extra roots are JSON text that MapScene works into the map; the result is parsed so
        // that the rest can be edited as a tree.
        nlohmann::json scene = nlohmann::json::parse(MapScene(extraRoots));
        for (nlohmann::json& root : scene["objects"]) {
            const std::string name = root.value("name", "");
            if (name == "Player" && options.stackCapacity > 0) {
                for (nlohmann::json& component : root["components"]) {
                    // Searched by type, so the order of the player's components does not matter.
                    // Without this reference the controller would not be pointed at the stack
                    // added below.
                    if (component["type"] == "PlayerController") {
                        component["fields"]["tokenCollector"] = {{"ref", "Player/TokenCollector"},
                                                                 {"component", "TokenCollector"}};
                    }
                }
                root["children"].push_back(nlohmann::json::parse(StackObject(options.stackCapacity)));
                root["children"].push_back(nlohmann::json::parse(R"({"name": "MaxText", "children": [
                    {"name": "MaxImage", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}],
                    "components": [{"type": "MaxTextController", "fields": {
                        "maxTextImage": {"ref": "Player/MaxText/MaxImage", "component": "Image"}}}]})"));
            }
            if (name != "GameManager") {
                continue;
            }
            // The host component has to be the first one on the GameManager object, since its
            // systemRefs are extended through index 0.
            nlohmann::json& host = root["components"][0]["fields"];
            host["systemRefs"].push_back(
                {{"ref", "GameManager/TokenManager"}, {"component", "TokenManager"}});
            // Appended before the loop over the same children starts; growing the array inside
            // that loop would invalidate its iterators.
            root["children"].push_back(
                {{"name", "TokenManager"}, {"components", {{{"type", "TokenManager"}}}}});
            for (nlohmann::json& child : root["children"]) {
                if (child.value("name", "") == "PoolManager") {
                    AddPools(child, options);
                }
            }
        }
        // Added after the loop over the root objects for the same reason: push_back may move the
        // array that the loop walks.
        if (options.exchange) {
            scene["objects"].push_back(nlohmann::json::parse(ExchangeObject()));
            scene["objects"].push_back(nlohmann::json::parse(TakeAreaObject()));
        }
        return scene;
    }

    void LoadTokenMap() { LoadTokenMap("", TokenMapOptions()); }
    void LoadTokenMap(const std::string& extraRoots, const TokenMapOptions& options) {
        // Overwrites the scene file on each call, so a test can load the map several times, also
        // with other options. The frame stepped afterwards lets the new objects run once before
        // the test looks at them.
        WriteContent("scenes/centre.json", TokenScene(extraRoots, options).dump());
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
    }
    // Shorthand for tests that vary just the pool size; the other options keep their defaults.
    void LoadTokenMap(const std::string& extraRoots, int poolSize) {
        TokenMapOptions options;
        options.poolSize = poolSize;
        LoadTokenMap(extraRoots, options);
    }

    static General::GameManager*    Host() { return General::GameManager::Instance(); }
    // Gives null when no host exists, so a test can ask before a map is loaded.
    static QuorVella::TokenManager* Registry() {
        return Host() != nullptr ? Host()->GetSystem<QuorVella::TokenManager>() : nullptr;
    }
    // Requires a host with a pool manager, hence a loaded map. The type must be one that the
    // scene's holders list.
    static ObjectPools::Poolable<Collectables::Token>* PoolOf(Quorvella::Systems::Pool::PoolType type) {
        auto* const pools = Host()->GetSystem<Quorvella::Systems::Pool::PoolManager>();
        return pools->AccessPoolWithType<Collectables::Token>(type);
    }
    // A token of that colour handed out at the point, as a machine drops one.
    static Collectables::Token* Drop(Quorvella::Systems::Pool::PoolType type, glm::vec3 at = {0, 0.3f, 3}) {
        Collectables::Token* const token = PoolOf(type)->Pool->Get();
        // Taken out of the pool's hierarchy first, so that the token is a root object when it gets
        // its position.
        token->transform()->SetParent(nullptr, true);
        token->transform()->set_position(at);
        return token;
    }
    // Steps simulated seconds in frames of 1/60 s.
    static void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

}  // namespace CentreTests
