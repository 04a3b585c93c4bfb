#pragma once

// Registers the galaxy game's own game commands with the component factory.
void registerGameCommandFactories();
