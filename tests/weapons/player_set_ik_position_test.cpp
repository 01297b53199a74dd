// The arm bone follows the wanted position after the animation has posed the skeleton.
#include "weapons/player_set_ik_position.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

// Checks that a bone position set from a world point wins over an animation that keys the same
// bone.
class SetIKTest : public test::GameTest {};

TEST_F(SetIKTest, BoneHoldsTheTargetEvenWhereTheAnimationKeysIt) {
    auto data = std::make_shared<SkeletonData>();
    data->name = "archer";
    // The aim bone is a child of the root, resting at (1, 1).
    data->bones = {{"root", -1}, {"aim", 0, 1, 1}};
    SkeletonData::Animation pull;
    pull.name = "pull";
    pull.duration = 1;
    // Keys the aim bone at (5, 5) throughout, so the animation pulls it away from the target in
    // each frame.
    pull.timelines.push_back({1, {}, {{0, 5, 5}, {1, 5, 5}}, {}});
    data->animations.push_back(pull);

    GameObject* go = GameObject::Create("Archer");
    go->transform().setPosition({3, 2, 0});
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    skeleton->skeletonDataAsset = data;
    skeleton->AnimationName = "pull";
    skeleton->loop = true;
    auto* ik = go->AddComponent<PlayerSetIKPosition>();
    ik->boneName = "aim";
    ik->skeletonAnimation = skeleton;
    Frames(2);
    ik->SetAnimIK(Vec3{5, 6, 0});
    // Stored relative to the archer: (5, 6) - (3, 2) = (2, 4).
    EXPECT_EQ(ik->targetPosition, (Vec3{2, 4, 0}));
    Frames(2);
    Bone* bone = skeleton->FindBone("aim");
    ASSERT_NE(bone, nullptr);
    // Still (2, 4) and not the keyed (5, 5), so the target was applied after the animation.
    EXPECT_FLOAT_EQ(bone->x, 2);
    EXPECT_FLOAT_EQ(bone->y, 4);
    const Vec3 world = skeleton->GetBoneWorldPosition("aim");
    EXPECT_NEAR(world.x, 5, 1e-4f);
    EXPECT_NEAR(world.y, 6, 1e-4f);
}

}  // namespace
}  // namespace vd
