// Background work yields to the window: a worker thread lowers its own scheduling priority, so
// that the GUI thread gets a core the moment it has something to do, while the worker still uses
// every cycle nobody else wants. On Linux the nice value belongs to the thread, and threads the
// worker starts inherit it.
#pragma once

namespace platform {

// How far below the caller's own priority background work runs (nice steps).
inline constexpr int kBackgroundNiceSteps = 10;

// Lowers the calling thread's priority by `steps` nice steps (at most to the lowest, 19). A
// refusal by the system leaves the priority as it was: the work only runs less politely.
void lowerThisThreadPriority(int steps = kBackgroundNiceSteps);

// Lowers the calling thread's priority to `steps` nice steps below `reference` (the niceness of
// the thread the work is for), at most to the lowest; a thread already that low stays as it is,
// so calling it again changes nothing. For a thread that decides on its own when its work
// turns heavy.
void lowerThisThreadBelow(int reference, int steps = kBackgroundNiceSteps);

// The calling thread's nice value (-20 highest .. 19 lowest).
int thisThreadNiceness();

} // namespace platform
