#pragma once
// Which synthesised clip plays for an audio source's clip name: the clip of that name, or for
// a name the game has no sound for, the one its words suggest ("truck_explosion", "rifle_burst"),
// and failing that a click. A looping source always gets a clip made to loop.
#include <string_view>

#include "app/audio/synthesised_clip.h"

namespace audio {

struct ClipChoice {
  ClipKind kind = ClipKind::ButtonClick;
  bool exact = false;  // the name is one of the synthesised clips'
};

ClipChoice ChooseClip(std::string_view name, bool loops);

}  // namespace audio
