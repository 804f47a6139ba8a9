/*
 * Forks, gives up root in the child, runs the body there and passes its exit code back through
 * waitpid.
 */
#include "tests/support/unprivileged_child.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

int RunUnprivileged(const std::function<int()>& body) {
  constexpr uid_t kNobody = 65534;
  const pid_t child = fork();
  if (child == -1) return -1;
  if (child == 0) {
    // Groups go first: after setuid the process may no longer change them.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(255);
    _exit(body());
  }
  int status = 0;
  // 255 is kept for a failed drop, so a body returning it also reads as -1.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

}  // namespace testing_support
