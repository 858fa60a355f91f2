#include <gtest/gtest.h>

#include <array>

#include "PhysicsFixture.h"
#include "testing/LogCapture.h"

using namespace Engine;
using namespace PhysicsTesting;

namespace {

// A 2 x 2 quad in the local XY plane facing -z, with UVs (0,0) at (-1,-1) to (1,1) at (1,1).
std::shared_ptr<CollisionMesh> Quad() {
    auto m = std::make_shared<CollisionMesh>();
    m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m->triangles = {0, 3, 2, 0, 2, 1};
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return m;
}

}  // namespace

class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Along +x from the origin at height 1: a trigger at 1, then boxes on layers 0, 8 and 9.
        trigger = StaticBox("trigger", {1, 1, 0}, {0.2f, 1, 1});
        trigger->SetIsTrigger(true);
        near = StaticBox("near", {2.5f, 1, 0});
        middle = BoxBody("middle", {4.5f, 1, 0}, true)->GetComponent<BoxCollider>();
        middle->gameObject()->SetLayer(8);
        far = StaticBox("far", {6.5f, 1, 0});
        far->gameObject()->SetLayer(9);
    }
    BoxCollider *trigger = nullptr, *near = nullptr, *middle = nullptr, *far = nullptr;
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderInTheMask) {
    struct Case {
        uint32_t mask;
        QueryTriggers triggers;
        float maxDistance;
        const char* expected;  // object name, or null for no hit
        float distance;
    } cases[] = {
        {Physics::AllLayers, QueryTriggers::Collide, 100, "trigger", 0.9f},  // triggers count by default
        {Physics::AllLayers, QueryTriggers::Ignore, 100, "near", 2.0f},      // unless asked not to
        {~Physics::LayerBit(0), QueryTriggers::Collide, 100, "middle", 4.0f},  // layer 0 masked out
        {Physics::LayerBit(9), QueryTriggers::Collide, 100, "far", 6.0f},      // only layer 9
        {Physics::LayerBit(9), QueryTriggers::Collide, 5.9f, nullptr, 0},     // out of reach
        {0, QueryTriggers::Collide, 100, nullptr, 0},                        // empty mask
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "none");
        RaycastHit hit;
        bool found = Physics::Raycast({0, 1, 0}, {3, 0, 0}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.GameObject()->Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_TRUE(Near(hit.point, {c.distance, 1, 0}, 1e-3f));
        EXPECT_TRUE(Near(hit.normal, {-1, 0, 0}, 1e-4f));
        EXPECT_EQ(hit.textureCoord, Vector2::Zero());
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::Right(), hit, 100, Physics::LayerBit(8)));
    EXPECT_EQ(hit.AttachedRigidbody(), middle->GetComponent<Rigidbody>());
    // A ray that starts inside a collider does not hit it.
    ASSERT_TRUE(Physics::Raycast({2.5f, 1, 0}, Vector3::Right(), hit, 100, Physics::AllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider.Get(), middle);
}

TEST_F(QueryTest, RaycastAllSphereCastAllAndBoxCastGiveOneHitPerColliderNearestFirst) {
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.GameObject()->Name());
        return out;
    };
    EXPECT_EQ(names(Physics::RaycastAll({0, 1, 0}, Vector3::Right())),
              (std::vector<std::string>{"trigger", "near", "middle", "far"}));
    EXPECT_EQ(names(Physics::RaycastAll({0, 1, 0}, Vector3::Right(), 100, Physics::AllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"near", "middle", "far"}));
    // 0.7 above the boxes' tops: a ray passes over them, a sphere of radius 1 does not.
    EXPECT_TRUE(Physics::RaycastAll({0, 2.2f, 0}, Vector3::Right(), 100, Physics::AllLayers, QueryTriggers::Ignore).empty());
    auto swept = Physics::SphereCastAll({0, 2.2f, 0}, 1, Vector3::Right(), 100, Physics::AllLayers, QueryTriggers::Ignore);
    ASSERT_EQ(names(swept), (std::vector<std::string>{"near", "middle", "far"}));
    EXPECT_LT(swept[0].distance, swept[1].distance);

    std::array<RaycastHit, 2> buffer;
    buffer[1].distance = -1;
    int n = Physics::BoxCast({0, 1, 0}, {0.1f, 0.1f, 0.1f}, Vector3::Right(), buffer, Quaternion::Identity(), 100,
                             Physics::AllLayers, QueryTriggers::Ignore);
    ASSERT_EQ(n, 2);  // never more than the buffer holds
    EXPECT_EQ(buffer[0].GameObject()->Name(), "near");
    EXPECT_EQ(buffer[1].GameObject()->Name(), "middle");
    EXPECT_NEAR(buffer[0].distance, 1.9f, 0.02f);
    EXPECT_EQ(Physics::BoxCast({0, 1, 0}, {0.1f, 0.1f, 0.1f}, Vector3::Up(), buffer), 0);
}

TEST_F(QueryTest, OverlapSphereFindsCollidersItTouches) {
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->Name());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 1, 0}, 0.6f)), (std::vector<std::string>{"trigger", "near"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 1, 0}, 0.6f, Physics::AllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"near"}));
    EXPECT_TRUE(Physics::OverlapSphere({1.5f, 3, 0}, 0.4f).empty());
    // Fully inside a box counts.
    EXPECT_EQ(names(Physics::OverlapSphere({6.5f, 1, 0}, 0.1f)), (std::vector<std::string>{"far"}));
}

TEST_F(PhysicsTest, RaycastReportsTheMeshUvAtTheHitPoint) {
    struct Case {
        const char* name;
        Vector3 scale;   // of the mesh object
        bool convex;
        Vector2 aim;     // where the ray crosses the quad's plane (world x, y)
        Vector2 uv;
    } cases[] = {
        {"centre", {1, 1, 1}, false, {0, 0}, {0.5f, 0.5f}},
        {"corner area", {1, 1, 1}, false, {0.5f, -0.5f}, {0.75f, 0.25f}},
        {"scaled mesh", {2, 2, 1}, false, {1, 1}, {0.75f, 0.75f}},          // UVs stretch with the object
        {"convex hull", {1, 1, 1}, true, {-0.6f, 0.2f}, {0.2f, 0.6f}},       // nearest triangle of the mesh
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = Make("panel", {0, 2, 5});
        o->transform()->SetLocalScale(c.scale);
        auto* mc = o->AddComponent<MeshCollider>();
        mc->SetConvex(c.convex);
        mc->SetSharedMesh(Quad());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({c.aim.x, 2 + c.aim.y, 0}, Vector3::Forward(), hit));
        EXPECT_EQ(hit.collider.Get(), mc);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3f);
        EXPECT_GE(hit.triangleIndex, 0);
        Object::Destroy(o);
        Steps(1);
    }
    // The quad faces -z: from behind, a ray passes through it.
    SceneObject* o = Make("panel", {0, 2, 5});
    o->AddComponent<MeshCollider>()->SetSharedMesh(Quad());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 2, 10}, Vector3::Back(), hit, 20));
}

TEST_F(PhysicsTest, BadMeshDataIsLoggedAndTheGoodTrianglesStay) {
    Testing::LogCapture logs;
    auto m = Quad();
    m->triangles = {0, 3, 2, 0, 7, 1, 0, 2, 1, 3};  // one triangle out of range, one stray index
    m->uvs.pop_back();                               // one UV short
    SceneObject* o = Make("panel", {0, 2, 5});
    auto* mc = o->AddComponent<MeshCollider>();
    mc->SetSharedMesh(m);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-0.5f, 2.5f, 0}, Vector3::Forward(), hit));  // first triangle kept
    EXPECT_EQ(hit.collider.Get(), mc);
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_EQ(hit.textureCoord, Vector2::Zero());
    ASSERT_TRUE(Physics::Raycast({0.5f, 1.5f, 0}, Vector3::Forward(), hit));  // third triangle kept
    EXPECT_EQ(hit.triangleIndex, 2);
    EXPECT_EQ(logs.Count(LogType::Error, "1 triangles with bad vertex indices dropped, trailing indices ignored"), 1);
    EXPECT_EQ(logs.Count(LogType::Error, "3 UVs for 4 vertices"), 1);
    mc->SetSharedMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 2, 0}, Vector3::Forward(), hit, 10));
}
