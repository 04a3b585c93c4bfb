#pragma once

// Lets the game layer ask whether a picture exists: installs the paint
// utilities' store lookup as the engine's picture check.
void installPictureLookup();
