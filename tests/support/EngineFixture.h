#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/CredentialStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/web/Connectivity.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace TestSupport {

// A clean engine world per test: fresh objects, clocks, scheduler and in-memory preferences,
// and a private content folder the test can write scene and prefab files into.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = std::make_unique<TempFolder>("arcade-content");
        _content = _folder->Path();
        std::filesystem::create_directories(_content / "scenes");
        std::filesystem::create_directories(_content / "prefabs");
        std::filesystem::create_directories(_content / "resources");
        Engine::Application::ResetForTests();
        Engine::Application::SetContentPath(_content.string());
        Engine::PlayerPrefs::UseStore(nullptr);
        Engine::CredentialStore::UseStore(nullptr);
        Engine::Connectivity::ResetForTests();
        Engine::LayerMask::ResetLayerNames();
        Engine::Prefab::ClearCache();
        Engine::WallClock::SetUtcNowMs(1767225600000);  // 2026-01-01T00:00:00Z
        Engine::Runtime::Reset();
    }

    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Connectivity::ResetForTests();
        _folder.reset();
    }

    void WriteContent(const std::string& relativePath, const std::string& text) {
        const auto path = _content / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Steps `frames` frames of 1/60 s.
    static void StepFrames(int frames, float frameSeconds = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            Engine::Runtime::Step(frameSeconds);
        }
    }

    std::unique_ptr<TempFolder> _folder;
    std::filesystem::path       _content;
};

}  // namespace TestSupport
