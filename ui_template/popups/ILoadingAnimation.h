#pragma once

#include "platform/engine/async/Task.h"

namespace Lirra::UI::Template {

// The animation a loading popup plays in its content while the content is visible.
class ILoadingAnimation {
public:
    virtual ~ILoadingAnimation() = default;
    virtual Engine::Task<void> Show() = 0;
    virtual Engine::Task<void> Hide() = 0;
};

}  // namespace Lirra::UI::Template
