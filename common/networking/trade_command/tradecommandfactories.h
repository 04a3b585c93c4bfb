#pragma once

// Registers the trade commands with the component factory. Called once at
// start-up, before anything is read.
void registerTradeCommandFactories();
