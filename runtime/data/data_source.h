// The data folder: its scene list, and the engine's scene source built on it
// (runtime-internal).
#pragma once

#include <string>

namespace vd::runtime {

// Reads DIR/scenes.json and makes the engine load scenes from DIR:
//   {"first": NAME, "scenes": {NAME: FILE, ...}, "ranges": [{"from": 1, "to": 70, "file": FILE}]}
// A range maps each decimal name from..to to one file; the scene keeps the requested name.
// On failure nothing changes and `error` says why.
bool InstallDataSource(const std::string& dataDir, std::string& error);

// Forgets the installed data folder, as before any InstallDataSource (each test starts
// without one).
void UninstallDataSource();

// The scene the game starts on ("" when scenes.json names none).
const std::string& FirstSceneName();
// The installed data folder ("" before InstallDataSource).
const std::string& DataDir();
// The file (relative to the data folder) that scene `name` loads, or "" with `error` set.
std::string SceneFile(const std::string& name, std::string& error);

}  // namespace vd::runtime
