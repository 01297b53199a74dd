// Analytics: named events with one string parameter.
#pragma once

#include <string>

namespace vd::AnalyticsLog {

// Logs event `name` with one parameter; goes to the trace and, once a log file is set, to
// one JSON line in that file.
void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
// Sets the JSON-lines file that events are appended to ("" keeps them in the trace only).
void SetLogFile(const std::string& path);
// Events logged since the start (or the last reset), for tests.
int eventCount();

}  // namespace vd::AnalyticsLog
