// What the physics world keeps for one registered collider (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics.h"
#include "runtime/physics/pair_verdicts.h"
#include "runtime/physics/world_pose.h"

namespace vd::runtime {

struct BodyState;

enum class ShapeKind { None, Box, Circle, Polygon, Edge };
ShapeKind KindOf(const Collider2D& c);

// The shape fields of a collider as they were when its fixtures were made.
struct ShapeParams {
    bool isTrigger = false;
    Vec2 offset;
    Vec2 size;
    float radius = 0;
    std::vector<Vec2> points;

    // Whether the collider's fields still match (cheap: no copies).
    bool Matches(const Collider2D& c, ShapeKind kind) const;
    void Read(const Collider2D& c, ShapeKind kind);
};

// One fixture child in the world's query index.
struct FixtureProxy {
    b2Fixture* fixture = nullptr;
    int child = 0;
    int32_t id = -1;
    float centerX = 0, centerY = 0;  // of its box when last filed
    // Its box when last filed, widened past any rounding of Box2D's own tests: a point or a
    // segment outside it can neither lie in the shape nor meet it.
    b2AABB reach;
    bool whole = false;  // it stands for the whole fixture: one child, not a chain's edge
};

// On whole cache lines: the sync and the overlap search each read a few of its lines.
struct alignas(64) ColliderState {
    Collider2D* collider = nullptr;  // valid while registered
    uint64_t id = 0;                 // the collider's instance id: orders pairs and hits
    ShapeKind kind = ShapeKind::None;
    b2Body* body = nullptr;  // its own static body, or the attached rigid body's
    bool ownsBody = false;
    BodyState* attached = nullptr;
    std::vector<b2Fixture*> fixtures;
    bool built = false;  // fixtures reflect the fields, pose and attachment below
    ShapeParams params;
    WorldPose pose;
    PlaneAngleCache angleOfPose;  // of its own body
    PlaneMap map;                 // collider plane -> body frame
    Vec2 framePosition;           // the attached body's pose when last synced
    float frameCos = 1, frameSin = 0;
    FrameInputs nearMap;   // inputs of the last map onto the body found near `map`
    bool reattach = true;  // a rigid body came or went on its object or above since attached
    int layer = 0;
    // Beside the layer, as marking every moved collider reads the three: the layer whose
    // tree of the query index holds its fixtures, and the one under which it waits to be
    // filed again, if it does.
    int queryLayer = -1;
    int queryMark = -1;
    size_t check = 0;           // index of its quick check in the world
    uint32_t fixturesMade = 0;  // bumped whenever its fixtures are made or dropped

    // What the last search for overlaps saw of it: while that holds, its overlaps with
    // others that did not change either stand as they were. Compared bit for bit by the
    // search (a zero that turns its sign is a change), so it has no operator==.
    struct OverlapView {
        const b2Body* body = nullptr;
        float x = 0, y = 0, c = 1, s = 0;
        int bodyType = -1;
        uint32_t fixturesMade = 0;
        int layer = 0;
    };
    // The search reads these first, together, of every collider.
    OverlapView seen;
    bool seenValid = false;
    bool overlapStale = false;  // changed since the last search: set while it ends overlaps
    // Where the world's index of colliders on no dynamic body holds it: in the tree of
    // solids or in that of triggers, never both.
    int restingBucket = -1;
    int32_t restingProxy = -1, restingTriggerProxy = -1;
    // Its body's transform in `seen`.
    b2Transform seenTransform() const {
        b2Transform xf;
        xf.p.Set(seen.x, seen.y);
        xf.q.s = seen.s;
        xf.q.c = seen.c;
        return xf;
    }
    // Its one polygon of at most four corners as made on its body, copied at the making of
    // its fixtures counted in `cornersMade`, so that the search boxes it reading no fixture.
    uint32_t cornersMade = 0;  // fixturesMade + 1 then; 0: never copied
    int cornerCount = 0;       // 0: not a collider of one such polygon
    float cornerRadius = 0;
    b2Vec2 corners[4];
    uint64_t pairSerial = 0;  // names it to the search's kept answers; 0 until it has one
    KeptVerdicts kept;        // those of the pairs it tested from its side
    std::vector<FixtureProxy> queryProxies;  // its fixture children in the query index

    bool dynamic() const { return body && body->GetType() == b2_dynamicBody; }
    bool isTrigger() const { return params.isTrigger; }
};

// The box of a polygon's corners with its radius on a body at `xf`, as Box2D finds it.
inline b2AABB PolygonBox(const b2Transform& xf, const b2Vec2* corners, int count, float radius) {
    b2Vec2 lower = b2Mul(xf, corners[0]);
    b2Vec2 upper = lower;
    for (int i = 1; i < count; ++i) {
        const b2Vec2 v = b2Mul(xf, corners[i]);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    const b2Vec2 r(radius, radius);
    b2AABB box;
    box.lowerBound = lower - r;
    box.upperBound = upper + r;
    return box;
}

// The box of one fixture child where its body is now: Box2D's own boxes are missing for
// bodies kept out of its broad phase, and swept over the last step for moving ones. Inline:
// the overlap searches box hundreds of fixtures every step.
inline b2AABB FixtureBox(const b2Fixture& f, int child) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    b2AABB box;
    if (f.GetType() != b2Shape::e_polygon) {
        f.GetShape()->ComputeAABB(&box, xf, child);
        return box;
    }
    // Box2D's own sums in its own order, without the call through the shape: most fixtures
    // are boxes.
    const auto& s = static_cast<const b2PolygonShape&>(*f.GetShape());
    return PolygonBox(xf, s.m_vertices, s.m_count, s.m_radius);
}

// The state behind a fixture.
inline ColliderState* StateOf(uintptr_t userData) {
    return reinterpret_cast<ColliderState*>(userData);
}

}  // namespace vd::runtime
