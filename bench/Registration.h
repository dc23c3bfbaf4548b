#pragma once

namespace sodrava::bench {

// LP-tau points, headless runs beside their bare work, and the two Bayes selections.
void RegisterCoreCases();

#ifdef SODRAVA_BENCH_DESKTOP
// The desktop program offscreen and the chart export; needs the QApplication of main.
void RegisterDesktopCases();
// Closes the windows the desktop cases keep open, while the QApplication still exists.
void CloseDesktop();
#endif

}  // namespace sodrava::bench
