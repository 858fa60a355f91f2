#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/base/MathJson.h"

using namespace Engine;

TEST(MathJson, ValueTypesWriteTheirMembersInOrderWithDecimalPoints) {
    EXPECT_EQ(Json::DumpCompact(Json::ToValue(Vector3{1, 0.5f, -2})), R"({"x":1.0,"y":0.5,"z":-2.0})");
    EXPECT_EQ(Json::DumpCompact(Json::ToValue(Color{1, 0, 0.1f, 1})), R"({"r":1.0,"g":0.0,"b":0.1,"a":1.0})");
    // The zero tail of a trajectory keeps its zero quaternion.
    Quaternion q{};
    Json::FromValue(Json::Parse(R"({"x":0.0,"y":0.0,"z":0.0,"w":0.0})"), q, "q");
    EXPECT_EQ(q, (Quaternion{0, 0, 0, 0}));
    // A missing member keeps its initial value; a wrong type is refused.
    Vector2 v{7, 8};
    Json::FromValue(Json::Parse(R"({"x":1.5})"), v, "v");
    EXPECT_EQ(v, (Vector2{1.5f, 8}));
    EXPECT_THROW(Json::FromValue(Json::Parse(R"({"x":"one"})"), v, "v"), Json::Error);
}
