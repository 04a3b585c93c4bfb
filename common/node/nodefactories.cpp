/*
 * Hands the concrete node classes of the rule expressions to the component factory, one template
 * call for each class. The factory is given only the type, with no object or name, so each class
 * must be fully declared by its include above. A new node class therefore needs two edits here,
 * its include and its registration line.
 */
#include "common/node/nodefactories.h"

#include "common/all/componentfactory.h"
#include "common/node/actionnode.h"
#include "common/node/actionplaynode.h"
#include "common/node/addexpression.h"
#include "common/node/andexpression.h"
#include "common/node/concatexpression.h"
#include "common/node/divideexpression.h"
#include "common/node/divideroundexpression.h"
#include "common/node/eachexpression.h"
#include "common/node/emittextmessagenode.h"
#include "common/node/equaltoexpression.h"
#include "common/node/expression.h"
#include "common/node/expressiontreenode.h"
#include "common/node/greaterequalexpression.h"
#include "common/node/greaterthanexpression.h"
#include "common/node/ifthenexpression.h"
#include "common/node/isbornebyexpression.h"
#include "common/node/lastactionquerynode.h"
#include "common/node/lessequalexpression.h"
#include "common/node/lessthanexpression.h"
#include "common/node/macronode.h"
#include "common/node/maxexpression.h"
#include "common/node/minexpression.h"
#include "common/node/modulusexpression.h"
#include "common/node/moveactionnode.h"
#include "common/node/multiplyexpression.h"
#include "common/node/negateexpression.h"
#include "common/node/notequaltoexpression.h"
#include "common/node/orexpression.h"
#include "common/node/pilequerynode.h"
#include "common/node/querynode.h"
#include "common/node/queryplayabilitynode.h"
#include "common/node/querypropertiesnode.h"
#include "common/node/repeatexpression.h"
#include "common/node/setenvironmentnode.h"
#include "common/node/subtractexpression.h"
#include "common/node/sumexpression.h"
#include "common/node/targetquerynode.h"
#include "common/node/valuenode.h"
#include "common/node/whileexpression.h"

// Takes no input and reports no result, so a caller learns nothing here about a class left out.
// The lines follow the alphabetical order of the class names, which makes a gap easy to spot; the
// class IDs do not follow it, as MaxExpression has 145 and MinExpression after it 127.
void registerNodeFactories()
{
    ComponentFactory::registerPersistentClass<ActionNode>();
    ComponentFactory::registerPersistentClass<ActionPlayNode>();
    ComponentFactory::registerPersistentClass<AddExpression>();
    ComponentFactory::registerPersistentClass<AndExpression>();
    ComponentFactory::registerPersistentClass<ConcatExpression>();
    ComponentFactory::registerPersistentClass<DivideExpression>();
    ComponentFactory::registerPersistentClass<DivideRoundExpression>();
    ComponentFactory::registerPersistentClass<EachExpression>();
    ComponentFactory::registerPersistentClass<EmitTextMessageNode>();
    ComponentFactory::registerPersistentClass<EqualToExpression>();
    // The general Expression is registered as a class in its own right, next to the operators
    // derived from it such as MaxExpression and MinExpression.
    ComponentFactory::registerPersistentClass<Expression>();
    // This is likewise a base with its own entry: MoveActionNode derives from it directly and has
    // a separate line below.
    ComponentFactory::registerPersistentClass<ExpressionTreeNode>();
    ComponentFactory::registerPersistentClass<GreaterEqualExpression>();
    ComponentFactory::registerPersistentClass<GreaterThanExpression>();
    ComponentFactory::registerPersistentClass<IfThenExpression>();
    ComponentFactory::registerPersistentClass<IsBorneByExpression>();
    ComponentFactory::registerPersistentClass<LastActionQueryNode>();
    ComponentFactory::registerPersistentClass<LessEqualExpression>();
    ComponentFactory::registerPersistentClass<LessThanExpression>();
    ComponentFactory::registerPersistentClass<MacroNode>();
    ComponentFactory::registerPersistentClass<MaxExpression>();
    ComponentFactory::registerPersistentClass<MinExpression>();
    ComponentFactory::registerPersistentClass<ModulusExpression>();
    ComponentFactory::registerPersistentClass<MoveActionNode>();
    ComponentFactory::registerPersistentClass<MultiplyExpression>();
    ComponentFactory::registerPersistentClass<NegateExpression>();
    ComponentFactory::registerPersistentClass<NotEqualToExpression>();
    ComponentFactory::registerPersistentClass<OrExpression>();
    // PileExpression has no line of its own because it is abstract: its trace names and
    // getOtherCardList are pure virtual, so no object of it can be created. A concrete subclass
    // needs its own registration.
    ComponentFactory::registerPersistentClass<PileQueryNode>();
    // PileQueryNode archives its inherited part through QueryNode, yet both have a line, since
    // registering a derived class does not mention its base.
    ComponentFactory::registerPersistentClass<QueryNode>();
    ComponentFactory::registerPersistentClass<QueryPlayabilityNode>();
    ComponentFactory::registerPersistentClass<QueryPropertiesNode>();
    ComponentFactory::registerPersistentClass<RepeatExpression>();
    ComponentFactory::registerPersistentClass<SetEnvironmentNode>();
    ComponentFactory::registerPersistentClass<SubtractExpression>();
    ComponentFactory::registerPersistentClass<SumExpression>();
    ComponentFactory::registerPersistentClass<TargetQueryNode>();
    ComponentFactory::registerPersistentClass<ValueNode>();
    ComponentFactory::registerPersistentClass<WhileExpression>();
}
