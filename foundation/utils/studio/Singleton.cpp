/*
 * Answers the platform question for the Singleton template, whose OnDestroy drops the holder only
 * when this returns true.
 */
#include "foundation/utils/studio/Singleton.h"

#include "platform/engine/Application.h"

namespace QuorVella::Scripts::Helper::detail {

bool RunsInEditor() {
    const Engine::RuntimePlatform platform = Engine::Application::platform();
    return platform == Engine::RuntimePlatform::WindowsEditor ||
           platform == Engine::RuntimePlatform::OSXEditor;
}

}  // namespace QuorVella::Scripts::Helper::detail
