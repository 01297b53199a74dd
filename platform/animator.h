// Animator: state machines of clips driven by named parameters, with events that call
// operations of the object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/value.h"

namespace vd {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A state machine of clips (data/animators/NAME.json).
struct AnimatorController {
    static constexpr const char* kAssetKind = "controller";

    // A named value the transitions test; a bool and a trigger may share a name.
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    // One test of a transition; `parameter` indexes `parameters`.
    struct Condition {
        int parameter = -1;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };

    struct Transition {
        int destination = -1;  // index into `states`
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;  // normalized time of the source state
        // Any-state transitions only: whether it may restart the state already playing.
        bool canTransitionToSelf = false;
    };

    // Calls operation `op` on the object when the clip passes `time` (seconds).
    struct Event {
        float time = 0;
        std::string op;
        Value argument;  // null when the operation takes none
    };

    // Where a UI element stands (its RectTransform's anchored position) at clip time `time`.
    struct PositionKey {
        float time = 0;
        Vec2 value;
    };

    struct State {
        std::string name;
        std::string clip;  // "" for a state without a clip
        float length = 1;  // seconds
        bool loop = false;
        float speed = 1;
        std::vector<Event> events;  // by time
        // By time, straight lines between keys; empty leaves the position alone.
        std::vector<PositionKey> anchoredPosition;
        std::vector<Transition> transitions;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> anyStateTransitions;
    int defaultState = 0;

    // Index of the state, or -1.
    int FindState(const std::string& stateName) const;
    // Index of the parameter of that name and type, or -1.
    int FindParameter(const std::string& paramName, AnimatorParameterType type) const;
    // Length of the first state's clip of that name; 0 when none has it.
    float ClipLength(const std::string& clipName) const;
};
using AnimatorControllerRef = std::shared_ptr<AnimatorController>;

// Plays a controller on its object; advances after routines, by the scaled frame time.
// Switched off (component or object) it stands still; switched on again it starts over at the
// default state with the default parameter values. A SkeletonAnimation on the same object plays
// the skeleton animation named like the clip of each state the animator enters.
class Animator : public Behaviour {
    VD_COMPONENT(Animator)
  public:
    Animator();
    ~Animator() override;

    // The controller; assigning another one restarts at its default state with its defaults.
    AnimatorControllerRef runtimeAnimatorController;
    // Playback speed multiplier.
    float speed = 1;

    // Parameters by name; unknown names are ignored (reads give the type's zero). A bool and
    // a trigger of one name are separate; when the controller has only one of the two, the
    // bool and the trigger calls both reach it.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // Sets a trigger until a transition uses it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Jumps at once to the start of a state; unknown names are ignored.
    void Play(const std::string& stateName);
    // Name of the playing state ("" without a controller).
    std::string GetCurrentStateName() const;
    bool IsInState(const std::string& stateName) const;
    // Play time of the current state in clip lengths; the whole part counts passes.
    float GetNormalizedTime() const;
    // Length in seconds of the first clip of that name; 0 for none or without a controller.
    float GetClipLength(const std::string& clipName) const;
    // Has a controller and runs on an active object.
    bool isInitialized() const;

    // One animation step: transitions, then time and events (called by the frame loop).
    void Advance(double dt);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct Live;
    // The playing state, brought in line with the controller first.
    Live& live() const;
    // Sends the events of state `s` whose clip times lie in (from, to], or [from, to].
    void FireEvents(const AnimatorController::State& s, double from, double to, bool withFrom);

    mutable std::unique_ptr<Live> live_;
};

}  // namespace vd
