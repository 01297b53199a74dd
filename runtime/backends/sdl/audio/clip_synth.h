// Sound clips made from their recipes in data/audio/clips.json.
//
// A recipe is one voice, or {"layers": [voice, ...]} mixed together. Every voice member is
// optional:
//   "wave": "sine"      sine, square, triangle, saw or noise
//   "freq": 440         Hz; for noise, how many random points a second (lower rumbles)
//   "slide": 0          Hz added to the pitch over "sweep" seconds (a glide up or down);
//   "sweep": SECONDS    without it, over the whole voice, or over each note
//   "notes": [...]      a melody that replaces freq, each entry "step" seconds long and
//   "step": 0.25        repeated to the end of the voice; an entry is Hz, a note name
//                       ("A4", "F#3", "Bb2"), "x" (the voice's freq, for drum patterns), a
//                       chord (a list of those), "-" (holds the note before) or "." (a rest)
//   "attack": SECONDS   rises from silence, at the start of the voice or of each note
//   "decay": SECONDS    then falls to "sustain" (0 to 1, default 0: silence) over this time;
//   "sustain": 0        without a decay the level holds
//   "release": SECONDS  fades out over the last moments of the voice or of each note
//   "start", "duration" where in the clip the voice sounds (default: all of it)
//   "lowpass", "highpass"  a cutoff in Hz, or [from, to] swept over the voice; "q" their
//                       resonance (0.707: none)
//   "volume": 0.7       level from 0 to 1; full volume still peaks 1 dB below full scale
// Members of the whole clip:
//   "peak": 0.8         sets the clip's peak (0 to 1 of the level below full scale); without
//                       it, layers that add up past that level are turned down to it
//   "loop": true        the clip is a seamless loop: its voices must be held tones or
//                       melodies that fill it a whole number of times. A clip of held tones
//                       alone (no envelope, no notes, no start) loops without saying so.
//   "file": "x.ogg"     instead of all of the above: a WAV or OGG file in data/audio
// A held tone in a loop is tuned, by under half a cycle over the clip, to a whole number of
// cycles, and its filters start from the state its end leaves, so the end runs on into the
// start. Every note, and every clip that is not a loop, starts and ends with a few
// milliseconds of fade, so nothing clicks; the mixer fades in the start of a loop.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

namespace vd::runtime::sdl {

// The file a clip is read from (relative to the data folder), or "" for a synthesised clip.
std::string ClipFile(const AudioClip& clip);

// Whether the recipe of a clip read from a file is usable: "file" alone, a plain name of a
// file in data/audio; on failure false, and `error` names the clip and says what is wrong.
bool CheckClipFile(const AudioClip& clip, std::string& error);

// Mono samples in -1..1 of a synthesised clip at `sampleRate`, clip.length seconds long; on
// failure false, and `error` names the clip and the recipe member at fault.
bool SynthesizeClip(const AudioClip& clip, int sampleRate, std::vector<float>& out,
                    std::string& error);

// A 16-bit mono WAV file of samples in -1..1 (the mixer streams music from one; tests write
// clips out to look at).
std::string WavFromSamples(const std::vector<float>& samples, int freq);

}  // namespace vd::runtime::sdl
