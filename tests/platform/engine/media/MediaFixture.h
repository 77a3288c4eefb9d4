#pragma once

#include "platform/engine/Resources.h"
#include "platform/engine/TextResources.h"
#include "platform/engine/media/audio/AudioHistory.h"
#include "tests/support/EngineFixture.h"

namespace TestSupport {

// An engine world whose data assets and audio history start empty (as every engine world's do),
// so an asset a test writes into its content folder is read from there and not from an earlier
// test's cache.
class MediaFixture : public EngineFixture {};

}  // namespace TestSupport
