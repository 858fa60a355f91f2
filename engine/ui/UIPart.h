#pragma once
// The parts of engine/ui, made by the engine context.
//
// The UI part is a set of pieces, one per file that keeps state (the frame's input, the canvas
// registry, the layout rebuild queue, the pointers and selection). Each piece is private to its
// file; the part (UIModule.cpp) builds them in the order below, then installs the module's
// player-loop hooks, and removes the hooks before it destroys the pieces in reverse.
#include <cstdint>
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {

std::unique_ptr<ContextPart> MakeUIPart();

enum class UIPiece : uint8_t { Input, Canvases, Layout, Events, Count };

// Each maker is defined in the file that owns the piece.
std::unique_ptr<ContextPart> MakeInputPiece();
std::unique_ptr<ContextPart> MakeCanvasPiece();
std::unique_ptr<ContextPart> MakeLayoutPiece();
std::unique_ptr<ContextPart> MakeEventPiece();

// The live context's piece, or nullptr when no context is live (or while the part is built).
ContextPart* UIPieceOrNull(UIPiece piece);

// The live context's piece as its file's type. Needs a live context.
template <class T>
T& UIPieceOf(UIPiece piece) {
    ContextPart* p = UIPieceOrNull(piece);
    ENGINE_ASSERT(p != nullptr, "no live Engine::Context: create one before using engine/ui");
    return *static_cast<T*>(p);
}

}  // namespace Engine::Detail
