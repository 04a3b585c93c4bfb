#pragma once

#include "common/all/componentfactory.h"
#include "common/all/corefactories.h"
#include "common/messages/messagefactories.h"
#include "common/node/expressiontreenode.h"
#include "common/property/recordfactories.h"

// Registers the persistent classes that the tests read back through the
// component factory. The plain expression-tree node stands for the node
// classes, whose registration group does not exist yet.
inline void registerTestFactories()
{
    registerCoreFactories();
    registerMessageFactories();
    registerRecordFactories();
    ComponentFactory::registerPersistentClass<ExpressionTreeNode>();
}
