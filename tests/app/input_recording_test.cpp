// A recording passes every input on as it came and writes it as the script that replays it, each
// step at the game time of the frame it reached.
#include "app/input_recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/time.h"
#include "tests/app/noted_input.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

using app::GameKey;
using app::ScriptAction;

using app_test::NotedInput;

TEST(InputRecordingTest, WritesEachInputAtItsFramesTimeAndPassesItOn) {
  engine::TempDir dir;
  engine::TimeState time;
  NotedInput game;
  app::InputRecording recording(game, time);
  std::string error;
  ASSERT_TRUE(recording.Open(dir / "rec.jsonl", error)) << error;

  recording.Screen({1280.0f, 720.0f});
  // The recording refers to this clock and reads it at each input, so setting it by hand stands
  // for moving on to another frame.
  time.time = 2.0 / 60.0;
  recording.PointerDown({640.0f, 360.0f});
  recording.PointerMove({650.0f, 350.0f});
  time.time = 3.0 / 60.0;
  recording.PointerUp({650.0f, 350.0f});
  recording.Key(GameKey::Shoot, true);
  recording.Touch(app::FingerChange::Down, 2, {10.0f, 20.0f});
  app::ScriptStep call;
  call.action = ScriptAction::Call;
  call.path = "LevelController";
  call.component = "LevelController";
  call.name = "SkipCutScene";
  call.t = 99.0;  // the time it was due: written at the frame it reached
  // A scripted call is written to the file but not passed on as input, which is why there are 7
  // notes below and 8 steps in the replay.
  recording.WriteStep(call);
  time.time = 1.0;
  recording.Key(GameKey::Shoot, false);

  EXPECT_EQ(game.notes, (std::vector<std::string>{"screen 1280,720", "down 640,360", "move 650,350", "up 650,350",
                                                  "key down Space", "finger down 10,20 #2", "key up Space"}));
  // The recording is still open at this point, so its steps must have reached the file without
  // waiting for its destructor.
  const app::ScriptParse replay = app::ParseScript(dir / "rec.jsonl");
  ASSERT_EQ(replay.error, "");
  // Has to be an ASSERT: the loop and the checks below index `expected` and `steps` by position
  // and would run past the end on another count.
  ASSERT_EQ(replay.steps.size(), 8u);
  const std::pair<ScriptAction, double> expected[] = {
      {ScriptAction::Screen, 0.0},           {ScriptAction::PointerDown, 2.0 / 60},
      {ScriptAction::PointerMove, 2.0 / 60}, {ScriptAction::PointerUp, 3.0 / 60},
      {ScriptAction::KeyDown, 3.0 / 60},     {ScriptAction::TouchDown, 3.0 / 60},
      {ScriptAction::Call, 3.0 / 60},        {ScriptAction::KeyUp, 1.0},
  };
  for (size_t i = 0; i < replay.steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(replay.steps[i].action, expected[i].first);
    // 2.0 / 60 has no finite decimal form, so the file must hold enough digits to give back the
    // same double. A time rounded up could fall after its frame and be replayed one frame late.
    EXPECT_EQ(replay.steps[i].t, expected[i].second);  // exactly: the replay applies it in that frame
  }
  EXPECT_EQ(replay.steps[0].size, engine::Vec2(1280.0f, 720.0f));
  // Index 2 is the pointer move. The checks here sample one step of each kind of payload: a size,
  // a position, a key, a finger and a method name.
  EXPECT_EQ(replay.steps[2].to, engine::Vec2(650.0f, 350.0f));
  EXPECT_EQ(replay.steps[4].key, GameKey::Shoot);
  EXPECT_EQ(replay.steps[5].finger, 2);
  EXPECT_EQ(replay.steps[5].to, engine::Vec2(10.0f, 20.0f));
  EXPECT_EQ(replay.steps[6].name, "SkipCutScene");
}

TEST(InputRecordingTest, AFileThatCannotBeWrittenIsNamed) {
  engine::TempDir dir;
  engine::TimeState time;
  NotedInput game;
  app::InputRecording recording(game, time);
  std::string error;
  // The parent folders do not exist, and Open reports this through its result and `error` without
  // creating them.
  EXPECT_FALSE(recording.Open(dir / "no" / "such" / "rec.jsonl", error));
  EXPECT_NE(error.find("--record: cannot write"), std::string::npos) << error;
  recording.Key(GameKey::Pause, true);  // the input still reaches the game
  EXPECT_EQ(game.notes, (std::vector<std::string>{"key down Escape"}));
}

}  // namespace
