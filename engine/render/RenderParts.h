#pragma once
// The parts of engine/render, made by the engine context.
//
// The render part is a set of pieces, one per file that keeps state (property names, quality,
// screenshots, the temporary texture pool, the loader, the animation, animator and particle
// lists). Each piece is private to its file; the part builds them in the order below and stops
// and destroys them in reverse.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {

std::unique_ptr<ContextPart> MakeAssetsPart();
std::unique_ptr<ContextPart> MakeRenderPart();

enum class RenderPiece : uint8_t {
    Shaders,
    Quality,
    Capture,
    RenderTextures,
    Loader,
    Animations,
    Animators,
    Particles,
    Count
};

// Each maker is defined in the file that owns the piece.
std::unique_ptr<ContextPart> MakeShaderPiece();
std::unique_ptr<ContextPart> MakeQualityPiece();
std::unique_ptr<ContextPart> MakeCapturePiece();
std::unique_ptr<ContextPart> MakeRenderTexturePiece();
std::unique_ptr<ContextPart> MakeLoaderPiece();
std::unique_ptr<ContextPart> MakeAnimationPiece();
std::unique_ptr<ContextPart> MakeAnimatorPiece();
std::unique_ptr<ContextPart> MakeParticlePiece();

// The live context's piece, or nullptr when no context is live (or while the part is built).
ContextPart* RenderPieceOrNull(RenderPiece piece);

// The live context's piece as its file's type. Needs a live context.
template <class T>
T& RenderPieceOf(RenderPiece piece) {
    ContextPart* p = RenderPieceOrNull(piece);
    ENGINE_ASSERT(p != nullptr, "no live Engine::Context: create one before using engine/render");
    return *static_cast<T*>(p);
}

// A stable positive id for a name, the same in every context and every run (property ids and
// animator hashes). Names are not kept, so ids cached in statics stay right after a reset.
inline int NameId(std::string_view name) {
    // 32-bit FNV-1a, folded to a positive int.
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    int id = static_cast<int>(h & 0x7fffffffu);
    return id == 0 ? 1 : id;
}

}  // namespace Engine::Detail
