#include "engine/camera/LookAtConstraint.h"

#include <algorithm>

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"

namespace Engine {
namespace {

struct ConstraintState {
    std::vector<LookAtConstraint*> enabled;
    bool hooked = false;
};
ConstraintState& S() {
    static auto* s = new ConstraintState();
    return *s;
}

// Before the camera brain, so a camera that looks at a constrained object sees it turned.
constexpr int kConstraintPriority = -10;

void EnsureHooked() {
    if (S().hooked) return;
    S().hooked = true;
    PlayerLoop::AddHook(
        LoopPhase::PostLate,
        [] {
            std::vector<Ref<LookAtConstraint>> all(S().enabled.begin(), S().enabled.end());
            for (auto& ref : all) {
                LookAtConstraint* c = ref.Get();
                if (!c || !c->IsActiveAndEnabled()) continue;
                if (c->gameObject() && c->gameObject()->PendingDestroy()) continue;
                c->Apply();
            }
        },
        kConstraintPriority);
}

void Forget(LookAtConstraint* c) {
    auto& list = S().enabled;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

}  // namespace

LookAtConstraint::LookAtConstraint() { EnsureHooked(); }

LookAtConstraint::LookAtConstraint(const LookAtConstraint& other) : Component(other), sources_(other.sources_) {
    EnsureHooked();
}

LookAtConstraint::~LookAtConstraint() { Forget(this); }

void LookAtConstraint::OnEnable() {
    Forget(this);
    S().enabled.push_back(this);
}

void LookAtConstraint::OnDisable() { Forget(this); }

int LookAtConstraint::AddSource(ConstraintSource source) {
    sources_.push_back(std::move(source));
    return static_cast<int>(sources_.size()) - 1;
}

void LookAtConstraint::RemoveSource(int index) {
    if (index < 0 || index >= SourceCount()) return;
    sources_.erase(sources_.begin() + index);
}

ConstraintSource LookAtConstraint::GetSource(int index) const {
    if (index < 0 || index >= SourceCount()) return {};
    return sources_[static_cast<size_t>(index)];
}

void LookAtConstraint::SetSource(int index, ConstraintSource source) {
    if (index < 0 || index >= SourceCount()) return;
    sources_[static_cast<size_t>(index)] = std::move(source);
}

void LookAtConstraint::Apply() {
    Transform* own = transform();
    if (!own) return;
    Vector3 sum;
    float total = 0;
    for (auto& s : sources_) {
        Transform* t = s.sourceTransform.Get();
        if (!t || !(s.weight > 0)) continue;
        sum += t->Position() * s.weight;
        total += s.weight;
    }
    if (total <= 0) return;
    Vector3 dir = sum / total - own->Position();
    if (dir.Normalized() == Vector3::Zero()) return;
    own->SetRotation(Quaternion::LookRotation(dir));
}

}  // namespace Engine
