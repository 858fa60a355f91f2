#pragma once
// Turns its object, after late update, towards the weighted mean of its sources' positions.
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

// A source of a constraint: a transform and its weight (1 by default).
struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.0f;
};

class LookAtConstraint : public Component {
public:
    LookAtConstraint();
    LookAtConstraint(const LookAtConstraint& other);
    ~LookAtConstraint() override;

    // Returns the index of the new source.
    int AddSource(ConstraintSource source);
    // An index out of range does nothing (Get returns an empty source).
    void RemoveSource(int index);
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, ConstraintSource source);
    int SourceCount() const { return static_cast<int>(sources_.size()); }
    const std::vector<ConstraintSource>& Sources() const { return sources_; }
    void SetSources(std::vector<ConstraintSource> sources) { sources_ = std::move(sources); }

    // Turns the object now. Dead sources and non-positive weights are skipped; with nothing left,
    // or when the mean lies on the object's own position, the rotation is kept.
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ConstraintSource> sources_;
};

}  // namespace Engine
