#pragma once

// Registers the persistent classes of the rules-data records with the
// component factory. Called once at start-up, before anything is read.
void registerRecordFactories();
