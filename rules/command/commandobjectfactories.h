#pragma once

// Enters the game's command objects into the component factory.
void registerCommandObjectFactories();
