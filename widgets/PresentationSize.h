#pragma once

namespace sodrava {

// The presentation size: every window's text and drawings at a scale, for a projector, each
// window keeping its size and places in its own units. Scale 1 is the windows as designed.
double PresentationScale();
// The scale of the desktop settings, 1 the first time.
double StoredPresentationScale();
// The next scale up (direction > 0) or down from `scale`, within the steps offered.
double NextPresentationScale(double scale, int direction);
// Every window at `scale` from now on, kept for the next start.
void SetPresentationScale(double scale);
// The scale kept, in effect (the program's start).
void ApplyStoredPresentationScale();

}  // namespace sodrava
