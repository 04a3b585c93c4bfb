#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>

// Lets the acting player choose between two or three effects, each offered
// as a button of a dialog.
class CommandObject_CustomChoiceDialog : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 224;
    static constexpr int32_t kCustomChoiceDialogStateClassID = 258;

    CommandObject_CustomChoiceDialog();
    CommandObject_CustomChoiceDialog(const ValueData* dialogText, const ValueData* button1, const ValueData* button2,
                                     const ValueData* valueList, EvaluationEnvironment* environment);
    // A third button when button3 is given.
    CommandObject_CustomChoiceDialog(const ValueData* dialogText, const ValueData* button1, const ValueData* button2,
                                     const ValueData* button3, const ValueData* valueList,
                                     EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_CustomChoiceDialog"; }
};
