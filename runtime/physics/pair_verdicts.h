// The overlap search's answers for pairs of colliders of one shape each, kept while they still
// hold: a trigger sitting in another as both jitter by a hair need not be tested again every
// step (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/physics/shape_overlap.h"

namespace vd::runtime {

struct ColliderState;

// One kept answer, held by the collider that asked, for one partner.
struct KeptVerdict {
    uint32_t madeA = 0, madeB = 0;  // the colliders' fixturesMade then
    uint32_t asked = 0;             // the search that last asked
    b2Transform xa, xb;             // where the answer was found
    OverlapMargin margin;
};

// What a collider holds of the answers it asked for: the partners' serials apart, as most
// lookups only compare those, and at the same places their answers.
struct KeptVerdicts {
    std::vector<uint64_t> with;
    std::vector<KeptVerdict> answers;
    uint32_t next = 0;    // where the next lookup starts: partners come in much the same order
    uint32_t pruned = 0;  // the search that last dropped the answers not asked about
};

class PairVerdicts {
  public:
    PairVerdicts() { Clear(); }

    // The answer kept for `a` against `b`, taken in the same order, with their bodies at xa and
    // xb, when it still holds there; none else.
    std::optional<bool> Kept(ColliderState& a, const ColliderState& b, const b2Transform& xa,
                             const b2Transform& xb);
    // b2TestOverlap's answer for `sa`, the one shape of `a`, against `sb`, the one shape of
    // `b`, with their bodies at xa and xb: the answer found before for the pair, taken in the
    // same order, while it still holds; else found afresh.
    bool Overlap(ColliderState& a, ColliderState& b, const b2Shape& sa, const b2Shape& sb,
                 const b2Transform& xa, const b2Transform& xb);
    // Once a search.
    void EndSearch() { ++searches_; }
    void Clear();
    // Answers the collider keeps, for tests.
    static size_t KeptBy(const ColliderState& cs);

  private:
    // A collider state's serial, given at its first pair: its id alone would not do, as a
    // collider that leaves and comes back gets a new state with its fixture count anew.
    uint64_t SerialOf(ColliderState& cs);
    // The place of the answer `a` keeps for the partner of serial `b`, if any.
    KeptVerdict* Find(ColliderState& a, uint64_t b);
    // Now and then drops the answers `a` was not asked for a while, those of partners that
    // left among them.
    void Prune(KeptVerdicts& kept);

    uint64_t serials_ = 0;
    uint32_t searches_ = 0;
};

}  // namespace vd::runtime
