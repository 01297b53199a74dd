// Test-only component types with one field of every kind the loader reads.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// The gap between 0 and 2 shows that a number in the data is the enumerator's value, not its
// position.
enum class DataProbeMood { Calm = 0, Angry = 2 };
VD_ENUM(DataProbeMood, {"Calm", 0}, {"Angry", 2})

struct DataProbeHit {
    float amount = 1;
    Ref<GameObject> source;
    // Describing its own fields lets this plain struct be read from a nested object such as
    // {"amount": 4, "source": "World"}.
    static void Declare(TypeBuilder<DataProbeHit>& b) {
        b.field("amount", &DataProbeHit::amount);
        b.field("source", &DataProbeHit::source);
    }
};

class DataProbeTarget : public Behaviour {
    VD_COMPONENT(DataProbeTarget)
  public:
    int hp = 10;
};

class DataProbe : public Behaviour {
    VD_COMPONENT(DataProbe)
  public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec3 offset;
    Color tint;
    DataProbeMood mood = DataProbeMood::Calm;
    Ref<GameObject> other;
    Ref<DataProbeTarget> target;
    DataProbeHit hit;
    std::vector<Ref<GameObject>> list;
    std::vector<int> numbers;
    Ref<GameObject> prefab;
    AudioClipRef clip;

    // Not registered as a field, so data cannot set it. Tests read it to tell a component that was
    // merely built from one that was awoken.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

}  // namespace vd
