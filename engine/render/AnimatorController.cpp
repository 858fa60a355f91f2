/*
 * Builds and searches the data that animators run on. Parameters and states are kept in vectors in
 * the order they were added, and each add first runs the matching find, so a duplicate is refused
 * before anything is stored. Lookups are linear scans, by name or by name hash.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Animator.h"

namespace Engine {

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name) {
    return std::make_shared<AnimatorController>(std::move(name));
}

bool AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = type;
    return AddParameter(std::move(p));
}

bool AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    // Computed here from the name, so a nameHash filled in by the caller is overwritten.
    parameter.nameHash = Animator::StringToHash(parameter.name);
    if (FindParameter(parameter.nameHash) >= 0) {
        Log::Error("[Animator] controller \"" + Name() + "\" already has a parameter \"" + parameter.name + "\"");
        return false;
    }
    parameters_.push_back(std::move(parameter));
    return true;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
    if (FindState(name)) {
        Log::Error("[Animator] controller \"" + Name() + "\" already has a state \"" + name + "\"");
        return false;
    }
    // Must come before the push, which moves name away.
    if (defaultState_.empty()) defaultState_ = name;
    states_.push_back({std::move(name), std::move(clip), speed});
    return true;
}

// The pointer aims into states_, so a later AddState may reallocate the vector and leave it
// dangling.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(int nameHash) const {
    // States store no hash, so each name is hashed again during the search.
    for (auto& s : states_)
        if (Animator::StringToHash(s.name) == nameHash) return &s;
    return nullptr;
}

bool AnimatorController::SetDefaultState(const std::string& name) {
    if (!FindState(name)) {
        Log::Error("[Animator] controller \"" + Name() + "\" has no state \"" + name + "\"");
        return false;
    }
    defaultState_ = name;
    return true;
}

std::vector<AnimationClip*> AnimatorController::AnimationClips() const {
    std::vector<AnimationClip*> out;
    // States using clips A, null, B, A give {A, B}.
    for (auto& s : states_)
        if (s.clip && std::find(out.begin(), out.end(), s.clip.get()) == out.end()) out.push_back(s.clip.get());
    return out;
}

}  // namespace Engine
