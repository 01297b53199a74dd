// Sound clips made from their recipes in data/audio/clips.json.
//
// A recipe is an object; every member is optional:
//   "wave": "sine"      sine, square, triangle, saw or noise
//   "freq": 440         Hz; for noise, how many random points a second (lower rumbles)
//   "slide": 0          Hz added to freq over the clip's length (a glide up or down)
//   "notes": [...]      Hz of a melody that replaces freq, each note "step" seconds long,
//   "step": 0.25        repeated to the end of the clip
//   "decay": SECONDS    fades out to silence over this time, from each note's start when
//                       there are notes, else from the clip's start; without it the level
//                       holds
// A held tone (no decay, no notes) is a seamless loop: its pitch is tuned, by under half a
// cycle over the clip, to a whole number of cycles, so its end runs on into its start.
//   "volume": 0.7       level from 0 to 1; full volume still peaks 1 dB below full scale
//   "file": "x.ogg"     instead of all of the above: a WAV or OGG file in data/audio
// Every note, and every clip that is not a held tone, starts and ends with a few
// milliseconds of fade, so nothing clicks; the mixer fades in the start of a held tone.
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

}  // namespace vd::runtime::sdl
