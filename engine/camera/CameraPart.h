#pragma once
// The parts of engine/camera, made by the engine context.
//
// The camera part is a set of pieces, one per file that keeps state (the look-at constraints and
// the virtual camera brain). Each piece is private to its file and installs its own player-loop
// hook; the part (VirtualCamera.cpp) builds them in the order below and stops and destroys them
// in reverse.
#include <cstdint>
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {

std::unique_ptr<ContextPart> MakeCameraPart();

enum class CameraPiece : uint8_t { Constraints, Brain, Count };

// Each maker is defined in the file that owns the piece.
std::unique_ptr<ContextPart> MakeConstraintPiece();
std::unique_ptr<ContextPart> MakeBrainPiece();

// The live context's piece, or nullptr when no context is live (or while the part is built).
ContextPart* CameraPieceOrNull(CameraPiece piece);

// The live context's piece as its file's type. Needs a live context.
template <class T>
T& CameraPieceOf(CameraPiece piece) {
    ContextPart* p = CameraPieceOrNull(piece);
    ENGINE_ASSERT(p != nullptr, "no live Engine::Context: create one before using engine/camera");
    return *static_cast<T*>(p);
}

}  // namespace Engine::Detail
