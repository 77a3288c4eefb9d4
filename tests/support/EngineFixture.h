#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/CredentialStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/web/Connectivity.h"
#include "tests/support/GlobalState.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace TestSupport {

// A clean engine world per test: every process-wide state reset (TestSupport::ResetGlobals: fresh
// objects, clocks, scheduler, in-memory preferences, no singletons), the wall clock at
// 2026-01-01T00:00:00Z, and a private content folder the test can write scene and prefab files into.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = std::make_unique<TempFolder>("arcade-content");
        _content = _folder->Path();
        std::filesystem::create_directories(_content / "scenes");
        std::filesystem::create_directories(_content / "prefabs");
        std::filesystem::create_directories(_content / "resources");
        TestSupport::ResetGlobals();
        Engine::Application::SetContentPath(_content.string());
        Engine::WallClock::SetUtcNowMs(1767225600000);  // 2026-01-01T00:00:00Z
    }

    void TearDown() override {
        TestSupport::ResetGlobals();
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
