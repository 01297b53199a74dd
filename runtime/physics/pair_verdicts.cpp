/*
 * Remembers the outcome of overlap tests with each collider, so that a pair that has barely moved
 * need not be tested again. Overlap answers from a record or tests and renews it; Kept only
 * consults what is there. A record is good while both colliders have the same fixtures and
 * VerdictHolds accepts the new poses. The count of searches serves as the clock by which unused
 * records age.
 */
#include "runtime/physics/pair_verdicts.h"

#include "runtime/physics/collider_state.h"

namespace vd::runtime {

namespace {
// Long enough for pairs that rest a while between moves, short enough to keep few of those
// that are gone.
constexpr uint32_t kForgetAfter = 64;
}  // namespace

uint64_t PairVerdicts::SerialOf(ColliderState& cs) {
    // Zero means no serial yet, so numbering starts at 1.
    if (!cs.pairSerial) cs.pairSerial = ++serials_;
    return cs.pairSerial;
}

// Starts just after the last hit and then wraps round, so partners asked for in the same order
// each time are found at the first look.
KeptVerdict* PairVerdicts::Find(ColliderState& a, uint64_t b) {
    KeptVerdicts& kept = a.kept;
    const size_t n = kept.with.size();
    for (size_t i = kept.next; i < n; ++i) {
        if (kept.with[i] != b) continue;
        kept.next = static_cast<uint32_t>(i + 1);
        return &kept.answers[i];
    }
    for (size_t i = 0; i < kept.next && i < n; ++i) {
        if (kept.with[i] != b) continue;
        kept.next = static_cast<uint32_t>(i + 1);
        return &kept.answers[i];
    }
    return nullptr;
}

std::optional<bool> PairVerdicts::Kept(ColliderState& a, const ColliderState& b,
                                       const b2Transform& xa, const b2Transform& xb) {
    // No result means unknown, not apart. Without a serial, b has never been the second collider
    // of an Overlap call.
    if (!b.pairSerial) return std::nullopt;
    Prune(a.kept);
    KeptVerdict* k = Find(a, b.pairSerial);
    if (!k || k->madeA != a.fixturesMade || k->madeB != b.fixturesMade ||
        !VerdictHolds(k->margin, k->xa, k->xb, xa, xb))
        return std::nullopt;
    k->asked = searches_;
    return k->margin.verdict == OverlapVerdict::Overlap;
}

bool PairVerdicts::Overlap(ColliderState& a, ColliderState& b, const b2Shape& sa, const b2Shape& sb,
                           const b2Transform& xa, const b2Transform& xb) {
    const uint64_t serial = SerialOf(b);
    // Must come before Find, as pruning moves the records that Find points into.
    Prune(a.kept);
    KeptVerdict* k = Find(a, serial);
    if (!k) {
        a.kept.with.push_back(serial);
        k = &a.kept.answers.emplace_back();
    }
    k->asked = searches_;
    // Kept from where it was found: a pair that creeps on is tested again in time.
    if (k->madeA == a.fixturesMade && k->madeB == b.fixturesMade &&
        VerdictHolds(k->margin, k->xa, k->xb, xa, xb))
        return k->margin.verdict == OverlapVerdict::Overlap;
    k->madeA = a.fixturesMade;
    k->madeB = b.fixturesMade;
    k->xa = xa;
    k->xb = xb;
    const OverlapVerdict v = ClearOverlap(sa, sb, xa, xb, &k->margin);
    // The exact answer for an unsure pair is returned without being stored.
    if (v != OverlapVerdict::Unsure) return v == OverlapVerdict::Overlap;
    return b2TestOverlap(&sa, 0, &sb, 0, xa, xb);
}

void PairVerdicts::Prune(KeptVerdicts& kept) {
    if (searches_ - kept.pruned < kForgetAfter) return;
    kept.pruned = searches_;
    size_t to = 0;
    for (size_t i = 0; i < kept.with.size(); ++i) {
        // A record last asked for at search 100 survives a sweep at 164 and goes in one at 165.
        if (searches_ - kept.answers[i].asked > kForgetAfter) continue;
        kept.with[to] = kept.with[i];
        kept.answers[to] = kept.answers[i];
        ++to;
    }
    kept.with.resize(to);
    kept.answers.resize(to);
    // The places have shifted, so the old starting point means nothing.
    kept.next = 0;
}

size_t PairVerdicts::KeptBy(const ColliderState& cs) {
    return cs.kept.with.size();
}

void PairVerdicts::Clear() {
    // The serial count runs on, so numbers already given out are not reused.
    searches_ = 0;
}

}  // namespace vd::runtime
