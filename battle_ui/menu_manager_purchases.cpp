// The battle screen's coin purchases: potions for this battle, increases for good.
#include <algorithm>
#include <string>

#include "battle_ui/menu_manager.h"
#include "core/game_events.h"
#include "core/global_value.h"
#include "core/not_enough_coins.h"
#include "core/sound_manager.h"
#include "core/the_fortrest.h"
#include "platform/store.h"
#include "platform/time.h"

namespace vd {

namespace {
// Takes the price when the player has it; a shortfall gets the not-enough-coins reaction.
bool Pay(int price) {
    // An exact balance is enough: 1250 coins against a price of 1250 leave 0, while 1249 are
    // refused and stay saved as they were.
    const int coins = GlobalValue::SavedCoins();
    if (coins < price) {
        NotEnoughCoins::React();
        return false;
    }
    GlobalValue::SavedCoins(coins - price);
    return true;
}

// A potion works at once: the game resumes and every purchase panel closes.
void PotionBought(MenuManager& m, const char* event, const std::string& status) {
    if (SoundManager* sm = SoundManager::Instance.get())
        SoundManager::PlaySfx(sm->BTsoundUseBoost, m.volumeUseBoost);
    Time::setTimeScale(1);
    // The list holds addresses of the panel references, so a panel that is unset or already
    // inactive is simply skipped.
    for (const Ref<GameObject>* panel :
         {&m.objPotionsPanel, &m.objExtraPanel, &m.objLegendaryPanel})
        if (*panel && (*panel)->activeSelf()) (*panel)->SetActive(false);
    GameEvents::Log(event, status);
}

// Payment comes first, so a refused purchase leaves the stored value, the time scale and the
// panels as they were.
void BuyPotionFlag(MenuManager& m, int price, const char* key, int value, const char* event,
                   const char* status) {
    if (!Pay(price)) return;
    Store::SetInt(key, value);
    PotionBought(m, event, status);
}

// Unlike a potion, an increase leaves the time scale and the panels alone, so the player can go on
// buying from the same panel.
void BuyIncrease(GameObject* obj, int price, const char* key, int factor, const char* event,
                 const char* status) {
    if (!Pay(price)) return;
    Store::SetInt(key, factor);
    if (SoundManager* sm = SoundManager::Instance.get())
        SoundManager::PlaySfx(sm->soundUpgrade, 0.7f);
    // The increase is already paid for and stored here; without an object only the change to the
    // button is skipped.
    if (obj) {
        if (Button* button = obj->GetComponent<Button>()) button->interactable = false;
        // The label is looked for on the button's first child alone, so that child must carry the
        // Text for "DONE" to appear; the count check keeps GetChild from being asked for a child
        // that isn't there.
        Transform* label =
            obj->transform().childCount() > 0 ? obj->transform().GetChild(0) : nullptr;
        if (Text* text = label ? label->gameObject()->GetComponent<Text>() : nullptr)
            text->text = "DONE";
    }
    GameEvents::Log(event, status);
}
}  // namespace

void MenuManager::BuyPotion(int value) {
    if (!Pay(value)) return;
    // Health stops at the maximum, though the full price is taken: at 950 of 1000, a 200 potion
    // ends at 1000 and costs 200. The cast gives std::min two floats, as it needs matching types.
    if (TheFortrest* fortress = TheFortrest::Instance.get()) {
        // One coin buys one point of health.
        fortress->currentHealth =
            std::min(fortress->maxHealth, fortress->currentHealth + static_cast<float>(value));
        // Reports the new health at once, so the HUD does not wait for another health change.
        UpdateHealthbar(fortress->currentHealth, fortress->maxHealth);
    }
    const std::string n = std::to_string(value);
    // The temporary event string lives until the whole call ends, so its c_str() stays valid
    // inside PotionBought. A value of 500 logs "n_potion_500".
    PotionBought(*this, ("n_potion_" + n).c_str(), "potion " + n + " bought");
}

// Both life steal potions write the same key, so a later purchase replaces the earlier value.
void MenuManager::BuyPotionLifeSteal2x() {
    BuyPotionFlag(*this, 1250, "lifeStealX", 2, "n_potion_life_steal_2x",
                  "potion of life steal by 2x bought");
}

void MenuManager::BuyPotionLifeSteal4x() {
    BuyPotionFlag(*this, 2250, "lifeStealX", 4, "n_potion_life_steal_4x",
                  "potion of life steal by 4x bought");
}

// Each damage potion has a key of its own, so buying one leaves the others' flags standing.
void MenuManager::BuyPotionDamage() {
    BuyPotionFlag(*this, 2500, "isPotionDamage", 1, "n_potion_damage", "potion of damage bought");
}

void MenuManager::BuyPotionDamage2() {
    BuyPotionFlag(*this, 4500, "isPotionDamage2", 1, "n_potion_damage_2x",
                  "potion of damage by 2x bought");
}

void MenuManager::BuyPotionDamage3() {
    // The third potion's event carries a 4x name.
    BuyPotionFlag(*this, 8500, "isPotionDamage3", 1, "n_potion_damage_4x",
                  "potion of damage by 4x bought");
}

// The factor is stored as the key's value and also spelled out in the event name and status, so a
// change to it has to be made in all three places.
void MenuManager::BuyIncreasesWeapons(GameObject* obj) {
    BuyIncrease(obj, 6750, "isIncreasesWeapons", 3, "n_special_boost_weapons_3x",
                "special boost weapons by 3x bought");
}

void MenuManager::BuyIncreasesBigBall(GameObject* obj) {
    BuyIncrease(obj, 8250, "isIncreasesBigBall", 9, "n_special_boost_bomb_9x",
                "special boost bomb by 9x bought");
}

void MenuManager::BuyIncreasesFire(GameObject* obj) {
    BuyIncrease(obj, 9500, "isIncreasesFire", 5, "n_special_boost_fire_5x",
                "special boost fire by 5x bought");
}

void MenuManager::BuyIncreasesDamage(GameObject* obj) {
    BuyIncrease(obj, 9750, "isIncreasesDamage", 7, "n_special_boost_damage_7x",
                "special boost damage by 7x bought");
}

void MenuManager::BuyIncreasesArcher(GameObject* obj) {
    BuyIncrease(obj, 9500, "isIncreasesArcher", 3, "n_increase_archer_3x",
                "increase archer by 3x bought");
}

void MenuManager::BuyIncreasesCannon(GameObject* obj) {
    BuyIncrease(obj, 9500, "isIncreasesCannon", 3, "n_increase_cannon_3x",
                "increase cannon by 3x bought");
}

void MenuManager::BuyIncreasesPoison(GameObject* obj) {
    BuyIncrease(obj, 9500, "isIncreasesPoison", 10, "n_increase_poison_10x",
                "increase poison by 10x bought");
}

}  // namespace vd
