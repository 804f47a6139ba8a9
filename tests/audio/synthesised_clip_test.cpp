// The synthesised clips: each has its length, is loud enough to hear, is the same every time it
// is made, loops without a jump at the join, and a one-shot dies away before its end.
#include "app/audio/synthesised_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using audio::ClipKind;
using audio::ShapeOf;
using audio::Synthesise;

class SynthesisedClipTest : public testing::TestWithParam<int> {
protected:
  ClipKind Kind() const { return static_cast<ClipKind>(GetParam()); }
};

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from)) / 32767.0;
}

TEST_P(SynthesisedClipTest, HasItsLengthIsAudibleAndIsTheSameEachTime) {
  const std::vector<int16_t> clip = Synthesise(Kind());
  EXPECT_EQ(clip.size(), static_cast<size_t>(std::lround(ShapeOf(Kind()).seconds * audio::kSampleRate)));
  int peak = 0;
  for (const int16_t s : clip) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 0.85 * 32767);  // normalised close to full scale, never past it
  EXPECT_GT(Rms(clip, 0, clip.size()), 0.02);
  EXPECT_EQ(Synthesise(Kind()), clip);
}

TEST_P(SynthesisedClipTest, LoopsJoinWithoutAJumpAndOneShotsDieAway) {
  const std::vector<int16_t> clip = Synthesise(Kind());
  if (ShapeOf(Kind()).loops) {
    int largestStep = 0;
    for (size_t i = 1; i < clip.size(); ++i) largestStep = std::max(largestStep, std::abs(clip[i] - clip[i - 1]));
    EXPECT_LE(std::abs(clip.front() - clip.back()), largestStep);
  } else {
    const size_t tail = audio::kSampleRate / 100;  // the last 10 ms
    EXPECT_LT(Rms(clip, clip.size() - tail, clip.size()), 0.1 * Rms(clip, 0, clip.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Clips, SynthesisedClipTest, testing::Range(0, audio::kClipKinds),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(ShapeOf(static_cast<ClipKind>(param.param)).name);
                         });

TEST(SynthesisedClipTest, EveryKindHasItsOwnSound) {
  std::vector<std::vector<int16_t>> clips;
  for (int k = 0; k < audio::kClipKinds; ++k) clips.push_back(Synthesise(static_cast<ClipKind>(k)));
  for (size_t a = 0; a < clips.size(); ++a) {
    for (size_t b = a + 1; b < clips.size(); ++b) {
      EXPECT_NE(clips[a], clips[b]) << ShapeOf(static_cast<ClipKind>(a)).name << " and "
                                    << ShapeOf(static_cast<ClipKind>(b)).name;
    }
  }
}

}  // namespace
