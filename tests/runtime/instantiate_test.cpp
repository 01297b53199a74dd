/*
 * Copies objects and components with Instantiate and checks what the copy shares with its
 * template. Fields declared in the registration are copied, including those in records and lists.
 * References to something inside the copied tree are turned to the matching part of the copy,
 * while references to the outside keep their target. The tests also cover when Awake runs on a
 * copy and what happens to components that are waiting to be destroyed.
 */
#include "platform/reflect.h"
#include "tests/support/runtime_fixture.h"

namespace vd {

namespace {

// A record with a reference of its own, so the copying has to look inside records as well as at
// the component's direct fields.
struct Damage {
    float amount = 1;
    Ref<GameObject> source;
    static void Declare(TypeBuilder<Damage>& b) {
        b.field("amount", &Damage::amount);
        b.field("source", &Damage::source);
    }
};

class Holder : public Behaviour {
    VD_COMPONENT(Holder)
  public:
    int count = 0;
    Ref<GameObject> child;    // inside the tree: remapped
    Ref<Holder> peer;         // inside the tree: remapped
    Ref<GameObject> outside;  // outside the tree: kept
    Damage damage;
    std::vector<Ref<GameObject>> list;
    int runtimeOnly = 0;  // not declared: not copied
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};
VD_REGISTER_COMPONENT(Holder, Behaviour) {
    b.field("count", &Holder::count);
    b.field("child", &Holder::child);
    b.field("peer", &Holder::peer);
    b.field("outside", &Holder::outside);
    b.field("damage", &Holder::damage);
    b.field("list", &Holder::list);
}

using InstantiateTest = test::RuntimeTest;

TEST_F(InstantiateTest, CopiesDeclaredFieldsAndRemapsReferencesIntoTheCopy) {
    GameObject* other = GameObject::Create("other");
    GameObject* tpl = GameObject::Create("Enemy");
    GameObject* body = GameObject::Create("body", &tpl->transform());
    body->setTag("Enemy");
    body->setLayer(8);
    auto* h = tpl->AddComponent<Holder>();
    auto* bodyHolder = body->AddComponent<Holder>();
    h->count = 7;
    h->child = body;
    h->peer = bodyHolder;
    h->outside = other;
    h->damage = {2.5f, Ref<GameObject>(body)};
    // One entry points into the tree and one out of it, so the list must be handled entry by
    // entry: the first is remapped and the second kept.
    h->list = {Ref<GameObject>(body), Ref<GameObject>(other)};
    h->runtimeOnly = 99;
    h->setEnabled(false);

    // Given a component, Instantiate copies the whole object it sits on, children included, and
    // returns the copy's matching component.
    Holder* copy = Instantiate(h, {3, 4, 0}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    GameObject* root = copy->gameObject();
    EXPECT_EQ(root->name(), "Enemy(Clone)");
    // The body is looked up through the new root, so the checks below compare with the copy's
    // child and not with the template's.
    GameObject* copyBody = root->transform().Find("body")->gameObject();
    EXPECT_EQ(copyBody->name(), "body") << "only the root is renamed";
    EXPECT_EQ(copyBody->tag(), "Enemy");
    EXPECT_EQ(copyBody->layer(), 8);
    EXPECT_EQ(copy->count, 7);
    EXPECT_EQ(copy->runtimeOnly, 0);
    EXPECT_FALSE(copy->enabled());
    EXPECT_EQ(copy->child.get(), copyBody);
    EXPECT_EQ(copy->peer.get(), copyBody->GetComponent<Holder>());
    EXPECT_EQ(copy->outside.get(), other);
    EXPECT_FLOAT_EQ(copy->damage.amount, 2.5f);
    EXPECT_EQ(copy->damage.source.get(), copyBody);
    ASSERT_EQ(copy->list.size(), 2u);
    EXPECT_EQ(copy->list[0].get(), copyBody);
    EXPECT_EQ(copy->list[1].get(), other);
    EXPECT_EQ(root->transform().position(), (Vec3{3, 4, 0}));
    // awakeCount is not declared, so the copy starts from 0 and the 1 is its own Awake, not a
    // value taken over from the template.
    EXPECT_EQ(copy->awakeCount, 1) << "Awake runs at once for an active copy";
}

TEST_F(InstantiateTest, InactiveTemplateGivesAnInactiveCopyThatWakesWhenActivated) {
    GameObject* tpl = GameObject::Create("Pooled");
    tpl->AddComponent<Holder>();
    // The template was active when its Holder was added, and turning it off afterwards is what the
    // copy takes over. The copy's Awake then waits for SetActive.
    tpl->SetActive(false);
    GameObject* copy = Instantiate(tpl);
    auto* h = copy->GetComponent<Holder>();
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(h->awakeCount, 0);
    copy->SetActive(true);
    EXPECT_EQ(h->awakeCount, 1);
}

TEST_F(InstantiateTest, CopyOfAComponentSkipsPartsBeingDestroyed) {
    GameObject* gun = GameObject::Create("gun");
    auto* first = gun->AddComponent<Holder>();
    auto* second = gun->AddComponent<Holder>();
    second->count = 2;
    // No frame runs after this, so the first Holder is still attached but marked for destruction
    // when the copy is made.
    Destroy(first);
    // The second Holder of the original becomes the first of the copy, so matching by position
    // alone would miss it. The count of 2 tells that the right one came back.
    Holder* copy = Instantiate(second, {}, Quat::identity());
    ASSERT_NE(copy, nullptr) << "the copy has one Holder fewer than the original";
    EXPECT_EQ(copy->count, 2);
    EXPECT_EQ(Instantiate(first, {}, Quat::identity()), nullptr) << "no counterpart was copied";
}

}  // namespace
}  // namespace vd
