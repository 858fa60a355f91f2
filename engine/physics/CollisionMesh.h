#pragma once
// Triangle data a mesh collider is built from. The render mesh asset converts into this.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace Engine {

// Vertices in the collider object's local space, three vertex indices per triangle, and
// optionally one texture coordinate per vertex (ray and box casts report the UV at the hit).
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uvs;

    // Number of whole triangles in the index list.
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // True when uvs has exactly one entry per vertex.
    bool HasUvs() const { return !uvs.empty() && uvs.size() == vertices.size(); }
};

}  // namespace Engine
