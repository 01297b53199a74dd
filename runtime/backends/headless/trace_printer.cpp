/*
 * Writes trace events to a stream that must outlive the printer, through a listener removed on
 * destruction.
 */
#include "runtime/backends/headless/trace_printer.h"

#include "platform/trace.h"

namespace vd::runtime::headless {

TracePrinter::TracePrinter(std::ostream& out)
    : listener_(Trace::AddListener([&out](const Value& e) { out << e.dump() << '\n'; })) {}

TracePrinter::~TracePrinter() {
    Trace::RemoveListener(listener_);
}

}  // namespace vd::runtime::headless
