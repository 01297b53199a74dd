/*
 * Linear searches by name over a controller's states and parameters: the first match wins, and a
 * miss gives -1, or 0 for a clip length.
 */
#include "platform/animator.h"

namespace vd {

int AnimatorController::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& paramName,
                                      AnimatorParameterType type) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName && parameters[i].type == type)
            return static_cast<int>(i);
    return -1;
}

float AnimatorController::ClipLength(const std::string& clipName) const {
    // A state without a clip has an empty clip name, which an empty query would match.
    if (clipName.empty()) return 0;
    for (const State& s : states)
        if (s.clip == clipName) return s.length;
    return 0;
}

}  // namespace vd
