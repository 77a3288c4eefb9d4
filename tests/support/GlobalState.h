#pragma once

namespace TestSupport {

// The process-wide state of the engine and of the libraries above it, in one place, so that no
// test starts from what an earlier one left and no fixture has to remember a singleton.
//
// ResetGlobals gives a fresh process on a fresh device: every object, scene, routine, scheduled
// task and clock of the frame loop; the kit's coordinator and the ledger's hub instances; the day
// clock's shared state and hooks; the recording platforms (haptics, store-games sign-in); the backend
// endpoints; the simulated network and connectivity; screen, input, layer names, the prefab, asset and text
// caches and the audio history; the application's paths and identity, in-memory device preferences, the wall
// clock and its offset, the log level and the random generator's seed. The test main calls it before and
// after every test.
void ResetGlobals();

// A new process on the same device: the frame loop's world goes with the instances registered in
// it (the kit's coordinator, the ledger's hub) and the day clock's shared state, while what a
// device keeps stays (preferences, the wall clock, the application's paths and identity, the
// network, the recording platforms).
void RestartProcess();

}  // namespace TestSupport
