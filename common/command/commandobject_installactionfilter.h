#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <memory>
#include <string>

class ExpressionTreeNode;
class ValidActionFilter;

// Lists an action filter in the game: an expression that decides which
// actions may be used. The filter is made and added to the game with the
// command; undoing unlists and deletes it.
class CommandObject_InstallActionFilter : public CommandObject
{
public:
    static constexpr int32_t kClassID = 212;

    CommandObject_InstallActionFilter();
    // The value must be an expression tree; the filter shares the rule's tree.
    CommandObject_InstallActionFilter(const ValueData& expression, EvaluationEnvironment* environment);
    ~CommandObject_InstallActionFilter() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_InstallActionFilter"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    ValidActionFilter* getFilter() const { return mFilter; }
    ExpressionTreeNode* getExpressionTree() const { return mExpressionTree; }

private:
    ValidActionFilter* mFilter = nullptr;
    ExpressionTreeNode* mExpressionTree = nullptr;
    // A tree read back from an archive belongs to the command.
    std::unique_ptr<ExpressionTreeNode> mRestoredExpressionTree;
};
