/*
 * Routes rewarded-video calls to one current service and passes its events on to listeners. The
 * simulated service answers until another is set, and it only records requests: its Load and Show
 * raise no event. Notify marks its video as ready or gone, then calls the listeners. They share
 * one Services object, which the engine's reset hook puts back to its starting state.
 */
#include "platform/advertising.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/ref.h"
#include "runtime/engine.h"

namespace vd {

namespace {
// Indexed by the value of AdEvent, so the order must follow the enumeration.
constexpr const char* kNames[] = {"loaded",   "failed", "opening", "started",
                                  "rewarded", "closed", "left"};

struct Services {
    SimulatedRewardedVideo simulated;
    RewardedVideoService* current = nullptr;
    // Not owned: an entry whose listener is gone tests false and is swept out by RemoveListener or
    // Notify.
    std::vector<Ref<IRewardedVideoListener>> listeners;
};

Services& services() {
    static Services s;
    return s;
}

[[maybe_unused]] const bool installed = [] {
    runtime::Engine::Get().hooks().onReset.push_back([] {
        Services& s = services();
        s.simulated = {};
        s.current = nullptr;
        s.listeners.clear();
    });
    return true;
}();
}  // namespace

const char* AdEventName(AdEvent e) {
    return kNames[static_cast<int>(e)];
}

bool AdEventFromName(const std::string& name, AdEvent& out) {
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (name == kNames[i]) {
            out = static_cast<AdEvent>(i);
            return true;
        }
    }
    return false;
}

void SimulatedRewardedVideo::Load(const std::string& unit) {
    adUnitId = unit;
    ++loadRequests;
}

void SimulatedRewardedVideo::Show() {
    if (loaded) ++showRequests;
}

namespace Advertising {

RewardedVideoService& RewardedVideo() {
    Services& s = services();
    return s.current ? *s.current : s.simulated;
}

SimulatedRewardedVideo& Simulated() {
    return services().simulated;
}

// Null brings the simulated service back.
void SetRewardedVideo(RewardedVideoService* service) {
    services().current = service;
}

void AddListener(IRewardedVideoListener* listener) {
    auto& l = services().listeners;
    if (!listener || std::find(l.begin(), l.end(), listener) != l.end()) return;
    l.emplace_back(listener);
}

void RemoveListener(IRewardedVideoListener* listener) {
    std::erase_if(services().listeners, [listener](const Ref<IRewardedVideoListener>& r) {
        return !r || r.get() == listener;
    });
}

void Notify(AdEvent e) {
    SimulatedRewardedVideo& sim = services().simulated;
    // Set before the walk, so a handler of Loaded can call Show at once and have it counted.
    if (e == AdEvent::Loaded) sim.loaded = true;
    if (e == AdEvent::Failed || e == AdEvent::Opening) sim.loaded = false;
    // Handlers may add or remove listeners (or request a new video): walk a copy and skip
    // those removed on the way.
    auto copy = services().listeners;
    // A reference, not a copy: it shows removals made by handlers, while a listener added
    // meanwhile waits for the next event.
    const auto& live = services().listeners;
    for (auto& l : copy) {
        IRewardedVideoListener* p = l.get();
        if (p && std::find(live.begin(), live.end(), p) != live.end()) p->OnRewardedVideo(e);
    }
    std::erase_if(services().listeners, [](const auto& r) { return !r; });
}

}  // namespace Advertising
}  // namespace vd
