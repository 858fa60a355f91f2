#pragma once
// The engine context of a test. The test runner (TestMain.cpp) makes a fresh Engine::Context
// before every test and ends it after, so every test starts from what a new process sees.
namespace Engine::Testing {

void StartEngine();
void EndEngine();
// Ends the running test's context and makes a fresh one, as a restart of the process with the
// same data folder would: the folder of the live TempDataFolder is set again, nothing else
// survives. Call it from the test body, never from inside a frame.
void ResetEngine();

}  // namespace Engine::Testing
