#pragma once
// Mesh assets and the mesh filter that holds one. Mesh colliders and deformation read and write
// the vertex data directly.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace Engine {

// Vertices, triangles (three indices each), normals and UVs.
class Mesh : public Object {
public:
    explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}
    // A new mesh (fresh instance id) with the same name and data.
    Mesh(const Mesh& other) = default;
    // Meshes must be owned by a shared_ptr for filters and Refs to hold them.
    static std::shared_ptr<Mesh> Create(std::string name);

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    // Three vertex indices per triangle. A list whose length is not a multiple of 3, or that
    // names a vertex that does not exist, is refused with an error line.
    const std::vector<int>& Triangles() const { return triangles_; }
    bool SetTriangles(std::vector<int> triangles);
    const std::vector<Vector3>& Normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals) { normals_ = std::move(normals); }
    const std::vector<Vector2>& Uv() const { return uv_; }
    void SetUv(std::vector<Vector2> uv) { uv_ = std::move(uv); }
    // Per-vertex normals as the normalised sum of the adjacent triangles' face normals.
    void RecalculateNormals();
    void Clear();

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
};

// Holds the mesh of its object, copied for the filter on the first GetMesh.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    // A copy shares the source's mesh and owns no copy of its own.
    MeshFilter(const MeshFilter& other);
    ~MeshFilter() override;

    // The mesh as it is, shared with whoever else uses it.
    Mesh* GetSharedMesh() const { return mesh_.get(); }
    void SetSharedMesh(Mesh* mesh);
    // The first read makes a copy of the shared mesh for this filter (named "<name> (copy)"),
    // puts it in place and returns it; later reads return that copy. Null without a mesh.
    Mesh* GetMesh();
    // Assigns the mesh as it is, without a copy.
    void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

protected:
    void OnDestroy() override;

private:
    void DestroyCopies();
    std::shared_ptr<Mesh> mesh_;
    // Every copy this filter made; they die with it.
    std::vector<std::shared_ptr<Mesh>> copies_;
};

}  // namespace Engine
