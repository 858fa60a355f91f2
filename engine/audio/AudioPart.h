#pragma once
// The parts of engine/audio, made by the engine context.
//
// The audio part is a set of pieces, one per file that keeps state (the listener's settings and
// the enabled sources with their clock hook). Each piece is private to its file; the part
// (AudioSource.cpp) builds them in the order below and stops and destroys them in reverse.
#include <cstdint>
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {

std::unique_ptr<ContextPart> MakeAudioPart();

enum class AudioPiece : uint8_t { Listener, Sources, Count };

// Each maker is defined in the file that owns the piece.
std::unique_ptr<ContextPart> MakeListenerPiece();
std::unique_ptr<ContextPart> MakeSourcePiece();

// The live context's piece, or nullptr when no context is live (or while the part is built).
ContextPart* AudioPieceOrNull(AudioPiece piece);

// The live context's piece as its file's type. Needs a live context.
template <class T>
T& AudioPieceOf(AudioPiece piece) {
    ContextPart* p = AudioPieceOrNull(piece);
    ENGINE_ASSERT(p != nullptr, "no live Engine::Context: create one before using engine/audio");
    return *static_cast<T*>(p);
}

}  // namespace Engine::Detail
