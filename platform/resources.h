// Object templates of the data folder, looked up by name while the game runs.
#pragma once

#include <string>

namespace vd {

class GameObject;

namespace Resources {
// The template in templates/NAME.json, or nullptr when it is missing or broken (the reason
// goes to standard error once). Templates are never active; copy them with Instantiate.
GameObject* Load(const std::string& name);
}  // namespace Resources

}  // namespace vd
