#include "app/campaign/campaign.h"

#include <functional>
#include <limits>
#include <vector>

#include "app/campaign/campaign_report.h"
#include "app/campaign/shopping_policy.h"
#include "battle_ui/menu_victory.h"
#include "core/game_manager.h"
#include "core/global_value.h"
#include "core/the_fortrest.h"
#include "enemies/enemy.h"
#include "meta/shop_item_special.h"
#include "meta/shop_item_upgrade.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "runtime/backends/headless/default_camera.h"
#include "runtime/backends/headless/driver.h"
#include "runtime/backends/headless/script_lookup.h"
#include "runtime/engine.h"
#include "weapons/archer_manager.h"

namespace vd::campaign {

bool ParseIdleMode(const std::string& text, IdleMode& out) {
    if (text == "100") {
        out = IdleMode::Full;
    } else if (text == "50") {
        out = IdleMode::Half;
    } else if (text == "25") {
        out = IdleMode::Quarter;
    } else {
        return false;
    }
    return true;
}

const char* IdleModeName(IdleMode m) {
    switch (m) {
        case IdleMode::Full:
            return "100% idle";
        case IdleMode::Half:
            return "50% idle";
        case IdleMode::Quarter:
            return "25% idle";
    }
    return "";
}

namespace {

using runtime::Engine;
using runtime::headless::FindObjectAnywhere;

// Seconds the end panels may take to show their buttons (stars are shown one by one).
constexpr double kPanelLimit = 10;
// An empty spot of the sky over the field, for taps that only charge the gauges.
constexpr Vec3 kSkyPoint{3, 1, 0};
// Frames a press takes (down, then up) and two to spare, so that one finger's presses never
// overlap and the game has answered a press before the next look.
constexpr int kPressFrames = 4;

// A booster button, and whether it waits for an enemy at the wall rather than on the field.
struct BoosterButton {
    const char* path;
    bool atTheWall;
};
// In the order a player presses them when several glow at once. The shield only helps
// while the wall is struck, so it waits for an enemy there.
constexpr BoosterButton kBoosters[] = {
    {"BoosterCanvas/ButtonBoosterSkill", false},
    {"BoosterCanvas/SpecialSlow/ButtonBoosterSlow", false},
    {"BoosterCanvas/SpecialDamage/ButtonBoosterDamage", false},
    {"BoosterCanvas/ButtonBoosterArcher", false},
    {"BoosterCanvas/SpecialShield/ButtonBoosterShield", true},
};
// The battle items, the stronger of each pair first (using one locks its partner).
constexpr const char* kItems[] = {
    "BoosterCanvas/BoostItemPanel/Items/TA_Button", "BoosterCanvas/BoostItemPanel/Items/DA_Button",
    "BoosterCanvas/BoostItemPanel/Items/FA_Button", "BoosterCanvas/BoostItemPanel/Items/PA_Button"};
constexpr const char* kItemsToggle = "BoosterCanvas/BoostItemPanel/ButtonItems";
// Game seconds the item panel takes to slide in before its buttons are looked for again.
constexpr double kItemPanelSlide = 1.0;

// The store keys the home scene's mode buttons write.
void SelectMode(IdleMode m) {
    switch (m) {
        case IdleMode::Full:
            Store::SetInt("GameMode100Idle", 1);
            break;
        case IdleMode::Half:
            Store::SetInt("GameMode100Idle", 0);
            break;
        case IdleMode::Quarter:
            Store::SetInt("GameMode25Idle", 1);
            Store::SetInt("GameMode100Idle", -1);
            break;
    }
}

bool Shown(const std::string& path) {
    GameObject* o = FindObjectAnywhere(path);
    return o && o->activeInHierarchy();
}

// Where a finger would touch the battlefield at `world`: on the screen and not on a button
// (a tap on the HUD would open its panel).
bool FieldPointAt(Vec3 world, Vec2& screen) {
    screen = runtime::headless::WorldToScreen(world);
    return screen.x >= 0 && screen.y >= 0 && screen.x < Screen::width() &&
           screen.y < Screen::height() && !EventSystem::ButtonAt(screen);
}

bool Alive(const Enemy* e) {
    return e->isPlaying && e->enemyState != ENEMYSTATE::DEATH;
}

// The screen point of the living enemy closest to the fortress on the left, among those a
// finger can reach; false when there is none.
bool NearestEnemyPoint(Vec2& screen) {
    bool found = false;
    float bestX = std::numeric_limits<float>::max();
    for (const Enemy* e : FindObjectsOfType<Enemy>()) {
        if (!Alive(e)) continue;
        const Vec3 p = e->gameObject()->transform().position();
        Vec2 at;
        if (p.x < bestX && FieldPointAt(p, at)) {
            bestX = p.x;
            screen = at;
            found = true;
        }
    }
    return found;
}

// What a player watching the field sees: enemies on the screen, one striking the wall, a boss.
struct FieldView {
    bool enemy = false, atTheWall = false, boss = false;
};

FieldView LookAtTheField() {
    FieldView v;
    for (const Enemy* e : FindObjectsOfType<Enemy>()) {
        Vec2 at;
        if (!Alive(e) || !FieldPointAt(e->gameObject()->transform().position(), at)) continue;
        v.enemy = true;
        v.atTheWall = v.atTheWall || e->enemyState == ENEMYSTATE::ATTACK;
        v.boss = v.boss || e->gameObject()->name().rfind("[BOSS]", 0) == 0;
    }
    return v;
}

// A button's centre on the screen, when the button is shown there.
bool ButtonPoint(const std::string& path, Vec2& screen) {
    GameObject* o = FindObjectAnywhere(path);
    Rect r;
    if (!o || !o->activeInHierarchy() || !EventSystem::ScreenRectOf(o, r)) return false;
    screen = r.center();
    return true;
}

Owned OwnedNow(int maxUpgrade, int maxArchers) {
    Owned o;
    o.archers = GlobalValue::UpgradeArcher();
    o.fortress = GlobalValue::UpgradeStrongWall();
    o.cannon = GlobalValue::UpgradeCannon();
    o.longShoot = GlobalValue::UpgradeLongShoot();
    o.fire = GlobalValue::SpecialFireEquipped() > 0;
    o.shield = GlobalValue::SpecialShieldEquipped() > 0;
    o.slow = GlobalValue::SpecialSlowEquipped() > 0;
    o.damage = GlobalValue::SpecialDamageEquipped() > 0;
    o.maxUpgrade = maxUpgrade;
    o.maxArchers = maxArchers;
    return o;
}

// Archer places on the wall beyond those a new player has.
int FreeArcherPlaces() {
    const ArcherManager* m = ArcherManager::Instance.get();
    return m ? static_cast<int>(m->archers.size()) - m->defaultArchers : 0;
}

// What the player pressed last during a battle.
struct Pressing {
    double itemsToggledAt = -kItemPanelSlide;
    // The button of the last press, until its glow tells whether the game took it.
    std::string pending;
    bool pendingIsItem = false;
};

struct Battle {
    bool won = false;
    bool stalled = false;
    int stars = 0;
    int health = 0;
    int coins = 0;
    double seconds = 0;
};

class Campaign {
  public:
    Campaign(const CampaignOptions& o, std::ostream& out, std::ostream& progress)
        : o_(o), out_(out), progress_(progress) {}

    int Run() {
        SelectMode(o_.mode);
        out_ << RowHeader() << '\n';
        std::vector<LevelResult> rows;
        bool allWon = true;
        for (int level = o_.firstLevel; level <= o_.lastLevel; ++level) {
            LevelResult row;
            row.level = level;
            for (int attempt = 1; attempt <= o_.maxTries && !row.won; ++attempt) {
                progress_ << "campaign: " << IdleModeName(o_.mode) << ", level " << level << " of "
                          << o_.lastLevel << ", try " << attempt << '\n';
                progress_.flush();
                Battle b;
                if (!PlayBattle(level, b)) return 1;
                row.tries = attempt;
                row.won = b.won;
                row.stalled = b.stalled;
                row.stars = b.stars;
                row.health = b.health;
                row.coinsWon += b.coins;
                row.battleSeconds = b.seconds;
                totals_.battleSeconds += b.seconds;
                // A stalled battle has no end panel, so no shop either.
                if (!b.stalled && !Shop(b.won)) return 1;
            }
            allWon = allWon && row.won;
            out_ << FormatRow(row) << '\n';
            out_.flush();
            rows.push_back(row);
        }
        out_ << FormatSummary(IdleModeName(o_.mode), rows, totals_) << '\n';
        return allWon ? 0 : 3;
    }

  private:
    // Steps frames until `done` holds or `seconds` of game time pass; false on a timeout or
    // a failure of the game.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        Engine& e = Engine::Get();
        const double end = Time::time() + seconds;
        // Frames are counted too, in case the game stands still (time scale 0).
        const double frames = seconds * e.settings().fps * 4;
        for (double i = 0; i < frames && Time::time() < end; ++i) {
            if (done()) return true;
            if (e.failureStatus()) return false;
            e.Step();
        }
        return done();
    }

    void Tap(Vec2 screen) {
        Input::QueuePointerDown(screen);
        Input::QueuePointerUp(screen);
        fingerFreeAt_ = Time::frameCount() + kPressFrames;
    }

    bool FingerFree() const { return Time::frameCount() >= fingerFreeAt_; }

    // The player's taps during a battle: in "50%" anywhere (every tap charges the gauges),
    // in "25%" on the nearest enemy (the archers shoot where the player taps).
    void TapIfDue(double& nextTap) {
        if (o_.mode == IdleMode::Full || Time::time() < nextTap || !FingerFree()) return;
        nextTap = Time::time() + o_.tapInterval;
        Vec2 at;
        if (o_.mode == IdleMode::Half ? FieldPointAt(kSkyPoint, at) : NearestEnemyPoint(at))
            Tap(at);
    }

    // A tapping player presses a booster as soon as its button glows (one at a time), while
    // there is an enemy on the field for it to act on; and once a boss has come onto the
    // field, opens the item panel and uses every battle item whose button glows. The press is
    // a tap on the button: the game takes it or refuses it as it would a finger's, and the
    // glow going out shows which.
    void UseBoostersAndItems(Pressing& p) {
        if (o_.mode == IdleMode::Full || Time::timeScale() != 1 || !FingerFree()) return;
        if (!p.pending.empty()) {
            if (Shown(p.pending + "/Glow")) {
                progress_ << "campaign: the press of \"" << p.pending << "\" was refused\n";
            } else {
                ++(p.pendingIsItem ? totals_.itemsUsed : totals_.boostersPressed);
            }
            p.pending.clear();
        }
        const FieldView field = LookAtTheField();
        if (!field.enemy) return;
        Vec2 at;
        for (const BoosterButton& b : kBoosters) {
            if (b.atTheWall && !field.atTheWall) continue;
            if (Shown(std::string(b.path) + "/Glow") && ButtonPoint(b.path, at)) {
                Press(p, at, b.path, false);
                return;
            }
        }
        if (!field.boss) return;
        bool anyReady = false;
        for (const char* item : kItems) {
            if (!Shown(std::string(item) + "/Glow")) continue;
            anyReady = true;
            const Button* under = ButtonPoint(item, at) ? EventSystem::ButtonAt(at) : nullptr;
            if (under && under->gameObject() == FindObjectAnywhere(item)) {
                Press(p, at, item, true);
                return;
            }
        }
        // The items are shown on their panel only: slide it in, and give it time to arrive.
        if (anyReady && Time::time() >= p.itemsToggledAt + kItemPanelSlide &&
            ButtonPoint(kItemsToggle, at)) {
            Press(p, at, "", false);
            p.itemsToggledAt = Time::time();
        }
    }

    void Press(Pressing& p, Vec2 at, const std::string& button, bool item) {
        Tap(at);
        p.pending = button;
        p.pendingIsItem = item;
    }

    // A new player's tutorials stop the battle until the player answers: a tap on level 1's
    // hint, a press of the big ball when level 4's booster tutorial points at it. A press
    // takes two frames, so one answer at a time.
    void AnswerTutorial(int& answeredAt) {
        if (Time::timeScale() != 0 || Time::frameCount() < answeredAt + 3) return;
        Vec2 at;
        Rect r;
        if (Shown("Canvas/BattleTutorial/Hint") && FieldPointAt(kSkyPoint, at)) {
            Tap(at);
        } else if (GameObject* ball = FindObjectAnywhere("BoosterCanvas/ButtonBoosterSkill");
                   ball && Shown("BoosterCanvas/BoosterTutorial/PressBall") &&
                   EventSystem::ScreenRectOf(ball, r)) {
            Tap(r.center());
        } else {
            return;
        }
        answeredAt = Time::frameCount();
    }

    bool PlayBattle(int level, Battle& b) {
        const int coinsBefore = GlobalValue::SavedCoins();
        // What a level button of the map does.
        GlobalValue::levelPlaying = level;
        std::string error;
        if (!runtime::headless::LoadSceneNow(std::to_string(level), error)) {
            progress_ << "campaign: cannot load level " << level << ": " << error << '\n';
            return false;
        }
        auto state = [] {
            GameManager* gm = GameManager::Instance.get();
            return gm ? gm->State : GameState::Menu;
        };
        if (!RunUntil([&] { return state() == GameState::Playing; }, 30)) {
            progress_ << "campaign: level " << level << " did not start\n";
            return false;
        }
        const double start = Time::time();
        double nextTap = start;
        int answeredAt = -3;
        Pressing pressing;
        const bool ended = RunUntil(
            [&] {
                const GameState s = state();
                if (s == GameState::Success || s == GameState::GameOver) return true;
                AnswerTutorial(answeredAt);
                TapIfDue(nextTap);
                UseBoostersAndItems(pressing);
                return false;
            },
            o_.battleLimit);
        if (Engine::Get().failureStatus()) return false;
        b.seconds = Time::time() - start;
        if (!ended) {
            b.stalled = true;
            return true;
        }
        b.won = state() == GameState::Success;
        if (b.won) {
            if (TheFortrest* f = TheFortrest::Instance.get())
                b.health = static_cast<int>(f->currentHealth);
            // The stars are stored when the victory panel shows its buttons.
            if (!RunUntil([] { return Shown("Canvas/VictotyUI/Buttons"); }, kPanelLimit)) {
                progress_ << "campaign: the victory panel of level " << level
                          << " showed no buttons\n";
                return false;
            }
            b.stars = GlobalValue::LevelStar(level);
        } else if (!RunUntil([] { return Shown("Canvas/FailUI/Buttons"); }, kPanelLimit)) {
            progress_ << "campaign: the defeat panel of level " << level << " showed no buttons\n";
            return false;
        }
        b.coins = GlobalValue::SavedCoins() - coinsBefore;
        return true;
    }

    // A press and release on a button, as a player's finger gives it; false when the button
    // is not shown or something else would take the press.
    bool Click(const std::string& path) {
        GameObject* o = FindObjectAnywhere(path);
        Rect r;
        if (!o || !o->activeInHierarchy() || !EventSystem::ScreenRectOf(o, r)) {
            progress_ << "campaign: no button \"" << path << "\" to press\n";
            return false;
        }
        const Button* under = EventSystem::ButtonAt(r.center());
        if (!under || under->gameObject() != o) {
            progress_ << "campaign: the button \"" << path << "\" does not take a press\n";
            return false;
        }
        Tap(r.center());
        // The press lands in one frame, the release (the click) in the next.
        Engine::Get().Step();
        Engine::Get().Step();
        return true;
    }

    // The shopping list, bought from the end panel's shop while the coins last.
    bool Shop(bool won) {
        if (!Click(won ? "Canvas/VictotyUI/Buttons/ButtonShop"
                       : "Canvas/FailUI/Buttons/ButtonShop"))
            return false;
        for (;;) {
            const ShopItemUpgrade* archers = nullptr;
            if (GameObject* o = FindObjectAnywhere(ShopItemPath(Goods::Archers)))
                archers = o->GetComponent<ShopItemUpgrade>();
            const int maxUpgrade = archers ? archers->maxUpgrade : 5;
            const std::optional<Goods> want = NextWanted(OwnedNow(maxUpgrade, FreeArcherPlaces()));
            if (!want) return true;
            if (!Click(ShopTabPath(*want))) return false;
            // The tab's items start (and read their prices) in the next frame.
            Engine::Get().Step();
            GameObject* item = FindObjectAnywhere(ShopItemPath(*want));
            int price = -1;
            if (item) {
                if (const auto* u = item->GetComponent<ShopItemUpgrade>()) price = u->coinPrice;
                if (const auto* s = item->GetComponent<ShopItemSpecial>()) price = s->coinPrice;
            }
            if (price < 0) {
                progress_ << "campaign: the shop has no " << GoodsName(*want) << " item\n";
                return false;
            }
            const int coins = GlobalValue::SavedCoins();
            if (coins < price) return true;
            if (!Click(std::string(ShopItemPath(*want)) + "/ButtonBuy")) return false;
            if (GlobalValue::SavedCoins() != coins - price) {
                progress_ << "campaign: buying " << GoodsName(*want) << " for " << price
                          << " coins left " << GlobalValue::SavedCoins() << " of " << coins << '\n';
                return false;
            }
            totals_.coinsSpent += price;
            progress_ << "campaign: bought " << GoodsName(*want) << " for " << price << " coins\n";
        }
    }

    const CampaignOptions& o_;
    std::ostream& out_;
    std::ostream& progress_;
    CampaignTotals totals_;
    // The frame from which the player's finger may press again.
    int fingerFreeAt_ = 0;
};

}  // namespace

int RunCampaign(const CampaignOptions& options, std::ostream& out, std::ostream& progress) {
    return Campaign(options, out, progress).Run();
}

}  // namespace vd::campaign
