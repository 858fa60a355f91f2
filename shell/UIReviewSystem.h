#pragma once
// Opens the review popup as a window, without actions. No scene registers it.
#include "framework/core/SystemBase.h"

namespace Boltwick::Review {

class UIReviewSystem : public Halcyra::Managers::SystemBase {
public:
    void Show();
};

}  // namespace Boltwick::Review
