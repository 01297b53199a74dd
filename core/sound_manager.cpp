/*
 * Plays music, one-shot effects and a loopable fire sound through three audio outputs, which Awake
 * adds to the object. The static helpers reach them through Instance, so once a newer service has
 * run Awake they act on that one, while Start uses its own object's output. Start picks the track
 * from the active scene's name. The GlobalValue switches are read in StartMusic and in the PlaySfx
 * forms that take a volume; the other calls do not look at them.
 */
#include "core/sound_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>

#include "core/global_value.h"
#include "platform/device.h"
#include "platform/scene.h"

namespace vd {

Ref<SoundManager> SoundManager::Instance;

namespace {
SoundManager* current() {
    return SoundManager::Instance.get();
}

float volumeOf(const Ref<AudioSource>& out) {
    return out ? out->volume : 0.0f;
}
void setVolumeOf(const Ref<AudioSource>& out, float v) {
    if (out) out->volume = v;
}

bool isOneOf(int n, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

// A level scene is named by its number alone: digits only, no sign or spaces.
bool parseLevelNumber(const std::string& s, int& out) {
    // The digit test is needed because from_chars alone would accept a leading minus. The lambda
    // takes unsigned char since isdigit is undefined for negative values.
    if (s.empty() ||
        !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    // A number too large for int sets ec, so such a name counts as no level at all instead of a
    // wrapped number.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}
}  // namespace

// The outputs are created here, not in Start, because the helpers and this object's own Start need
// them in place.
void SoundManager::Awake() {
    Instance = this;
    musicAudio = gameObject()->AddComponent<AudioSource>();
    musicAudio->loop = true;
    musicAudio->volume = 0.5f;
    musicAudio->traceAs = "music";
    soundFx = gameObject()->AddComponent<AudioSource>();
    soundFireFX = gameObject()->AddComponent<AudioSource>();
}

// On its own outputs, even when a newer service exists already.
void SoundManager::Start() {
    StartMusic(MusicForScene(SceneManager::ActiveSceneName()), musicEnemyVolume);
}

// Menus are matched without regard to case, then boss levels by list, then the rest by parity. For
// example, "Menu" gives musicEnemy1, "30" musicBoss1, "27" musicBoss2, "7" musicEnemy2 and "8"
// musicEnemy1.
AudioClipRef SoundManager::MusicForScene(const std::string& sceneName) const {
    std::string lower = sceneName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "logo" || lower == "menu") return musicEnemy1;
    int n = 0;
    // Scenes that are neither menus nor levels ("Tutorial", test scenes) are not covered by
    // the level rules; our choice is the first enemy music, as for the menus.
    if (!parseLevelNumber(sceneName, n)) return musicEnemy1;
    // Both boss lists must be tested before the parity rule, which would otherwise claim their
    // numbers: 27 is odd and would get musicEnemy2.
    if (isOneOf(n, {10, 20, 30, 40, 50, 60, 70})) return musicBoss1;
    if (isOneOf(n, {27, 28, 39, 43, 44, 45, 46, 48, 49, 68, 69})) return musicBoss2;
    return n % 2 != 0 ? musicEnemy2 : musicEnemy1;
}

// ---- volumes ----

float SoundManager::MusicVolume() {
    return current() ? volumeOf(current()->musicAudio) : 0.0f;
}
// Sets the output directly without reading the music switch, so a track that StartMusic began at 0
// becomes audible from here.
void SoundManager::MusicVolume(float v) {
    if (current()) setVolumeOf(current()->musicAudio, v);
}
float SoundManager::SoundVolume() {
    return current() ? volumeOf(current()->soundFx) : 0.0f;
}
void SoundManager::SoundVolume(float v) {
    if (current()) setVolumeOf(current()->soundFx, v);
}
float SoundManager::SoundVolumeFire() {
    return current() ? volumeOf(current()->soundFireFX) : 0.0f;
}
void SoundManager::SoundVolumeFire(float v) {
    if (current()) setVolumeOf(current()->soundFireFX, v);
}

// ---- music ----

void SoundManager::PauseMusic(bool isPause) {
    SoundManager* sm = current();
    // Mute is separate from volume, so the level set before the pause is still there after it.
    if (sm && sm->musicAudio) sm->musicAudio->setMute(isPause);
}

void SoundManager::PlayMusic(const AudioClipRef& clip, float volume) {
    if (SoundManager* sm = current()) sm->StartMusic(clip, volume);
}

// Shared by Start and the static PlayMusic. An empty clip leaves the current track running, since
// the check comes before any change.
void SoundManager::StartMusic(const AudioClipRef& clip, float volume) {
    if (!clip || !musicAudio) return;
    musicAudio->clip = clip;
    // With music switched off the track still runs, silently, so switching on needs no restart.
    musicAudio->volume = GlobalValue::isMusic() ? volume : 0.0f;
    musicAudio->Play();
}

// Leaves the volume alone: if the last track was started at 0 because music was off, this one is
// silent too.
void SoundManager::PlayMusic(const AudioClipRef& clip) {
    SoundManager* sm = current();
    if (!sm || !clip || !sm->musicAudio) return;
    sm->musicAudio->clip = clip;
    sm->musicAudio->Play();
}

// ---- effects ----

void SoundManager::PlaySfx(const AudioClipRef& clip, float volume) {
    if (!GlobalValue::isSound()) return;
    SoundManager* sm = current();
    // The output's own volume (SoundVolume) scales the one-shot.
    if (sm && clip && sm->soundFx) sm->soundFx->PlayOneShot(clip, volume);
}

// Does not consult the sound switch, unlike the form with a volume, so choosing an overload also
// decides whether the player's setting applies.
void SoundManager::PlaySfx(const AudioClipRef& clip) {
    SoundManager* sm = current();
    if (sm && clip && sm->soundFx) sm->soundFx->PlayOneShot(clip, 1.0f);
}

void SoundManager::PlaySfx(const std::vector<AudioClipRef>& clips, float volume) {
    // An empty list must be caught before the draw, because no index into it is valid.
    if (!current() || clips.empty()) return;
    PlaySfx(clips[Random::Range(0, static_cast<int>(clips.size()))], volume);
}

void SoundManager::PlaySfx(const std::vector<AudioClipRef>& clips) {
    if (!current() || clips.empty()) return;
    PlaySfx(clips[Random::Range(0, static_cast<int>(clips.size()))]);
}

// Uses clip and Play instead of PlayOneShot, since a one-shot can neither loop nor be paused by
// StopFire. The output holds one clip, so each call replaces the previous clip, volume and loop
// setting, including a volume set through SoundVolumeFire.
void SoundManager::PlaySfx(const AudioClipRef& clip, float volume, bool loop) {
    if (!GlobalValue::isSound()) return;
    SoundManager* sm = current();
    if (!sm || !clip || !sm->soundFireFX) return;
    sm->soundFireFX->clip = clip;
    sm->soundFireFX->volume = volume;
    sm->soundFireFX->loop = loop;
    sm->soundFireFX->Play();
}

void SoundManager::Click() {
    // The instance is checked here as well as in PlaySfx, because the clip itself is read from it.
    if (current()) PlaySfx(current()->soundClick, 0.6f);
}
void SoundManager::ClickBut() {
    if (current()) PlaySfx(current()->soundClick, 0.6f);
}
void SoundManager::Click2() {
    if (current()) PlaySfx(current()->soundClick2, 0.8f);
}
void SoundManager::PlayBomb() {
    if (current()) PlaySfx(current()->soundBomb, 0.5f);
}
void SoundManager::PlayExplosion() {
    if (current()) PlaySfx(current()->soundExplosion, 0.6f);
}
void SoundManager::PlayFire() {
    // The third argument selects the overload that plays on the fire output; without it the clip
    // would be a one-shot that StopFire cannot reach.
    if (current()) PlaySfx(current()->soundFire, current()->fireVolume, true);
}
// Ignores the sound switch, so a loop already running can still be halted after sound is turned
// off.
void SoundManager::StopFire() {
    SoundManager* sm = current();
    if (sm && sm->soundFireFX) sm->soundFireFX->Pause();
}

VD_REGISTER_COMPONENT(SoundManager, Behaviour) {
    using C = SoundManager;
    b.staticField("Instance", &C::Instance);
    b.field("musicEnemyVolume", &C::musicEnemyVolume);
    b.field("fireVolume", &C::fireVolume);
    b.field("musicAudio", &C::musicAudio);
    b.field("soundFx", &C::soundFx);
    b.field("soundFireFX", &C::soundFireFX);
// The macro turns the member's name into the registered name, so renaming a member also changes
// the name its field is registered under.
#define VD_CLIP(Name) b.field(#Name, &C::Name)
    VD_CLIP(beginSoundInMainMenu);
    VD_CLIP(musicEnemy1);
    VD_CLIP(musicEnemy2);
    VD_CLIP(musicBoss1);
    VD_CLIP(musicBoss2);
    VD_CLIP(soundClick);
    VD_CLIP(soundClick2);
    VD_CLIP(soundPause);
    VD_CLIP(soundLose);
    VD_CLIP(soundPurchased);
    VD_CLIP(soundUpgrade);
    VD_CLIP(soundNotEnoughCoin);
    VD_CLIP(soundVictoryPanel);
    VD_CLIP(soundStar1);
    VD_CLIP(soundStar2);
    VD_CLIP(soundStar3);
    VD_CLIP(BTsoundUseBoost);
    VD_CLIP(soundBomb);
    VD_CLIP(soundExplosion);
    VD_CLIP(soundFire);
#undef VD_CLIP
    b.staticProperty<float>("MusicVolume", &C::MusicVolume, &C::MusicVolume);
    b.staticProperty<float>("SoundVolume", &C::SoundVolume, &C::SoundVolume);
    b.staticProperty<float>("SoundVolumeFire", &C::SoundVolumeFire, &C::SoundVolumeFire);

    using Clip = const AudioClipRef&;
    using Clips = const std::vector<AudioClipRef>&;
    b.staticOp("PauseMusic", &C::PauseMusic);
    // Each cast picks one overload, as the bare address of an overloaded function is ambiguous.
    b.staticOp("PlayMusic", static_cast<void (*)(Clip, float)>(&C::PlayMusic));
    b.staticOp("PlayMusic", static_cast<void (*)(Clip)>(&C::PlayMusic));
    b.staticOp("PlaySfx", static_cast<void (*)(Clip, float)>(&C::PlaySfx));
    b.staticOp("PlaySfx", static_cast<void (*)(Clip)>(&C::PlaySfx));
    b.staticOp("PlaySfx", static_cast<void (*)(Clips, float)>(&C::PlaySfx));
    b.staticOp("PlaySfx", static_cast<void (*)(Clips)>(&C::PlaySfx));
    b.staticOp("PlaySfx", static_cast<void (*)(Clip, float, bool)>(&C::PlaySfx));
    b.staticOp("Click", &C::Click);
    b.staticOp("ClickBut", &C::ClickBut);
    b.staticOp("Click2", &C::Click2);
    b.staticOp("PlayBomb", &C::PlayBomb);
    b.staticOp("PlayExplosion", &C::PlayExplosion);
    b.staticOp("PlayFire", &C::PlayFire);
    b.staticOp("StopFire", &C::StopFire);
}

}  // namespace vd
