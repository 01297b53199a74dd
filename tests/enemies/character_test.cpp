#include "enemies/character.h"

#include <cfloat>

#include "runtime/ops.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

using CharacterTest = test::GameTest;

// Arrows find receivers by interface and pass no record; data and the driver pass null.
TEST_F(CharacterTest, TakesHitsWithoutRecordByInterfaceAndByName) {
    GameObject* go = GameObject::Create("Dummy");
    go->AddComponent<Character>();
    auto* receiver = go->GetComponent<ICanTakeDamage>();
    ASSERT_NE(receiver, nullptr);
    receiver->TakeDamage(FLT_MAX, {0, 0}, {1, 2}, nullptr, BODYPART::NONE, nullptr);

    runtime::SceneContext ctx;
    OpResult r = runtime::CallOperation(
        go->GetComponent<Character>(), "TakeDamage",
        {Value(0.0f), Value::Array{0, 0}, Value::Array{1, 2}, Value(), Value("HEAD"), Value()},
        ctx);
    EXPECT_TRUE(r.error.empty()) << r.error;
}

}  // namespace

}  // namespace vd
