#pragma once

// Registers the online-deck commands with the component factory. Called once
// at start-up, before anything is read.
void registerDeckCommandFactories();
