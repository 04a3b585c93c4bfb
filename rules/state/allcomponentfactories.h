#pragma once

// Registers every persistent class of both layers with the component factory,
// one registration group per source directory, and installs the game's deck
// rules. Only its first call does so; later calls do nothing. Called once at
// start-up, before anything is read. The account, object-database, kernel,
// sort, user-interface and widget directories hold no persistent class: no
// group of theirs is called.
void registerAllComponentFactories();
