#include "runtime/physics/pair_verdicts.h"

#include <utility>

namespace vd::runtime {

namespace {
// Long enough for pairs that rest a while between moves, short enough to keep few of those
// that are gone.
constexpr uint32_t kForgetAfter = 64;
constexpr size_t kFirstSize = 1024;
}  // namespace

PairVerdicts::Known& PairVerdicts::Find(uint64_t a, uint64_t b) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = (a * 0x9e3779b97f4a7c15u ^ b * 0xc2b2ae3d27d4eb4fu) >> 17;; ++i) {
        Known& k = slots_[i & mask];
        if (k.a == a && k.b == b) return k;
        if (k.a) continue;
        if (2 * (count_ + 1) > slots_.size()) {
            Rebuild(count_ + 1);
            return Find(a, b);
        }
        ++count_;
        k = Known{};
        k.a = a;
        k.b = b;
        return k;
    }
}

bool PairVerdicts::Overlap(ColliderState& a, ColliderState& b, const b2Shape& sa, const b2Shape& sb,
                           const b2Transform& xa, const b2Transform& xb) {
    Known& k = Find(SerialOf(a), SerialOf(b));
    k.asked = searches_;
    // Kept from where it was found: a pair that creeps on is tested again in time.
    if (k.madeA == a.fixturesMade && k.madeB == b.fixturesMade &&
        VerdictHolds(k.margin, k.xa, k.xb, xa, xb))
        return k.margin.verdict == OverlapVerdict::Overlap;
    k.madeA = a.fixturesMade;
    k.madeB = b.fixturesMade;
    k.xa = xa;
    k.xb = xb;
    const OverlapVerdict v = ClearOverlap(sa, sb, xa, xb, &k.margin);
    if (v != OverlapVerdict::Unsure) return v == OverlapVerdict::Overlap;
    return b2TestOverlap(&sa, 0, &sb, 0, xa, xb);
}

void PairVerdicts::Rebuild(size_t live) {
    std::vector<Known> old = std::move(slots_);
    size_t size = kFirstSize;
    while (size < 4 * live) size *= 2;
    slots_.assign(size, Known{});
    count_ = 0;
    for (const Known& k : old) {
        if (!k.a || searches_ - k.asked > kForgetAfter) continue;
        Find(k.a, k.b) = k;
    }
}

void PairVerdicts::EndSearch() {
    if (++searches_ % kForgetAfter == 0) Rebuild(count_);
}

void PairVerdicts::Clear() {
    slots_.assign(kFirstSize, Known{});
    count_ = 0;
    searches_ = 0;
}

}  // namespace vd::runtime
