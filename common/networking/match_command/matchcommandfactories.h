#pragma once

// Registers the match commands with the component factory.
void registerMatchCommandFactories();
