// Rewarded-video advertising: the service, its notifications and their listeners.
#pragma once

#include <string>

namespace vd {

// The notifications of a rewarded video, in the order a watched video sends them.
enum class AdEvent { Loaded, Failed, Opening, Started, Rewarded, Closed, Left };

// Lower-case name of a notification ("loaded", "failed", ..., "left").
const char* AdEventName(AdEvent e);
// The notification of that name; false when there is none.
bool AdEventFromName(const std::string& name, AdEvent& out);

// Receives the notifications of the rewarded-video service. Implemented by components: the
// service holds its listeners weakly, so a destroyed listener is simply skipped.
class IRewardedVideoListener {
  public:
    virtual ~IRewardedVideoListener() = default;
    virtual void OnRewardedVideo(AdEvent e) = 0;
};

// A rewarded-video service of the platform.
class RewardedVideoService {
  public:
    virtual ~RewardedVideoService() = default;
    // Starts with the application's identifier at the advertising network.
    virtual void Initialize(const std::string& appId) = 0;
    // Requests a video for an ad unit; "loaded" or "failed" follows.
    virtual void Load(const std::string& adUnitId) = 0;
    // Whether a video is ready to show.
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video; "opening", "started", "rewarded" and "closed" follow.
    virtual void Show() = 0;
};

// The desktop service: no network; notifications come from the driver's "ad" command or
// tests. A "loaded" notification makes a video ready; "failed" or "opening" uses it up.
class SimulatedRewardedVideo final : public RewardedVideoService {
  public:
    void Initialize(const std::string& id) override { appId = id; }
    void Load(const std::string& adUnitId) override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;

    std::string appId, adUnitId;
    int loadRequests = 0;
    int showRequests = 0;  // counted only while a video is loaded
    bool loaded = false;
};

namespace Advertising {
// The service in use (the simulated one unless a backend installed another).
RewardedVideoService& RewardedVideo();
// The simulated service, whether or not it is the one in use.
SimulatedRewardedVideo& Simulated();
// Installs a platform service; nullptr goes back to the simulated one.
void SetRewardedVideo(RewardedVideoService* service);
// Listeners are called in the order they were added; adding one twice has no effect.
void AddListener(IRewardedVideoListener* listener);
void RemoveListener(IRewardedVideoListener* listener);
// Delivers a notification to every listener at once.
void Notify(AdEvent e);
}  // namespace Advertising

}  // namespace vd
