/*
 * Checks shader property ids, material values, and the copy-on-first-read rule that renderers and
 * mesh filters share. A renderer starts with a shared material; asking for its own material makes
 * a copy, stores it in the slot and returns that same copy from then on. Assigning another
 * material replaces the copy, so the next read copies again. Copies end with their renderer while
 * the shared original lives on. Bad input, such as a material without a shared owner or a broken
 * triangle list, is refused with a logged error and leaves the old state in place.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

TEST(ShaderTest, PropertyIdsAreStablePerNameAndDistinct) {
    int color = Shader::PropertyToID("_Color");
    EXPECT_EQ(Shader::PropertyToID("_Color"), color);
    EXPECT_NE(Shader::PropertyToID("_PaintColor"), color);
    // Ids start above zero, so 0 never names this property.
    EXPECT_GT(color, 0);
    EXPECT_EQ(Shader::PropertyName(color), "_Color");
}

TEST(MaterialTest, PropertiesReadTheSameByNameAndById) {
    auto m = Material::Create("Body", "Car/Paint");
    // Writes and reads deliberately use opposite keys, a name on one side and an id on the other,
    // so both must reach the same stored value.
    m->SetColor("_PaintColor", Color::Red());
    m->SetFloat(Shader::PropertyToID("_Opacity"), 0.5f);
    m->SetVector("_Coordinate", {0.25f, 0.75f, 0, 0});
    m->SetMainColor(Color::Blue());
    EXPECT_EQ(m->GetColor(Shader::PropertyToID("_PaintColor")), Color::Red());
    EXPECT_FLOAT_EQ(m->GetFloat("_Opacity"), 0.5f);
    EXPECT_EQ(m->GetVector(Shader::PropertyToID("_Coordinate")), (Vector4{0.25f, 0.75f, 0, 0}));
    EXPECT_EQ(m->GetColor("_Color"), Color::Blue());  // "_Color" is the main colour
    EXPECT_FALSE(m->HasProperty("_Missing"));
    // Reading an unset colour gives clear instead of failing, so callers that must tell "unset"
    // from "transparent" need HasProperty.
    EXPECT_EQ(m->GetColor("_Missing"), Color::Clear());

    auto rt = RenderTexture::Make(4, 4);
    m->SetTexture("_LerpMap", rt.get());
    EXPECT_EQ(m->GetTexture("_LerpMap"), rt.get());
}

namespace {

// A renderer on a live object sharing one material with a second renderer.
class RendererTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order before this body: the loop first, then the
    // shared material, so both exist when the objects are made.
    RendererTest() {
        shared->SetMainColor(Color::White());
        auto a = SceneObject::Create("a");
        first = a->AddComponent<MeshRenderer>();
        first->SetSharedMaterial(shared.get());
        auto b = SceneObject::Create("b");
        second = b->AddComponent<SpriteRenderer>();
        second->SetSharedMaterial(shared.get());
    }
    Testing::SteppedLoop loop;
    std::shared_ptr<Material> shared = Material::Create("Paint");
    MeshRenderer* first = nullptr;
    SpriteRenderer* second = nullptr;
};

}  // namespace

TEST_F(RendererTest, MaterialInstanceLeavesTheSharedOneUntouched) {
    Material* own = first->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->Name(), "Paint (copy)");
    EXPECT_NE(own->GetInstanceID(), shared->GetInstanceID());
    own->SetMainColor(Color::Red());
    EXPECT_EQ(shared->MainColor(), Color::White());
    // Later reads return the same copy, and it is now the renderer's shared material too.
    EXPECT_EQ(first->GetMaterial(), own);
    EXPECT_EQ(first->GetSharedMaterial(), own);
    // The copy goes into the first renderer's slot only; the second one still points at the
    // original.
    EXPECT_EQ(second->GetSharedMaterial(), shared.get());

    // A change on the shared material reaches every renderer still using it.
    shared->SetMainColor(Color::Green());
    EXPECT_EQ(second->GetSharedMaterial()->MainColor(), Color::Green());
}

TEST_F(RendererTest, WritingAssignsWithoutACopyAndReadingAfterwardsCopiesAgain) {
    Material* own = first->GetMaterial();
    // Handing its own copy back keeps it (no "(copy) (copy)").
    first->SetMaterial(own);
    EXPECT_EQ(first->GetMaterial(), own);

    auto rust = Material::Create("Rust");
    // Assignment stores the given material itself. Only the later GetMaterial call turns the slot
    // into "Rust (copy)".
    first->SetMaterial(rust.get());
    EXPECT_EQ(first->GetSharedMaterial(), rust.get());
    EXPECT_EQ(first->GetMaterial()->Name(), "Rust (copy)");
    EXPECT_EQ(rust->Name(), "Rust");
}

TEST_F(RendererTest, EachSlotIsCopiedOnItsFirstReadAndCopiesDieWithTheRenderer) {
    auto glass = Material::Create("Glass");
    first->SetSharedMaterials({shared.get(), nullptr, glass.get()});
    auto mats = first->GetMaterials();
    ASSERT_EQ(mats.size(), 3u);
    EXPECT_EQ(mats[0]->Name(), "Paint (copy)");
    EXPECT_EQ(mats[1], nullptr);  // an empty slot stays empty
    EXPECT_EQ(mats[2]->Name(), "Glass (copy)");

    // The reference is taken before the destruction so that it can report the copy's end; the raw
    // pointer in mats could not be checked afterwards.
    Ref<Material> copy = mats[0];
    Object::Destroy(first->gameObject());
    loop.Step();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(shared->IsDestroyed());
}

TEST_F(RendererTest, MaterialsNotOwnedBySharedPtrAreRefused) {
    Testing::LogCapture log;
    // This material sits on the stack with no shared_ptr owning it, so the renderer could not
    // share its lifetime. The slot must keep the previous material.
    Material loose("Loose");
    first->SetSharedMaterial(&loose);
    EXPECT_EQ(first->GetSharedMaterial(), shared.get());
    EXPECT_EQ(log.Count(LogType::Error, "[Render]"), 1);
}

TEST(MeshFilterTest, MeshIsCopiedOnFirstReadLikeMaterials) {
    Testing::SteppedLoop loop;
    auto mesh = Mesh::Create("Hood");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(mesh->SetTriangles({0, 2, 1}));
    auto obj = SceneObject::Create("hood");
    auto* filter = obj->AddComponent<MeshFilter>();
    filter->SetSharedMesh(mesh.get());
    Mesh* own = filter->GetMesh();
    EXPECT_EQ(own->Name(), "Hood (copy)");
    EXPECT_EQ(filter->GetMesh(), own);
    // This is a separate copy of the vertex list, so the dent reaches the mesh only through
    // SetVertices.
    auto verts = own->Vertices();
    verts[0].y = -0.2f;  // a dent
    own->SetVertices(verts);
    EXPECT_EQ(mesh->Vertices()[0].y, 0.0f);
    own->RecalculateNormals();
    EXPECT_EQ(own->Normals().size(), 3u);
    // With the dent, the edges from vertex 0 are (0, 0.2, 1) and (1, 0.2, 0). Their cross product
    // is (-0.2, 1, -0.2), whose normalised y is about 0.96.
    EXPECT_GT(own->Normals()[1].y, 0.9f);  // triangle 0, 2, 1 faces up
}

TEST(MeshTest, BrokenTriangleListsAreRefused) {
    Testing::LogCapture log;
    auto mesh = Mesh::Create("m");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    struct Case {
        std::vector<int> triangles;
    } cases[] = {
        {{0, 1}},     // not a multiple of 3
        {{0, 1, 3}},  // names a missing vertex
        {{0, -1, 2}}, // negative index
    };
    // With three vertices the valid indices are 0 to 2. Each refusal logs one error and stores
    // nothing, which gives the count of 3 below.
    for (auto& c : cases) EXPECT_FALSE(mesh->SetTriangles(c.triangles));
    EXPECT_TRUE(mesh->Triangles().empty());
    EXPECT_EQ(log.Count(LogType::Error, "[Render]"), 3);
}
