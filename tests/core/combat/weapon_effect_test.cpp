/*
 * Checks the weapon effect record as it passes through saving, loading, copying and access by
 * field name. The record is held by shared pointer, so a shooter and its projectiles can look at
 * the same values. Loading and field access must therefore change it in place, while instantiating
 * a holder must give the copy a separate record. Loading reports through a string that is empty on
 * success and holds an error otherwise.
 */
#include "core/combat/weapon_effect.h"

#include <memory>
#include <vector>

#include "runtime/backends/headless/field_path.h"
#include "runtime/ops.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

// Stands in for an archer: one record, shared with what it fires.
class WeaponEffectHolder : public Behaviour {
    VD_COMPONENT(WeaponEffectHolder)
  public:
    std::shared_ptr<WeaponEffect> weaponEffect = std::make_shared<WeaponEffect>();
};
VD_REGISTER_COMPONENT(WeaponEffectHolder, Behaviour) {
    // The name given here is the first part of the dotted path resolved in the last test.
    b.field("weaponEffect", &WeaponEffectHolder::weaponEffect);
}

using WeaponEffectTest = test::GameTest;
using EffectCodec = Codec<std::shared_ptr<WeaponEffect>>;

TEST_F(WeaponEffectTest, SavesItsFieldsInOrderWithTheirDefaults) {
    // Comparing the dumped text fixes the order of the fields as well as their values. The effect
    // type is written by name, and a float such as 30 appears without a decimal point.
    EXPECT_EQ(EffectCodec::save(std::make_shared<WeaponEffect>()).dump(),
              R"({"effectType":"NORMAL","normalDamageMin":30,"normalDamageMax":50,)"
              R"("poisonTime":5,"poisonDamagePerSec":80,"freezeTime":5,"electricTime":5,)"
              R"("electricDamagePerSec":80})");
    EXPECT_TRUE(EffectCodec::save(nullptr).isNull());
}

TEST_F(WeaponEffectTest, LoadsFromDataIntoTheSharedRecord) {
    runtime::SceneContext ctx;
    struct Case {
        // The effect type may be given by name or by number, with 1 meaning POISON. Fields left
        // out keep their defaults, which is why freezeTime is 5 in the last two cases.
        Value data;
        WEAPON_EFFECT type;
        float freezeTime;
    };
    const std::vector<Case> cases = {
        {Value::Members{{"effectType", "FREEZE"}, {"freezeTime", 2}}, WEAPON_EFFECT::FREEZE, 2},
        {Value::Members{{"effectType", 1}}, WEAPON_EFFECT::POISON, 5},
        {Value::Object(), WEAPON_EFFECT::NORMAL, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.dump());
        auto held = std::make_shared<WeaponEffect>();
        // A second owner of the record. If loading put a new record into held, arrow would keep
        // the old values and the two pointers would differ.
        std::shared_ptr<WeaponEffect> arrow = held;
        EXPECT_EQ(EffectCodec::load(held, c.data, ctx), "");
        EXPECT_EQ(held, arrow) << "holders of the record must see the change";
        EXPECT_EQ(held->effectType, c.type);
        EXPECT_FLOAT_EQ(held->freezeTime, c.freezeTime);

        // With no record to fill, loading has to create one.
        std::shared_ptr<WeaponEffect> empty;
        EXPECT_EQ(EffectCodec::load(empty, c.data, ctx), "");
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->effectType, c.type);
    }
}

TEST_F(WeaponEffectTest, RejectsBadDataAndLeavesTheRecordAlone) {
    runtime::SceneContext ctx;
    const std::vector<Value> bad = {
        Value::Members{{"freezeTime", 1}, {"burnTime", 3}},
        Value::Members{{"effectType", "BURN"}},
        Value::Members{{"normalDamageMin", "many"}},
        Value(12),
    };
    for (const Value& v : bad) {
        SCOPED_TRACE(v.dump());
        auto held = std::make_shared<WeaponEffect>();
        EXPECT_NE(EffectCodec::load(held, v, ctx), "");
        EXPECT_FLOAT_EQ(held->freezeTime, 5);
        EXPECT_EQ(held->effectType, WEAPON_EFFECT::NORMAL);
    }
    auto held = std::make_shared<WeaponEffect>();
    // Null is valid data, unlike the number 12 above: it succeeds and drops the record that was
    // held.
    EXPECT_EQ(EffectCodec::load(held, Value(), ctx), "");
    EXPECT_EQ(held, nullptr) << "null in data means no record";
}

TEST_F(WeaponEffectTest, InstantiateGivesTheCopyARecordOfItsOwn) {
    GameObject* tpl = GameObject::Create("Archer");
    auto* archer = tpl->AddComponent<WeaponEffectHolder>();
    archer->weaponEffect->effectType = WEAPON_EFFECT::POISON;
    // Differs from the default of 5, so the check on the copy cannot be met by a newly made
    // record.
    archer->weaponEffect->poisonTime = 3;
    auto* unarmed = GameObject::Create("Unarmed")->AddComponent<WeaponEffectHolder>();
    unarmed->weaponEffect = nullptr;

    auto* copy = Instantiate(archer, {}, Quat::identity());
    ASSERT_NE(copy->weaponEffect, nullptr);
    EXPECT_NE(copy->weaponEffect, archer->weaponEffect);
    EXPECT_EQ(copy->weaponEffect->effectType, WEAPON_EFFECT::POISON);
    EXPECT_FLOAT_EQ(copy->weaponEffect->poisonTime, 3);
    // Written through the copy to show that the template's record is not reached.
    copy->weaponEffect->poisonTime = 9;
    EXPECT_FLOAT_EQ(archer->weaponEffect->poisonTime, 3);

    // A holder without a record yields a copy without one, although the component creates a record
    // by default.
    EXPECT_EQ(Instantiate(unarmed, {}, Quat::identity())->weaponEffect, nullptr);
}

// The driver's "weaponEffect.normalDamageMin" goes through the record in place.
TEST_F(WeaponEffectTest, DottedFieldNamesReachIntoTheRecord) {
    auto* archer = GameObject::Create("Archer")->AddComponent<WeaponEffectHolder>();
    std::shared_ptr<WeaponEffect> arrow = archer->weaponEffect;
    const TypeInfo& type = archer->type();
    runtime::headless::FieldSlot slot;
    // On success the slot holds the last field of the path and the object it belongs to, here the
    // record and not the component.
    ASSERT_EQ(runtime::headless::ResolveFieldPath(type, type.fromComponent(archer),
                                                  "weaponEffect.normalDamageMin", slot),
              "");
    EXPECT_EQ(slot.field->get(slot.self), Value(30.0f));
    runtime::SceneContext ctx;
    // A whole number is accepted for a float field.
    EXPECT_EQ(slot.field->set(slot.self, Value(12), ctx), "");
    EXPECT_FLOAT_EQ(arrow->normalDamageMin, 12) << "an arrow in flight sees the change";

    // With the record gone there is nothing for the second part of the path to refer to, so
    // resolving must return an error.
    archer->weaponEffect = nullptr;
    EXPECT_NE(runtime::headless::ResolveFieldPath(type, type.fromComponent(archer),
                                                  "weaponEffect.normalDamageMin", slot),
              "");
}

}  // namespace

}  // namespace vd
