#pragma once

// Registers every generic command class with the component factory, so that
// stored commands read back as their own classes. Called once at start-up,
// before anything is read.
void registerAllCommandObjects();
