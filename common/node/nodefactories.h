#pragma once

// Registers every node class of the rule expressions with the component
// factory. Called once at start-up, before anything is read.
void registerNodeFactories();
