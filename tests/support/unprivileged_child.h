#pragma once
// Runs a piece of a test in a child process that cannot write what it is not allowed to: root
// writes to read-only files, so a child of root first becomes the unprivileged user and group
// 65534 ("nobody"). The files the child works on must be open to it.
#include <functional>

namespace testing_support {

// The exit code `body` returns in the child, or -1 when the child ended otherwise (or could not
// be made, or could not drop its privileges). Test macros do not report from the child: `body`
// tells what went wrong through its code.
int RunUnprivileged(const std::function<int()>& body);

}  // namespace testing_support
