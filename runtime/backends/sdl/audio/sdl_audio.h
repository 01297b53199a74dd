// Sound on SDL2_mixer: the game's audio outputs mirrored into the mixer once a frame.
//
// The output that traces as "music" plays as the mixer's music (its own volume, pause and
// resume); every other output gets a mixer channel of its own; one-shot plays share a pool
// of channels. Clips are synthesised from their recipes, or read from their files, once: every
// synthesised clip of the data folder on a worker thread from the first frame on, music first,
// and any other clip when an output first holds it.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

namespace vd::runtime::sdl {

// Opens the audio device; false, after one line on stderr saying the game runs silent, when
// there is none. `muted` keeps every output silent while they still run (--mute).
bool StartAudio(bool muted);
// Stops every sound, frees every clip and closes the device; before SDL_Quit.
void StopAudio();
// Mirrors every audio output's state into the mixer; call once a frame after the game frame.
void SyncAudio();
// Mutes the music while the window lacks focus (true), or lets it sound again (false).
void SetFocusMute(bool muted);

// What the mixer does now (for tests and diagnostics).
struct MixerView {
    bool started = false;
    bool musicPlaying = false;  // playing or paused
    bool musicPaused = false;
    int musicVolume = 0;       // 0..128
    double musicPosition = 0;  // seconds into the music, -1 when the mixer cannot tell
    int oneShotsPlaying = 0;
    size_t clipsMadeAhead = 0;  // clips of the data folder made, or being made, and not used yet
};
MixerView ViewMixer();

// The mixer channel of one output (not the music): whether it sounds and how loud.
struct OutputView {
    bool playing = false;  // playing or paused
    bool paused = false;
    bool looping = false;
    int volume = 0;  // 0..128, as set (a start fades in to it)
};
OutputView ViewOutput(const AudioSource& source);

// Clips that could not be made since the last call, one message each naming the clip (each
// is also written once to stderr, and the clip stays silent).
std::vector<std::string> TakeAudioErrors();

}  // namespace vd::runtime::sdl
