/*
 * Registers the component and passes its overrides through Fields unchanged; negative sizes are
 * not clamped, since they mean that no override is set.
 */
#include "platform/engine/ui/layout/LayoutElement.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(LayoutElement);

void LayoutElement::Reflect(Fields& fields) {
    fields.Field("ignoreLayout", _ignoreLayout);
    fields.Field("minWidth", _minWidth);
    fields.Field("minHeight", _minHeight);
    fields.Field("preferredWidth", _preferredWidth);
    fields.Field("preferredHeight", _preferredHeight);
    fields.Field("flexibleWidth", _flexibleWidth);
    fields.Field("flexibleHeight", _flexibleHeight);
    fields.Field("layoutPriority", _layoutPriority);
}

}  // namespace Engine
