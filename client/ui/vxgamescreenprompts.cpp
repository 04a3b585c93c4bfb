/*
 * Opens the in-game dialogs that the data source asks for. connectPrompts ties five signals to
 * handlers; a handler makes a new dialog, passes on the signal's values, places it and shows it
 * without waiting for an answer. The two kinds of technology choice share showTechChoiceDialog,
 * which cascades its dialogs by mTechChoiceDialogCount. That count rises when one is shown and
 * falls when one is destroyed, until releasePrompts cuts the link.
 */
#include "client/ui/vxgamescreen.h"

#include "client/widgets/vxpowerplaydialog.h"
#include "client/widgets/vxtechchoicedialog.h"
#include "client/widgets/vxtextdialog.h"
#include "common/widgets/hvpicklistdialog.h"

// Qt::UniqueConnection refuses a second identical connection, so calling this again for the same
// source does not make one signal open two dialogs.
void VXGameScreen::connectPrompts()
{
    VXGameDataSource* source = mGameDataSource;
    connect(source, &VXGameDataSource::displayTurnTechChoice, this, &VXGameScreen::handleDisplayTurnTechChoice,
            Qt::UniqueConnection);
    connect(source, &VXGameDataSource::displayStarSystemTechChoice, this,
            &VXGameScreen::handleDisplayStarSystemTechChoice, Qt::UniqueConnection);
    connect(source, &VXGameDataSource::displayPowerPlayOptions, this, &VXGameScreen::handleDisplayPowerPlayOptions,
            Qt::UniqueConnection);
    connect(source, &VXGameDataSource::displayTextDialog, this, &VXGameScreen::handleDisplayTextDialog,
            Qt::UniqueConnection);
    connect(source, &VXGameDataSource::setupPickList, this, &VXGameScreen::handleSetupPickList, Qt::UniqueConnection);
}

void VXGameScreen::handleSetupPickList(int minimum, int maximum, const QString& title, const QString& itemName,
                                       bool flag, const QStringList& options)
{
    // Unlike the other handlers, this one passes on the game itself instead of the data source.
    HVPickListDialog* dialog = HVPickListDialog::create(this, mGameDataSource->getGame(), minimum, maximum, title,
                                                        itemName, flag, options);
    centerWidget(dialog, false);
    dialog->show();
}

void VXGameScreen::handleDisplayTurnTechChoice(int nextBreakthroughTurn, const IntegerList& techs, int choiceID)
{
    auto* dialog = new VXTechChoiceDialog(this, nullptr);
    dialog->setDataSource(mGameDataSource);
    dialog->setNextBreakthroughTurn(nextBreakthroughTurn);
    dialog->setTechList(techs);
    dialog->setChoiceID(choiceID);
    showTechChoiceDialog(dialog);
}

void VXGameScreen::handleDisplayStarSystemTechChoice(int systemID, const IntegerList& techs)
{
    auto* dialog = new VXTechChoiceDialog(this, nullptr);
    dialog->setDataSource(mGameDataSource);
    // This choice has no next breakthrough turn to announce, so the breakthrough part is turned
    // off.
    dialog->setBreakthrough(false);
    // The star system's id takes the place of the choice id.
    dialog->setChoiceID(systemID);
    dialog->setTechList(techs);
    showTechChoiceDialog(dialog);
}

// Expects a dialog with its data already set, because the frame is built here first.
void VXGameScreen::showTechChoiceDialog(VXTechChoiceDialog* dialog)
{
    dialog->buildFrame();
    // The count is read before it is raised: the first dialog sits at the base position, the
    // second one step right and down, the third two steps.
    const int offset = kTechChoiceCascade * mTechChoiceDialogCount;
    placeWidget(dialog, kTechChoiceLeft + offset, kTechChoiceTop + offset);
    dialog->show();
    activateWindow();
    ++mTechChoiceDialogCount;
    if (mGameDataSource)
        connect(mGameDataSource, &VXGameDataSource::closeTechChoiceDialog, dialog, &QWidget::close);
    // Hooked to destruction rather than to closing, so a dialog counts for as long as its object
    // exists.
    connect(dialog, &QObject::destroyed, this, &VXGameScreen::handleTechChoiceDialogClosed);
}

void VXGameScreen::handleTechChoiceDialogClosed()
{
    // A count below zero would give a negative offset and put the next dialog left of and above
    // the base position.
    if (mTechChoiceDialogCount > 0)
        --mTechChoiceDialogCount;
}

// QWidget deletes its children after the VXGameScreen part is gone, so a destroyed signal still
// connected then would call into a half-destroyed screen. Disconnecting cuts all signals from
// these dialogs to the screen, not just that one.
void VXGameScreen::releasePrompts()
{
    for (VXTechChoiceDialog* dialog : findChildren<VXTechChoiceDialog*>(Qt::FindDirectChildrenOnly))
        disconnect(dialog, nullptr, this, nullptr);
}

void VXGameScreen::handleDisplayPowerPlayOptions(const IntegerList& options)
{
    auto* dialog = new VXPowerPlayDialog(this, nullptr);
    dialog->setDataSource(mGameDataSource);
    dialog->buildFrame();
    dialog->setOptions(options);
    // Builds from the options set just before, so the order of the two calls matters.
    dialog->buildOptions();
    centerWidget(dialog, false);
    dialog->show();
    activateWindow();
    // Shares the close signal of the technology choices, yet stays out of their count and cascade.
    if (mGameDataSource)
        connect(mGameDataSource, &VXGameDataSource::closeTechChoiceDialog, dialog, &QWidget::close);
}

void VXGameScreen::handleDisplayTextDialog(int dialogID, const QString& text, const QString& pictureName,
                                           const QStringList& labels, const QStringList& names)
{
    auto* dialog = new VXTextDialog(this, nullptr);
    dialog->setDataSource(mGameDataSource);
    dialog->setDialogID(dialogID);
    dialog->buildFrame();
    // The texts and buttons go in after the frame and before centring. No close signal of the data
    // source is tied to this dialog.
    dialog->setup(text, pictureName, labels, names);
    centerWidget(dialog, false);
    dialog->show();
}
