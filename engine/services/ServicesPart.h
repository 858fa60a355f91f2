#pragma once
// The part of engine/services, made by the engine context.
//
// The part (Services.cpp) holds what every stand-in shares: the record of calls, the services
// log file and the hand-off to the main loop. Each service keeps its own state in a piece, private
// to its file; the part builds the pieces in the order below and stops and destroys them in reverse.
#include <cstdint>
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {

std::unique_ptr<ContextPart> MakeServicesPart();

enum class ServicePiece : uint8_t { Notifications, PushMessaging, Ads, Analytics, Count };

// Each maker is defined in the file that owns the piece.
std::unique_ptr<ContextPart> MakeNotificationsPiece();
std::unique_ptr<ContextPart> MakePushMessagingPiece();
std::unique_ptr<ContextPart> MakeAdsPiece();
std::unique_ptr<ContextPart> MakeAnalyticsPiece();

// The live context's piece, or nullptr when no context is live (or while the part is built).
ContextPart* ServicePieceOrNull(ServicePiece piece);

// The live context's piece as its file's type. Needs a live context.
template <class T>
T& ServicePieceOf(ServicePiece piece) {
    ContextPart* p = ServicePieceOrNull(piece);
    ENGINE_ASSERT(p != nullptr, "no live Engine::Context: create one before using engine/services");
    return *static_cast<T*>(p);
}

}  // namespace Engine::Detail
