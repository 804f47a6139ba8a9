#include "app/window/play_run.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/audio_backend.h"
#include "app/game_input.h"
#include "app/input_recording.h"
#include "app/render/gl_renderer.h"
#include "app/render/png_file.h"
#include "app/script_player.h"
#include "app/window/frame_pacer.h"
#include "app/window/frame_time_overlay.h"
#include "app/window/game_window.h"
#include "app/window/window_focus.h"
#include "app/window/window_input.h"
#include "app/window/window_script_input.h"
#include "engine/base/log.h"
#include "engine/core/application.h"
#include "engine/core/due_time.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"

namespace app {
namespace {

// The window's settings in the preference store.
constexpr const char* kWidthKey = "windowWidth";
constexpr const char* kHeightKey = "windowHeight";
constexpr const char* kRenderScaleKey = "renderScale";
constexpr glm::ivec2 kDefaultSize{1280, 720};
constexpr glm::ivec2 kSmallestSize{320, 180};
// Until the menus exist, the splash screen shows this long [s of game time] and leads straight
// to the first Drone level.
constexpr double kSplashSeconds = 2.0;

// SDL from the first call to the end of the run.
struct SdlSession {
  ~SdlSession() { SDL_Quit(); }
};

glm::ivec2 StoredSize(const engine::PreferenceStore& store) {
  const glm::ivec2 size{store.GetInt(kWidthKey, kDefaultSize.x), store.GetInt(kHeightKey, kDefaultSize.y)};
  const bool fits = size.x >= kSmallestSize.x && size.y >= kSmallestSize.y && size.x <= 16384 && size.y <= 16384;
  if (!fits && (store.HasKey(kWidthKey) || store.HasKey(kHeightKey))) {
    engine::Log::Warning("window: the stored size " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                         " is out of range; opening at 1280 x 720");
  }
  return fits ? size : kDefaultSize;
}

// The --render-scale given (kept for later runs), else the kept one, else 1.
float RenderScale(const PlayOptions& options, engine::PreferenceStore& store) {
  if (options.renderScale) {
    store.SetFloat(kRenderScaleKey, *options.renderScale);
    return *options.renderScale;
  }
  const float stored = store.GetFloat(kRenderScaleKey, 1.0f);
  return stored > 0.0f && stored <= 1.0f ? stored : 1.0f;
}

// The splash screen leads to Drone level 0 as `--level Drone:0` starts it.
void LeaveSplash(engine::World& world) {
  game::DataController::lastSelectedGameMode(static_cast<int>(game::Modes::Drone));
  game::ApplicationController::SelectedLevel = 0;
  world.LoadScene("Gameplay");
}

void WriteScreenshot(const GameWindow& window, const ScreenshotRequest& shot) {
  const engine::Status saved = render::WritePng(shot.file, window.DrawableSize(), window.ReadPixels());
  if (!saved.Ok()) engine::Log::Error("--screenshot-at: " + saved.detail);
}

class PlayLoop {
public:
  PlayLoop(const PlayOptions& options, GameSession& game, GameWindow& gameWindow, render::GlRenderer& gl,
           audio::AudioBackend& audio, ScriptInput& playerInput)
      : session(game),
        window(gameWindow),
        renderer(gl),
        sound(audio),
        player(playerInput),
        input(gameWindow, playerInput),
        scriptEvents(gameWindow),
        shots(options.screenshots) {
    std::stable_sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    session.script().SetInput(scriptEvents);
    leaveSplash = !options.run.level && options.run.startScene == "Splash";
  }

  void Run() {
    player.Screen(window.DrawableSize());
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // The first frame is owed at once: the window shows the game as soon as it opens.
    Uint64 last = SDL_GetPerformanceCounter() - static_cast<Uint64>(frequency * kFrameTime);
    Uint64 lastDraw = last;
    while (!quit) {
      Poll();
      if (engine::Application::isPaused()) {
        // No game frames while away; the time away is not made up. A window shown again before
        // it has focus shows the game as it stopped.
        if (exposed) Draw();
        exposed = false;
        SDL_WaitEventTimeout(nullptr, 100);
        pacer.Reset();
        last = SDL_GetPerformanceCounter();
        continue;
      }
      const Uint64 now = SDL_GetPerformanceCounter();
      const int frames = pacer.FramesFor(static_cast<double>(now - last) / frequency);
      last = now;
      if (frames == 0) {
        SDL_Delay(static_cast<Uint32>(pacer.UntilNextFrame() * 1000.0));
        continue;
      }
      RunFrames(frames);
      if (quit) break;
      Draw();
      const Uint64 drawn = SDL_GetPerformanceCounter();
      overlay.Add(static_cast<double>(drawn - lastDraw) / frequency * 1000.0);
      lastDraw = drawn;
    }
    for (; nextShot < shots.size(); ++nextShot) {
      engine::Log::Warning("--screenshot-at: the run ended before " + std::to_string(shots[nextShot].time) + " s; " +
                           shots[nextShot].file.string() + " was not written");
    }
  }

private:
  // Up to `frames` game frames, each with the window events (a script's among them) read
  // before it; a screenshot falling due ends the batch so it shows its own moment.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (session.Over()) {
        quit = true;
        return;
      }
      session.ApplyScript();
      Poll();
      if (quit) return;
      input.BeforeFrame();
      session.Step();
      engine::World& world = session.world();
      if (leaveSplash && engine::IsDueAt(world.time.time, kSplashSeconds)) {
        leaveSplash = false;
        LeaveSplash(world);
      }
      if (nextShot < shots.size() && engine::IsDueAt(world.time.time, shots[nextShot].time)) return;
    }
  }

  void Draw() {
    const glm::ivec2 drawable = window.DrawableSize();
    renderer.Draw(session.world(), drawable);
    if (showOverlay) overlay.Draw(drawable);
    while (nextShot < shots.size() && engine::IsDueAt(session.world().time.time, shots[nextShot].time)) {
      WriteScreenshot(window, shots[nextShot++]);
    }
    sound.Update(session.world());
    window.Swap();
  }

  void Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) quit = true;
      if (event.type == SDL_WINDOWEVENT && event.window.windowID == window.Id()) {
        Window(event.window);
        continue;
      }
      switch (input.Handle(event)) {
        case WindowCommand::ToggleFullscreen: window.ToggleFullscreen(); break;
        case WindowCommand::ToggleOverlay: showOverlay = !showOverlay; break;
        case WindowCommand::None: break;
      }
    }
  }

  void Window(const SDL_WindowEvent& event) {
    focus.Handle(event);
    switch (event.event) {
      case SDL_WINDOWEVENT_EXPOSED: exposed = true; break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        player.Screen(window.DrawableSize());
        if (!window.Fullscreen()) {
          const glm::ivec2 size = window.Size();
          session.store().SetInt(kWidthKey, size.x);
          session.store().SetInt(kHeightKey, size.y);
        }
        break;
      }
      default: break;
    }
  }

  GameSession& session;
  GameWindow& window;
  render::GlRenderer& renderer;
  audio::AudioBackend& sound;  // once per drawn frame, after the picture
  ScriptInput& player;
  WindowInput input;
  WindowScriptInput scriptEvents;
  FramePacer pacer{kFrameTime};
  FrameTimeOverlay overlay;
  std::vector<ScreenshotRequest> shots;  // by time
  size_t nextShot = 0;
  bool leaveSplash = false;
  bool quit = false;
  bool exposed = false;  // the window needs drawing again
  WindowFocus focus;
  bool showOverlay = false;
};

// Why there is no display to play on, or empty. SDL falls back to drawing off screen where it
// finds no display; that is no window for a player unless SDL_VIDEODRIVER asks for it.
std::string NoDisplay() {
  // Without either SDL would try its off-screen driver, whose libraries print faults of their own.
  if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
      SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) return SDL_GetError();
  const std::string driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    const char* x11 = SDL_getenv("DISPLAY");
    return x11 != nullptr
               ? std::string("no X server answers at DISPLAY=") + x11
               : std::string("no Wayland compositor answers at WAYLAND_DISPLAY=") + SDL_getenv("WAYLAND_DISPLAY");
  }
  return {};
}

}  // namespace

int RunPlay(const PlayOptions& options, const RunEnvironment& environment, std::ostream& out, std::ostream& err) {
  SdlSession sdl;
  if (std::string why = NoDisplay(); !why.empty()) {
    err << "kestrel: no display to open the game window on (" << why << "); kestrel sim runs the game without one\n";
    return 1;
  }
  // The sound of the audio sources, readied while the game loads; without an audio device it
  // stays silent and says so once.
  audio::AudioBackend sound;
  sound.StartOpening();

  std::vector<RunOutput> outputs;
  if (!options.record.empty()) outputs.push_back({"--record", "the recording", options.record});
  for (const ScreenshotRequest& shot : options.screenshots) {
    outputs.push_back({"--screenshot-at", "the screenshot", shot.file});
  }
  int status = 0;
  std::unique_ptr<GameSession> session = GameSession::Open(options.run, environment, err, status, outputs);
  if (session == nullptr) return status;

  std::string error;
  std::unique_ptr<GameWindow> window = GameWindow::Open(StoredSize(session->store()), error);
  if (window == nullptr) {
    err << "kestrel: " << error << '\n';
    return 1;
  }
  engine::Result<std::unique_ptr<render::GlRenderer>> renderer =
      render::GlRenderer::Create({.renderScale = RenderScale(options, session->store())});
  if (!renderer.Ok()) {
    err << "kestrel: " << renderer.status.detail << '\n';
    return 1;
  }

  ScriptInput* player = &session->input();
  std::optional<InputRecording> recording;
  if (!options.record.empty()) {
    recording.emplace(session->input(), session->world().time);
    if (!recording->Open(options.record, error)) {
      err << "kestrel: " << error << '\n';
      return 1;
    }
    player = &*recording;
    session->script().SetDirectStepObserver([&recording](const ScriptStep& step) { recording->WriteStep(step); });
  }
  sound.Open();
  PlayLoop(options, *session, *window, **renderer.value, sound, *player).Run();
  engine::Application::SetPaused(false);
  return session->Finish(out, err);
}

}  // namespace app
