/*
 * Wraps a rule's expression tree in an action filter that becomes a game element as soon as the
 * command is built. Running the command only lists that filter, and undoing hands it back to the
 * game for removal. In an archive the filter is written as an element id, while the tree is
 * written out in full.
 */
#include "common/command/commandobject_installactionfilter.h"

#include "common/all/persistentio.h"
#include "common/command/storedreferences.h"
#include "common/game/validactionfilter.h"
#include "common/node/expressiontreenode.h"

CommandObject_InstallActionFilter::CommandObject_InstallActionFilter()
{
    mCommandTypeName = "CommandObject_InstallActionFilter";
}

CommandObject_InstallActionFilter::CommandObject_InstallActionFilter(const ValueData& expression,
                                                                     EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_InstallActionFilter";
    const ValueData* expressionValue = &expression;
    hv_assert(expressionValue->isExpressionTreeValue());
    // This pointer is borrowed from the rule's value, so that tree has to outlive the command.
    mExpressionTree = expression.getValueAsExpressionTree();
    mOriginatingCard = environment->getOriginCard();
    mFilter = new ValidActionFilter;
    // The archive names the filter by element id and looks it up in the game, so it has to be a
    // game element.
    mFilter->addToGame(getGame());
    mFilter->setup(mExpressionTree, mOriginatingCard);
    if (environment->getForce())
        mFilter->setCheckActive(false);
}

// Defined here and not in the header because unique_ptr needs the complete ExpressionTreeNode type
// to delete the tree.
CommandObject_InstallActionFilter::~CommandObject_InstallActionFilter() = default;

bool CommandObject_InstallActionFilter::doCommand(CommandResult& result)
{
    getGame()->log("Installing ActionFilter.");
    getGame()->addValidActionFilter(mFilter);
    return true;
}

// The game deletes the filter, listed or not.
bool CommandObject_InstallActionFilter::undoCommand()
{
    getGame()->log("undoing InstallActionFilter");
    getGame()->removeValidActionFilter(mFilter);
    // The filter is gone by now; clearing the pointer keeps getFilter and a later save from
    // reaching a deleted object.
    mFilter = nullptr;
    return true;
}

BinaryStream& CommandObject_InstallActionFilter::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(storedElementID(mFilter));
    writeOwnedPointer(stream, mExpressionTree);
    return endWriting(stream);
}

bool CommandObject_InstallActionFilter::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    int32_t filterID = 0;
    hv_require_read(stream.readInt(filterID));
    hv_require_read(findStoredElement(getGame(), filterID, mFilter));
    hv_require_read(readOwnedPointer(stream, mRestoredExpressionTree));
    // mExpressionTree points to the tree in use whether it is borrowed or owned, so saving and
    // getExpressionTree need not tell the two apart.
    mExpressionTree = mRestoredExpressionTree.get();
    hv_require_read(endReading(stream));
    return true;
}
