#pragma once
// The sound made visible, drawn by the screen over the field as the car outlines are, never
// into a box: M, [ and ] show a small level indicator in the sky for about a second, and while
// the sound is muted a small crossed-out speaker stays in the sky's top right corner.

#include "app/world.h"
#include "ui/draw.h"

namespace app {

// How long the level shows after a sound key: a second of the game's steps, which run whether
// or not the day's clock stands still, so it goes from a paused screen too.
inline constexpr int kSoundCueSteps = 64;

// Counts the steps the level indicator still shows.
class SoundCue {
  public:
    void show() { left_ = kSoundCueSteps; }
    void step() {
        if (left_ > 0) --left_;
    }
    bool shown() const { return left_ > 0; }

  private:
    int left_ = 0;
};

// What the screen draws for the sound now.
struct SoundLook {
    bool level = false; // the level indicator shows
    int volume = 0;     // 0 to 100
    bool muted = false;
    friend bool operator==(const SoundLook&, const SoundLook&) = default;
};
SoundLook soundLook(const model::World& w, const SoundCue& cue);

// Where the two lie on the field.
inline constexpr render::Rect kSoundLevelRect{414, 6, 132, 26};
inline constexpr render::Rect kMutedMarkRect{556, 4, 18, 16};

// Draws what `look` says, clipped to `clip`.
void drawSoundLook(ui::Canvas cv, render::Rect clip, const SoundLook& look);

} // namespace app
