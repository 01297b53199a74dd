// Sharing a text through the platform's share sheet.
#pragma once

#include <string>

namespace vd::Share {

// Hands a plain-text message with a subject to the share sheet ("share" trace event).
void SendText(const std::string& subject, const std::string& text);

}  // namespace vd::Share
