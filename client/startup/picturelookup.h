#pragma once

// Lets the game layer ask whether a picture exists: installs the pixmap
// factory's store lookup as the engine's picture check. The game layer asks
// for a card's own picture and takes a stand-in without it, so a name it
// misses is reported among the factory's missing names.
void installPictureLookup();
