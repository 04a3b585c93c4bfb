#pragma once

// The records a match reads from the stores, gathered by a test and written
// by the stores' own writers: the card definitions, actions, maps, decks and
// scenario stores the bundled content is written with too. Their write
// answers what failed, empty when nothing did.
#include "tools/content/matchrecords.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/deckdb.h"
#include "common/property/formatspecificdata.h"
#include "rules/property/vxmapdb.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>
