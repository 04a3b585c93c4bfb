/*
 * Passes three persistent classes to the component factory as template arguments, so a further
 * class needs a call of its own here.
 */
#include "common/rules/rulesfactories.h"

#include "common/all/componentfactory.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/rules/rulesetdata.h"

void registerRulesFactories()
{
    ComponentFactory::registerPersistentClass<EvaluationEnvironment>();
    ComponentFactory::registerPersistentClass<ReturnValueMap>();
    ComponentFactory::registerPersistentClass<RuleSetData>();
}
