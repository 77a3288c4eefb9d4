#include "ui_template/utils/ScrollRectNested.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "ui_template/utils/ScrollSnapRect.h"

#include <cmath>

namespace Lirra::Utils {

ENGINE_REGISTER_COMPONENT(ScrollRectNested);

void ScrollRectNested::Start() {
    FindParentSwipe();
}

}  // namespace Lirra::Utils
