#pragma once
// The animation data of a garage character: its animator, and for employees the trigger
// parameters they play one after another.
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Animation {

class DataAnimator final : public Components::DataComponent<DataAnimator> {
public:
    Engine::Ref<Engine::Animator> Value;
};

class DataAnimationSequencing final : public Components::DataComponent<DataAnimationSequencing> {
public:
    int PreviousTriggerHash = 0;
    // The name hashes of the animator's trigger parameters, in parameter order.
    std::vector<int> TriggersHashes;
};

}  // namespace Boltwick::Animation
