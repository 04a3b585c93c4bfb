#pragma once

// Registers the game's record classes with the component factory: its actions,
// archetypes and galaxy maps with their planets and gateways.
void registerPropertyFactories();
