/*
 * Checks the object tree: parenting with the world pose or the local values kept, sibling order,
 * copies of whole subtrees, delayed destruction and the order of component queries. A registered
 * function builds a template whose components never wake, and Instantiate makes a copy of it, or
 * of a live object, that wakes once it is active. Ref values may outlive their object and then
 * read as null. Only the destroy test steps the loop; the other tests expect their effects at
 * once.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

// Leaves room for the float error of chaining rotation, scale and offset at coordinates around 10.
constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, kTol);
    EXPECT_NEAR(a.y, b.y, kTol);
    EXPECT_NEAR(a.z, b.z, kTol);
}

// Holds references inside and outside its own subtree.
class Linker : public Component {
public:
    Ref<SceneObject> child;
    Ref<Component> sibling;
    Ref<SceneObject> outside;
    // Makes the remapping reach into a container and decide for each element separately.
    std::vector<Ref<SceneObject>> many;
    int value = 0;
    // Tells a copy that woke on creation (1) from one that is still waiting for activation (0).
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class Marker : public Component {};

class HierarchyTest : public ::testing::Test {
protected:
    Testing::SteppedLoop loop;
};

}  // namespace

TEST_F(HierarchyTest, SetParentKeepsWorldPoseOrLocalValuesUnderAScaledParent) {
    auto parent = SceneObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));

    auto kept = SceneObject::Create("kept");
    kept->transform()->SetPosition({10, 0, 4});
    kept->transform()->SetLocalScale({2, 2, 2});
    // The offset from the parent is (0, 0, 4). Turned back by 90 degrees it is (-4, 0, 0), and
    // divided by the scale of 2 it is (-2, 0, 0). The world scale of 2 likewise needs a local
    // scale of 1.
    kept->SetParent(parent.Get(), true);
    ExpectNear(kept->transform()->Position(), {10, 0, 4});
    ExpectNear(kept->transform()->LossyScale(), {2, 2, 2});
    ExpectNear(kept->transform()->LocalScale(), {1, 1, 1});
    // World +z under a parent turned 90 degrees about y is local -x, halved by the scale.
    ExpectNear(kept->transform()->LocalPosition(), {-2, 0, 0});

    auto local = SceneObject::Create("local");
    local->transform()->SetPosition({1, 0, 0});
    // With false the local values stay and the world pose follows: (1, 0, 0) is scaled to 2,
    // turned to (0, 0, -2) and added to the parent's (10, 0, 0).
    local->SetParent(parent.Get(), false);
    ExpectNear(local->transform()->LocalPosition(), {1, 0, 0});
    // Local +x of the parent points to world -z; scaled by 2.
    ExpectNear(local->transform()->Position(), {10, 0, -2});
    ExpectNear(parent->transform()->InverseTransformPoint(local->transform()->Position()), {1, 0, 0});

    // Back to the root keeping the world pose.
    local->SetParent(nullptr, true);
    EXPECT_EQ(local->Parent(), nullptr);
    ExpectNear(local->transform()->Position(), {10, 0, -2});
    ExpectNear(local->transform()->LossyScale(), {2, 2, 2});
}

TEST_F(HierarchyTest, SiblingOrderCanBeReadAndMoved) {
    auto root = SceneObject::Create("root");
    auto a = SceneObject::Create("a", root->transform());
    auto b = SceneObject::Create("b", root->transform());
    auto c = SceneObject::Create("c", root->transform());
    // The order goes from a, b, c to c, a, b and then to c, b, a. b is never moved itself, but its
    // index goes from 1 to 2 and back to 1.
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c.Get());
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a.Get());
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(root->transform()->Find("b"), b->transform());
    EXPECT_EQ(a->Path(), "root/a");
}

TEST_F(HierarchyTest, InstantiateCopiesTheSubtreeAndRemapsInternalReferences) {
    auto outsider = SceneObject::Create("outsider");
    // The builder captures outsider by reference, so it must not run after this test body has
    // ended.
    Templates::Register("car", [&](SceneObject& root) {
        auto wheel = std::shared_ptr<SceneObject>();
        auto* linker = root.AddComponent<Linker>();
        auto* marker = root.AddComponent<Marker>();
        auto child = SceneObject::CreateDetached("wheel");
        root.SetLayer(8);
        linker->child = child.get();
        linker->sibling = marker;
        linker->outside = outsider.Get();
        // One reference inside the subtree and one outside it: the copy must replace the first and
        // keep the second.
        linker->many = {child.get(), outsider.Get()};
        linker->value = 42;
        // Detached children join their template root directly.
        child->SetParent(&root, false);
    });
    SceneObject* tmpl = Templates::Get("car");
    ASSERT_NE(tmpl, nullptr);
    ASSERT_EQ(tmpl->ChildCount(), 1);
    EXPECT_EQ(tmpl->GetComponent<Linker>()->awakes, 0);  // templates never wake

    auto copy = Instantiate(tmpl);
    ASSERT_TRUE(copy);
    auto* linker = copy->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->awakes, 1);  // copying into a scene wakes before returning
    EXPECT_EQ(linker->value, 42);
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(copy->Name(), "car");
    EXPECT_EQ(linker->child.Get(), copy->GetChild(0));
    // Compared with the template's wheel as well, since a reference copied without remapping would
    // still point there.
    EXPECT_NE(linker->child.Get(), tmpl->GetChild(0));
    EXPECT_EQ(linker->sibling.Get(), copy->GetComponent<Marker>());
    EXPECT_EQ(linker->outside.Get(), outsider.Get());  // outside the subtree: kept
    ASSERT_EQ(linker->many.size(), 2u);
    EXPECT_EQ(linker->many[0].Get(), copy->GetChild(0));
    EXPECT_EQ(linker->many[1].Get(), outsider.Get());
    EXPECT_NE(copy->GetInstanceID(), tmpl->GetInstanceID());
    // The template is untouched.
    EXPECT_EQ(tmpl->GetComponent<Linker>()->child.Get(), tmpl->GetChild(0));
}

TEST_F(HierarchyTest, InstantiateOfAnInactiveCopyWakesOnFirstActivation) {
    auto src = SceneObject::Create("src");
    src->AddComponent<Linker>();
    src->SetActive(false);
    // Plain fields are copied with the component, so wakes already counted on src have to be
    // cleared or the copy would start with them.
    src->GetComponent<Linker>()->awakes = 0;
    auto copy = Instantiate(src.Get());
    // The copy takes over the inactive state of its source, which is why it has not woken yet.
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetComponent<Linker>()->awakes, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Linker>()->awakes, 1);
}

TEST_F(HierarchyTest, DestroyTakesTheSubtreeAtFrameEndAndRefsReadNull) {
    auto root = SceneObject::Create("root");
    auto child = SceneObject::Create("child", root->transform());
    Ref<Marker> marker(child->AddComponent<Marker>());
    // A second Ref to the same child, to show that each of them reads null later and not just the
    // one used first.
    Ref<SceneObject> copyOfRef = child;
    Object::Destroy(root.Get());
    // Until the frame ends the objects still exist and refs to them still hold; only the pending
    // mark has changed.
    EXPECT_TRUE(child);
    EXPECT_TRUE(root->PendingDestroy());
    loop.Step();
    EXPECT_FALSE(root);
    EXPECT_FALSE(child);
    EXPECT_FALSE(copyOfRef);
    EXPECT_FALSE(marker);
    EXPECT_TRUE(child == Ref<SceneObject>());  // a dead ref equals null
    // The destroyed object was the only root, and its child must not be left behind as a new one.
    EXPECT_EQ(SceneManager::GetActiveScene()->Roots().size(), 0u);
}

TEST_F(HierarchyTest, ComponentQueriesFollowAttachmentAndDepthFirstOrder) {
    auto root = SceneObject::Create("root");
    auto a = SceneObject::Create("a", root->transform());
    auto a1 = SceneObject::Create("a1", a->transform());
    auto b = SceneObject::Create("b", root->transform());
    auto* ma1 = a1->AddComponent<Marker>();
    auto* mb = b->AddComponent<Marker>();
    auto* m2 = b->AddComponent<Marker>();
    // Depth first: a1 sits a level deeper than b but belongs to the earlier sibling a, so its
    // marker is found first.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), ma1);
    EXPECT_EQ(b->GetComponents<Marker>(), (std::vector<Marker*>{mb, m2}));
    // The search starts at the object itself, so a1 finds its own transform and not that of a.
    EXPECT_EQ(a1->GetComponentInParent<Transform>(), a1->transform());
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mb);  // inactive subtree skipped
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), ma1);
    // Counts ma1 under the inactive a and both markers on b.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 3u);
    m2->SetEnabled(false);
    EXPECT_EQ(b->GetComponents<Marker>().size(), 2u);  // enabled or not
}
