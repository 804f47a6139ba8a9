#pragma once
// The kestrel command: parses its arguments and runs play, sim or validate.
#include <ostream>

namespace app {

// Returns the process exit status: 0 ok, 1 the run or check failed, 2 wrong arguments.
int RunKestrel(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace app
