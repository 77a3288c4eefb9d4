#pragma once

#include "platform/engine/Resources.h"
#include "platform/engine/TextResources.h"
#include "platform/engine/media/audio/AudioHistory.h"
#include "tests/support/EngineFixture.h"

namespace TestSupport {

// An engine world whose data assets and audio history start empty, so an asset a test writes
// into its content folder is read from there and not from an earlier test's cache.
class MediaFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Resources::UnloadUnusedAssets();
        Engine::TextResources::ClearCache();
        Engine::AudioHistory::Clear();
    }
};

}  // namespace TestSupport
