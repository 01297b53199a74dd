#include "battle_ui/tutorial.h"

#include "core/global_value.h"
#include "core/tutorial_hold.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"

namespace vd {

void Tutorial::Start() {
    nameLv = SceneManager::ActiveSceneName();
    // The overlay object named "5" is kept out of play.
    if (gameObject()->name() == "5") {
        canTotorial = false;
        return;
    }
    if (showOnce && GlobalValue::isBattleTutorialSeen()) {
        canTotorial = false;
        gameObject()->SetActive(false);
        return;
    }
    if (canvasG) canvasG->alpha = 0;
    Invoke(&Tutorial::ShowTutorial, timeDelay);
}

void Tutorial::ShowTutorial() {
    // Due after the battle has ended, the hint would stand over the victory or defeat panel.
    if (Store::GetInt("isGameEnd", 0) != 0) return;
    if (canvasG) canvasG->alpha = 1;
    if (objTutorial) objTutorial->SetActive(true);
    Time::setTimeScale(0);
    TutorialHold::Hold(this);
}

void Tutorial::Update() {
    // Level 8's hint is not dismissed by a tap.
    if (!canTotorial || !Input::pointerDown() || nameLv == "8") return;
    if (!objTutorial || !objTutorial->activeInHierarchy()) return;
    Time::setTimeScale(1);
    TutorialHold::Release(this);
    CancelInvoke();
    if (showOnce) GlobalValue::isBattleTutorialSeen(true);
    gameObject()->SetActive(false);
}

VD_REGISTER_COMPONENT(Tutorial, Behaviour) {
    b.field("canvasG", &Tutorial::canvasG);
    b.field("textTutorial", &Tutorial::textTutorial);
    b.field("objTutorial", &Tutorial::objTutorial);
    b.field("timeDelay", &Tutorial::timeDelay);
    b.field("canTotorial", &Tutorial::canTotorial);
    b.field("nameLv", &Tutorial::nameLv);
    b.field("showOnce", &Tutorial::showOnce);
    b.op("ShowTutorial", &Tutorial::ShowTutorial);
}

}  // namespace vd
