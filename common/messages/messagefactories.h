#pragma once

// Registers the persistent classes of the message texts with the component
// factory. Called once at start-up, before anything is read.
void registerMessageFactories();
