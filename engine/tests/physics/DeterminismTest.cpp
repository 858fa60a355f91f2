/*
 * Runs one scripted scene for 240 steps and reduces the final state of its dynamic bodies to a
 * single 64-bit hash, compared with a stored value. HashBodies feeds each body's numbers through
 * Mix in list order, so a change in one bit, in the script or in the order of the list gives
 * another hash.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsFixture.h"

using namespace Engine;
using namespace PhysicsTesting;

namespace {

// Continues from the hash passed in, so calls can be chained over several blocks. The unsigned
// product wraps at 64 bits, as the algorithm expects.
uint64_t Mix(uint64_t h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;  // FNV-1a
    return h;
}

uint64_t HashBodies(const std::vector<Rigidbody*>& bodies) {
    uint64_t h = 14695981039346656037ull;
    for (Rigidbody* b : bodies) {
        Vector3 p = b->Position(), v = b->Velocity(), w = b->AngularVelocity();
        Quaternion q = b->Rotation();
        // Thirteen floats without padding, so no undefined bytes reach the hash. Their bits are
        // hashed, not their values: 0.0 and -0.0 count as different.
        float f[13] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z};
        h = Mix(h, f, sizeof f);
    }
    return h;
}

}  // namespace

// A fixed script: a stack, a spinning ball thrown into it, a capsule and a kinematic sweeper.
// The hash depends on Debian 12's Bullet 3.24 build; a Bullet upgrade may change it.
TEST_F(PhysicsTest, FixedScriptGivesTheSameBodyStatesEveryRun) {
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) bodies.push_back(BoxBody("stack", {0.1f * i, 0.5f + 1.01f * i, 0}));
    SceneObject* ball = Make("ball", {-6, 2, 0.3f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.4f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetMass(3);
    rb->SetVelocity({9, 2, 0});
    rb->SetAngularVelocity({0, 0, -6});
    bodies.push_back(rb);
    SceneObject* pill = Make("pill", {2, 3, 2});
    pill->transform()->SetRotation(Quaternion::Euler(0, 0, 70));
    pill->AddComponent<CapsuleCollider>();
    bodies.push_back(pill->AddComponent<Rigidbody>());
    // Left out of the hashed list because its path is scripted; it still affects the result
    // through what it hits on its way from x = 6 to -3.6.
    Rigidbody* sweeper = BoxBody("sweeper", {6, 0.5f, 2}, true);
    for (int i = 0; i < 240; ++i) {
        sweeper->transform()->SetPosition(sweeper->transform()->Position() + Vector3{-0.04f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(HashBodies(bodies), 0xc17ac17afb4acdull) << std::hex << HashBodies(bodies);
}
