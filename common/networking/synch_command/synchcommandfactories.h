#pragma once

// Registers the synchronisation commands with the component factory. Called
// once at start-up, before anything is read.
void registerSynchronizationCommandFactories();
