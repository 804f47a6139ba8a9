// `kestrel play` in a real window (a private Xvfb under CTest): a scripted session delivered as
// window events, its screenshots, its recording replayed headless, the size the window keeps,
// and the one line without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/kestrel_main.h"
#include "app/window/play_run.h"
#include "engine/base/log.h"
#include "tests/support/files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/source_tree.h"
#include "tests/support/temp_dir.h"
#include "tests/window/png_image.h"

namespace {

using testing_support::ScopedEnv;
using window_test::PngImage;
using window_test::ReadPng;

// Drone level 0: the intro (from 0.533 s) is skipped at 0.6 s, which spawns the
// first wave; the player then drags the view, fires the machine gun with Space, pauses and
// resumes with Escape, switches the thermal view, taps the ground and slides a second finger.
constexpr const char* kSession =
    R"({"t": 0.6, "do": "call", "path": "LevelController", "component": "LevelController", "method": "SkipCutScene"}
{"t": 0.65, "do": "key_down", "key": "1"}
{"t": 0.65, "do": "key_up", "key": "1"}
{"t": 0.7, "do": "pointer_down", "x": 640, "y": 360}
{"t": 0.7, "do": "drag", "from": {"x": 640, "y": 360}, "to": {"x": 760, "y": 320}, "seconds": 0.3}
{"t": 1.0, "do": "pointer_up", "x": 760, "y": 320}
{"t": 1.0, "do": "key_down", "key": "Space"}
{"t": 1.1, "do": "message", "path": "Wave1/Sentry/SoldierRifle/Hips/Spine/Chest/Neck/Head", "name": "Damage", "arg": {"collider": "Wave1/Sentry/SoldierRifle/Hips/Spine/Chest/Neck/Head"}}
{"t": 1.3, "do": "key_up", "key": "Space"}
{"t": 1.4, "do": "key_down", "key": "Escape"}
{"t": 1.4, "do": "key_up", "key": "Escape"}
{"t": 1.6, "do": "key_down", "key": "Escape"}
{"t": 1.7, "do": "key_down", "key": "T"}
{"t": 1.8, "do": "tap", "x": 200, "y": 150}
{"t": 1.8, "do": "touch_down", "finger": 2, "x": 900, "y": 500}
{"t": 1.85, "do": "touch_move", "finger": 2, "x": 950, "y": 500}
{"t": 1.9, "do": "touch_up", "finger": 2, "x": 950, "y": 500}
)";

// How much redder than blue a colour is (orange is warm, grey is not).
int Warmth(std::uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xff) - static_cast<int>(rgb & 0xff); }

// The mean of green less red over a rectangle: a green field is well above 0, a grey one at 0.
double GreenOverRed(const PngImage& image, int x, int y, int w, int h) {
  double sum = 0.0;
  for (std::uint32_t rgb : image.Region(x, y, w, h)) {
    sum += static_cast<int>(rgb >> 8 & 0xff) - static_cast<int>(rgb >> 16 & 0xff);
  }
  return sum / (w * h);
}

class PlayWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr) {
      GTEST_SKIP() << "no display to open a window on: CTest runs this through scripts/with-display, which starts "
                      "a private Xvfb where one is installed";
    }
  }

  int Kestrel(std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--content", (testing_support::SourceTree() / "content").string()});
    std::vector<const char*> argv{"kestrel"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    out.str("");
    err.str("");
    return app::RunKestrel(static_cast<int>(argv.size()), argv.data(), out, err, &app::RunPlay);
  }
  // Starts SDL and queues a key press that the play's window reads with its first events (the
  // play quits SDL at its end).
  static bool PushKeyBeforeThePlay(SDL_Keycode key) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Event press{};
    press.key.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    press.key.keysym.sym = key;
    return SDL_PushEvent(&press) == 1;
  }
  std::string At(const char* name) const { return (dir / name).string(); }
  // The lines of an event log of any of the types; of every type without any.
  std::vector<std::string> Events(const char* file, std::initializer_list<const char*> types = {}) const {
    std::vector<std::string> lines;
    std::istringstream in(testing_support::ReadText(dir / file));
    for (std::string line; std::getline(in, line);) {
      if (types.size() == 0) lines.push_back(line);
      for (const char* type : types) {
        if (line.find(std::string("\"type\":\"") + type + "\"") != std::string::npos) lines.push_back(line);
      }
    }
    return lines;
  }

  engine::LogCapture log{/*silenceStderr=*/true};
  engine::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(PlayWindowTest, AScriptedSessionPlaysThroughWindowEventsAndItsRecordingReplaysHeadless) {
  testing_support::WriteText(dir / "session.jsonl", kSession);
  ASSERT_EQ(Kestrel({"play", "--level", "Drone:0", "--seconds", "2", "--data-dir", At("play"), "--script",
                     At("session.jsonl"), "--record", At("rec.jsonl"), "--events", At("play.jsonl"), "--screenshot-at",
                     "0.25:" + At("start.png"), "--screenshot-at", "1.65:" + At("thermal.png"), "--screenshot-at",
                     "1.9:" + At("later.png")}),
            0)
      << err.str();

  // The keys went through the window as key events: Escape paused and resumed the level.
  EXPECT_EQ(Events("play.jsonl", {"status"}),
            (std::vector<std::string>{R"({"t":0.017,"type":"status","status":"INGAME"})",
                                      R"({"t":1.400,"type":"status","status":"PAUSED"})",
                                      R"({"t":1.600,"type":"status","status":"INGAME"})"}));
  // The recording holds what the window read: the window's size, then the pointer and the keys
  // as they came back from the window's events, and the script's call and message.
  const std::string recorded = testing_support::ReadText(dir / "rec.jsonl");
  for (const char* line :
       {R"({"t":0.0,"do":"screen","width":1280.0,"height":720.0})", R"("do":"pointer_down","x":640.0,"y":360.0})",
        R"("do":"pointer_move","x":760.0,"y":320.0})", R"({"t":1.0,"do":"key_down","key":"Space"})",
        R"("do":"key_down","key":"Escape"})", R"("do":"key_down","key":"T"})",
        R"("do":"pointer_up","x":200.0,"y":150.0})", R"("do":"message","path":"Wave1/Sentry/SoldierRifle)",
        R"("do":"touch_move","finger":2,"x":950.0,"y":500.0})"}) {
    EXPECT_NE(recorded.find(line), std::string::npos) << line << "\nin\n" << recorded;
  }

  // Played headless, the recording ends the same: the same kill, the same play status.
  ASSERT_EQ(Kestrel({"sim", "--level", "Drone:0", "--seconds", "2", "--script", At("rec.jsonl"), "--events",
                     At("replay.jsonl")}),
            0)
      << err.str();
  const std::vector<std::string> kills = Events("play.jsonl", {"kill"});
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(Events("replay.jsonl", {"kill", "status", "wave", "cutscene"}),
            Events("play.jsonl", {"kill", "status", "wave", "cutscene"}));
  // Event for event, in fact: the soldiers' states, the preference writes, the log lines (but the
  // window's own word on its sound).
  std::vector<std::string> played = Events("play.jsonl");
  std::erase_if(played, [](const std::string& line) { return line.find(R"("text":"audio: )") != std::string::npos; });
  EXPECT_EQ(Events("replay.jsonl"), played);

  // Each screenshot shows the window at its moment, at the window's size, as the renderer drew it:
  // at the start the level's fade covers it.
  const PngImage start = ReadPng(dir / "start.png");
  ASSERT_EQ(start.error, "");
  EXPECT_EQ(start.width, 1280);
  EXPECT_EQ(start.height, 720);
  EXPECT_EQ(start.Colours(0, 0, 1280, 720), 1u) << "the fade";
  const PngImage later = ReadPng(dir / "later.png");
  ASSERT_EQ(later.error, "");
  EXPECT_GE(later.Colours(0, 0, 1280, 720), 16u) << "the display, not a blank";
  // The crosshair stands out from the ground beside it.
  EXPECT_GE(later.Colours(540, 300, 200, 120), 3u) << "the crosshair";
  EXPECT_NE(later.Region(540, 300, 200, 120), later.Region(200, 300, 200, 120));
  // Key 1 clicked the machine gun's button, whose marker shows the active colour (orange); the
  // one-tap missile's (the weapon at the start) and the homing missile's show the inactive grey.
  // The markers sit where the drone kit lays them out at 1280 x 720.
  EXPECT_GT(Warmth(later.At(809, 500)), 60) << "the machine gun's marker";
  EXPECT_LT(std::abs(Warmth(later.At(809, 580))), 30) << "the one-tap missile's marker";
  EXPECT_LT(std::abs(Warmth(later.At(809, 658))), 30) << "the homing missile's marker";
  // The thermal view, on from the start until T at 1.7 s, shows the ground in grey; without it the
  // ground has its colours (a green field left of the road).
  const PngImage thermal = ReadPng(dir / "thermal.png");
  ASSERT_EQ(thermal.error, "");
  EXPECT_LT(GreenOverRed(thermal, 50, 150, 400, 400), 2.0);
  EXPECT_GT(GreenOverRed(later, 50, 150, 400, 400), 5.0);
}

TEST_F(PlayWindowTest, TheWindowKeepsItsSizeAndTheRenderScaleForTheNextRun) {
  testing_support::WriteText(dir / "resize.jsonl", R"({"t": 0.05, "do": "screen", "width": 960, "height": 540})");
  ASSERT_EQ(Kestrel({"play", "--level", "Drone:0", "--seconds", "0.3", "--data-dir", At("data"), "--script",
                     At("resize.jsonl"), "--render-scale", "0.5", "--events", At("first.jsonl"), "--screenshot-at",
                     "0.2:" + At("resized.png")}),
            0)
      << err.str();
  EXPECT_EQ(ReadPng(dir / "resized.png").width, 960);
  // The level's navigation mesh comes baked with the content: none is built and filed here.
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "navmesh"));
  const std::vector<std::string> kept = Events("first.jsonl", {"pref_write"});
  for (const char* write : {R"("key":"renderScale","value":0.5})", R"("key":"windowWidth","value":960})",
                            R"("key":"windowHeight","value":540})"}) {
    EXPECT_NE(testing_support::ReadText(dir / "first.jsonl").find(write), std::string::npos) << write;
  }

  ASSERT_EQ(Kestrel({"play", "--level", "Drone:0", "--seconds", "0.1", "--data-dir", At("data"), "--screenshot-at",
                     "0:" + At("next.png")}),
            0)
      << err.str();
  const PngImage next = ReadPng(dir / "next.png");
  EXPECT_EQ(next.width, 960);
  EXPECT_EQ(next.height, 540);
}

// F3 pressed before the first frame shows the frame times in the bottom-left corner.
TEST_F(PlayWindowTest, F3ShowsTheFrameTimesInTheCorner) {
  ASSERT_TRUE(PushKeyBeforeThePlay(SDLK_F3));
  ASSERT_EQ(Kestrel({"play", "--level", "Drone:0", "--seconds", "0.5", "--data-dir", At("data"), "--screenshot-at",
                     "0.45:" + At("overlay.png")}),
            0)
      << err.str();
  const PngImage overlay = ReadPng(dir / "overlay.png");
  ASSERT_EQ(overlay.error, "");
  const int bottom = overlay.height - 1;
  // The panel: dark, with a bar for each frame drawn so far and the line at 1/60 s, in the corner
  // only (what lies beyond it is as the renderer drew it, as at the far corner).
  EXPECT_EQ(overlay.At(8 + 114 * 3 + 2, bottom - 100), 0x0d0d14u) << "the panel, between two bars";
  EXPECT_GE(overlay.Colours(8, bottom - 148, 360, 140), 3u);
  EXPECT_EQ(overlay.At(400, bottom - 10), overlay.At(overlay.width - 1, 0));
}

// F11 makes the window fill the screen (Xvfb's 1920 x 1080 under CTest); the size kept for the
// next run stays the windowed one.
TEST_F(PlayWindowTest, F11FillsTheScreenAndKeepsTheWindowedSize) {
  ASSERT_TRUE(PushKeyBeforeThePlay(SDLK_F11));
  SDL_DisplayMode screen;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &screen), 0) << SDL_GetError();
  ASSERT_EQ(Kestrel({"play", "--level", "Drone:0", "--seconds", "0.3", "--data-dir", At("data"), "--events",
                     At("events.jsonl"), "--screenshot-at", "0.25:" + At("full.png")}),
            0)
      << err.str();
  const PngImage full = ReadPng(dir / "full.png");
  EXPECT_EQ(full.width, screen.w);
  EXPECT_EQ(full.height, screen.h);
  EXPECT_EQ(testing_support::ReadText(dir / "events.jsonl").find("windowWidth"), std::string::npos);
}

TEST(PlayWithoutDisplayTest, SaysSoInOneLineAndExitsOne) {
  ScopedEnv display("DISPLAY", std::nullopt);
  ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
  engine::TempDir dir;
  const std::string content = (testing_support::SourceTree() / "content").string();
  const std::string data = (dir / "data").string();
  const char* argv[] = {"kestrel", "play", "--content", content.c_str(), "--data-dir", data.c_str()};
  std::ostringstream out, err;
  EXPECT_EQ(app::RunKestrel(6, argv, out, err, &app::RunPlay), 1);
  EXPECT_EQ(err.str(),
            "kestrel: no display to open the game window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "kestrel sim runs the game without one\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing is touched before the window";
}

}  // namespace
