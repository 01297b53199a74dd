/*
 * Checks how bones get their world positions, from parent chains, keyed animations, aim
 * constraints and ragdoll falls, and how loading refuses bad data. In a frame the animation tracks
 * write local bone values, UpdateLocal callbacks may change them, and then world poses are
 * computed from parent to child; GetBoneWorldPosition finally applies the object's own transform.
 * Changes to tracks or local values therefore show up only after another frame, or after
 * UpdateWorldTransform on a bare Skeleton. The fixture tests share the three-bone arm, whose hand
 * rests at (3, 0), and count 60 frames to the second.
 */
#include "platform/skeleton.h"

#include <cmath>
#include <string>
#include <vector>

#include "tests/runtime/animation/animation_json.h"
#include "tests/support/runtime_fixture.h"

namespace vd {

namespace {

// An arm from the root at (1, 0) with a hand 2 further along it. "raise" turns the arm up by
// 90 degrees and lifts it by 2 over one second; "point" holds it at -90.
const char* kArm = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1},
    {"name": "hand", "parent": "arm", "x": 2}
  ],
  "animations": {
    "raise": {"duration": 1,
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
                        "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 2}]}},
      "events": [{"time": 0.5, "name": "mid", "int": 3}]},
    "point": {"duration": 0.5, "bones": {"arm": {"rotate": [{"time": 0, "angle": -90}]}}}
  }
})";

constexpr float kTol = 1e-3f;

void ExpectAt(const Vec3& p, float x, float y) {
    EXPECT_NEAR(p.x, x, kTol);
    EXPECT_NEAR(p.y, y, kTol);
}

// Puts a SkeletonAnimation built from kArm on an object at the origin, so until a test moves that
// object, Hand() equals the hand's position in skeleton space.
class SkeletonTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        go = GameObject::Create("archer");
        skel = go->AddComponent<SkeletonAnimation>();
        skel->skeletonDataAsset = test::SkeletonFrom(kArm);
    }
    Vec3 Hand() { return skel->GetBoneWorldPosition("hand"); }

    GameObject* go = nullptr;
    SkeletonAnimation* skel = nullptr;
};

// Builds root, child and tip with the child 2 and the tip 1 along their parents' x axes. In the
// third row the root at (1, 1) turned by 90 puts the child at (1, 3); its own 45 makes 135 in the
// world, so the tip lies at (1 - h, 3 + h). In the fourth the root's x scale of 2 passes down the
// chain: the child is at 4 and the tip 2 further, at 6.
TEST(SkeletonPose, ChainComposesParentRotationScaleAndPosition) {
    struct Case {
        float rootX, rootY, rootRotation, rootScaleX, childRotation;
        float childX, childY, childWorldRotation, tipX, tipY;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {0, 0, 0, 1, 0, /*child*/ 2, 0, 0, /*tip*/ 3, 0},
        {0, 0, 90, 1, 0, 0, 2, 90, 0, 3},
        {1, 1, 90, 1, 45, 1, 3, 135, 1 - h, 3 + h},
        {0, 0, 0, 2, 0, 4, 0, 0, 6, 0},
        {0, 0, 180, 1, -90, -2, 0, 90, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "root rotation " << c.rootRotation << ", scale "
                                        << c.rootScaleX << ", child rotation " << c.childRotation);
        auto data = test::SkeletonFrom(
            R"({"bones": [{"name": "root", "x": )" + std::to_string(c.rootX) + R"(, "y": )" +
            std::to_string(c.rootY) + R"(, "rotation": )" + std::to_string(c.rootRotation) +
            R"(, "scaleX": )" + std::to_string(c.rootScaleX) +
            R"(}, {"name": "child", "parent": "root", "x": 2, "rotation": )" +
            std::to_string(c.childRotation) + R"(}, {"name": "tip", "parent": "child", "x": 1}]})");
        // The constructor already leaves the setup pose with its world values computed, so they
        // can be read without UpdateWorldTransform.
        Skeleton s(data);
        const Bone& child = *s.FindBone("child");
        const Bone& tip = *s.FindBone("tip");
        EXPECT_NEAR(child.worldX, c.childX, kTol);
        EXPECT_NEAR(child.worldY, c.childY, kTol);
        // remainder folds the difference into -180 to 180, so angles a full turn apart, such as 90
        // and -270, count as equal.
        EXPECT_NEAR(std::remainder(child.worldRotation() - c.childWorldRotation, 360.0f), 0, kTol);
        EXPECT_NEAR(tip.worldX, c.tipX, kTol);
        EXPECT_NEAR(tip.worldY, c.tipY, kTol);
    }
}

// The hand rests at (3, 0) in skeleton space, and each row carries that point through scale,
// rotation and then position. Turned by 90 about z it becomes (0, 3), and with the object at (10,
// 5) it ends at (10, 8). A negative x scale and a half turn about y both give 10 - 3 = 7.
TEST_F(SkeletonTest, BoneWorldPositionGoesThroughTheObjectTransform) {
    struct Case {
        const char* what;
        Vec3 position, euler, scale;
        float handX, handY;
    };
    const Case cases[] = {
        {"moved", {10, 5, 0}, {}, {1, 1, 1}, 13, 5},
        {"flipped by scale", {10, 5, 0}, {}, {-1, 1, 1}, 7, 5},
        {"turned about y", {10, 5, 0}, {0, 180, 0}, {1, 1, 1}, 7, 5},
        {"turned about z", {10, 5, 0}, {0, 0, 90}, {1, 1, 1}, 10, 8},
        {"scaled", {0, 0, 0}, {}, {0.5f, 0.5f, 1}, 1.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        go->transform().setPosition(c.position);
        go->transform().setEulerAngles(c.euler);
        go->transform().setLocalScale(c.scale);
        Frames(1);
        ExpectAt(Hand(), c.handX, c.handY);
    }
    // An unknown bone name falls back to the object's own position instead of failing.
    EXPECT_EQ(skel->GetBoneWorldPosition("nose"), go->transform().position());
}

TEST_F(SkeletonTest, KeyedAnimationInterpolatesAndHoldsOrLoops) {
    const float h = std::sqrt(0.5f);
    skel->state().SetAnimation(0, "raise", false);
    // Half of the one-second "raise": the arm has turned 45 degrees and risen by 1, so the hand is
    // 2 along the diagonal from (1, 1).
    Frames(30);
    Bone* arm = skel->FindBone("arm");
    EXPECT_NEAR(arm->rotation, 45, 0.05);
    EXPECT_NEAR(arm->y, 1, 1e-3);
    ExpectAt(Hand(), 1 + 2 * h, 1 + 2 * h);
    Frames(60);
    ExpectAt(Hand(), 1, 4);  // held at the end

    // Setting the same animation again starts it from time 0. After 1.5 s the looping track is 0.5
    // into its second pass, hence 45 degrees again.
    skel->state().SetAnimation(0, "raise", true);
    Frames(90);  // one and a half passes
    EXPECT_NEAR(arm->rotation, 45, 0.05);
    // Clearing the track alone does not move the bones; the next frame returns them to the setup
    // pose.
    skel->state().ClearTrack(0);
    Frames(1);
    ExpectAt(Hand(), 3, 0);  // back to the setup pose
}

// Tracks are applied in rising order, and each one replaces only the channels it keys. After one
// second "raise" has lifted the arm to (1, 2) while "point" turns it to -90, so the hand hangs 2
// below, at (1, 0). Without track 1 the arm points straight up and the hand is at (1, 4).
TEST_F(SkeletonTest, HigherTracksOverrideWhatTheyKey) {
    skel->SetAnimation(0, "raise", false);
    skel->SetAnimation(1, "point", true);
    Frames(60);
    // Rotation from track 1, the lift (which "point" does not key) from track 0.
    ExpectAt(Hand(), 1, 0);
    skel->ClearTrack(1);
    Frames(1);
    ExpectAt(Hand(), 1, 4);
    // "raise" does not loop and has reached its end, yet it stays the current animation of its
    // track; a cleared track reports an empty name.
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "raise");
    EXPECT_EQ(skel->GetCurrentAnimationName(1), "");
}

TEST_F(SkeletonTest, CompletionsEventsAndQueuedAnimations) {
    std::vector<std::string> seen;
    AnimationState& state = skel->state();
    // The handlers on the state hear every entry that plays, while the one added to the entry
    // itself hears only that entry, so later passes of "raise" do not touch pointDone.
    state.Complete.Add([&](TrackEntry& e) { seen.push_back("done " + e.animationName()); });
    state.Event.Add([&](TrackEntry&, const SkeletonEvent& ev) {
        seen.push_back(ev.name + " " + std::to_string(ev.intValue));
    });
    TrackEntry* point = state.SetAnimation(0, "point", false);
    ASSERT_TRUE(point);
    int pointDone = 0;
    point->Complete.Add([&](TrackEntry&) { ++pointDone; });
    // A delay of 0 makes the entry wait for the current one to end. "point" lasts 0.5 s, and the
    // time left over from the 0.75 s carries into "raise", which stands at 0.25.
    state.AddAnimation(0, "raise", true, 0);  // when "point" ends
    Frames(45);                               // 0.75 s: "point" ended, "raise" at 0.25
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "raise");
    EXPECT_EQ(pointDone, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"done point"}));
    // From 0.25 the loop runs on to 2.25: "mid" fires at 0.5 and 1.5 and the passes complete at 1
    // and 2, which fixes the order of the list.
    Frames(120);  // two passes of the looping "raise"
    EXPECT_EQ(seen, (std::vector<std::string>{"done point", "mid 3", "done raise", "mid 3",
                                              "done raise"}));
    EXPECT_EQ(state.SetAnimation(0, "nothing", false), nullptr);
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "raise") << "an unknown name changes nothing";
}

// The callback runs after "point" has written -90 and before the world poses are computed, so its
// 30 degrees reach the hand in the same frame.
TEST_F(SkeletonTest, LocalPoseCallbackOverridesTheAnimationBeforeWorldPoses) {
    skel->state().SetAnimation(0, "point", true);
    GameObject* aimer = GameObject::Create("aimer");
    int calls = 0;
    skel->UpdateLocal.Add(
        [&](SkeletonAnimation& s) {
            ++calls;
            s.FindBone("arm")->rotation = 30;
        },
        aimer);
    // The second argument to Add above ties the callback to the aimer object, and its life ends
    // with that object.
    Frames(1);
    const float r = 30 * kDeg2Rad;
    ExpectAt(Hand(), 1 + 2 * std::cos(r), 2 * std::sin(r));
    Destroy(aimer);
    Frames(2);  // the callback belonged to the aimer: the animation has the arm again
    // One call comes from the frame before Destroy and one from the first frame after it: the
    // object is removed only at the end of that frame, so two frames are needed to see the
    // callback gone.
    EXPECT_EQ(calls, 2);
    ExpectAt(Hand(), 1, -2);
}

// An aiming arm on a turned, scaled body: after the local-pose callback moves the aim bone,
// the arm's axis points at it, so the hand lies on the line from the shoulder to the aim.
TEST(SkeletonAim, ArmTurnsTowardsItsAimBoneThroughItsParents) {
    // The aim bone is listed before the arm because the loader demands that order. The body's turn
    // of 30 and scale of 2 put the shoulder at about (0.87, 1.5), so the arm's local rotation must
    // make up for its parent's to point the right way in the world.
    auto data = test::SkeletonFrom(R"({"bones": [
        {"name": "root"}, {"name": "aim", "x": -5},
        {"name": "body", "parent": "root", "y": 1, "rotation": 30, "scaleX": 2, "scaleY": 2},
        {"name": "arm", "parent": "body", "x": 0.5, "rotation": 70, "aim": "aim"},
        {"name": "hand", "parent": "arm", "x": 0.5}]})");
    struct Case {
        float aimX, aimY;
    } cases[] = {{5, 1}, {-5, 1}, {0, 6}, {-3, -4}, {2.5f, 3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "aim at " << c.aimX << ", " << c.aimY);
        Skeleton s(data);
        s.FindBone("aim")->x = c.aimX;
        s.FindBone("aim")->y = c.aimY;
        // Writing x and y changes only the local pose; the arm's turn and all world values are
        // worked out here.
        s.UpdateWorldTransform();
        const Bone& arm = *s.FindBone("arm");
        const Bone& hand = *s.FindBone("hand");
        const float want = std::atan2(c.aimY - arm.worldY, c.aimX - arm.worldX) * kRad2Deg;
        EXPECT_NEAR(std::remainder(arm.worldRotation() - want, 360.0f), 0, kTol);
        // The body's scale of 2 doubles the hand's distance from the shoulder.
        EXPECT_NEAR(hand.worldX, arm.worldX + std::cos(want * kDeg2Rad), kTol);
        EXPECT_NEAR(hand.worldY, arm.worldY + std::sin(want * kDeg2Rad), kTol);
    }
    // An aim on the shoulder itself gives no direction: the arm keeps its own rotation.
    Skeleton s(data);
    const Bone& arm = *s.FindBone("arm");
    // The aim bone has no parent, so its local x and y are also its place in the skeleton, and the
    // shoulder's world position can be copied straight into them. The shoulder itself does not
    // depend on the aim, so reading it beforehand is valid.
    s.SetToSetupPose();
    s.FindBone("aim")->x = arm.worldX;
    s.FindBone("aim")->y = arm.worldY;
    s.UpdateWorldTransform();
    // With no direction to follow, the arm's own 70 adds to the body's 30.
    EXPECT_NEAR(std::remainder(arm.worldRotation() - 100, 360.0f), 0, kTol);
}

TEST_F(SkeletonTest, BoneFollowerTakesTheBonePositionAndTurn) {
    go->transform().setPosition({10, 0, 0});
    go->transform().setLocalScale({-1, 1, 1});
    skel->state().SetAnimation(0, "raise", false);
    // Each follower starts at depth 5, so the later check can tell a kept z from one overwritten
    // with the hand's.
    auto follow = [&](const char* name, bool position, bool rotation) {
        GameObject* part = GameObject::Create(name);
        part->transform().setPosition({0, 0, 5});
        auto* f = part->AddComponent<BoneFollower>();
        f->skeletonAnimation = skel;
        f->boneName = "hand";
        f->followXYPosition = position;
        f->followRotation = rotation;
        return part;
    };
    GameObject* both = follow("both", true, true);
    GameObject* neither = follow("neither", false, false);
    // "raise" is halfway, with the hand at about (2.41, 2.41) in the skeleton. The x scale of -1
    // mirrors it around the object's x of 10, so it is at about (7.59, 2.41) in the world.
    Frames(30);
    const Vec3 hand = Hand();
    ExpectAt(both->transform().position(), hand.x, hand.y);
    EXPECT_FLOAT_EQ(both->transform().position().z, 5) << "depth is kept";
    // The hand points 45 degrees up; the flipped skeleton mirrors that to 135.
    EXPECT_NEAR(both->transform().eulerAngles().z, 135, 0.1);
    // With both switches off the follower writes nothing, so the part keeps the place and the zero
    // turn it was created with.
    ExpectAt(neither->transform().position(), 0, 0);
    EXPECT_NEAR(neither->transform().eulerAngles().z, 0, 1e-3);
}

// The follower keeps the bone it found; it must look again when told another name, and when
// the skeleton is rebuilt from another data asset (whose bones are other objects).
TEST_F(SkeletonTest, BoneFollowerFindsItsBoneAgainAfterARenameOrANewSkeleton) {
    GameObject* part = GameObject::Create("part");
    auto* f = part->AddComponent<BoneFollower>();
    f->skeletonAnimation = skel;
    f->boneName = "hand";
    Frames(1);
    ExpectAt(part->transform().position(), 3, 0);

    f->boneName = "arm";
    Frames(1);
    ExpectAt(part->transform().position(), 1, 0);

    // Assigning another asset is enough: the next frame rebuilds the skeleton and the follower
    // already reads the new arm at (0, 4). A bone pointer kept from the old skeleton must not be
    // used past this point.
    skel->skeletonDataAsset = test::SkeletonFrom(R"({"bones": [
        {"name": "root"}, {"name": "arm", "parent": "root", "y": 4}]})");
    Frames(1);
    ExpectAt(part->transform().position(), 0, 4);

    f->boneName = "hand";
    part->transform().setPosition({7, 7, 0});
    Frames(1);
    // No such bone: left where it is.
    ExpectAt(part->transform().position(), 7, 7);
}

// Turning the ragdoll on releases the bones from the pose of that moment. They drop by half of g
// times t squared, about 1.23 after half a second, without moving sideways, and each stops at
// ragdollFloorY. Turning it off gives them back to the track that is still set.
TEST_F(SkeletonTest, RagdollFallsToTheFloorAndHandsBackToTheAnimation) {
    go->transform().setPosition({0, 10, 0});
    skel->ragdollFloorY = 0;
    skel->state().SetAnimation(0, "raise", true);
    Frames(1);
    const Vec3 start = Hand();
    skel->SetRagdoll(true);
    EXPECT_TRUE(skel->isRagdoll());
    Frames(30);
    const Vec3 falling = Hand();
    EXPECT_NEAR(falling.x, start.x, kTol) << "bones fall straight down";
    EXPECT_NEAR(start.y - falling.y, 0.5 * 9.81 * 0.25, 0.1);
    // Five more seconds are ample: a fall from a height of 10 takes about 1.4 s.
    Frames(300);
    for (const char* bone : {"root", "arm", "hand"})
        EXPECT_FLOAT_EQ(skel->GetBoneWorldPosition(bone).y, 0) << bone;
    EXPECT_NEAR(Hand().x, start.x, kTol);

    skel->SetRagdoll(false);
    Frames(1);
    // Everywhere past its first instant "raise" holds the hand above the arm's resting height, so
    // with the object at y 10 the hand must be higher than 10.
    EXPECT_GT(Hand().y, 10) << "the animation drives the bones again";
}

// Each row is valid JSON that breaks one rule of the skeleton format. Loading must return no data
// and an error containing the given text, so changing a message means changing it here too.
// Parents and aims may refer only to bones listed earlier, which also rules out a bone aiming at
// itself; key times must rise and lie within the duration, and unknown keys are errors.
TEST(SkeletonDataLoad, StrictValidationNamesTheProblem) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         R"(bone 0: parent "b" is not declared before this bone)"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "declared twice"},
        {R"({"bones": [{"name": "a", "aim": "b"}, {"name": "b"}]})",
         R"(bone 0: aim "b" is not declared before this bone)"},
        {R"({"bones": [{"name": "a", "aim": "a"}]})", R"(aim "a" is not declared before)"},
        {R"({"bones": []})", "at least one bone"},
        {R"({"bones": [{"name": "a", "angle": 3}]})", R"(unknown key "angle")"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1,
             "bones": {"b": {"rotate": [{"time": 0, "angle": 1}]}}}}})",
         R"(animation "x": bone "b": no such bone)"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1,
             "bones": {"a": {"rotate": [{"time": 0.5, "angle": 1}, {"time": 0.2, "angle": 2}]}}}}})",
         "time order"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1,
             "bones": {"a": {"translate": [{"time": 2, "x": 1, "y": 1}]}}}}})",
         "within the animation"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1,
             "bones": {"a": {"scale": [{"time": 0, "x": 1}]}}}}})",
         R"(missing "y")"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {}}})", R"(missing "duration")"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1,
             "events": [{"time": 0.5}]}}})",
         R"(event 0: missing "name")"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto data = runtime::LoadSkeletonData(test::ParseOrFail(c.json), "x", error);
        EXPECT_FALSE(data) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

// Runs the same strict loader over the real data, so a file that breaks a rule fails here with its
// name and the loader's message.
TEST(SkeletonDataLoad, EverySkeletonOfTheDataFolderLoads) {
    test::ForEachDataFile("skeletons", [](const std::string& name, const Value& json) {
        std::string error;
        EXPECT_TRUE(runtime::LoadSkeletonData(json, name, error)) << name << ": " << error;
    });
}

}  // namespace

}  // namespace vd
