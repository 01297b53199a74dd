#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton.h"

#include "runtime/animation/animation_event.h"
#include "runtime/animation/animation_passes.h"
#include "runtime/animation/animator_controller_loader.h"
#include "runtime/animation/live_list.h"
#include "runtime/animation/position_track.h"
#include "runtime/engine.h"

namespace vd {

using Controller = AnimatorController;
using ParamType = AnimatorParameterType;

namespace {

// A huge frame step over a short looping clip sends the events of this many passes at most.
constexpr long kMaxPassesPerStep = 8;

runtime::LiveList<Animator>& animators() {
    // Never destroyed: templates kept by the asset store are freed after other statics, and
    // their destructors still leave this list.
    static auto* list = new runtime::LiveList<Animator>();
    return *list;
}

void StepAnimators(double dt) {
    animators().ForEach([dt](Animator* a) {
        if (a->isActiveAndEnabled()) a->Advance(dt);
    });
}

[[maybe_unused]] const bool installed = [] {
    runtime::SetAnimationPass(runtime::AnimationPass::Animators, &StepAnimators);
    runtime::RegisterControllerAssets();
    runtime::Engine::Get().hooks().onReset.push_back([] { animators().Clear(); });
    return true;
}();

// The skeleton beside the animator shows the state: its animation of the clip's name starts
// over on track 0, looping as the state does. A clip the skeleton lacks leaves its pose alone.
void ShowOnSkeleton(GameObject& go, const Controller::State& s) {
    if (s.clip.empty()) return;
    SkeletonAnimation* sk = go.GetComponent<SkeletonAnimation>();
    if (!sk || !sk->isActiveAndEnabled()) return;
    const Skeleton* skeleton = sk->skeleton();
    if (!skeleton || !skeleton->data().FindAnimation(s.clip)) return;
    if (TrackEntry* e = sk->state().SetAnimation(0, s.clip, s.loop)) e->timeScale = s.speed;
}

}  // namespace

struct Animator::Live {
    struct Slot {
        float f = 0;
        int i = 0;
        bool b = false;  // bools and triggers
    };

    AnimatorControllerRef controller;  // the one the values and the state belong to
    std::vector<Slot> values;          // by parameter index
    int state = -1;
    double time = 0;       // clip seconds since the state was entered
    double stepFrom = 0;   // clip time before the last step
    bool played = false;   // the state has stepped since it was entered
    bool restart = false;  // switched off: start over once running again
    unsigned entries = 0;  // bumps at every entry, so a running event walk notices jumps
    unsigned shown = 0;    // the entry the skeleton last took its animation from

    void Reset(const AnimatorControllerRef& c) {
        controller = c;
        restart = false;
        values.clear();
        state = -1;
        if (!c) return;
        for (const auto& p : c->parameters)
            values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
        Enter(c->defaultState);
    }
    void Enter(int s) {
        state = s;
        time = stepFrom = 0;
        played = false;
        ++entries;
    }
    int Find(const std::string& name, ParamType type) const {
        return controller ? controller->FindParameter(name, type) : -1;
    }
    // The bool of that name, else the trigger of that name (and the other way round):
    // game code may use one name both ways while the controller defines only one of them.
    Slot* Switch(const std::string& name, ParamType first, ParamType second) {
        int i = Find(name, first);
        if (i < 0) i = Find(name, second);
        return i < 0 ? nullptr : &values[i];
    }
    Slot* Number(const std::string& name, ParamType type) {
        int i = Find(name, type);
        return i < 0 ? nullptr : &values[i];
    }

    bool Holds(const Controller::Condition& c) const {
        const Slot& v = values[c.parameter];
        const bool isInt = controller->parameters[c.parameter].type == ParamType::Int;
        const double x = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
        switch (c.mode) {
            case Controller::ConditionMode::If:
                return v.b;
            case Controller::ConditionMode::IfNot:
                return !v.b;
            case Controller::ConditionMode::Greater:
                return x > c.threshold;
            case Controller::ConditionMode::Less:
                return x < c.threshold;
            case Controller::ConditionMode::Equals:
                return x == c.threshold;
            case Controller::ConditionMode::NotEqual:
                return x != c.threshold;
        }
        return false;
    }

    // Whether the current state has reached normalized time `exit`. A looping clip with an
    // exit time below 1 reaches it on every pass: from that point to the end of the pass, or
    // when the last step went past it into the next pass.
    bool ExitReached(float exit) const {
        const Controller::State& s = controller->states[state];
        const double nt = time / s.length;
        if (!s.loop || exit >= 1) return nt >= exit;
        const double pass = std::floor(nt);
        if (nt - pass >= exit) return true;
        return pass >= 1 && pass - 1 + exit > stepFrom / s.length;
    }

    bool Ready(const Controller::Transition& t) const {
        if (t.hasExitTime && !ExitReached(t.exitTime)) return false;
        for (const auto& c : t.conditions)
            if (!Holds(c)) return false;
        return true;
    }

    const Controller::Transition* Pick() const {
        for (const auto& t : controller->anyStateTransitions) {
            if (t.destination == state && !t.canTransitionToSelf) continue;
            if (Ready(t)) return &t;
        }
        for (const auto& t : controller->states[state].transitions)
            if (Ready(t)) return &t;
        return nullptr;
    }

    void Consume(const Controller::Transition& t) {
        for (const auto& c : t.conditions)
            if (controller->parameters[c.parameter].type == ParamType::Trigger)
                values[c.parameter].b = false;
    }
};

Animator::Animator() = default;
Animator::~Animator() {
    animators().Remove(this);
}

Animator::Live& Animator::live() const {
    if (!live_) live_ = std::make_unique<Live>();
    Live& l = *live_;
    if (l.controller != runtimeAnimatorController || (l.restart && isActiveAndEnabled()))
        l.Reset(runtimeAnimatorController);
    return l;
}

void Animator::Awake() {
    animators().Add(this);
}

// Like a freshly loaded animator, one that was switched off starts over.
void Animator::OnDisable() {
    if (live_) live_->restart = true;
}

void Animator::OnDestroy() {
    animators().Remove(this);
}

void Animator::SetBool(const std::string& name, bool value) {
    if (auto* v = live().Switch(name, ParamType::Bool, ParamType::Trigger)) v->b = value;
}
bool Animator::GetBool(const std::string& name) const {
    auto* v = live().Switch(name, ParamType::Bool, ParamType::Trigger);
    return v && v->b;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (auto* v = live().Number(name, ParamType::Float)) v->f = value;
}
float Animator::GetFloat(const std::string& name) const {
    auto* v = live().Number(name, ParamType::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (auto* v = live().Number(name, ParamType::Int)) v->i = value;
}
int Animator::GetInteger(const std::string& name) const {
    auto* v = live().Number(name, ParamType::Int);
    return v ? v->i : 0;
}
void Animator::SetTrigger(const std::string& name) {
    if (auto* v = live().Switch(name, ParamType::Trigger, ParamType::Bool)) v->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (auto* v = live().Switch(name, ParamType::Trigger, ParamType::Bool)) v->b = false;
}

void Animator::Play(const std::string& stateName) {
    Live& l = live();
    if (!l.controller) return;
    int s = l.controller->FindState(stateName);
    if (s >= 0) l.Enter(s);
}

std::string Animator::GetCurrentStateName() const {
    Live& l = live();
    return l.state >= 0 ? l.controller->states[l.state].name : std::string();
}

bool Animator::IsInState(const std::string& stateName) const {
    Live& l = live();
    return l.state >= 0 && l.controller->states[l.state].name == stateName;
}

float Animator::GetNormalizedTime() const {
    Live& l = live();
    if (l.state < 0) return 0;
    return static_cast<float>(l.time / l.controller->states[l.state].length);
}

float Animator::GetClipLength(const std::string& clipName) const {
    return runtimeAnimatorController ? runtimeAnimatorController->ClipLength(clipName) : 0.0f;
}

bool Animator::isInitialized() const {
    return runtimeAnimatorController && isActiveAndEnabled();
}

void Animator::Advance(double dt) {
    Live& l = live();
    if (!l.controller) return;
    const AnimatorControllerRef hold = l.controller;  // events may swap the controller
    if (const Controller::Transition* t = l.Pick()) {
        l.Consume(*t);
        l.Enter(t->destination);
    }
    const Controller::State& s = hold->states[l.state];
    if (l.shown != l.entries) {
        l.shown = l.entries;
        ShowOnSkeleton(*gameObject(), s);
    }
    const double step = dt * std::max(0.0f, speed) * std::max(0.0f, s.speed);
    if (step <= 0) return;
    const double from = l.time;
    const bool first = !l.played;
    l.stepFrom = from;
    l.time += step;
    l.played = true;
    runtime::ApplyPosition(*gameObject(), s, l.time);
    FireEvents(s, from, l.time, first);
}

void Animator::FireEvents(const Controller::State& s, double from, double to, bool withFrom) {
    if (s.events.empty()) return;
    const AnimatorControllerRef hold = live_->controller;
    const unsigned entries = live_->entries;
    const double len = s.length;
    long pass = 0, lastPass = 0;
    if (s.loop) {
        pass = static_cast<long>(std::floor(from / len));
        lastPass = std::min(static_cast<long>(std::floor(to / len)), pass + kMaxPassesPerStep - 1);
    }
    for (; pass <= lastPass; ++pass) {
        for (const auto& e : s.events) {
            const double t = static_cast<double>(pass) * len + e.time;
            if (t > to) break;  // events are sorted by time
            if (t < from || (t == from && !withFrom)) continue;
            runtime::SendAnimationEvent(gameObject(), e.op, e.argument);
            // The event may have played another state, swapped the controller or hidden us.
            if (live_->entries != entries || runtimeAnimatorController != hold ||
                !isActiveAndEnabled())
                return;
        }
    }
}

VD_REGISTER_COMPONENT(Animator, Behaviour) {
    b.field("runtimeAnimatorController", &Animator::runtimeAnimatorController);
    b.field("speed", &Animator::speed);
    b.op("SetBool", &Animator::SetBool);
    b.op("GetBool", &Animator::GetBool);
    b.op("SetFloat", &Animator::SetFloat);
    b.op("GetFloat", &Animator::GetFloat);
    b.op("SetInteger", &Animator::SetInteger);
    b.op("GetInteger", &Animator::GetInteger);
    b.op("SetTrigger", &Animator::SetTrigger);
    b.op("ResetTrigger", &Animator::ResetTrigger);
    b.op("Play", &Animator::Play);
    b.op("GetCurrentStateName", &Animator::GetCurrentStateName);
    b.op("IsInState", &Animator::IsInState);
    b.op("GetNormalizedTime", &Animator::GetNormalizedTime);
    b.op("GetClipLength", &Animator::GetClipLength);
    b.op("isInitialized", &Animator::isInitialized);
}

}  // namespace vd
