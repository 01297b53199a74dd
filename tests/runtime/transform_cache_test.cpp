// Transforms remember their world rotation and scale; whatever changes up the hierarchy, what
// they report must be what walking the hierarchy gives, bit for bit.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

Quat WalkedRotation(const Transform& t) {
    const Transform* p = t.parent();
    return p ? WalkedRotation(*p) * t.localRotation() : t.localRotation();
}

Vec3 WalkedScale(const Transform& t) {
    const Transform* p = t.parent();
    return p ? Vec3::Scale(WalkedScale(*p), t.localScale()) : t.localScale();
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class TransformCacheTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        root = GameObject::Create("root");
        mid = GameObject::Create("mid", &root->transform());
        leaf = GameObject::Create("leaf", &mid->transform());
        other = GameObject::Create("other");
        root->transform().setEulerAngles({0, 180, 30});
        root->transform().setLocalScale({-1, 2, 1});
        mid->transform().setLocalEulerAngles({0, 0, 45});
        mid->transform().setLocalScale({0.5f, 3, 1});
        leaf->transform().setLocalEulerAngles({0, 0, 10});
        other->transform().setEulerAngles({0, 0, -70});
        other->transform().setLocalScale({1.5f, -0.25f, 1});
    }

    // Asks every transform, so that each has a value remembered before the next change.
    void AskAll(const std::vector<GameObject*>& objects) {
        for (GameObject* g : objects) {
            (void)g->transform().rotation();
            (void)g->transform().lossyScale();
        }
    }

    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;
    GameObject* other = nullptr;
};

TEST_F(TransformCacheTest, WorldRotationAndScaleFollowEveryChangeAbove) {
    GameObject* copyMid = nullptr;
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"root turned",
         [&] {
             root->transform().setEulerAngles({0, 0, 75});
         }},
        {"root scaled",
         [&] {
             root->transform().setLocalScale({2, -1, 1});
         }},
        {"mid turned locally", [&] { mid->transform().setLocalRotation(Quat::AngleZ(-20)); }},
        {"mid turned in the world", [&] { mid->transform().setRotation(Quat::AngleZ(5)); }},
        {"mid rotated",
         [&] {
             mid->transform().Rotate({0, 0, 33});
         }},
        {"leaf turned",
         [&] {
             leaf->transform().setEulerAngles({0, 180, 12});
         }},
        {"leaf scaled",
         [&] {
             leaf->transform().setLocalScale({3, 3, 1});
         }},
        {"mid moved under other", [&] { mid->transform().SetParent(&other->transform(), false); }},
        {"other turned with mid below",
         [&] {
             other->transform().Rotate({0, 0, 15});
         }},
        {"mid back under root, keeping its world placement",
         [&] { mid->transform().SetParent(&root->transform(), true); }},
        {"leaf lifted to the scene's root", [&] { leaf->transform().SetParent(nullptr); }},
        {"leaf under other", [&] { leaf->transform().SetParent(&other->transform()); }},
        {"root copied under other",
         [&] {
             GameObject* copy = Instantiate(root, &other->transform());
             copyMid = copy->transform().Find("mid")->gameObject();
         }},
        {"other turned with the copy below",
         [&] {
             other->transform().setEulerAngles({0, 0, 1});
         }},
    };
    auto objects = [&] {
        std::vector<GameObject*> all = {root, mid, leaf, other};
        if (copyMid) all.push_back(copyMid);
        return all;
    };
    for (const auto& [what, change] : changes) {
        AskAll(objects());
        change();
        for (GameObject* g : objects()) {
            const Transform& t = g->transform();
            EXPECT_TRUE(SameBits(t.rotation(), WalkedRotation(t))) << what << ": " << g->name();
            EXPECT_TRUE(SameBits(t.lossyScale(), WalkedScale(t))) << what << ": " << g->name();
        }
    }
    ASSERT_NE(copyMid, nullptr);
}

}  // namespace
}  // namespace vd
