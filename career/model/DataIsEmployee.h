#pragma once
// Marks the entity of a hired employee standing in the garage, or of the director.
#include "framework/entities/DataComponent.h"

namespace Boltwick::Career {

class DataIsEmployee final : public Components::DataComponent<DataIsEmployee> {};

}  // namespace Boltwick::Career
