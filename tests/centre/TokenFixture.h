#pragma once

#include "centre/tokens/JetonPool.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenManager.h"
#include "foundation/services/PoolManager.h"
#include "tests/centre/CentreFixture.h"

#include <string>

#include <nlohmann/json.hpp>

namespace CentreTests {

// The centre's small map with the token registry among the host's systems and a red (moneyCount
// 4) and a purple (moneyCount 10) token pool beside the bill pool.
class TokenFixture : public CentreFixture {
protected:
    static std::string TokenTemplate(const std::string& name, int moneyCount) {
        return R"({"name": ")" + name + R"(", "active": false, "components": [
            {"type": "Rigidbody"},
            {"type": "BoxCollider", "fields": {"size": [0.6, 0.15, 0.6]}},
            {"type": "Token", "fields": {"moneyCount": )" +
               std::to_string(moneyCount) + "}}]}";
    }

    // The map scene as JSON, with the registry and the two token pools added; `poolSize` copies
    // are made per colour.
    static nlohmann::json TokenScene(const std::string& extraRoots, int poolSize) {
        nlohmann::json scene = nlohmann::json::parse(MapScene(extraRoots));
        for (nlohmann::json& root : scene["objects"]) {
            if (root.value("name", "") != "GameManager") {
                continue;
            }
            nlohmann::json& host = root["components"][0]["fields"];
            host["systemRefs"].push_back(
                {{"ref", "GameManager/TokenManager"}, {"component", "TokenManager"}});
            root["children"].push_back(
                {{"name", "TokenManager"}, {"components", {{{"type", "TokenManager"}}}}});
            for (nlohmann::json& child : root["children"]) {
                if (child.value("name", "") != "PoolManager") {
                    continue;
                }
                nlohmann::json& holders = child["components"][0]["fields"]["typeHolder"];
                for (const auto& [colour, type, money] :
                     {std::tuple{std::string("Red"), 2, 4}, std::tuple{std::string("Purple"), 9, 10}}) {
                    const std::string pool = colour + "JetonPool";
                    holders.push_back(
                        {{"type", type},
                         {"holder",
                          {{"ref", "GameManager/PoolManager/" + pool}, {"component", "JetonPool"}}}});
                    nlohmann::json object = {
                        {"name", pool},
                        {"components",
                         {{{"type", "JetonPool"},
                           {"fields",
                            {{"poolType", type},
                             {"maxCount", poolSize},
                             {"poolObject",
                              {{"ref", "GameManager/PoolManager/" + pool + "/Template"},
                               {"component", "Token"}}}}}}}},
                        {"children",
                         nlohmann::json::array({nlohmann::json::parse(TokenTemplate("Template", money))})}};
                    child["children"].push_back(object);
                }
            }
        }
        return scene;
    }

    void LoadTokenMap(const std::string& extraRoots = "", int poolSize = 8) {
        WriteContent("scenes/centre.json", TokenScene(extraRoots, poolSize).dump());
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
    }

    static General::GameManager*    Host() { return General::GameManager::Instance(); }
    static QuorVella::TokenManager* Registry() {
        return Host() != nullptr ? Host()->GetSystem<QuorVella::TokenManager>() : nullptr;
    }
    static ObjectPools::Poolable<Collectables::Token>* PoolOf(Quorvella::Systems::Pool::PoolType type) {
        auto* const pools = Host()->GetSystem<Quorvella::Systems::Pool::PoolManager>();
        return pools->AccessPoolWithType<Collectables::Token>(type);
    }
    // A token of that colour handed out at the point, as a machine drops one.
    static Collectables::Token* Drop(Quorvella::Systems::Pool::PoolType type, glm::vec3 at = {0, 0.3f, 3}) {
        Collectables::Token* const token = PoolOf(type)->Pool->Get();
        token->transform()->SetParent(nullptr, true);
        token->transform()->set_position(at);
        return token;
    }
    // Steps simulated seconds in frames of 1/60 s.
    static void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

}  // namespace CentreTests
