// Faults the runtime reports instead of hiding: a routine that throws, two types under one
// name, and frame times too long to catch up with.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>

#include "platform/reflect.h"
#include "platform/time.h"
#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

using runtime::Engine;

class Thrower : public Behaviour {
    VD_COMPONENT(Thrower)
  public:
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
    Routine Explode() {
        co_await NextFrame{};
        throw std::runtime_error("the wall is gone");
    }
};
VD_REGISTER_COMPONENT(Thrower, Behaviour) {}

class RuntimeFaultsTest : public test::RuntimeTest {};

TEST_F(RuntimeFaultsTest, RoutineThatThrowsIsNamedAndStopsTheGameWithAFailure) {
    auto* t = GameObject::Create("Fortress")->AddComponent<Thrower>();
    Coroutine c = t->StartCoroutine(t->Explode());
    testing::internal::CaptureStderr();
    Frames(2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, testing::HasSubstr("Thrower.Explode on \"Fortress\""));
    EXPECT_THAT(err, testing::HasSubstr("the wall is gone"));
    EXPECT_FALSE(t->IsRunning(c));
    EXPECT_TRUE(Engine::Get().quitRequested());
    EXPECT_NE(Engine::Get().failureStatus(), 0);
    Engine::Get().Reset();
    EXPECT_EQ(Engine::Get().failureStatus(), 0) << "a new run starts clean";
}

TEST_F(RuntimeFaultsTest, ASecondTypeUnderATakenNameIsRefusedAndReported) {
    const TypeInfo* original = Types::Find("Thrower");
    ASSERT_NE(original, nullptr);
    static TypeInfo impostor;
    impostor.name = "Thrower";
    const size_t before = Types::RegistrationErrors().size();
    Types::Register(impostor);
    EXPECT_EQ(Types::Find("Thrower"), original);
    ASSERT_EQ(Types::RegistrationErrors().size(), before + 1);
    EXPECT_EQ(Types::RegistrationErrors().back(),
              "two types are registered under the name \"Thrower\"");
    Types::Register(*original);  // the same type again is no conflict
    EXPECT_EQ(Types::RegistrationErrors().size(), before + 1);
}

TEST_F(RuntimeFaultsTest, EveryTypeOfTheBuildHasANameOfItsOwn) {
    for (const std::string& e : Types::RegistrationErrors())
        EXPECT_EQ(e, "two types are registered under the name \"Thrower\"") << "planted above only";
}

TEST_F(RuntimeFaultsTest, AHugeFrameRunsAFewFixedStepsAndDropsTheRest) {
    auto* t = GameObject::Create("x")->AddComponent<Thrower>();
    Frames(1);
    t->fixedSteps = 0;
    // A stall of a whole day in one frame.
    Engine::Get().Step(86400.0);
    EXPECT_EQ(t->fixedSteps, Engine::Get().settings().maxFixedStepsPerFrame);
    EXPECT_LT(Engine::Get().clock().fixedAccumulator, Engine::Get().settings().fixedStep);
    // A frame at the set rate still runs every step it holds, however slow the rate.
    Engine::Get().settings().fps = 2;
    t->fixedSteps = 0;
    Engine::Get().Step();
    EXPECT_EQ(t->fixedSteps, 25);
    Engine::Get().settings().fps = 60;
}

}  // namespace
}  // namespace vd
