#pragma once
// Contract checks. On in builds configured with BOLTWICK_CONTRACTS (the dev and tsan presets),
// compiled out otherwise. A failed check writes "contract violated: <message>" with the place to
// standard error and the log, then aborts: a broken contract is a programming error, never one to
// catch and go on from.
#include <string_view>

namespace Engine::Detail {
[[noreturn]] void ContractFailed(const char* file, int line, const char* expr, std::string_view message);
// Fails unless the caller is on the thread that made the live engine context (any thread when none is live).
void CheckMainThread(const char* file, int line, const char* what);
}  // namespace Engine::Detail

#if defined(BOLTWICK_CONTRACTS)
#define ENGINE_ASSERT(cond, message) \
    ((cond) ? static_cast<void>(0) : ::Engine::Detail::ContractFailed(__FILE__, __LINE__, #cond, (message)))
#define ENGINE_ASSERT_MAIN_THREAD(what) ::Engine::Detail::CheckMainThread(__FILE__, __LINE__, (what))
#else
#define ENGINE_ASSERT(cond, message) static_cast<void>(0)
#define ENGINE_ASSERT_MAIN_THREAD(what) static_cast<void>(0)
#endif
