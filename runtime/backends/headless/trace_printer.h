// Prints every trace event as one JSON line while it lives.
#pragma once

#include <ostream>

namespace vd::runtime::headless {

class TracePrinter {
  public:
    explicit TracePrinter(std::ostream& out);
    ~TracePrinter();
    TracePrinter(const TracePrinter&) = delete;
    TracePrinter& operator=(const TracePrinter&) = delete;

  private:
    int listener_;
};

}  // namespace vd::runtime::headless
