// Replays: a battle kept as the state it starts from (build, store, class-wide values, random
// numbers, clock) and every input with its frame, and played back to the same frames
// (runtime-internal).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/input_record.h"

namespace vd::Random {
// The generator's whole state as text, and back; false when the text is not one.
std::string SaveState();
bool LoadState(const std::string& text);
}  // namespace vd::Random

namespace vd::runtime {

// What a replay must match to be played: the game's version, the executable's build id and the
// contents of every file of its data folder.
std::string BuildIdentity(const std::string& version, const std::string& dataDir);

// Records each battle (a scene with a battle menu) from its switch on, and writes it to `path`
// (atomically) when the scene ends or at StopRecording; a later battle replaces it.
void StartRecording(const std::string& path, const std::string& identity);
// Writes the battle being recorded, if any, and stops recording.
void StopRecording();
// The window lost the focus between two frames, which pauses a battle: part of the input.
void RecordFocusLost();

class ReplayPlayer {
  public:
    // Reads a replay; nullptr with `error` when it cannot be read, is damaged or was recorded
    // by another build of the game or its data.
    static std::unique_ptr<ReplayPlayer> Open(const std::string& path, const std::string& identity,
                                              std::string& error);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Puts the runtime where the battle began: store (memory only), class-wide values, random
    // numbers, platform, language and clock. Makes no trace events.
    bool Restore(std::string& error);
    // Switches to the battle's scene, as the recorded run did at that moment.
    bool Begin(std::string& error);
    // Runs the next recorded frame, with its length and input (a focus loss before it goes to
    // `focusLost`); false once every recorded frame has run.
    bool Step(const std::function<void()>& focusLost);

    struct Frame {
        int64_t index = 0;  // from 1, the first frame after the switch
        double dt = 0;
        std::vector<InputEvent> input;
        bool focusLost = false;
    };

  private:
    ReplayPlayer() = default;
    std::string path_;
    std::string scene_;
    std::string header_;  // the first line, parsed again by Restore
    std::vector<Frame> frames_;
    int64_t end_ = 0;
    int64_t next_ = 1;
    size_t cursor_ = 0;
    double dt_ = 0;
};

}  // namespace vd::runtime
