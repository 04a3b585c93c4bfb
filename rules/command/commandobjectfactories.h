#pragma once

// Registers the game's command objects with the component factory, so that a
// stored game recreates them by class id.
void registerCommandObjectFactories();
