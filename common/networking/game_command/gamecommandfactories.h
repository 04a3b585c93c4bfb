#pragma once

// Registers the game commands with the component factory. Called once at
// start-up, before anything is read.
void registerAllGameCommands();
