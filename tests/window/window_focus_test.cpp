/*
 * Feeds a run of window events to a single focus tracker, checking the application's pause state
 * after each one and the notifications at the end. State carries over between cases, so their
 * order matters.
 */
#include "app/window/window_focus.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"

namespace {

SDL_WindowEvent Event(SDL_WindowEventID id) {
  SDL_WindowEvent event{};
  event.type = SDL_WINDOWEVENT;
  event.event = static_cast<Uint8>(id);
  return event;
}

TEST(WindowFocusTest, TheGamePausesWhileOutOfFocusOrMinimisedAndResumesWhenBack) {
  struct Case {
    SDL_WindowEventID event;
    bool paused;
  };
  // Focus and minimising are separate reasons to pause: restoring ends one while the other holds.
  // The last case shows maximising ends minimising too.
  const Case cases[] = {
      {SDL_WINDOWEVENT_MOVED, false},        {SDL_WINDOWEVENT_FOCUS_LOST, true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT_FOCUS_LOST, true},    {SDL_WINDOWEVENT_RESTORED, true},  // still out of focus
      {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT_MAXIMIZED, false},
  };
  // Nine events give six entries: the move, the second focus loss and the restore change nothing.
  std::vector<bool> told;
  const engine::SubscriptionId id = engine::Application::pauseChanged.Subscribe([&told](bool p) { told.push_back(p); });
  app::WindowFocus focus;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    focus.Handle(Event(c.event));
    EXPECT_EQ(engine::Application::isPaused(), c.paused);
  }
  engine::Application::pauseChanged.Unsubscribe(id);
  // Once per change: losing focus while minimised is no second pause.
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false, true, false}));
}

}  // namespace
