// Analytics on the desktop: the trace and a JSON-lines file in the user data folder.
#include "platform/analytics.h"

#include <cstdio>
#include <fstream>

#include "platform/trace.h"
#include "platform/value.h"
#include "runtime/engine.h"

namespace vd::AnalyticsLog {

namespace {
struct LogState {
    std::string path;
    int count = 0;
    bool reported = false;  // a failing file is named once, not at every event
};

LogState& state() {
    static LogState s;
    return s;
}

[[maybe_unused]] const bool kResetHooked = [] {
    runtime::Engine::Get().hooks().onReset.push_back([] {
        LogState& s = state();
        s.count = 0;
        s.reported = false;
    });
    return true;
}();
}  // namespace

void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    LogState& s = state();
    ++s.count;
    Value fields = Value::Object().set("name", name).set(parameter, value);
    if (!s.path.empty()) {
        std::ofstream out(s.path, std::ios::app);
        out << fields.dump() << '\n';
        out.flush();
        if (!out && !s.reported) {
            s.reported = true;
            std::fprintf(stderr, "Valdrenne: cannot append to the analytics log \"%s\"\n",
                         s.path.c_str());
        }
    }
    Trace::Emit("analytics", std::move(fields));
}

void SetLogFile(const std::string& path) {
    state().path = path;
    state().reported = false;
}

int eventCount() {
    return state().count;
}

}  // namespace vd::AnalyticsLog
