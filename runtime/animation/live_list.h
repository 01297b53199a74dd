// The awoken components of one type, in the order they woke (runtime-internal).
#pragma once

#include <algorithm>
#include <vector>

namespace vd::runtime {

// Walking the list tolerates components leaving it (they turn into holes) and joining it
// (they wait for the next walk).
template <class T>
class LiveList {
  public:
    void Add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
    }
    void Remove(T* c) {
        auto it = std::find(items_.begin(), items_.end(), c);
        if (it == items_.end()) return;
        if (walking_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }
    template <class F>
    void ForEach(F&& fn) {
        ++walking_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n && i < items_.size(); ++i)
            if (T* c = items_[i]) fn(c);
        if (--walking_ == 0 && holes_) {
            std::erase(items_, nullptr);
            holes_ = false;
        }
    }
    void Clear() { items_.clear(); }

  private:
    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace vd::runtime
