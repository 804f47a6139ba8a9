/*
 * Opens a session, runs its frames until it reports being over, and returns Finish's status, or
 * Open's when no session came back.
 */
#include "app/sim_run.h"

#include "app/game_session.h"

namespace app {

int RunSim(const SimOptions& options, const RunEnvironment& environment, std::ostream& out, std::ostream& err) {
  int status = 0;
  std::unique_ptr<GameSession> session = GameSession::Open(options, environment, err, status);
  if (session == nullptr) return status;
  while (!session->Over()) session->Frame();
  return session->Finish(out, err);
}

}  // namespace app
