/*
 * Cuts an outline into convex pieces. The outline is stripped of repeated and straight corners,
 * turned counter-clockwise and returned whole if it is already convex and small enough; otherwise
 * it is cut into triangles, which are then joined back together. Pieces are held as indices into
 * the cleaned points, so two of them share an edge when the same two indices follow each other in
 * opposite order, and coordinates come back only at the end. ConvexHull stands apart from this
 * path and compares Cross with plain zero instead of a scaled tolerance.
 */
#include "runtime/physics/convex_split.h"

#include <algorithm>
#include <cmath>

namespace vd::runtime {

namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. For (0,0), (1,0), (0,1) it is 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Tolerance for "turns left" tests, relative to the edge lengths involved.
bool TurnsLeft(Vec2 a, Vec2 b, Vec2 c) {
    // Cross grows with the square of the size, and so does this scale, so the test answers alike
    // for tiny and huge outlines.
    float scale = (b - a).sqrMagnitude() + (c - b).sqrMagnitude();
    return Cross(a, b, c) > 1e-6f * scale;
}

// Expects a counter-clockwise triangle. Points on its border count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Lets straight and very slightly right-turning corners pass, where TurnsLeft demands a clear left
// turn; a join that leaves a straight corner is therefore still accepted.
bool IsConvex(const std::vector<Vec2>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % n], c = poly[(i + 2) % n];
        float scale = (b - a).sqrMagnitude() + (c - b).sqrMagnitude();
        if (Cross(a, b, c) < -1e-6f * scale) return false;
    }
    return true;
}

// Drops repeated and collinear corners.
std::vector<Vec2> Clean(const std::vector<Vec2>& in, float weld) {
    std::vector<Vec2> pts;
    for (Vec2 p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Measured from the last point kept, not the last one read, so a run of close points
        // cannot vanish as a whole: with a weld of 1, points at 0, 0.6 and 1.2 leave 0 and 1.2.
        if (!pts.empty() && Vec2::Distance(pts.back(), p) < weld) continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && Vec2::Distance(pts.back(), pts.front()) < weld) pts.pop_back();
    bool changed = true;
    // Removing a corner gives its neighbours a new edge, which may make them straight in turn, so
    // the rounds repeat until one removes nothing. Fewer than three points may remain, which the
    // caller checks.
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i],
                 c = pts[(i + 1) % pts.size()];
            float scale = (b - a).sqrMagnitude() + (c - b).sqrMagnitude();
            if (std::fabs(Cross(a, b, c)) <= 1e-7f * scale) {
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    return pts;
}

// Ear clipping into triangles of indices into `pts` (counter-clockwise).
std::vector<std::vector<int>> Triangulate(const std::vector<Vec2>& pts) {
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<std::vector<int>> tris;
    while (ring.size() > 3) {
        const size_t n = ring.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            if (!TurnsLeft(pts[ia], pts[ib], pts[ic])) continue;
            bool blocked = false;
            for (int j : ring) {
                if (j == ia || j == ib || j == ic) continue;
                // An outline may touch itself at a corner. Such a twin lies on the ear's border
                // and would otherwise block it.
                if (pts[j] == pts[ia] || pts[j] == pts[ib] || pts[j] == pts[ic]) continue;
                if (InTriangle(pts[j], pts[ia], pts[ib], pts[ic])) {
                    blocked = true;
                    break;
                }
            }
            if (!blocked) ear = i;
        }
        // A self-crossing outline has no proper ear: clip a convex corner anyway.
        if (ear == n) {
            for (size_t i = 0; i < n && ear == n; ++i)
                if (TurnsLeft(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]))
                    ear = i;
        }
        // No corner turns left, so the rest of the ring gives no more triangles; going on would
        // index past its end.
        if (ear == n) break;
        tris.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + static_cast<long>(ear));
    }
    if (ring.size() == 3 && TurnsLeft(pts[ring[0]], pts[ring[1]], pts[ring[2]]))
        tris.push_back(ring);
    return tris;
}

// Joins two pieces along the edge a->b of `p` (b->a in `q`); empty when they do not share it.
std::vector<int> Join(const std::vector<int>& p, const std::vector<int>& q) {
    const size_t np = p.size(), nq = q.size();
    for (size_t i = 0; i < np; ++i) {
        int a = p[i], b = p[(i + 1) % np];
        for (size_t j = 0; j < nq; ++j) {
            // Neighbours run along their common edge in opposite directions. Joining {0,1,2} and
            // {0,2,3} matches the edge 2->0 of the first with 0->2 of the second and gives
            // {0,1,2,3}.
            if (q[j] != b || q[(j + 1) % nq] != a) continue;
            std::vector<int> out;
            for (size_t k = 0; k <= i; ++k) out.push_back(p[k]);
            // q from after a round to before b.
            for (size_t k = 2; k < nq; ++k) out.push_back(q[(j + k) % nq]);
            for (size_t k = i + 1; k < np; ++k) out.push_back(p[k]);
            return out;
        }
    }
    return {};
}

std::vector<Vec2> Points(const std::vector<int>& idx, const std::vector<Vec2>& pts) {
    std::vector<Vec2> out;
    out.reserve(idx.size());
    for (int i : idx) out.push_back(pts[i]);
    return out;
}

}  // namespace

// Sums the cross product of each edge's ends, the last edge closing the outline; a
// counter-clockwise unit square gives 2.
float TwiceArea(const std::vector<Vec2>& poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// Builds the lower chain from left to right, then the upper one back, dropping corners that do not
// turn left. Fewer than three distinct points come back sorted as they are, and points all on one
// line leave just the two ends.
std::vector<Vec2> ConvexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The bound t keeps the way back from popping corners of the finished lower chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The walk ends on the point it began with, so the last entry is a repeat.
    hull.resize(k - 1);
    return hull;
}

std::vector<std::vector<Vec2>> SplitIntoConvex(const std::vector<Vec2>& outline, int maxVertices,
                                               float weld) {
    std::vector<Vec2> pts = Clean(outline, weld);
    if (pts.size() < 3) return {};
    // Everything below takes a left turn as convex, which holds only for counter-clockwise order.
    if (TwiceArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (IsConvex(pts) && static_cast<int>(pts.size()) <= maxVertices) return {pts};

    std::vector<std::vector<int>> pieces = Triangulate(pts);
    // Merge neighbours while the union stays convex and small (Hertel-Mehlhorn, greedily).
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                // The two corners of the shared edge are counted in both pieces: two triangles
                // make 3 + 3 - 2 = 4 corners.
                if (static_cast<int>(pieces[i].size() + pieces[j].size()) - 2 > maxVertices)
                    continue;
                std::vector<int> u = Join(pieces[i], pieces[j]);
                if (u.empty() || !IsConvex(Points(u, pts))) continue;
                pieces[i] = std::move(u);
                // Erasing shifts the later pieces, so the search starts over after each join.
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
        }
    }
    std::vector<std::vector<Vec2>> out;
    for (const auto& p : pieces) out.push_back(Points(p, pts));
    return out;
}

}  // namespace vd::runtime
