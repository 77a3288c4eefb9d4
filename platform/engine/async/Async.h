#pragma once

// Everything the engine offers for task-based flows on the main loop.
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/async/SemaphoreSlim.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/engine/async/WhenAll.h"
#include "platform/engine/async/WhenAny.h"
