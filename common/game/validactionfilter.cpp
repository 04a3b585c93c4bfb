/*
 * Decides whether a rule bans an action by running the rule's expression in the caller's
 * environment. A filter gets its expression either from setup, which borrows it, or from an
 * archive, in which case the filter owns the tree; evaluation uses the same raw pointer for both.
 * The environment is changed for the evaluation and put back afterwards.
 */
#include "common/game/validactionfilter.h"

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/node/expressiontreenode.h"
#include "common/node/loopbudget.h"
#include "common/rules/evaluationenvironment.h"

ValidActionFilter::ValidActionFilter() = default;

// Defined here, where ExpressionTreeNode is complete, because the header only declares it and the
// unique_ptr must be able to delete it.
ValidActionFilter::~ValidActionFilter() = default;

bool ValidActionFilter::setup(ExpressionTreeNode* expressionTree, Card* originCard)
{
    hv_assert(expressionTree);
    mExpressionTree = expressionTree;
    mEnabled = true;
    mOriginCard = originCard;
    return true;
}

bool ValidActionFilter::evaluateFilter(EvaluationEnvironment* environment, int32_t first, int32_t second)
{
    // Only a damaged archive enables a filter without its rule (setup asks
    // for one); such a filter bans nothing rather than follow a null rule.
    if (!mEnabled || !mExpressionTree)
        return false;
    // A filter without an origin card skips this check and stays in force.
    if (mCheckActive && mOriginCard && !mOriginCard->isInPlayInGame()) {
        getGame()->log("Originating Card is not active.");
        return false;
    }
    // The environment belongs to the caller, so its two cards and current action are saved here
    // and restored below, whether or not the expression matches.
    Card* dynamicCard = environment->getDynamicCard();
    Card* originCard = environment->getOriginCard();
    const Action* currentAction = environment->getCurrentAction();
    environment->setDynamicCard(mOriginCard);
    ValueData result;
    const LoopBudget evaluation;
    // A failed evaluation does not match. A result that is not a boolean matches whatever it
    // holds.
    const bool matched = mExpressionTree->evaluate(result, environment)
        && !(result.isBooleanValue() && !result.getValueAsBoolean());
    environment->setOriginCard(originCard);
    environment->setCurrentAction(currentAction);
    environment->setDynamicCard(dynamicCard);
    return matched;
}

BinaryStream& ValidActionFilter::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PlayElement::convertComponentToData(stream);
    // The class id comes first so that reading can create the right node type before filling it; 0
    // means that no tree follows.
    stream.writeInt(mExpressionTree ? mExpressionTree->getClassID() : 0);
    if (mExpressionTree)
        mExpressionTree->convertComponentToData(stream);
    stream.writeFlag(mEnabled);
    stream.writeInt(mOriginCard ? mOriginCard->getElementID() : 0);
    stream.writeFlag(mCheckActive);
    return endWriting(stream);
}

bool ValidActionFilter::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t treeClassID = 0;
    if (!readHeader(stream, version) || !PlayElement::reconstructComponentFromData(stream)
        || !stream.readInt(treeClassID))
        return false;
    if (treeClassID != 0) {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(treeClassID));
        auto* tree = dynamic_cast<ExpressionTreeNode*>(created.get());
        if (!tree)
            return false;
        // Ownership moves to mRestoredExpressionTree only after the cast has succeeded; until
        // then, created deletes an object of the wrong type.
        created.release();
        mRestoredExpressionTree.reset(tree);
        mExpressionTree = tree;
        if (!tree->reconstructComponentFromData(stream))
            return false;
    }
    if (!stream.readFlag(mEnabled))
        return false;
    // Version 1 data ends before the origin card and version 2 data before the check flag, so a
    // field that is not stored keeps its present value.
    if (version > 1) {
        int32_t originCardID = 0;
        if (!stream.readInt(originCardID))
            return false;
        mOriginCard = originCardID && getGame() ? dynamic_cast<Card*>(getGame()->getPlayElement(originCardID)) : nullptr;
    }
    if (version > 2 && !stream.readFlag(mCheckActive))
        return false;
    return endReading(stream);
}
