// Arrows: the line cast over each frame's path, damage, the potions, sticking and removal.
#include <set>

#include "core/spawn_system_helper.h"
#include "core/the_fortrest.h"
#include "enemies/simple_projectile.h"
#include "platform/store.h"
#include "tests/weapons/weapon_fixture.h"

namespace vd {
namespace {

// Fires arrows at targets placed by hand, steps the engine and reads back health, popup texts,
// sounds and whether the arrow is still there. Flight speeds are picked so that an arrow reaches
// its target within a few frames at 60 a second. Arrows can vanish while a test waits, so the
// removal tests keep a Ref to the object and ask Alive() instead of holding a plain pointer.
class ArrowTest : public test::WeaponTest {
  protected:
    // An object counts as gone both when it was destroyed and when it was merely switched off, so
    // the tests don't depend on how arrows are removed.
    static bool Alive(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
};

TEST_F(ArrowTest, FastArrowCrossingAThinPartBetweenFramesHitsItAndSticksWithItsHeadOnIt) {
    SmartEnemyGrounded* e = EnemyWithPart({5, 0}, "body", {0.05f, 1.6f});
    ArrowProjectile* a = Fire(ArrowTemplate(), {0, 0}, {300, 0});
    Frames(3);  // 5 units a frame: the part lies between two frames' positions
    ASSERT_TRUE(a->isHit);
    EXPECT_EQ(e->currentHealth, 990);
    EXPECT_EQ(a->transform().parent(), e->transform().Find("body"));
    // The part is 0.05 wide and centred on 5, so its near face lies at 5 - 0.025 = 4.975.
    EXPECT_NEAR(a->transform().Find("head")->position().x, 4.975f, 1e-3f) << "head on the hit";
    EXPECT_TRUE(a->rig->isKinematic());
    EXPECT_EQ(a->rig->velocity(), Vec2{});
}

TEST_F(ArrowTest, BodyPartDamageIsAWholeNumberOfTheRange) {
    // 3000 hits of at most 20 take 60000 health, far below 1 << 30, so the enemy survives the
    // whole loop.
    SmartEnemyGrounded* e = EnemyWithPart({0, 0}, "body", {1, 1}, 1 << 30);
    auto* part = e->transform().Find("body")->gameObject();
    ArrowProjectile* tmpl = ArrowTemplate();
    tmpl->parentToHitObject = false;
    auto effect = std::make_shared<WeaponEffect>();
    effect->normalDamageMin = 10;
    effect->normalDamageMax = 20;
    // The arrow is fired without speed because the loop calls the damage method directly; no
    // flight or line cast is needed.
    ArrowProjectile* a = Fire(tmpl, {-5, 0}, {}, 0, effect);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const int before = e->currentHealth;
        a->OnCollideTakeDamageBodyPart(part->GetComponent<Collider2D>(),
                                       part->GetComponent<CharacterBodyPart>());
        const int d = before - e->currentHealth;
        ASSERT_GE(d, 10);
        ASSERT_LE(d, 20);
        seen.insert(d);
    }
    // Each whole number from 10 to 19 must turn up. The upper end, 20, is accepted above but not
    // demanded.
    for (int d = 10; d < 20; ++d) EXPECT_TRUE(seen.count(d)) << d;
}

TEST_F(ArrowTest, PotionArrowsAddTheirEffectByName) {
    struct Case {
        const char* name;
        int extra;  // direct damage with "isIncreasesWeapons" = 2
        const char* text;
        Color color;
        float speed;
    };
    // The text isn't the damage in each row: Potion3 deals 100 extra but shows 50, the amount
    // healed, and Potion1 shows a word.
    const Case cases[] = {
        {"Arrow", 0, nullptr, {}, 1},
        {"Potion1", 10, "SLOW", Color::green(), 0.5f},
        {"Potion2", 200, "200", {0, 1, 1, 1}, 1},
        {"Potion3", 100, "50", Color::red(), 1},
        {"Potion4", 200, "200", {1, 0, 1, 1}, 1},
    };
    Store::SetInt("isIncreasesWeapons", 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartEnemyGrounded* e = EnemyWithPart({3, 0});
        texts.shown.clear();
        Fire(ArrowTemplate(c.name), {0, 0}, {60, 0});
        Frames(5);
        EXPECT_EQ(e->currentHealth, 1000 - 10 - c.extra);
        EXPECT_FLOAT_EQ(e->multipleSpeed, c.speed);
        if (c.text) {
            ASSERT_FALSE(texts.shown.empty());
            EXPECT_EQ(texts.shown.back().message, c.text);
            EXPECT_EQ(texts.shown.back().color, c.color);
        }
        // The enemy goes before the next row, with a frame for the removal to take effect, so the
        // next arrow meets just its own target.
        Destroy(e->gameObject());
        Frames(1);
    }
}

TEST_F(ArrowTest, LifeStealShowsTheHealAndStopsAtFullHealth) {
    auto* fortress = GameObject::Create("Fortress")->AddComponent<TheFortrest>();
    // The fortress gets a frame to start before its health is lowered, so that starting up can't
    // overwrite the value set here.
    Frames(1);
    fortress->currentHealth = fortress->maxHealth - 100;
    // The heal of 50 becomes 50 * 4 = 200. Just 100 health is missing, so the text shows the full
    // 200 while the health stops at its maximum.
    Store::SetInt("lifeStealX", 4);
    EnemyWithPart({3, 0});
    Fire(ArrowTemplate("Potion3"), {0, 0}, {60, 0});
    Frames(5);
    ASSERT_FALSE(texts.shown.empty());
    EXPECT_EQ(texts.shown.back().message, "200");
    EXPECT_EQ(texts.shown.back().color, Color::red());
    EXPECT_FLOAT_EQ(fortress->currentHealth, fortress->maxHealth);
}

TEST_F(ArrowTest, ArrowShootsDownAnEnemyShotAndGoesTheNextFrame) {
    GameObject* go = GameObject::Create("Shot");
    go->setLayer(kShotLayer);
    go->transform().setPosition({2, 0, 0});
    go->AddComponent<BoxCollider2D>()->isTrigger = true;
    go->AddComponent<SimpleProjectile>();
    Frames(1);
    Ref<GameObject> arrow = Fire(ArrowTemplate(), {0, 0}, {60, 0})->gameObject();
    // Steps one frame at a time and stops at the hit, because the checks below tell the frame of
    // the hit from the one after it. The limit of 60 ends the loop if nothing is hit.
    for (int i = 0; i < 60 && !arrow->GetComponent<ArrowProjectile>()->isHit; ++i) Frames(1);
    EXPECT_FALSE(go->activeSelf()) << "shot down";
    EXPECT_TRUE(Alive(arrow));
    Frames(1);
    EXPECT_FALSE(Alive(arrow));
}

TEST_F(ArrowTest, RemovalDelaysWithEffectAndSound) {
    struct Case {
        const char* what;
        float delay;
    };
    const Case cases[] = {{"ground", 3}, {"body part", 4}, {"nothing", 3}};
    GameObject* fx = PooledEffect("ArrowEnd", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace.events.clear();
        const std::string what = c.what;
        GameObject* ground = nullptr;
        SmartEnemyGrounded* e = nullptr;
        if (what == "ground") {
            ground = GameObject::Create("Rock");
            ground->setLayer(kGroundLayer);
            ground->transform().setPosition({1, 0, 0});
            ground->AddComponent<BoxCollider2D>();
        } else if (what == "body part") {
            e = EnemyWithPart({1, 0});
        }
        ArrowProjectile* tmpl = ArrowTemplate();
        tmpl->DestroyEffect = fx;
        Ref<GameObject> arrow = Fire(tmpl, {0, 0}, {20, 0})->gameObject();
        Frames(3);  // hits within these frames, or flies on
        // Three frames are 0.05 s, so for a delay of 3 the arrow is checked at about 2.9 s and
        // again at 3.1 s, on either side of its removal.
        Seconds(c.delay - 0.15);
        EXPECT_TRUE(Alive(arrow));
        Seconds(0.2);
        EXPECT_FALSE(Alive(arrow));
        EXPECT_EQ(trace.Strings("sfx", "clip"), std::vector<std::string>{"arrow_end"});
        EXPECT_EQ(ActiveCopies("ArrowEnd"), 1);
        // Effect copies still showing are switched off, or the next row would count them along
        // with its own.
        for (const auto& root : SceneManager::ActiveScene()->roots())
            if (root->name() == "ArrowEnd(Clone)") root->SetActive(false);
        if (ground) Destroy(ground);
        if (e) Destroy(e->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace vd
