#pragma once

// Registers the persistent classes of the rules directory (the evaluation
// environment, the return-value map and the rule set) with the component
// factory. Called once at start-up, before anything is read.
void registerRulesFactories();
