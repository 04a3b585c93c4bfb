/*
 * Runs the dialogs for conceding, offering a draw and offering to adjourn, on both sides of an
 * offer. The side that offers tells its own game, broadcasts a command and shows a waiting dialog;
 * the side that receives gets a question with No and Yes. The buttons lead to small handlers that
 * pass the answer to the game. handleCancelDraw and handleCancelAdjourn end an offer by emitting
 * closePopupDialog, to which the offer dialogs are connected.
 */
#include "common/ui/hvbasegamescreen.h"

#include "common/game/game.h"
#include "common/networking/game_command/gamecommand_offeradjournment.h"
#include "common/networking/game_command/gamecommand_offerdraw.h"
#include "common/networking/networkservice.h"
#include "common/ui/hvgenericdialog.h"

// Shared start of the dialogs here. Qt::Window makes the dialog a window of its own although the
// screen is its parent. It deletes itself when closed, so callers keep no pointer and must not use
// it after that.
HVGenericDialog* HVBaseGameScreen::makeOfferDialog(const QString& title)
{
    auto* dialog = new HVGenericDialog(this, "offerDialog", Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDialogTitle(title);
    dialog->buildFrame();
    return dialog;
}

void HVBaseGameScreen::handleOfferDraw(const QString& text)
{
    HVGenericDialog* dialog = makeOfferDialog(tr("Draw"));
    // The left button is No and the right one Yes, the reverse of the concede dialog, so the
    // connections follow the button's side and not its meaning.
    dialog->setupMessage(text, tr("No"), tr("Yes"));
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &HVBaseGameScreen::handleCancelDrawPressed);
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), this,
            &HVBaseGameScreen::handleAcceptDrawPressed);
    // Connected after the answer: Qt calls slots in the order of connection, so the game has the
    // answer before the dialog closes.
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), dialog, &QWidget::close);
    // Lets the screen take the dialog down when the offer ends without a click on Yes.
    connect(this, &HVBaseGameScreen::closePopupDialog, dialog, &QWidget::close);
    mPopupOpen = true;
    centerWidget(dialog, false);
    dialog->show();
}

// Works as handleOfferDraw does, with the answers going to the adjournment handlers.
void HVBaseGameScreen::handleOfferAdjourn(const QString& text)
{
    HVGenericDialog* dialog = makeOfferDialog(tr("Adjourn"));
    dialog->setupMessage(text, tr("No"), tr("Yes"));
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this,
            &HVBaseGameScreen::handleCancelAdjournPressed);
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), this,
            &HVBaseGameScreen::handleAcceptAdjournPressed);
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), dialog, &QWidget::close);
    connect(this, &HVBaseGameScreen::closePopupDialog, dialog, &QWidget::close);
    mPopupOpen = true;
    centerWidget(dialog, false);
    dialog->show();
}

// Nothing reaches the game until Yes, the left button, is clicked. Both buttons close the dialog
// themselves, since no opponent has to reply and closePopupDialog is not connected.
void HVBaseGameScreen::handleConfirmConcede()
{
    HVGenericDialog* dialog = makeOfferDialog(tr("Concede"));
    dialog->setupMessage(tr("Are you sure you want to concede?"), tr("Yes"), tr("No"));
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &HVBaseGameScreen::handleConcede);
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &HVBaseGameScreen::closePopup);
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), dialog, &QWidget::close);
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), this, &HVBaseGameScreen::closePopup);
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), dialog, &QWidget::close);
    mPopupOpen = true;
    centerWidget(dialog, false);
    dialog->show();
}

// The offers, their answers and the concession speak for the game's own
// seat: a screen made for a game is not always told its player by a data
// source.
void HVBaseGameScreen::handleConfirmOfferDraw()
{
    if (!mGame)
        return;
    // The local game records the offer first; the command then carries the same player ID to the
    // others.
    mGame->offerDraw(mGame->getMyPlayerID());
    auto* offer = new GameCommand_OfferDraw(mGame);
    offer->setPlayerID(mGame->getMyPlayerID());
    mGame->broadcastCommand(offer);
    HVGenericDialog* dialog = makeOfferDialog(tr("Draw"));
    dialog->setupOneButtonMessage(tr("Please wait while your opponent considers your draw offer."), tr("Cancel"));
    // Cancel takes the same path as a refusal: the offering player answers the offer with false.
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &HVBaseGameScreen::handleCancelDrawPressed);
    connect(this, &HVBaseGameScreen::closePopupDialog, dialog, &QWidget::close);
    mPopupOpen = true;
    centerWidget(dialog, false);
    dialog->show();
}

void HVBaseGameScreen::handleConfirmOfferAdjourn()
{
    if (!mGame)
        return;
    // The same two steps as for a draw: record the offer locally, then broadcast it.
    mGame->offerAdjourn(mGame->getMyPlayerID());
    auto* offer = new GameCommand_OfferAdjournment(mGame);
    offer->setPlayerID(mGame->getMyPlayerID());
    mGame->broadcastCommand(offer);
    HVGenericDialog* dialog = makeOfferDialog(tr("Adjourn"));
    dialog->setupOneButtonMessage(tr("Please wait while your opponent considers your offer to adjourn."),
                                  tr("Cancel"));
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this,
            &HVBaseGameScreen::handleCancelAdjournPressed);
    connect(this, &HVBaseGameScreen::closePopupDialog, dialog, &QWidget::close);
    centerWidget(dialog, false);
    dialog->show();
}

// Serves two dialogs: No for the player who was asked, and Cancel for the one who is waiting.
void HVBaseGameScreen::handleCancelDrawPressed()
{
    if (mGame)
        mGame->answerDrawOffer(mGame->getMyPlayerID(), false);
}

void HVBaseGameScreen::handleAcceptDrawPressed()
{
    if (mGame)
        mGame->answerDrawOffer(mGame->getMyPlayerID(), true);
}

void HVBaseGameScreen::handleCancelAdjournPressed()
{
    if (mGame)
        mGame->answerAdjournOffer(mGame->getMyPlayerID(), false);
}

void HVBaseGameScreen::handleAcceptAdjournPressed()
{
    if (mGame)
        mGame->answerAdjournOffer(mGame->getMyPlayerID(), true);
}

void HVBaseGameScreen::handleConcede()
{
    // The concede dialog can be opened without a game, so the check is made here.
    if (mGame)
        mGame->concede(mGame->getMyPlayerID());
}

void HVBaseGameScreen::handleCancelDraw()
{
    // Cleared before the signal, so whatever reacts to it already finds the default menu's items
    // free to be enabled.
    mPopupOpen = false;
    emit closePopupDialog();
}

void HVBaseGameScreen::handleCancelAdjourn()
{
    mPopupOpen = false;
    emit closePopupDialog();
}
