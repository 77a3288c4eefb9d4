#pragma once

#include "ledger/maps/MapModifierEvent.h"

namespace TembuPavro::MapTool {

inline constexpr char MapGridBuilderName[] = "MapGrid";

// The grid map's modifier events and what they bind to (shared with the layered map).
template <class... Args>
using IMapGridModifierReceiver = IMapModifierReceiver<Args...>;
using MapGridModifierCall = MapModifierCall;
template <class... Args>
using MapGridEvent = MapModifierEvent<MapGridBuilderName, Args...>;

}  // namespace TembuPavro::MapTool
