#pragma once
// The outcome of preference I/O (opening, flushing, finding the data folder).
#include <string>
#include <utility>

namespace engine {

// Ok, or not with a detail line saying what failed. An ok status may still carry a detail when
// something was recovered (a damaged file moved aside).
struct PrefStatus {
  bool ok = true;
  std::string detail;

  static PrefStatus Failed(std::string detail) { return {false, std::move(detail)}; }
};

}  // namespace engine
