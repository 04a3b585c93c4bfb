#pragma once

#include <QString>

#include <memory>

class StartedClient;

// Builds the process-wide services in their fixed order, shows the main
// window with the start screen and runs the event loop until the user quits;
// returns the loop's result. With quitAfterStart the loop ends at its first
// pass, with 0 when the main window was shown and 1 otherwise.
int runClient(int& argc, char* argv[], bool quitAfterStart);

// The start-up steps once the application, the event sink and the data
// directory exist: the translation and network settings, the image stores,
// the sound service, the text icons and fonts, the game's style, then the
// main window (sMainWindow) shown with the start menu, which preloads the
// card data from the event loop, and the opening theme. The application
// owns the style afterwards.
std::unique_ptr<StartedClient> startClient(const QString& applicationDirectory);

// The fonts, menu effects and help pages of the client's widgets, which the
// start-up applies once the application exists.
void applyWidgetSettings();

// Either Shift key is held.
bool isShiftKeyDown();
