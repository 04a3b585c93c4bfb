#pragma once

// Registers the planning orders with the component factory.
void registerQueuedCommandFactories();
