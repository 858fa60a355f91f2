/*
 * Keeps the enabled virtual cameras in a list owned by the engine context and lets the best of
 * them place the main camera. Enabling adds a camera with a fresh sequence number; disabling or
 * destroying it takes it out. The hook set up by BrainState calls UpdateBrain, which picks a
 * camera, asks its virtual ComputePose for a pose, smooths the position if damping is set and
 * writes the result to Camera::Main(). The Detail functions build the context part that owns the
 * brain next to the constraint piece.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/camera/CameraPart.h"
#include "engine/core/Camera.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// The brain runs after the look-at constraints so it sees their result.
constexpr int kBrainPriority = 100;

// The enabled virtual cameras and the one the brain chose last.
struct BrainState final : ContextPart {
    BrainState() {
        // Needs a player loop that is already built: Context makes that part before the camera
        // part and destroys it after, so the destructor can still remove the hook.
        hook = PlayerLoop::AddHook(LoopPhase::PostLate, [] { VirtualCamera::UpdateBrain(); }, kBrainPriority);
    }
    ~BrainState() override { PlayerLoop::RemoveHook(hook); }
    // Raw pointers without ownership: they stay valid because ~VirtualCamera removes its own
    // entry.
    std::vector<VirtualCamera*> enabled;
    uint64_t sequence = 0;
    Ref<VirtualCamera> live;
    int hook = 0;
};
BrainState& B() { return Detail::CameraPieceOf<BrainState>(Detail::CameraPiece::Brain); }

// A camera may outlive its context (a copy held past the end): then there is no list to leave.
void Forget(VirtualCamera* cam) {
    auto* b = static_cast<BrainState*>(Detail::CameraPieceOrNull(Detail::CameraPiece::Brain));
    if (!b) return;
    auto& list = b->enabled;
    list.erase(std::remove(list.begin(), list.end(), cam), list.end());
}

}  // namespace

VirtualCamera::VirtualCamera() = default;

// Sequence and damping state are left at their defaults, and the copy is not in the enabled list.
// A new setting has to be added here by hand or copies lose it.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other),
      priority_(other.priority_),
      follow_(other.follow_),
      lookAt_(other.lookAt_),
      followOffset_(other.followOffset_),
      damping_(other.damping_) {}

VirtualCamera::~VirtualCamera() { Forget(this); }

void VirtualCamera::OnEnable() {
    // Removing first keeps one entry per camera if it is enabled twice in a row; the new sequence
    // number then makes it the newest.
    Forget(this);
    enabledSequence_ = ++B().sequence;
    B().enabled.push_back(this);
}

void VirtualCamera::OnDisable() { Forget(this); }

bool VirtualCamera::IsLive() const { return B().live.Get() == this; }

VirtualCamera* VirtualCamera::Live() {
    ENGINE_ASSERT_MAIN_THREAD("VirtualCamera::Live");
    return B().live.Get();
}

CameraPose VirtualCamera::Aim(Vector3 position, Quaternion fallback) const {
    CameraPose pose{position, fallback};
    if (Transform* target = lookAt_.Get()) {
        Vector3 dir = target->Position() - position;
        if (dir.Normalized() != Vector3::Zero()) pose.rotation = Quaternion::LookRotation(dir);
    }
    return pose;
}

CameraPose VirtualCamera::ComputePose() const {
    Transform* own = transform();
    Vector3 position = own ? own->Position() : Vector3::Zero();
    if (Transform* target = follow_.Get()) position = target->Position() + followOffset_;
    return Aim(position, own ? own->Rotation() : Quaternion::Identity());
}

void VirtualCamera::UpdateBrain() {
    ENGINE_ASSERT_MAIN_THREAD("VirtualCamera::UpdateBrain");
    auto& b = B();
    // Snapshot: a camera destroyed by a callback below must not be reached.
    std::vector<Ref<VirtualCamera>> candidates(b.enabled.begin(), b.enabled.end());
    VirtualCamera* best = nullptr;
    for (auto& ref : candidates) {
        VirtualCamera* cam = ref.Get();
        if (!cam || !cam->IsActiveAndEnabled()) continue;
        if (cam->gameObject() && cam->gameObject()->PendingDestroy()) continue;
        // Example: priorities 10, 20 and 20 with sequences 5, 1 and 3 choose the third, since the
        // sequence counts only between equal priorities.
        if (!best || cam->priority_ > best->priority_ ||
            (cam->priority_ == best->priority_ && cam->enabledSequence_ > best->enabledSequence_))
            best = cam;
    }
    // Compared before live is overwritten. With no candidate live becomes null, so the next camera
    // chosen counts as a switch.
    bool switched = b.live.Get() != best;
    b.live = best;
    if (!best) return;

    CameraPose pose = best->ComputePose();
    // The exact position is stored here too, so damping turned on later starts from the last
    // position and at rest.
    if (switched || best->damping_ <= 0) {
        best->dampedPosition_ = pose.position;
        best->dampVelocity_ = Vector3::Zero();
    } else {
        best->dampedPosition_ = Vector3::SmoothDamp(best->dampedPosition_, pose.position, best->dampVelocity_,
                                                    best->damping_, Mathf::Infinity, Time::DeltaTime());
        // Re-aim from where the damped camera really is.
        pose = best->Aim(best->dampedPosition_, pose.rotation);
    }
    Camera* main = Camera::Main();
    if (!main || !main->transform()) return;
    main->transform()->SetPositionAndRotation(pose.position, pose.rotation);
}

namespace Detail {
namespace {

constexpr int kPieces = static_cast<int>(CameraPiece::Count);

using Maker = std::unique_ptr<ContextPart> (*)();
// In CameraPiece order.
constexpr Maker kMakers[kPieces] = {MakeConstraintPiece, MakeBrainPiece};

struct CameraPart final : ContextPart {
    CameraPart() {
        for (int i = 0; i < kPieces; ++i) pieces[i] = kMakers[i]();
    }
    ~CameraPart() override {
        // Reverse of construction, so the brain goes before the constraint piece.
        for (int i = kPieces - 1; i >= 0; --i) pieces[i].reset();
    }
    void Stop() override {
        for (int i = kPieces - 1; i >= 0; --i) pieces[i]->Stop();
    }
    std::unique_ptr<ContextPart> pieces[kPieces];
};

}  // namespace

// Null when there is no camera part. Context binds the part only after its maker returns, so a
// piece's constructor cannot count on finding its siblings this way.
ContextPart* CameraPieceOrNull(CameraPiece piece) {
    auto* part = static_cast<CameraPart*>(PartOrNull(ContextSlot::Camera));
    return part ? part->pieces[static_cast<int>(piece)].get() : nullptr;
}

std::unique_ptr<ContextPart> MakeBrainPiece() { return std::make_unique<BrainState>(); }
std::unique_ptr<ContextPart> MakeCameraPart() { return std::make_unique<CameraPart>(); }

}  // namespace Detail

}  // namespace Engine
