#pragma once

// Registers the persistent classes of the generic game model (play elements,
// play areas, cards and their rule records) with the component factory.
// Called once at start-up, before anything is read.
void registerGenericGameFactories();
