// SIGTERM and SIGINT in a headless run (a soak stopped by its script, Ctrl+C in a terminal):
// the run ends after the frame in progress, the way a quit does, so that the save reaches
// the disk and the trace, the dump and the visit's replay are written. The window has its
// own way: the signal arrives as the window's quit event.
#pragma once

namespace app {

// Installs the handlers. A second signal while the first is still being honoured ends the
// process at once, as if no handler were there.
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();

}  // namespace app
