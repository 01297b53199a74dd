#include "runtime/backends/sdl/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "runtime/backends/sdl/audio/clip_maker.h"
#include "runtime/backends/sdl/audio/clip_synth.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_file.h"
#include "runtime/data/data_source.h"
#include "runtime/lifecycle.h"

namespace vd::runtime::sdl {

namespace {

// Channels 0..kSourceChannels-1 belong to outputs, reserved so that one-shots never take them;
// one-shots share the rest.
constexpr int kSourceChannels = 32;
constexpr int kOneShotChannels = 16;
constexpr int kOneShotGroup = 1;
// Where the clips that are made ahead come from, for their messages.
const std::string kClipsFilePrefix = "audio/clips.json: ";
// Loops start part way into their sound, so every start fades in over a few milliseconds.
constexpr int kFadeInMs = 5;

// One clip as the mixer needs it, made once.
struct ClipSound {
    AudioClipRef clip;         // held, so that its address stays a valid key
    std::vector<uint8_t> pcm;  // samples behind `chunk`, in the device's format
    std::string musicBytes;    // the file or WAV that `music` streams from
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    bool chunkFailed = false;
    bool musicFailed = false;
};

// An output that plays on its own channel.
struct ChannelVoice {
    int channel = -1;
    const AudioClip* clip = nullptr;
    int plays = -1;
    bool looping = false;
    int volume = 0;  // set on the channel; a fade-in ramps the channel's own up to it
};

struct MusicVoice {
    uint64_t source = 0;
    const AudioClip* clip = nullptr;
    int plays = -1;
};

struct Mixer {
    bool started = false;
    bool muted = false;
    bool focusMuted = false;
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    std::map<const AudioClip*, ClipSound> clips;
    std::map<uint64_t, ChannelVoice> voices;  // by output instance id
    bool channelTaken[kSourceChannels] = {};
    MusicVoice music;
    std::set<std::string> reported;
    std::vector<std::string> errors;
    // Every synthesised clip of the data folder is made ahead of need, music first.
    ClipMaker maker;
    std::string madeAheadFor;  // the data folder whose clips were queued
};

Mixer& mixer() {
    static Mixer m;
    return m;
}

void Report(const std::string& message) {
    Mixer& m = mixer();
    if (!m.reported.insert(message).second) return;
    std::fprintf(stderr, "valdrenne: %s (it stays silent)\n", message.c_str());
    m.errors.push_back(message);
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Samples of a synthesised clip, made ahead when the maker has them, else here. Not needed
// `now`, a clip the maker has not finished is `pending` and false is returned.
bool Synthesize(const AudioClip& clip, bool now, std::vector<float>& samples, bool& pending) {
    std::string error;
    pending = false;
    switch (mixer().maker.Take(&clip, now, samples, error)) {
        case ClipMaker::Result::Made:
            return true;
        case ClipMaker::Result::NotReady:
            pending = true;
            return false;
        case ClipMaker::Result::Failed:
            // The maker holds clips of the data folder only; its errors name their file.
            Report(error.starts_with(kClipsFilePrefix) ? error : kClipsFilePrefix + error);
            return false;
        case ClipMaker::Result::NotQueued:
            break;
    }
    if (SynthesizeClip(clip, mixer().freq, samples, error)) return true;
    Report(error);
    return false;
}

// Queues every synthesised clip of the data folder once, loops (the music) first: a scene's
// music is then made before it is needed, and a one-shot rarely waits on its first play.
void MakeClipsAhead() {
    Mixer& m = mixer();
    if (m.madeAheadFor == DataDir()) return;
    m.madeAheadFor = DataDir();
    std::string error;
    const Value* file = Assets::ReadJson("audio/clips.json", error);
    const Value* clips = file && file->isObject() ? file->find("clips") : nullptr;
    if (!clips || !clips->isObject()) return;  // said when a clip is loaded
    std::vector<AudioClipRef> loops, effects;
    for (const auto& [name, entry] : clips->asObject()) {
        auto clip = Assets::Get<AudioClip>(name, error);
        if (!clip || !ClipFile(*clip).empty()) continue;
        const Value* loop = clip->recipe.isObject() ? clip->recipe.find("loop") : nullptr;
        (loop && loop->asBool() ? loops : effects).push_back(clip);
    }
    loops.insert(loops.end(), effects.begin(), effects.end());
    m.maker.Queue(loops, m.freq);
}

// A recipe of the data that cannot be made is said as soon as the worker finds out, naming
// the file, whether or not the game ever plays it.
void ReportClipsThatFailedAhead() {
    for (const std::string& error : mixer().maker.TakeNewFailures(kClipsFilePrefix)) Report(error);
}

bool ReadClipFile(const AudioClip& clip, const std::string& file, std::string& bytes) {
    std::string error;
    if (!CheckClipFile(clip, error)) {
        Report(error);
        return false;
    }
    if (ReadDataFile(file, bytes, error)) return true;
    Report("clip \"" + clip.name + "\": " + error);
    return false;
}

// Synthesised samples are converted once to the device's own format, so mixing is a copy.
Mix_Chunk* ChunkFromSamples(ClipSound& sound, const std::vector<float>& samples) {
    const Mixer& m = mixer();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, m.freq, m.format, m.channels, m.freq) < 0) {
        Report("clip \"" + sound.clip->name + "\": " + SDL_GetError());
        return nullptr;
    }
    cvt.len = static_cast<int>(samples.size() * sizeof(float));
    sound.pcm.resize(static_cast<size_t>(cvt.len) * cvt.len_mult);
    std::memcpy(sound.pcm.data(), samples.data(), static_cast<size_t>(cvt.len));
    cvt.buf = sound.pcm.data();
    if (SDL_ConvertAudio(&cvt) < 0) {
        Report("clip \"" + sound.clip->name + "\": " + SDL_GetError());
        return nullptr;
    }
    sound.pcm.resize(static_cast<size_t>(cvt.len_cvt));
    return Mix_QuickLoad_RAW(sound.pcm.data(), static_cast<Uint32>(sound.pcm.size()));
}

ClipSound& SoundOf(const AudioClipRef& clip) {
    ClipSound& sound = mixer().clips[clip.get()];
    if (!sound.clip) sound.clip = clip;
    return sound;
}

Mix_Chunk* ChunkOf(const AudioClipRef& clip) {
    ClipSound& sound = SoundOf(clip);
    if (sound.chunk || sound.chunkFailed) return sound.chunk;
    const std::string file = ClipFile(*clip);
    if (file.empty()) {
        std::vector<float> samples;
        bool pending = false;
        if (Synthesize(*clip, true, samples, pending))
            sound.chunk = ChunkFromSamples(sound, samples);
    } else {
        std::string bytes;
        if (ReadClipFile(*clip, file, bytes)) {
            sound.chunk =
                Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            if (!sound.chunk)
                Report("clip \"" + clip->name + "\": " + file + ": " + Mix_GetError());
        }
    }
    sound.chunkFailed = !sound.chunk;
    return sound.chunk;
}

Mix_Music* MusicOf(const AudioClipRef& clip) {
    ClipSound& sound = SoundOf(clip);
    if (sound.music || sound.musicFailed) return sound.music;
    const std::string file = ClipFile(*clip);
    bool ok = false;
    if (file.empty()) {
        std::vector<float> samples;
        bool pending = false;
        if (Synthesize(*clip, false, samples, pending)) {
            sound.musicBytes = WavFromSamples(samples, mixer().freq);
            ok = true;
        }
        // Still being made: the music starts a few frames later, rather than hold up a frame.
        if (pending) return nullptr;
    } else {
        ok = ReadClipFile(*clip, file, sound.musicBytes);
    }
    if (ok) {
        // The music reads from these bytes while it plays; they live as long as it does.
        sound.music = Mix_LoadMUS_RW(
            SDL_RWFromConstMem(sound.musicBytes.data(), static_cast<int>(sound.musicBytes.size())),
            1);
        if (!sound.music)
            Report("clip \"" + clip->name + "\": " + (file.empty() ? "" : file + ": ") +
                   Mix_GetError());
    }
    sound.musicFailed = !sound.music;
    return sound.music;
}

void FreeSound(ClipSound& sound) {
    if (sound.music) Mix_FreeMusic(sound.music);
    if (sound.chunk) Mix_FreeChunk(sound.chunk);
    sound.music = nullptr;
    sound.chunk = nullptr;
}

bool Sounding(const AudioSource& s) {
    return s.clip && (s.isPlaying() || s.isPaused());
}

// Paused when the game pauses it, and while the output is switched off (it does not advance).
bool HeldBack(const AudioSource& s) {
    return s.isPaused() || !s.isActiveAndEnabled();
}

void ReleaseVoice(std::map<uint64_t, ChannelVoice>::iterator it) {
    Mixer& m = mixer();
    if (it->second.channel >= 0) {
        Mix_HaltChannel(it->second.channel);
        m.channelTaken[it->second.channel] = false;
    }
    m.voices.erase(it);
}

void SyncChannel(AudioSource& s) {
    Mixer& m = mixer();
    auto it = m.voices.find(s.instanceId());
    if (!Sounding(s)) {
        if (it != m.voices.end()) ReleaseVoice(it);
        return;
    }
    Mix_Chunk* chunk = ChunkOf(s.clip);
    if (!chunk) return;
    if (it == m.voices.end()) {
        const bool* free = std::find(std::begin(m.channelTaken), std::end(m.channelTaken), false);
        if (free == std::end(m.channelTaken)) {
            Report("more than " + std::to_string(kSourceChannels) + " outputs sound at once");
            return;
        }
        ChannelVoice v;
        v.channel = static_cast<int>(free - std::begin(m.channelTaken));
        m.channelTaken[v.channel] = true;
        it = m.voices.emplace(s.instanceId(), v).first;
    }
    ChannelVoice& v = it->second;
    v.volume = m.muted || s.mute ? 0 : MixVolume(s.volume);
    Mix_Volume(v.channel, v.volume);
    if (v.clip != s.clip.get() || v.plays != s.playCount()) {
        v.clip = s.clip.get();
        v.plays = s.playCount();
        v.looping = s.loop;
        Mix_FadeInChannel(v.channel, chunk, s.loop ? -1 : 0, kFadeInMs);
    }
    const bool hold = HeldBack(s);
    if (hold && !Mix_Paused(v.channel)) Mix_Pause(v.channel);
    if (!hold && Mix_Paused(v.channel)) Mix_Resume(v.channel);
}

void SyncMusic(AudioSource* s) {
    Mixer& m = mixer();
    Mix_Music* music = s ? MusicOf(s->clip) : nullptr;
    if (!music) {
        if (m.music.clip) Mix_HaltMusic();
        m.music = {};
        return;
    }
    Mix_VolumeMusic(m.muted || m.focusMuted || s->mute ? 0 : MixVolume(s->volume));
    if (m.music.source != s->instanceId() || m.music.clip != s->clip.get() ||
        m.music.plays != s->playCount()) {
        m.music = {s->instanceId(), s->clip.get(), s->playCount()};
        if (Mix_FadeInMusic(music, s->loop ? -1 : 1, kFadeInMs) < 0)
            Report("clip \"" + s->clip->name + "\": " + Mix_GetError());
    }
    const bool hold = HeldBack(*s);
    if (hold && !Mix_PausedMusic()) Mix_PauseMusic();
    if (!hold && Mix_PausedMusic()) Mix_ResumeMusic();
}

void PlayOneShot(const OneShotPlay& shot, const AudioSource& from) {
    Mix_Chunk* chunk = ChunkOf(shot.clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
    if (channel < 0) return;
    // The volume is set before the play, so no sample sounds at the channel's old one.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixer().muted || from.mute ? 0 : MixVolume(shot.volume));
    Mix_FadeInChannel(channel, chunk, 0, kFadeInMs);
}

bool ChunkSounding(const Mix_Chunk* chunk) {
    for (int c = 0; c < kSourceChannels + kOneShotChannels; ++c)
        if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) return true;
    return false;
}

// Clips nobody else holds any more (the data was reloaded) are freed once silent.
void DropUnusedClips() {
    Mixer& m = mixer();
    for (auto it = m.clips.begin(); it != m.clips.end();) {
        ClipSound& sound = it->second;
        // A clip still being made ahead is held by the maker too (once made it is taken).
        const bool making = !sound.chunk && !sound.music && m.maker.Holds(it->first);
        const long heldHere = making ? 2 : 1;
        const bool unused = sound.clip.use_count() == heldHere && m.music.clip != it->first &&
                            !(sound.chunk && ChunkSounding(sound.chunk));
        if (unused) {
            FreeSound(sound);
            it = m.clips.erase(it);
        } else {
            ++it;
        }
    }
    m.maker.DropUnused();
}

}  // namespace

bool StartAudio(bool muted) {
    Mixer& m = mixer();
    if (m.started) {
        m.muted = muted;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        std::fprintf(stderr, "valdrenne: no audio (%s); the game runs silent\n", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
        std::fprintf(stderr, "valdrenne: no audio device (%s); the game runs silent\n",
                     Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // OGG support is only needed by clips read from .ogg files; they say so when it is missing.
    Mix_Init(MIX_INIT_OGG);
    int channels = 0;
    Mix_QuerySpec(&m.freq, &m.format, &channels);
    m.channels = channels;
    Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
    Mix_ReserveChannels(kSourceChannels);
    Mix_GroupChannels(kSourceChannels, kSourceChannels + kOneShotChannels - 1, kOneShotGroup);
    m.started = true;
    m.muted = muted;
    return true;
}

void StopAudio() {
    Mixer& m = mixer();
    if (!m.started) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [clip, sound] : m.clips) FreeSound(sound);
    m.clips.clear();
    m.voices.clear();
    std::fill(std::begin(m.channelTaken), std::end(m.channelTaken), false);
    m.music = {};
    m.reported.clear();
    m.maker.Stop();
    m.madeAheadFor.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.started = false;
}

void SyncAudio() {
    Mixer& m = mixer();
    if (!m.started) return;
    MakeClipsAhead();
    ReportClipsThatFailedAhead();
    std::set<uint64_t> live;
    AudioSource* music = nullptr;
    // Outputs of loaded scenes only: a template's outputs never play.
    for (AudioSource* s : AudioSource::Instances()) {
        if (!Lifecycle::registered(s)) continue;
        live.insert(s->instanceId());
        for (const OneShotPlay& shot : s->TakeOneShots()) PlayOneShot(shot, *s);
        if (s->traceAs == "music") {
            // Made when the output first holds the clip, not when it first plays.
            if (s->clip) MusicOf(s->clip);
            if (!music && Sounding(*s)) music = s;
        } else {
            if (s->clip) ChunkOf(s->clip);
            SyncChannel(*s);
        }
    }
    SyncMusic(music);
    for (auto it = m.voices.begin(); it != m.voices.end();) {
        auto next = std::next(it);
        if (!live.count(it->first)) ReleaseVoice(it);
        it = next;
    }
    DropUnusedClips();
}

void SetFocusMute(bool muted) {
    Mixer& m = mixer();
    m.focusMuted = muted;
    if (m.started && muted) Mix_VolumeMusic(0);
    // Unmuting waits for the next SyncAudio, which knows the music output's own volume.
}

MixerView ViewMixer() {
    Mixer& m = mixer();
    MixerView v;
    v.started = m.started;
    if (!m.started) return v;
    v.musicPlaying = Mix_PlayingMusic() != 0;
    v.musicPaused = Mix_PausedMusic() != 0;
    v.musicVolume = Mix_VolumeMusic(-1);
    Mix_Music* current = nullptr;
    if (m.music.clip)
        if (auto it = m.clips.find(m.music.clip); it != m.clips.end()) current = it->second.music;
    v.musicPosition = current ? Mix_GetMusicPosition(current) : 0;
    for (int c = kSourceChannels; c < kSourceChannels + kOneShotChannels; ++c)
        v.oneShotsPlaying += Mix_Playing(c) != 0;
    v.clipsMadeAhead = mixer().maker.Waiting();
    return v;
}

OutputView ViewOutput(const AudioSource& source) {
    const Mixer& m = mixer();
    OutputView v;
    auto it = m.voices.find(source.instanceId());
    if (!m.started || it == m.voices.end()) return v;
    const int c = it->second.channel;
    v.playing = Mix_Playing(c) != 0;
    v.paused = Mix_Paused(c) != 0;
    v.looping = it->second.looping;
    v.volume = it->second.volume;
    return v;
}

std::vector<std::string> TakeAudioErrors() {
    std::vector<std::string> taken;
    taken.swap(mixer().errors);
    return taken;
}

}  // namespace vd::runtime::sdl
