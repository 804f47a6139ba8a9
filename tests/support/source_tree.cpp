#include "tests/support/source_tree.h"

namespace testing_support {

// Set by the build (not __FILE__, which a compiler cache may make relative).
std::filesystem::path SourceTree() { return KESTREL_SOURCE_TREE; }

}  // namespace testing_support
