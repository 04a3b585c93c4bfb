#pragma once

// Registers the game's expression nodes with the component factory, so that a
// stored rule tree recreates them by class id.
void registerGameNodeFactories();
