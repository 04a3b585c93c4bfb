#pragma once

// Registers the persistent classes of the core values and errors
// (Exception, PropertySet, ValueData) with the component factory. Called once
// at start-up, before anything is read.
void registerCoreFactories();
