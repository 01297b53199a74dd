/*
 * Looks for a target by casting lines from checkPoint to evenly spaced points on a segment ahead,
 * stopping at the first line that hits. CheckTarget uses the stored distance, CheckTargetManual
 * the caller's. Each call also overwrites dir, even when no checkPoint is set.
 */
#include "enemies/check_target_helper.h"

namespace vd {

bool CheckTargetHelper::CheckTarget(int direction) {
    return CheckTargetManual(direction, detectDistance);
}

bool CheckTargetHelper::CheckTargetManual(int direction, float customDistance) {
    dir = direction;
    if (!checkPoint) return false;
    const Transform& point = checkPoint->transform();
    const Vec3 from = point.position();
    const Vec3 up = point.up();
    // A world direction: turning checkPoint tilts the end segment but not the way ahead.
    const Vec3 ahead = dir == 1 ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
    const Vec3 far = from + ahead * customDistance;
    limitUp = far + up * width * 0.5f;

    if (numberLineCheck < 0) return false;
    // A single line would otherwise get a 0 x infinity offset, which is NaN.
    const float step = numberLineCheck > 0 ? 1.0f / static_cast<float>(numberLineCheck) : 0.0f;
    for (int i = 0; i <= numberLineCheck; ++i) {
        // Runs from the top end down. Width 5 with numberLineCheck 5 ends the lines at 2.5, 1.5,
        // 0.5, -0.5, -1.5 and -2.5 along the up axis; with 0, the one line goes to the top end.
        const Vec3 end = limitUp - up * width * step * static_cast<float>(i);
        if (Physics2D::Linecast(Vec2(from), Vec2(end), targetLayer.value)) return true;
    }
    return false;
}

VD_REGISTER_COMPONENT(CheckTargetHelper, Behaviour) {
    using C = CheckTargetHelper;
    b.field("detectDistance", &C::detectDistance);
    b.field("width", &C::width);
    b.field("targetLayer", &C::targetLayer);
    b.field("numberLineCheck", &C::numberLineCheck);
    b.field("checkPoint", &C::checkPoint);
    b.field("dir", &C::dir);
    b.field("limitUp", &C::limitUp);
    b.op("CheckTarget", &C::CheckTarget);
    b.op("CheckTargetManual", &C::CheckTargetManual);
}

}  // namespace vd
