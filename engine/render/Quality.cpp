/*
 * Keeps the chosen quality level as a piece of the live context, so a new context starts again at
 * the highest level.
 */
#include "engine/render/Quality.h"

#include "engine/base/Assert.h"
#include "engine/render/RenderParts.h"

namespace Engine {
namespace {

// Must equal the number of strings in Names, so that a stored level has a name: 7 is stored as 2,
// "High".
constexpr int kLevels = 3;

struct QualityState final : ContextPart {
    int level = kLevels - 1;
};
QualityState& Q() { return Detail::RenderPieceOf<QualityState>(Detail::RenderPiece::Quality); }

}  // namespace

std::vector<std::string> QualitySettings::Names() { return {"Low", "Medium", "High"}; }

int QualitySettings::GetQualityLevel() { return Q().level; }

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    ENGINE_ASSERT_MAIN_THREAD("QualitySettings::SetQualityLevel");
    Q().level = index < 0 ? 0 : (index >= kLevels ? kLevels - 1 : index);
}

namespace Detail {
std::unique_ptr<ContextPart> MakeQualityPiece() { return std::make_unique<QualityState>(); }
}  // namespace Detail

}  // namespace Engine
