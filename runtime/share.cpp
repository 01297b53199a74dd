// Sharing on the desktop: no share sheet, so the request is only traced.
#include "platform/share.h"

#include "platform/trace.h"
#include "platform/value.h"

namespace vd::Share {

void SendText(const std::string& subject, const std::string& text) {
    Trace::Emit("share", Value::Object().set("subject", subject).set("text", text));
}

}  // namespace vd::Share
