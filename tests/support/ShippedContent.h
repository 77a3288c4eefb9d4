#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace TestSupport
