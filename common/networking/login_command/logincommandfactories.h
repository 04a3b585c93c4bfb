#pragma once

// Registers the login commands with the component factory. Called once at
// start-up, before anything is read.
void registerLoginCommandFactories();
