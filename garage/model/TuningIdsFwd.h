#pragma once
// The tuning ids a car names, declared without their values: the tuning model defines them and
// links this library, so the garage cannot include it.
#include <cstdint>

namespace Boltwick::Tuning {

enum class TuningStepId : std::int32_t;
enum class TuningId : std::int32_t;

}  // namespace Boltwick::Tuning
