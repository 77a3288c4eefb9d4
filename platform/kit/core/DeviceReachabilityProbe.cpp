/*
 * Answers a network probe from the device's reachability state alone; it awaits nothing, so the
 * cancellation token has nothing to end early.
 */
#include "platform/kit/core/DeviceReachabilityProbe.h"

#include "platform/engine/Application.h"

namespace MetaKit {

DeviceReachabilityProbe::DeviceReachabilityProbe(int intervalSeconds, int retries)
    : _intervalSeconds(intervalSeconds), _retries(retries) {}

Engine::Task<bool> DeviceReachabilityProbe::ProbeAsync(Engine::CancellationToken /*token*/) {
    co_return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

}  // namespace MetaKit
