/*
 * Builds an AnimatorController from parsed JSON, turning the names in transitions and conditions
 * into the vector indices that Animator uses while running. That fixes the order: parameters
 * first, then the head of every state, then the state bodies and the any-state transitions, whose
 * targets may be declared later in the file. Each reader wraps its JSON object in an ObjectReader
 * and reports through one shared error string. A failure at any level ends the load with nullptr,
 * so a partly filled controller never reaches the caller.
 */
#include "runtime/animation/animator_controller_loader.h"

#include <algorithm>
#include <utility>

#include "runtime/animation/asset_file.h"
#include "runtime/animation/object_reader.h"

namespace vd::runtime {

namespace {

using Controller = AnimatorController;
using ParamType = AnimatorParameterType;

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The article is part of the text, so that it fits into a message such as "declared twice as a
// bool".
const char* TypeName(ParamType t) {
    switch (t) {
        case ParamType::Float:
            return "a float";
        case ParamType::Int:
            return "an int";
        case ParamType::Bool:
            return "a bool";
        case ParamType::Trigger:
            return "a trigger";
    }
    return "?";
}

bool ReadParameter(const Value& v, const std::string& where, Controller& c, std::string& error) {
    ObjectReader r(v, where, error);
    Controller::Parameter p;
    std::string type;
    r.String("name", p.name, true);
    r.String("type", type, true);
    // Without a name and a type there is nothing to check below, and an absent type would be
    // judged as an empty one.
    if (!r.ok()) return false;
    if (p.name.empty()) r.Fail("empty parameter name");
    if (type == "bool") {
        p.type = ParamType::Bool;
        r.Boolean("default", p.defaultBool);
    } else if (type == "float") {
        p.type = ParamType::Float;
        r.Number("default", p.defaultFloat);
    } else if (type == "int") {
        p.type = ParamType::Int;
        r.Integer("default", p.defaultInt);
    } else if (type == "trigger") {
        p.type = ParamType::Trigger;  // a trigger always starts unset
    } else {
        r.Fail("\"type\" must be \"bool\", \"float\", \"int\" or \"trigger\", got " + Quoted(type));
    }
    // Only the pair of name and type has to be unique. A float and an int may both be called
    // "speed", since FindParameter also compares the type.
    if (r.ok() && c.FindParameter(p.name, p.type) >= 0)
        r.Fail("parameter " + Quoted(p.name) + " is declared twice as " + TypeName(p.type));
    if (!r.Finish()) return false;
    // Added only once fully accepted, and in file order: conditions store the position in this
    // vector, and Animator lays out its values by the same index.
    c.parameters.push_back(std::move(p));
    return true;
}

bool ReadCondition(const Value& v, const std::string& where, const Controller& c,
                   Controller::Condition& out, std::string& error) {
    ObjectReader r(v, where, error);
    std::string param, mode;
    r.String("param", param, true);
    r.String("mode", mode, true);
    if (!r.ok()) return false;
    // Tries the types in the given order and keeps the first parameter found, so a name declared
    // as both float and int resolves to the float. On a miss, the message tells a name that exists
    // with another type from one that doesn't exist at all; the index is then -1, but the failure
    // keeps the condition from being used.
    auto need = [&](std::initializer_list<ParamType> types, const char* what) {
        for (ParamType t : types) {
            out.parameter = c.FindParameter(param, t);
            if (out.parameter >= 0) return;
        }
        bool known = std::any_of(c.parameters.begin(), c.parameters.end(),
                                 [&](const Controller::Parameter& p) { return p.name == param; });
        r.Fail(known ? "mode " + Quoted(mode) + " needs " + what + " parameter " + Quoted(param)
                     : "unknown parameter " + Quoted(param));
    };
    using Mode = Controller::ConditionMode;
    if (mode == "true" || mode == "false") {
        out.mode = mode == "true" ? Mode::If : Mode::IfNot;
        need({ParamType::Bool}, "a bool");
    } else if (mode == "trigger") {
        // The same mode as "true": both test the boolean slot. What sets a trigger apart is the
        // type of its parameter, by which Animator clears it when the transition is taken.
        out.mode = Mode::If;
        need({ParamType::Trigger}, "a trigger");
    } else if (mode == "greater" || mode == "less" || mode == "equals" || mode == "notEqual") {
        out.mode = mode == "greater"  ? Mode::Greater
                   : mode == "less"   ? Mode::Less
                   : mode == "equals" ? Mode::Equals
                                      : Mode::NotEqual;
        need({ParamType::Float, ParamType::Int}, "a float or int");
        // The threshold is required for the four number modes and read only for them.
        r.Number("value", out.threshold, true);
    } else {
        r.Fail(
            "unknown mode " + Quoted(mode) +
            " (\"true\", \"false\", \"trigger\", \"greater\", \"less\", \"equals\", \"notEqual\")");
    }
    return r.Finish();
}

bool ReadTransition(const Value& v, const std::string& where, const Controller& c, bool anyState,
                    Controller::Transition& out, std::string& error) {
    ObjectReader r(v, where, error);
    std::string to;
    r.String("to", to, true);
    if (r.ok()) {
        // Needs the heads of all states to be loaded. A state may be named before its own entry in
        // the file, and a transition may lead back to its own state.
        out.destination = c.FindState(to);
        if (out.destination < 0) r.Fail("unknown state " + Quoted(to));
    }
    // Counted in clip lengths, not seconds: with a length of 2 s, 0.5 is reached at 1 s and 1.5 at
    // 3 s, in the second pass of a loop. Being present is what counts, so 0 is still an exit time,
    // one that is reached at once.
    if (const Value* e = r.Member("exitTime")) {
        if (!e->isNumber() || e->asNumber() < 0)
            r.Fail("\"exitTime\" must be a number of clip lengths, 0 or more, got " + e->dump());
        else {
            out.hasExitTime = true;
            out.exitTime = static_cast<float>(e->asNumber());
        }
    }
    // Read for any-state transitions only, because Animator doesn't look at this flag for a
    // state's own transitions.
    if (anyState) r.Boolean("canTransitionToSelf", out.canTransitionToSelf);
    const auto& conditions = r.Array("conditions");
    for (size_t i = 0; i < conditions.size() && r.ok(); ++i) {
        Controller::Condition cond;
        if (!ReadCondition(conditions[i], r.where() + ": condition " + std::to_string(i), c, cond,
                           error))
            return false;
        out.conditions.push_back(cond);
    }
    // With neither, the transition would be ready at every step, as an empty list of conditions
    // always holds.
    if (r.ok() && out.conditions.empty() && !out.hasExitTime)
        r.Fail("a transition needs conditions or an exit time");
    return r.Finish();
}

// Event times are clip seconds, unlike the exit time of a transition. The state's length must
// already be read and checked, since it bounds them.
bool ReadEvent(const Value& v, const std::string& where, const Controller::State& s,
               Controller::Event& out, std::string& error) {
    ObjectReader r(v, where, error);
    r.Number("time", out.time, true);
    r.String("op", out.op, true);
    if (const Value* a = r.Member("arg")) {
        if (a->isNull() || a->isArray() || a->isObject())
            r.Fail("\"arg\" must be a number, a string or a boolean, got " + a->kindName());
        else
            out.argument = *a;
    }
    if (r.ok() && out.op.empty()) r.Fail("empty \"op\"");
    // Both ends are allowed: an event at 0 fires on the first step after the state is entered, one
    // at the full length when the clip reaches its end.
    if (r.ok() && (out.time < 0 || out.time > s.length))
        r.Fail("\"time\" must lie within the clip (0 to " + Value(s.length).dump() + " s)");
    return r.Finish();
}

bool ReadPositionKey(const Value& v, const std::string& where, const Controller::State& s,
                     Controller::PositionKey& out, std::string& error) {
    ObjectReader r(v, where, error);
    r.Number("time", out.time, true);
    if (const Value* p = r.Member("value", true)) {
        // The size is tested before the elements, so a shorter array is reported instead of being
        // read past its end.
        const bool pair = p->isArray() && p->asArray().size() == 2 && p->asArray()[0].isNumber() &&
                          p->asArray()[1].isNumber();
        if (!pair)
            r.Fail("\"value\" must be [x, y], got " + p->dump());
        else
            out.value = {static_cast<float>(p->asArray()[0].asNumber()),
                         static_cast<float>(p->asArray()[1].asNumber())};
    }
    if (r.ok() && (out.time < 0 || out.time > s.length))
        r.Fail("\"time\" must lie within the clip (0 to " + Value(s.length).dump() + " s)");
    return r.Finish();
}

// First pass over a state: everything but events and transitions, which need all states.
bool ReadStateHead(const Value& v, const std::string& where, Controller& c, std::string& error) {
    ObjectReader r(v, where, error);
    Controller::State s;
    r.String("name", s.name, true);
    r.String("clip", s.clip);
    r.Number("length", s.length);
    r.Boolean("loop", s.loop);
    r.Number("speed", s.speed);
    // The results are dropped here; ReadStateBody reads the contents once every state can be found
    // by name.
    r.Member("events");
    r.Member("transitions");
    r.Member("anchoredPosition");
    if (r.ok() && s.name.empty()) r.Fail("empty state name");
    if (r.ok() && c.FindState(s.name) >= 0)
        r.Fail("state " + Quoted(s.name) + " is declared twice");
    // Animator divides by the length to get normalized time and pass numbers, so zero can't be let
    // through. Written as a negated comparison, the test also refuses NaN.
    if (r.ok() && !(s.length > 0)) r.Fail("\"length\" must be more than 0 seconds");
    if (r.ok() && s.speed < 0) r.Fail("\"speed\" must not be negative");
    if (!r.Finish()) return false;
    // One push for each JSON entry, in order, keeps states[i] and entry i the same state, which
    // the second pass relies on.
    c.states.push_back(std::move(s));
    return true;
}

// Second pass over a state. `s` is an element of `c.states`, so nothing may be added to that
// vector while this runs, or the reference would dangle.
bool ReadStateBody(const Value& v, const std::string& where, Controller& c, Controller::State& s,
                   std::string& error) {
    ObjectReader r(v, where, error);
    const auto& events = r.Array("events");
    for (size_t i = 0; i < events.size() && r.ok(); ++i) {
        Controller::Event e;
        if (!ReadEvent(events[i], where + ": event " + std::to_string(i), s, e, error))
            return false;
        s.events.push_back(std::move(e));
    }
    // Animator stops at the first event later than the current time. With events listed at 0.8 and
    // 0.2, a step to 0.5 would stop at 0.8 and miss the other. The stable sort lets events of
    // equal time fire in file order.
    std::stable_sort(
        s.events.begin(), s.events.end(),
        [](const Controller::Event& a, const Controller::Event& b) { return a.time < b.time; });
    const auto& keys = r.Array("anchoredPosition");
    for (size_t i = 0; i < keys.size() && r.ok(); ++i) {
        Controller::PositionKey k;
        if (!ReadPositionKey(keys[i], where + ": anchoredPosition key " + std::to_string(i), s, k,
                             error))
            return false;
        s.anchoredPosition.push_back(k);
    }
    std::stable_sort(s.anchoredPosition.begin(), s.anchoredPosition.end(),
                     [](const Controller::PositionKey& a, const Controller::PositionKey& b) {
                         return a.time < b.time;
                     });
    // Kept in file order, which is their priority: Animator takes the first one that is ready.
    const auto& transitions = r.Array("transitions");
    for (size_t i = 0; i < transitions.size() && r.ok(); ++i) {
        Controller::Transition t;
        if (!ReadTransition(transitions[i], where + ": transition " + std::to_string(i), c, false,
                            t, error))
            return false;
        s.transitions.push_back(std::move(t));
    }
    // No Finish() here, as this pass reads only some of the members; ReadStateHead has already
    // called it for the same object.
    return r.ok();
}

}  // namespace

std::shared_ptr<AnimatorController> LoadAnimatorController(const Value& json,
                                                           const std::string& name,
                                                           std::string& error) {
    error.clear();
    auto c = std::make_shared<Controller>();
    c->name = name;
    ObjectReader r(json, "", error);
    const auto& parameters = r.Array("parameters");
    for (size_t i = 0; i < parameters.size() && r.ok(); ++i)
        if (!ReadParameter(parameters[i], "parameter " + std::to_string(i), *c, error))
            return nullptr;
    const auto& states = r.Array("states", true);
    // Entering a controller selects its default state and then indexes the list with it, so there
    // must be one.
    if (r.ok() && states.empty()) r.Fail("a controller needs at least one state");
    for (size_t i = 0; i < states.size() && r.ok(); ++i)
        if (!ReadStateHead(states[i], "state " + std::to_string(i), *c, error)) return nullptr;
    for (size_t i = 0; i < states.size() && r.ok(); ++i) {
        // From here errors give the state's name, known to be unique by now, instead of its
        // number.
        std::string where = "state " + Quoted(c->states[i].name);
        if (!ReadStateBody(states[i], where, *c, c->states[i], error)) return nullptr;
    }
    // These go into a list of their own, which Animator tries before the transitions of the
    // current state.
    const auto& any = r.Array("anyState");
    for (size_t i = 0; i < any.size() && r.ok(); ++i) {
        Controller::Transition t;
        if (!ReadTransition(any[i], "any-state transition " + std::to_string(i), *c, true, t,
                            error))
            return nullptr;
        c->anyStateTransitions.push_back(std::move(t));
    }
    std::string first;
    r.String("defaultState", first);
    // An empty name counts as an absent one and leaves the default index alone.
    if (r.ok() && !first.empty()) {
        c->defaultState = c->FindState(first);
        if (c->defaultState < 0) r.Fail("\"defaultState\" names no state: " + Quoted(first));
    }
    if (!r.Finish()) return nullptr;
    return c;
}

void RegisterControllerAssets() {
    // The asset name is also the path below the folder: "ui/door" is read from
    // animators/ui/door.json. LoadAssetFile puts that path in front of the loader's message. The
    // void pointer still destroys the controller properly, because a shared_ptr keeps the deleter
    // it was created with.
    Assets::RegisterKind(AnimatorController::kAssetKind,
                         [](const std::string& name, std::string& error) -> std::shared_ptr<void> {
                             return LoadAssetFile("animators", name, &LoadAnimatorController,
                                                  error);
                         });
}

}  // namespace vd::runtime
