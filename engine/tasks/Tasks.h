#pragma once
// The tasks module in one include: Task<T>, the awaitables, cancellation, WhenAll, LazyTask,
// the worker pool and routines.
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/LazyTask.h"
#include "engine/tasks/Routines.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/tasks/WhenAll.h"
