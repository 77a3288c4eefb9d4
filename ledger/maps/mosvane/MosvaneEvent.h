#pragma once

#include "ledger/maps/MapModifierEvent.h"

namespace TembuPavro::Mosvane {

inline constexpr char MosvaneBuilderName[] = "Mosvane";

// The layered map's modifier events and what they bind to (shared with the grid map).
template <class... Args>
using IMosvaneModifierReceiver = IMapModifierReceiver<Args...>;
using MosvaneModifierCall = MapModifierCall;
template <class... Args>
using MosvaneEvent = MapModifierEvent<MosvaneBuilderName, Args...>;

}  // namespace TembuPavro::Mosvane
