/*
 * Keeps a list of enabled look-at constraints and turns their objects once per frame from a
 * post-late player-loop hook. OnEnable adds a constraint to the list; OnDisable and the destructor
 * take it out. The list and the hook live in the camera part's constraint piece, so enabling needs
 * a live context, while leaving the list does not.
 */
#include "engine/camera/LookAtConstraint.h"

#include <algorithm>

#include "engine/camera/CameraPart.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"

namespace Engine {
namespace {

// Before the camera brain, so a camera that looks at a constrained object sees it turned.
constexpr int kConstraintPriority = -10;

// The enabled constraints, applied once per frame after late update.
struct ConstraintState final : ContextPart {
    ConstraintState() {
        hook = PlayerLoop::AddHook(
            LoopPhase::PostLate,
            [this] {
                // Works on a copy held as Refs, so the loop does not depend on the list staying
                // unchanged, and each constraint is looked up again just before its turn.
                std::vector<Ref<LookAtConstraint>> all(enabled.begin(), enabled.end());
                for (auto& ref : all) {
                    LookAtConstraint* c = ref.Get();
                    if (!c || !c->IsActiveAndEnabled()) continue;
                    if (c->gameObject() && c->gameObject()->PendingDestroy()) continue;
                    c->Apply();
                }
            },
            kConstraintPriority);
    }
    // The hook captures this, so it must not outlast the piece.
    ~ConstraintState() override { PlayerLoop::RemoveHook(hook); }
    std::vector<LookAtConstraint*> enabled;
    int hook = 0;
};
ConstraintState& S() { return Detail::CameraPieceOf<ConstraintState>(Detail::CameraPiece::Constraints); }

// A constraint may outlive its context (a copy held past the end): then there is no list to leave.
void Forget(LookAtConstraint* c) {
    auto* s = static_cast<ConstraintState*>(Detail::CameraPieceOrNull(Detail::CameraPiece::Constraints));
    if (!s) return;
    auto& list = s->enabled;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

}  // namespace

LookAtConstraint::LookAtConstraint() = default;

// Copies the sources but not the place in the list: the copy is applied per frame only after its
// own OnEnable.
LookAtConstraint::LookAtConstraint(const LookAtConstraint& other)
    : Component(other), sources_(other.sources_) {}

LookAtConstraint::~LookAtConstraint() { Forget(this); }

void LookAtConstraint::OnEnable() {
    // Leaving first keeps a repeated enable from listing the constraint twice.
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
    // Later sources move down by one, so indices returned earlier by AddSource for them no longer
    // match.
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
        // Written as !(weight > 0) so that a NaN weight is skipped too.
        if (!t || !(s.weight > 0)) continue;
        sum += t->Position() * s.weight;
        total += s.weight;
    }
    if (total <= 0) return;
    // Dividing by the total makes weights relative: sources at x = 0 with weight 1 and x = 10 with
    // weight 3 give 30 / 4 = 7.5.
    Vector3 dir = sum / total - own->Position();
    // Without a usable direction there is no rotation to build, so the current one stays.
    if (dir.Normalized() == Vector3::Zero()) return;
    own->SetRotation(Quaternion::LookRotation(dir));
}

namespace Detail {
std::unique_ptr<ContextPart> MakeConstraintPiece() { return std::make_unique<ConstraintState>(); }
}  // namespace Detail

}  // namespace Engine
