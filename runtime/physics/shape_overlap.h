// The overlap test of two shapes, with the same answer as Box2D's b2TestOverlap but without
// its GJK search where a separating-axis test already tells (runtime-internal).
#pragma once

#include <box2d/box2d.h>

namespace vd::runtime {

enum class OverlapVerdict { Apart, Overlap, Unsure };

// What b2TestOverlap would answer for polygons and circles, when they are clearly apart or
// clearly overlap: by more than a margin that covers the rounding of either test. Unsure in the
// thin band between, and for edges and chains.
OverlapVerdict ClearOverlap(const b2Shape& a, const b2Shape& b, const b2Transform& xa,
                            const b2Transform& xb);

// b2TestOverlap(a, ia, b, ib, xa, xb), answered by ClearOverlap where it can.
bool ShapesOverlap(const b2Shape& a, int ia, const b2Shape& b, int ib, const b2Transform& xa,
                   const b2Transform& xb);

}  // namespace vd::runtime
