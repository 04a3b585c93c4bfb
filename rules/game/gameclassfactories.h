#pragma once

// Registers the persistent classes of the game's match model with the
// component factory.
void registerGameClassFactories();
