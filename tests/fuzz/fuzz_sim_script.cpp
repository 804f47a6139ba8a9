// Fuzzes the sim script reader: any text is a script that is read whole or refused with a
// message naming the line, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/sim_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::ScriptParse parse = app::ParseScriptText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  // A refused script keeps no steps, and its message says where.
  if (!parse.error.empty() && (!parse.steps.empty() || parse.error.rfind("fuzz:", 0) != 0)) __builtin_trap();
  return 0;
}
