// The scene's sound service: music, sound effects and the looping fire sound.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// One per scene that plays sound. Callers use the class-wide helpers, which find the
// newest instance and do nothing when the scene has none or the clip is empty.
class SoundManager : public Behaviour {
    VD_COMPONENT(SoundManager)
  public:
    // The newest sound service created.
    static Ref<SoundManager> Instance;

    float musicEnemyVolume = 0.5f;
    float fireVolume = 0.25f;

    // Outputs added to this object on creation.
    Ref<AudioSource> musicAudio;
    Ref<AudioSource> soundFx;
    Ref<AudioSource> soundFireFX;

    AudioClipRef beginSoundInMainMenu;
    AudioClipRef musicEnemy1;
    AudioClipRef musicEnemy2;
    AudioClipRef musicBoss1;
    AudioClipRef musicBoss2;
    AudioClipRef soundClick;
    AudioClipRef soundClick2;
    AudioClipRef soundPause;
    AudioClipRef soundLose;
    AudioClipRef soundPurchased;
    AudioClipRef soundUpgrade;
    AudioClipRef soundNotEnoughCoin;
    AudioClipRef soundVictoryPanel;
    AudioClipRef soundStar1;
    AudioClipRef soundStar2;
    AudioClipRef soundStar3;
    AudioClipRef BTsoundUseBoost;
    AudioClipRef soundBomb;
    AudioClipRef soundExplosion;
    AudioClipRef soundFire;

    // Volumes of the music, effects and fire outputs (0 without a sound service).
    static float MusicVolume();
    static void MusicVolume(float v);
    static float SoundVolume();
    static void SoundVolume(float v);
    static float SoundVolumeFire();
    static void SoundVolumeFire(float v);

    // Mutes or unmutes the music; it keeps playing underneath, so it resumes where it is.
    static void PauseMusic(bool isPause);
    // Starts `clip` on the music output at `volume`, or at 0 while music is switched off.
    static void PlayMusic(const AudioClipRef& clip, float volume);
    // Starts `clip` on the music output at its current volume.
    static void PlayMusic(const AudioClipRef& clip);
    // Plays `clip` once at SoundVolume x `volume` while sound is switched on.
    static void PlaySfx(const AudioClipRef& clip, float volume);
    // Plays `clip` once at SoundVolume, whatever the sound switch says.
    static void PlaySfx(const AudioClipRef& clip);
    // Plays one of `clips`, picked at random, as the single-clip forms do.
    static void PlaySfx(const std::vector<AudioClipRef>& clips, float volume);
    static void PlaySfx(const std::vector<AudioClipRef>& clips);
    // Starts `clip` on the fire output at `volume`, looping when asked, while sound is on.
    static void PlaySfx(const AudioClipRef& clip, float volume, bool loop);

    static void Click();
    static void ClickBut();
    static void Click2();
    static void PlayBomb();
    static void PlayExplosion();
    // Starts the fire loop; StopFire pauses it.
    static void PlayFire();
    static void StopFire();

    void Awake() override;
    void Start() override;

  private:
    void StartMusic(const AudioClipRef& clip, float volume);
    // The music of a scene, chosen by its name.
    AudioClipRef MusicForScene(const std::string& sceneName) const;
};

}  // namespace vd
