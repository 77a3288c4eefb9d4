#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace TestSupport {

// A document of the shipped content folder (scenes, prefabs, resources), parsed.
inline nlohmann::json ReadShippedContent(const std::string& relativePath) {
    std::ifstream     file(std::filesystem::path(ARCADE_CONTENT_DIR) / relativePath);
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str());
}

// The first object of a scene's "objects" or an object's "children" with this name, or nullptr.
inline const nlohmann::json* FindNamedObject(const nlohmann::json& objects, const std::string& name) {
    for (const nlohmann::json& object : objects) {
        if (object.value("name", "") == name) {
            return &object;
        }
    }
    return nullptr;
}

// The components a map's scene-systems host lists in its "systemRefs", in the order it initialises
// them.
inline std::vector<std::string> HostSystemNames(const nlohmann::json& host) {
    std::vector<std::string> systems;
    for (const nlohmann::json& ref : host.at("components").at(0).at("fields").at("systemRefs")) {
        systems.push_back(ref.at("component"));
    }
    return systems;
}

}  // namespace TestSupport
