#pragma once

// Registers the game's state machine and its states with the component
// factory, so that a stored turn recreates them by class id.
void registerStateFactories();
