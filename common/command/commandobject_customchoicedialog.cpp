/*
 * Collects what the choice dialog's state needs: acting player, text, two or three buttons and the
 * list of values. The form with two buttons delegates to the one with three, so that the storing
 * is written once and both give the state the same keys.
 */
#include "common/command/commandobject_customchoicedialog.h"

#include "common/rules/returnvaluemap.h"

// Passes 0 instead of the dialog state's id and stores no values.
CommandObject_CustomChoiceDialog::CommandObject_CustomChoiceDialog()
    : FlowCommand("CommandObject_CustomChoiceDialog", 0)
{
}

CommandObject_CustomChoiceDialog::CommandObject_CustomChoiceDialog(const ValueData* dialogText,
                                                                   const ValueData* button1,
                                                                   const ValueData* button2,
                                                                   const ValueData* valueList,
                                                                   EvaluationEnvironment* environment)
    : CommandObject_CustomChoiceDialog(dialogText, button1, button2, nullptr, valueList, environment)
{
}

CommandObject_CustomChoiceDialog::CommandObject_CustomChoiceDialog(const ValueData* dialogText,
                                                                   const ValueData* button1,
                                                                   const ValueData* button2,
                                                                   const ValueData* button3,
                                                                   const ValueData* valueList,
                                                                   EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_CustomChoiceDialog", kCustomChoiceDialogStateClassID, environment)
{
    storeActingPlayer(environment);
    storeValue(kMultiActionPhaseDialogTextReturn, dialogText);
    storeValue(kButton1Return, button1);
    storeValue(kButton2Return, button2);
    // Null when the command was made with two buttons, so storeValue has to cope with a null
    // pointer here.
    storeValue(kButton3Return, button3);
    // The values travel as one list under a single key, apart from the buttons.
    storeValue(kValueListReturn, valueList);
    storeForce(environment);
}
