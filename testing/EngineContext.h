#pragma once
// The engine context of a test. The test runner (TestMain.cpp) makes a fresh Engine::Context
// before every test and ends it after, so every test starts from what a new process sees.
#include <functional>

namespace Engine::Testing {

void StartEngine();
void EndEngine();
// Ends the running test's context and makes a fresh one, as a restart of the process with the
// same data folder would: the folder of the live TempDataFolder is set again, nothing else
// survives. Call it from the test body, never from inside a frame.
void ResetEngine();

// Something that uses the engine from threads of its own (the in-process backend server reads
// the clock and writes the log from its workers) pauses across every reset: `pause` runs before
// the old context ends, `resume` once the new one is made. The guard lasts until removed.
int AddResetGuard(std::function<void()> pause, std::function<void()> resume);
void RemoveResetGuard(int id);

}  // namespace Engine::Testing
