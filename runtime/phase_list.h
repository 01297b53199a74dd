// Components that have work in one frame phase, in registration order (runtime-internal).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/object.h"

namespace vd::runtime {

// The frame phases a component type may take part in.
enum class Phase : uint8_t { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
constexpr int kPhaseCount = 3;
constexpr uint8_t PhaseBit(Phase p) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(p));
}

// A list kept in registration order that may change while it is being walked: a component
// added behind the one being visited waits for the next walk, one added ahead is visited in
// this one, as if the walk went over every registered component.
class PhaseList {
  public:
    void Add(Component* c, uint64_t order) {
        if (items_.empty() || items_.back().order < order) {
            items_.push_back({order, c});
            return;
        }
        auto it = Find(order);
        if (it != items_.end() && it->order == order) {
            if (!it->component) --holes_;
            it->component = c;
            return;
        }
        const size_t at = static_cast<size_t>(it - items_.begin());
        items_.insert(it, {order, c});
        if (walking_ && at <= cursor_) ++cursor_;
    }

    void Remove(uint64_t order) {
        auto it = Find(order);
        if (it == items_.end() || it->order != order || !it->component) return;
        it->component = nullptr;
        ++holes_;
    }

    template <class F>
    void Walk(F&& visit) {
        walking_ = true;
        for (cursor_ = 0; cursor_ < items_.size(); ++cursor_) {
            if (Component* c = items_[cursor_].component) visit(c);
        }
        walking_ = false;
    }

    // Drops the holes that removals left, once they are a good share of the list; never
    // during a walk.
    void Compact() {
        if (holes_ == 0 || holes_ * 4 < items_.size() || walking_) return;
        std::erase_if(items_, [](const Entry& e) { return !e.component; });
        holes_ = 0;
    }

    void Clear() {
        items_.clear();
        holes_ = 0;
    }
    size_t size() const { return items_.size() - holes_; }

  private:
    struct Entry {
        uint64_t order;
        Component* component;
    };
    std::vector<Entry>::iterator Find(uint64_t order) {
        return std::lower_bound(items_.begin(), items_.end(), order,
                                [](const Entry& e, uint64_t o) { return e.order < o; });
    }

    std::vector<Entry> items_;
    size_t holes_ = 0;
    size_t cursor_ = 0;
    bool walking_ = false;
};

}  // namespace vd::runtime
