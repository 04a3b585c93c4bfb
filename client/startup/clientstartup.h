#pragma once

// Builds the process-wide services in their fixed order, shows the main
// window with the start screen and runs the event loop until the user quits;
// returns the loop's result. With quitAfterStart the loop ends at its first
// pass, with 0 when the main window was shown and 1 otherwise.
int runClient(int& argc, char* argv[], bool quitAfterStart);

// The fonts, menu effects and help pages of the client's widgets, which the
// start-up applies once the application exists.
void applyWidgetSettings();

// Either Shift key is held.
bool isShiftKeyDown();
