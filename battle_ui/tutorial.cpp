#include "battle_ui/tutorial.h"

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace vd {

void Tutorial::Start() {
    nameLv = SceneManager::ActiveSceneName();
    // The overlay object named "5" is kept out of play.
    if (gameObject()->name() == "5") {
        canTotorial = false;
        return;
    }
    if (canvasG) canvasG->alpha = 0;
    Invoke(&Tutorial::ShowTutorial, timeDelay);
}

void Tutorial::ShowTutorial() {
    if (canvasG) canvasG->alpha = 1;
    if (objTutorial) objTutorial->SetActive(true);
    Time::setTimeScale(0);
}

void Tutorial::Update() {
    // Level 8's hint is not dismissed by a tap.
    if (!canTotorial || !Input::pointerDown() || nameLv == "8") return;
    if (!objTutorial || !objTutorial->activeInHierarchy()) return;
    Time::setTimeScale(1);
    CancelInvoke();
    gameObject()->SetActive(false);
}

VD_REGISTER_COMPONENT(Tutorial, Behaviour) {
    b.field("canvasG", &Tutorial::canvasG);
    b.field("textTutorial", &Tutorial::textTutorial);
    b.field("objTutorial", &Tutorial::objTutorial);
    b.field("timeDelay", &Tutorial::timeDelay);
    b.field("canTotorial", &Tutorial::canTotorial);
    b.field("nameLv", &Tutorial::nameLv);
    b.op("ShowTutorial", &Tutorial::ShowTutorial);
}

}  // namespace vd
