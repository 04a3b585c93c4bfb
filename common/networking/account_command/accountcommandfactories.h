#pragma once

// Registers the account commands with the component factory. Called once at
// start-up, before anything is read.
void registerAccountCommandFactories();
