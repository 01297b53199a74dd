// What a weapon does on a hit, and the two enumerations that describe a hit.
#pragma once

#include <memory>
#include <string>

#include "platform/reflect.h"

namespace vd {

// Status effect a hit carries.
enum class WEAPON_EFFECT : int { NORMAL = 0, POISON = 1, FREEZE = 2, ELECTRIC = 3 };
VD_ENUM(WEAPON_EFFECT, {"NORMAL", 0}, {"POISON", 1}, {"FREEZE", 2}, {"ELECTRIC", 3})

// Part of an enemy that took a hit; only HEAD changes the outcome.
enum class BODYPART : int {
    NONE = 0,
    HEAD = 1,
    BODY = 2,
    LEG_LEFT = 3,
    LEG_RIGHT = 4,
    KNEE_LEFT = 5,
    KNEE_RIGHT = 6
};
VD_ENUM(BODYPART, {"NONE", 0}, {"HEAD", 1}, {"BODY", 2}, {"LEG_LEFT", 3}, {"LEG_RIGHT", 4},
        {"KNEE_LEFT", 5}, {"KNEE_RIGHT", 6})

// Shared by reference: an archer and every arrow it fires hold the same record, so a change
// on the archer reaches arrows already in flight.
struct WeaponEffect {
    WEAPON_EFFECT effectType = WEAPON_EFFECT::NORMAL;
    float normalDamageMin = 30;
    float normalDamageMax = 50;
    float poisonTime = 5;
    float poisonDamagePerSec = 80;
    float freezeTime = 5;
    float electricTime = 5;
    float electricDamagePerSec = 80;

    static void Declare(TypeBuilder<WeaponEffect>& b) {
        b.field("effectType", &WeaponEffect::effectType);
        b.field("normalDamageMin", &WeaponEffect::normalDamageMin);
        b.field("normalDamageMax", &WeaponEffect::normalDamageMax);
        b.field("poisonTime", &WeaponEffect::poisonTime);
        b.field("poisonDamagePerSec", &WeaponEffect::poisonDamagePerSec);
        b.field("freezeTime", &WeaponEffect::freezeTime);
        b.field("electricTime", &WeaponEffect::electricTime);
        b.field("electricDamagePerSec", &WeaponEffect::electricDamagePerSec);
    }
};

// The status effect of a hit; an absent record is a NORMAL hit.
inline WEAPON_EFFECT EffectTypeOf(const std::shared_ptr<WeaponEffect>& effect) {
    return effect ? effect->effectType : WEAPON_EFFECT::NORMAL;
}

// A declared record held through a shared pointer: an object in data (or null), and a record
// of its own for each Instantiate copy, since a copied archer must not share the original's.
template <class T>
struct SharedRecordCodec {
    static const char* kind() { return "an object or null"; }
    static Value save(const std::shared_ptr<T>& p) { return p ? Codec<T>::save(*p) : Value(); }
    static std::string load(std::shared_ptr<T>& out, const Value& v, const LoadContext& ctx) {
        if (v.isNull()) {
            out.reset();
            return {};
        }
        // Loaded aside so that a bad field leaves the record untouched; written back in
        // place so that holders of the same record see the change.
        T tmp = out ? *out : T{};
        std::string err = Codec<T>::load(tmp, v, ctx);
        if (!err.empty()) return err;
        if (out)
            *out = tmp;
        else
            out = std::make_shared<T>(tmp);
        return {};
    }
    static void copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src,
                     const CopyContext& ctx) {
        if (!src) {
            dst.reset();
            return;
        }
        auto fresh = std::make_shared<T>();
        Codec<T>::copy(*fresh, *src, ctx);
        dst = std::move(fresh);
    }
    static FieldTarget descend(std::shared_ptr<T>& p) {
        return {p.get(), p ? &RecordType<T>() : nullptr, nullptr};
    }
};

template <>
struct Codec<std::shared_ptr<WeaponEffect>> : SharedRecordCodec<WeaponEffect> {};

}  // namespace vd
