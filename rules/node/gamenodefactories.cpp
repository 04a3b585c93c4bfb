/*
 * Registers the twelve node classes of the game's rule trees as persistent classes, one call for
 * each class. The calls don't use one another's results.
 */
#include "rules/node/gamenodefactories.h"

#include "common/all/componentfactory.h"
#include "rules/node/vxactionnode.h"
#include "rules/node/vxactionplaynode.h"
#include "rules/node/vxeachexpression.h"
#include "rules/node/vxemittextmessagenode.h"
#include "rules/node/vxlastactionquerynode.h"
#include "rules/node/vxmacronode.h"
#include "rules/node/vxmoveactionnode.h"
#include "rules/node/vxpilequerynode.h"
#include "rules/node/vxsetenvironmentnode.h"
#include "rules/node/vxsumexpression.h"
#include "rules/node/vxtargetquerynode.h"
#include "rules/node/vxvaluenode.h"

void registerGameNodeFactories()
{
    // A new node class needs its own line here besides its include above, because a stored tree
    // holds class ids and the factory can only recreate the classes it has been told about. The
    // class is named as the template argument, so the call needs no node object.
    ComponentFactory::registerPersistentClass<VXActionNode>();
    ComponentFactory::registerPersistentClass<VXActionPlayNode>();
    ComponentFactory::registerPersistentClass<VXEachExpression>();
    ComponentFactory::registerPersistentClass<VXEmitTextMessageNode>();
    ComponentFactory::registerPersistentClass<VXLastActionQueryNode>();
    ComponentFactory::registerPersistentClass<VXMacroNode>();
    ComponentFactory::registerPersistentClass<VXMoveActionNode>();
    ComponentFactory::registerPersistentClass<VXPileQueryNode>();
    ComponentFactory::registerPersistentClass<VXSetEnvironmentNode>();
    ComponentFactory::registerPersistentClass<VXSumExpression>();
    ComponentFactory::registerPersistentClass<VXTargetQueryNode>();
    ComponentFactory::registerPersistentClass<VXValueNode>();
}
