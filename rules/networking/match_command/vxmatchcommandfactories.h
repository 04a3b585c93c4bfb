#pragma once

// Registers the game's match commands with the component factory.
void registerVXMatchCommandFactories();
