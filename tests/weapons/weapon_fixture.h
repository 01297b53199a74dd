// A battle under way for the player's weapons: the enemy fixture, arrow templates made in
// code and ground enemies with body parts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "enemies/character_body_part.h"
#include "platform/physics.h"
#include "runtime/engine.h"
#include "tests/enemies/enemy_fixture.h"
#include "weapons/arrow_projectile.h"

namespace vd::test {

class WeaponTest : public EnemyTest {
  protected:
    static constexpr int kArrowLayer = 13;

    // An arrow template named `name` with a body and a "head" child 0.3 ahead of its centre.
    ArrowProjectile* ArrowTemplate(const std::string& name = "Arrow") {
        templates_.push_back(std::make_unique<GameObject>(name));
        GameObject* t = templates_.back().get();
        t->setLayer(kArrowLayer);
        auto* rb = t->AddComponent<Rigidbody2D>();
        auto* a = t->AddComponent<ArrowProjectile>();
        a->rig = rb;
        a->LayerCollision.value = (1 << kGroundLayer) | (1 << kBodyPartLayer) | (1 << kShotLayer);
        a->soundHitEnemy = Clip("arrow_end");
        auto head = std::make_unique<GameObject>("head");
        GameObject* h = head.get();
        detail::Access::Children(t).push_back(std::move(head));
        detail::Access::SetParentRaw(h, t);
        h->transform().setLocalPosition({0.3f, 0, 0});
        return a;
    }
    // A flying copy of `tmpl` at `at`.
    ArrowProjectile* Fire(ArrowProjectile* tmpl, Vec2 at, Vec2 velocity, float gravity = 0,
                          std::shared_ptr<WeaponEffect> effect = nullptr) {
        ArrowProjectile* a = Instantiate(tmpl, Vec3(at), Quat::identity());
        if (!effect) {
            effect = std::make_shared<WeaponEffect>();
            effect->normalDamageMin = effect->normalDamageMax = 10;
        }
        a->Init(velocity, gravity, effect);
        return a;
    }
    // A standing enemy at `at` with a trigger part named `partName` (multiplier 1).
    SmartEnemyGrounded* EnemyWithPart(Vec2 at, const std::string& partName = "body",
                                      Vec2 partSize = {0.6f, 1.6f}, int health = 1000) {
        SmartEnemyGrounded* e = MakeEnemy("[Enemy] E1(Clone)", health);
        e->transform().setPosition(Vec3(at));
        AddPart(e, partName, partSize, {0, 0});
        Frames(1);
        return e;
    }
    CharacterBodyPart* AddPart(SmartEnemyGrounded* e, const std::string& name, Vec2 size,
                               Vec2 offset) {
        GameObject* go = GameObject::Create(name, &e->transform());
        go->setLayer(kBodyPartLayer);
        go->transform().setLocalPosition(Vec3(offset));
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        auto* p = go->AddComponent<CharacterBodyPart>();
        p->owner = e->gameObject();
        p->_bodyPart = name == "head" ? BODYPART::HEAD : BODYPART::BODY;
        p->Awake();
        return p;
    }

  private:
    std::vector<std::unique_ptr<GameObject>> templates_;
};

}  // namespace vd::test
