// Collects trace events for as long as it lives.
#pragma once

#include <string>
#include <vector>

#include "platform/trace.h"

namespace vd::test {

class TraceRecorder {
  public:
    TraceRecorder() {
        id_ = Trace::AddListener([this](const Value& e) { events.push_back(e); });
    }
    ~TraceRecorder() { Trace::RemoveListener(id_); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // The events called `ev`, in order.
    std::vector<Value> Named(const std::string& ev) const {
        std::vector<Value> out;
        for (const Value& e : events)
            if (const Value* n = e.find("ev"); n && n->asString() == ev) out.push_back(e);
        return out;
    }
    // A string member of each event called `ev`, in order.
    std::vector<std::string> Strings(const std::string& ev, const std::string& key) const {
        std::vector<std::string> out;
        for (const Value& e : Named(ev))
            if (const Value* v = e.find(key))
                out.push_back(v->isString() ? v->asString() : v->dump());
        return out;
    }

    std::vector<Value> events;

  private:
    int id_ = 0;
};

}  // namespace vd::test
