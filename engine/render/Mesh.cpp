/*
 * Checks and derives mesh data, and gives each filter a private mesh when it asks for one.
 * SetTriangles checks indices against the current vertices, so vertices must be set first. A
 * filter starts on a shared mesh; GetMesh swaps in a copy that the filter records in copies_ and
 * destroys with itself.
 */
#include "engine/render/Mesh.h"

#include "engine/base/Log.h"

namespace Engine {

std::shared_ptr<Mesh> Mesh::Create(std::string name) { return std::make_shared<Mesh>(std::move(name)); }

bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Error("[Render] mesh \"" + Name() + "\": the triangle list length is not a multiple of 3");
        return false;
    }
    for (int index : triangles)
        if (index < 0 || index >= VertexCount()) {
            Log::Error("[Render] mesh \"" + Name() + "\": a triangle names vertex " + std::to_string(index) +
                       " that does not exist");
            return false;
        }
    triangles_ = std::move(triangles);
    return true;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size());
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        auto a = static_cast<size_t>(triangles_[i]), b = static_cast<size_t>(triangles_[i + 1]),
             c = static_cast<size_t>(triangles_[i + 2]);
        // SetVertices does not recheck the triangles, so a shorter vertex list can leave indices
        // past its end.
        if (a >= sums.size() || b >= sums.size() || c >= sums.size()) continue;
        // The cross product's length is twice the triangle's area, so larger triangles weigh more
        // in the sum.
        Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (auto& n : sums) n = n.Normalized();
    normals_ = std::move(sums);
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    normals_.clear();
    uv_.clear();
}

MeshFilter::MeshFilter(const MeshFilter& other) : Component(other), mesh_(other.mesh_) {}

MeshFilter::~MeshFilter() { DestroyCopies(); }

// Runs from both OnDestroy and the destructor; clearing the list leaves the second call nothing to
// do.
void MeshFilter::DestroyCopies() {
    for (auto& c : copies_) Object::Destroy(c.get());
    copies_.clear();
}

void MeshFilter::SetSharedMesh(Mesh* mesh) {
    std::shared_ptr<Mesh> held;
    if (mesh) {
        held = std::static_pointer_cast<Mesh>(mesh->weak_from_this().lock());
        if (!held) {
            Log::Error("[Render] a mesh must be made with Mesh::Create; the filter is left unchanged");
            return;
        }
    }
    mesh_ = std::move(held);
}

Mesh* MeshFilter::GetMesh() {
    if (!mesh_) return nullptr;
    // A mesh this filter copied earlier is returned as it is. Once SetSharedMesh has put in
    // another mesh, the next call copies again, and the older copies stay in the list.
    for (auto& c : copies_)
        if (c == mesh_) return mesh_.get();
    auto copy = std::make_shared<Mesh>(*mesh_);
    copy->SetName(mesh_->Name() + " (copy)");
    copies_.push_back(copy);
    mesh_ = std::move(copy);
    return mesh_.get();
}

void MeshFilter::OnDestroy() { DestroyCopies(); }

}  // namespace Engine
