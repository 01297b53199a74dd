// The file behind vd::Store: loading, delayed atomic writes and recovery from damaged files.
#pragma once

#include <string>

#include "runtime/store_format.h"

namespace vd::runtime {

class PersistentStore {
  public:
    // Real time between the first unsaved change and the write that Tick makes.
    static constexpr double kWriteDelay = 0.5;

    // Binds the store to a file and loads it, falling back to the backup when the file is
    // damaged. Pending changes go to the previously bound file first; the values in memory
    // are then replaced by the file's. An empty path means memory only. Creates the file's
    // folder and locks the file for this process. False, after one line on stderr, when the
    // save cannot be used (another game holds it; a folder, unreadable or oversized file in
    // its place; no folder can be made): then nothing on disk was changed and the store is
    // memory only.
    [[nodiscard]] static bool Open(const std::string& path);
    // Writes pending changes, unbinds and releases the lock (called at exit). The values stay
    // in memory.
    static void Close();
    // Called once per frame with the real time in seconds; writes the file when there are
    // unsaved changes and at least kWriteDelay passed since they were first seen.
    static void Tick(double realSeconds);
    // Writes pending changes now (scene switches, exit, Store::Save).
    static void Flush();
    // The default file, in the user data folder as SDL_GetPrefPath would give it:
    // $XDG_DATA_HOME or ~/.local/share, then "Valdrenne/store.dat". Creates the folder.
    // "" (memory only) when no home folder can be found.
    static std::string DefaultPath();
    // Forgets every value and unbinds from any file (releasing its lock), without writing
    // (tests).
    static void Reset();
    // Every value in memory (a replay keeps the values its battle starts from).
    static StoreMap Snapshot();
    // Replaces every value in memory, without a trace and without marking them unsaved (a
    // replay starts its battle from them; its store is memory only).
    static void Replace(const StoreMap& values);
    // Path the store is bound to ("" for memory only).
    static const std::string& Path();
};

}  // namespace vd::runtime
