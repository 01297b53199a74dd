// The overlap search's answers for pairs of colliders of one shape each, kept while they still
// hold: a trigger sitting in another as both jitter by a hair need not be tested again every
// step (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "runtime/physics/collider_state.h"
#include "runtime/physics/shape_overlap.h"

namespace vd::runtime {

class PairVerdicts {
  public:
    PairVerdicts() { Clear(); }

    // b2TestOverlap's answer for `sa`, the one shape of `a`, against `sb`, the one shape of
    // `b`, with their bodies at xa and xb: the answer found before for the pair, taken in the
    // same order, while it still holds; else found afresh.
    bool Overlap(ColliderState& a, ColliderState& b, const b2Shape& sa, const b2Shape& sb,
                 const b2Transform& xa, const b2Transform& xb);
    // Once a search: now and then forgets the answers of pairs not asked about for a while,
    // those of colliders that left among them.
    void EndSearch();
    void Clear();
    // Answers kept, for tests.
    size_t size() const { return count_; }

  private:
    struct Known {
        uint64_t a = 0, b = 0;          // the pair's serials; 0: a free slot
        uint32_t madeA = 0, madeB = 0;  // the colliders' fixturesMade then
        uint32_t asked = 0;             // the search that last asked
        b2Transform xa, xb;             // where the answer was found
        OverlapMargin margin;
    };
    // A collider state's serial, given at its first pair: its id alone would not do, as a
    // collider that leaves and comes back gets a new state with its fixture count anew.
    uint64_t SerialOf(ColliderState& cs) {
        if (!cs.pairSerial) cs.pairSerial = ++serials_;
        return cs.pairSerial;
    }
    Known& Find(uint64_t a, uint64_t b);
    // Makes the table anew with room for `live` answers, keeping those asked about lately.
    void Rebuild(size_t live);

    std::vector<Known> slots_;  // open addressing, a power of two in size, at most half full
    size_t count_ = 0;
    uint64_t serials_ = 0;
    uint32_t searches_ = 0;
};

}  // namespace vd::runtime
