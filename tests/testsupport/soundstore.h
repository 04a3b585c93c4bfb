#pragma once

// Wave files and sound stores for the sound tests, made with the object
// database's own writer.
#include "tools/content/wavewriter.h"
