// The window's input events as the player's input: built events handed to WindowInput, on a real
// window (for its size and the flip to the game's bottom-left origin).
#include "app/window/window_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/window/window_script_input.h"
#include "tests/app/noted_input.h"

namespace {

using app::WindowCommand;
using app_test::NotedInput;

class WindowInputTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display for a window: " << SDL_GetError();
    std::string error;
    window = app::GameWindow::Open({1280, 720}, error);
    if (window == nullptr) GTEST_SKIP() << error;
    input = std::make_unique<app::WindowInput>(*window, noted);
  }
  void TearDown() override {
    input.reset();
    window.reset();
    SDL_Quit();
  }

  WindowCommand Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    return input->Handle(e);
  }
  WindowCommand KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return input->Handle(e);
  }
  void Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    input->Handle(e);
  }
  void Controller(Uint32 type, Uint8 which, Sint16 value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
      e.caxis.axis = which;
      e.caxis.value = value;
    } else {
      e.cbutton.button = which;
    }
    input->Handle(e);
  }

  // Hands the window input every event in SDL's queue.
  void HandleQueued() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input->Handle(e);
  }

  NotedInput noted;
  std::unique_ptr<app::GameWindow> window;
  std::unique_ptr<app::WindowInput> input;
};

TEST_F(WindowInputTest, TheMouseIsThePointerWithItsMotionOnceAFrameAtItsLastPlace) {
  Mouse(SDL_MOUSEMOTION, 10, 0);
  Mouse(SDL_MOUSEMOTION, 20, 719);
  input->BeforeFrame();
  EXPECT_EQ(noted.notes, (std::vector<std::string>{"move 20,0"}));  // the top row is the game's 719
  noted.notes.clear();
  Mouse(SDL_MOUSEMOTION, 100, 100);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // the move it followed comes first
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
  Mouse(SDL_MOUSEBUTTONUP, 100, 100);
  input->BeforeFrame();
  EXPECT_EQ(noted.notes, (std::vector<std::string>{"move 100,619", "down 100,619", "up 100,619"}));
}

TEST_F(WindowInputTest, GameKeysGoToTheGameAndF11AndF3ToTheWindow) {
  const std::pair<SDL_Keycode, const char*> keys[] = {
      {SDLK_1, "1"}, {SDLK_KP_2, "2"}, {SDLK_3, "3"}, {SDLK_SPACE, "Space"}, {SDLK_t, "T"}, {SDLK_ESCAPE, "Escape"},
  };
  for (const auto& [key, name] : keys) {
    SCOPED_TRACE(name);
    noted.notes.clear();
    EXPECT_EQ(KeyEvent(SDL_KEYDOWN, key), WindowCommand::None);
    KeyEvent(SDL_KEYDOWN, key, /*repeat=*/1);  // a held key's repeats are no new presses
    KeyEvent(SDL_KEYUP, key);
    EXPECT_EQ(noted.notes, (std::vector<std::string>{std::string("key down ") + name, std::string("key up ") + name}));
  }
  noted.notes.clear();
  EXPECT_EQ(KeyEvent(SDL_KEYDOWN, SDLK_F11), WindowCommand::ToggleFullscreen);
  EXPECT_EQ(KeyEvent(SDL_KEYDOWN, SDLK_F3), WindowCommand::ToggleOverlay);
  EXPECT_EQ(KeyEvent(SDL_KEYDOWN, SDLK_q), WindowCommand::None);
  EXPECT_TRUE(noted.notes.empty());
}

TEST_F(WindowInputTest, TheFirstFingerIsThePointerAndTheOthersAreTouchesFromOne) {
  const SDL_TouchID screen = 7;
  Finger(SDL_FINGERDOWN, screen, 100, 0.5f, 0.5f);  // SDL makes it the mouse
  Finger(SDL_FINGERDOWN, screen, 101, 0.25f, 0.0f);
  Finger(SDL_FINGERMOTION, screen, 100, 0.6f, 0.5f);
  Finger(SDL_FINGERMOTION, screen, 101, 0.5f, 0.0f);
  Finger(SDL_FINGERUP, screen, 100, 0.6f, 0.5f);
  Finger(SDL_FINGERDOWN, screen, 102, 1.0f, 1.0f);  // a finger after the pointer lifted is the pointer again
  Finger(SDL_FINGERUP, screen, 101, 0.5f, 0.0f);
  Finger(SDL_FINGERMOTION, app::kScriptTouchId, 3, 0.0f, 0.0f);  // a script's finger keeps its number
  EXPECT_EQ(noted.notes, (std::vector<std::string>{"finger down 320,719 #1", "finger move 640,719 #1",
                                                   "finger up 640,719 #1", "finger move 0,719 #3"}));
}

TEST_F(WindowInputTest, AControllerDragsWithItsStickShootsWithItsTriggerAndPausesWithStart) {
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);  // still pulled
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000);
  Controller(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
  // No weapon set in this world: the shoulder buttons have no weapon to step from.
  Controller(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_EQ(noted.notes,
            (std::vector<std::string>{"key down Space", "key up Space", "key down Escape", "key up Escape"}));
  noted.notes.clear();

  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  input->BeforeFrame();
  EXPECT_TRUE(noted.notes.empty());
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767);  // full right
  input->BeforeFrame();
  input->BeforeFrame();
  Controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 0);
  input->BeforeFrame();
  // Held down at the centre, the pointer drags the world left, so the view moves right.
  EXPECT_EQ(noted.notes, (std::vector<std::string>{"down 640,360", "move 629,360", "move 618,360", "up 618,360"}));
}

// A controller SDL finds (here a virtual one) is opened when it is added, and its own events arrive.
TEST_F(WindowInputTest, AControllerSdlFindsIsOpenedAndPlays) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(index, 0) << SDL_GetError();
  HandleQueued();  // the controller is added
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  HandleQueued();
  EXPECT_EQ(noted.notes, (std::vector<std::string>{"key down Space", "key down Escape", "key up Escape"}));
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
