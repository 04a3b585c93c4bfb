#pragma once

// Registers the persistent classes of the state machine (the machine and
// every state class of the room) with the component factory, so that a saved
// stack of states is recreated from its class ids. Called once at start-up,
// before anything is read.
void registerStateClasses();
