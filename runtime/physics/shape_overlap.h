// The overlap test of two shapes, with the same answer as Box2D's b2TestOverlap but without
// its GJK search where a separating-axis test already tells (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <algorithm>

namespace vd::runtime {

enum class OverlapVerdict { Apart, Overlap, Unsure };

// How ClearOverlap found its answer, by b2TestOverlap's answer for the distance between the
// cores (the shapes less their radii): enough to tell that it stands after the shapes moved
// a little without turning.
struct OverlapMargin {
    OverlapVerdict verdict = OverlapVerdict::Unsure;
    // Apart: at most the cores' distance. Overlap: at least it; or, when `deep`, the cores
    // overlap, and it is at least their separation along any axis (below zero).
    float bound = 0;
    bool deep = false;
    float radii = 0;  // the two shapes' radii
    float reach = 0;  // how far their points reach from their bodies' origins, both together
    float slack = 0;  // the margin the answer was found with
};

// What b2TestOverlap would answer for polygons and circles, when they are clearly apart or
// clearly overlap: by more than a margin that covers the rounding of either test. Unsure in the
// thin band between, and for edges and chains. Fills `margin` if given.
OverlapVerdict ClearOverlap(const b2Shape& a, const b2Shape& b, const b2Transform& xa,
                            const b2Transform& xb, OverlapMargin* margin = nullptr);

// Whether b2TestOverlap gives the answer of `m`, found by ClearOverlap for two shapes at xa0
// and xb0, at xa and xb too: both turned exactly as before, and moved against each other by
// less than the margin allows.
bool VerdictHolds(const OverlapMargin& m, const b2Transform& xa0, const b2Transform& xb0,
                  const b2Transform& xa, const b2Transform& xb);

// The gap two boxes must leave between them for BoxesClearlyApart: beyond the rounding and
// tolerance of b2TestOverlap for shapes of their size and place.
float BoxSlack(const b2AABB& a, const b2AABB& b);

// Whether b2TestOverlap answers false for any two shapes within the two boxes (each the Box2D
// box of a shape where it is, or a box around such). Inline: the overlap search asks it of
// every candidate, and most boxes meet.
inline bool BoxesClearlyApart(const b2AABB& a, const b2AABB& b) {
    const float gap =
        std::max(std::max(b.lowerBound.x - a.upperBound.x, a.lowerBound.x - b.upperBound.x),
                 std::max(b.lowerBound.y - a.upperBound.y, a.lowerBound.y - b.upperBound.y));
    return gap > 0 && gap > BoxSlack(a, b);
}

// b2TestOverlap(a, ia, b, ib, xa, xb), answered by ClearOverlap where it can.
bool ShapesOverlap(const b2Shape& a, int ia, const b2Shape& b, int ib, const b2Transform& xa,
                   const b2Transform& xb);

}  // namespace vd::runtime
