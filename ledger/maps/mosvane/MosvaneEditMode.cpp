/*
 * Counts live instances in one static counter; play is reported while it stands at zero.
 */
#include "ledger/maps/mosvane/MosvaneEditMode.h"

namespace TembuPavro::Mosvane {

MosvaneEditMode::MosvaneEditMode() {
    ++s_openScopes;
}

MosvaneEditMode::~MosvaneEditMode() {
    --s_openScopes;
}

bool MosvaneEditMode::IsPlaying() {
    return s_openScopes == 0;
}

}  // namespace TembuPavro::Mosvane
