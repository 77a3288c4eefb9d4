#include "shop/hud/AnalyticButton.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(AnalyticButton);

void AnalyticButton::Reflect(Engine::Fields& fields) {
    Engine::Button::Reflect(fields);
    fields.Field("isThereAlert", isThereAlert);
}

}  // namespace QuorVella
