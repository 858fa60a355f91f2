/*
 * Builds the render pieces from a table of makers, holds them in one context part and looks them
 * up by enum value, which is how the state accessors in the sibling files reach their data.
 */
#include "engine/render/RenderParts.h"

namespace Engine::Detail {
namespace {

constexpr int kPieces = static_cast<int>(RenderPiece::Count);

using Maker = std::unique_ptr<ContextPart> (*)();
// In RenderPiece order.
constexpr Maker kMakers[kPieces] = {
    MakeShaderPiece, MakeQualityPiece,   MakeCapturePiece,  MakeRenderTexturePiece,
    MakeLoaderPiece, MakeAnimationPiece, MakeAnimatorPiece, MakeParticlePiece,
};

struct RenderPart final : ContextPart {
    RenderPart() {
        // Lookups index by enum value and cast without a type check, so kMakers must follow
        // RenderPiece: Capture is 2, and MakeCapturePiece stands at index 2.
        for (int i = 0; i < kPieces; ++i) pieces[i] = kMakers[i]();
    }
    ~RenderPart() override {
        for (int i = kPieces - 1; i >= 0; --i) pieces[i].reset();
    }
    void Stop() override {
        for (int i = kPieces - 1; i >= 0; --i) pieces[i]->Stop();
    }
    std::unique_ptr<ContextPart> pieces[kPieces];
};

}  // namespace

ContextPart* RenderPieceOrNull(RenderPiece piece) {
    auto* part = static_cast<RenderPart*>(PartOrNull(ContextSlot::Render));
    return part ? part->pieces[static_cast<int>(piece)].get() : nullptr;
}

std::unique_ptr<ContextPart> MakeRenderPart() { return std::make_unique<RenderPart>(); }

}  // namespace Engine::Detail
