// The service's side of a trade: the trade display actions that move cards
// between the collections and the offers, show the partner's acceptance,
// lock the trade and ask for the final confirmation.

#include "common/ui/hvtradescreen.h"

#include "common/all/exception.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/networking/trade_command/tradecommand_finalaccepttrade.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvpushbutton.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QTreeWidgetItem>

#include <map>

namespace {

// Receives trade display actions as events and turns them into changes of the screen. The event
// filter picks out the trade types, checks the shape of their arguments and dispatches each to one
// handler. Apart from the reload, the handlers first compare argument 0 with the current session
// id and answer false for another session, which passes the event on to the base class. Card moves
// change the same four data sources that the gesture code reads for its menus and commands. The
// final confirmation is a dialog of its own: its answer goes back as a command, and one signal
// closes it.
constexpr int kFinalListWidth = 350;
constexpr int kFinalListHeight = 150;

// One row per archetype, in ascending order: how often it is listed and its
// name; an unknown archetype gets none.
void fillFinalList(HVListView* list, const IntegerList& archetypeIds)
{
    // The map both counts and sorts: the list 7, 3, 7 gives a row with 1 for archetype 3, then a
    // row with 2 for archetype 7.
    std::map<int32_t, int> counts;
    for (const int32_t archetypeId : archetypeIds)
        ++counts[archetypeId];
    // Each row is created with the list as its parent, so the list shows it and owns it; nothing
    // here has to delete it.
    for (const auto& [archetypeId, count] : counts)
        if (const Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeId))
            new QTreeWidgetItem(list, {QString::number(count), QString::fromStdString(archetype->getDisplayName(true))});
}

// Builds one side of the confirmation. The list belongs to the given parent, and the caller still
// has to put it into a layout.
HVListView* makeFinalList(QWidget* parent, const char* name, const IntegerList& archetypeIds)
{
    auto* list = new HVListView(parent, name);
    list->applyFontSize();
    list->setColumnCount(2);
    list->setHeaderLabels({HVTradeScreen::tr("Qty."), HVTradeScreen::tr("Name")});
    list->header()->setStretchLastSection(true);
    list->setFixedSize(kFinalListWidth, kFinalListHeight);
    fillFinalList(list, archetypeIds);
    return list;
}

HVLabel* makeFinalLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new HVLabel(parent, name);
    label->setText(text);
    return label;
}

} // namespace

// Has to pass before dispatch, because the handlers read their arguments by position and type
// without checking again. A new action type needs a line here as well as in dispatchDisplayAction,
// or it is dropped as misshapen.
bool HVTradeScreen::isWellShaped(const DisplayAction& action)
{
    const int32_t i = kIntegerTypeID;
    // Stands for an argument that its handler does not read; in an added card these are arguments
    // 1 and 3.
    const int32_t any = kAnyArgType;
    switch (action.getType()) {
    case kAddCardAction: return hasArgTypes(action, {i, any, kInstanceIDTypeID, any, i});
    case kRemoveCardAction: return hasArgTypes(action, {i, any, kInstanceIDTypeID, i});
    case kAcceptAction: return hasArgTypes(action, {i, i, kBooleanTypeID});
    case kClearAction:
    case kChangeSessionAction: return hasArgTypes(action, {i, i});
    case kSetupFinalAcceptAction:
        // The whole shape is required, although the handler reads just the lists at 1 and 3.
        return hasArgTypes(action,
                           {i, kIntegerListTypeID, kIntegerListTypeID, kIntegerListTypeID, kIntegerListTypeID});
    case kReloadCollectionAction: return hasArgTypes(action, {kStringTypeID});
    case kLockAction: return hasArgTypes(action, {i, kBooleanTypeID});
    case kEndSessionAction:
    case kFinalAcceptAction:
    case kClearAcceptStateAction: return hasArgTypes(action, {i});
    default: return false;
    }
}

// Returning true consumes the event. Events that are not display actions, carry no action or have
// a type outside the trade ranges go to the base class, and so does a trade action that its
// handler declines.
bool HVTradeScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != HVDisplayActionEvent::kType)
        return HVFilterPanelScreen::eventFilter(watched, event);
    // The cast relies on the type test above; another event must not reach it.
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    if (!action)
        return HVFilterPanelScreen::eventFilter(watched, event);
    const int type = action->getType();
    // The trade types form two blocks, 36 to 43 and 53 to 55. A type between them, such as 44, is
    // left to the base class.
    const bool trade = (type >= kAddCardAction && type <= kClearAcceptStateAction) ||
                       (type >= kChangeSessionAction && type <= kLockAction);
    if (!trade)
        return HVFilterPanelScreen::eventFilter(watched, event);
    // A misshapen action is consumed, not passed on, so nothing further down tries to read it.
    if (!isWellShaped(*action)) {
        qWarning("Display action %d of the wrong shape dropped", type);
        return true;
    }
    // Nothing a handler meets goes on into the event loop.
    try {
        if (dispatchDisplayAction(*action))
            return true;
    } catch (Exception* thrown) {
        // The exception arrives as a pointer and is deleted here, so its text has to be logged
        // first. The action then counts as handled, even if the handler had done part of its work.
        qWarning("Display action %d failed: %s", type, thrown->getExpression().c_str());
        delete thrown;
        return true;
    }
    return HVFilterPanelScreen::eventFilter(watched, event);
}

bool HVTradeScreen::dispatchDisplayAction(const DisplayAction& action)
{
    switch (action.getType()) {
    case kAddCardAction: return handleAddCardToTrade(&action);
    case kRemoveCardAction: return handleRemoveCardFromTrade(&action);
    case kAcceptAction: return handleAcceptTrade(&action);
    case kEndSessionAction: return handleEndTradeSession(&action);
    case kClearAction: return handleClearTrade(&action);
    case kFinalAcceptAction: return handleFinalAcceptTrade(&action);
    case kSetupFinalAcceptAction: return handleSetupFinalTradeAccept(&action);
    case kClearAcceptStateAction: return handleClearAcceptState(&action);
    case kChangeSessionAction: return handleChangeTradeSession(&action);
    case kReloadCollectionAction: return handleReloadCollection(&action);
    case kLockAction: return handleLockTrade(&action);
    default: return false;
    }
}

// Reads argument 0 as the session id, so it fits only actions whose shape starts with an integer;
// the reload action starts with a string and must not come here.
bool HVTradeScreen::isForThisSession(const DisplayAction& action) const
{
    return argInt(action, 0) == mTradeSessionID;
}

bool HVTradeScreen::handleAddCardToTrade(const DisplayAction* action)
{
    if (!isForThisSession(*action))
        return false;
    const InstanceID card = action->getArg(2).getValueAsInstanceID();
    // Argument 4 is the owner. A card of the local player moves from "Your" to "They get"; any
    // other owner's card moves from "Their" to "You get".
    if (argInt(*action, 4) == localAccountID())
        moveInstance(mYourDataSource, mTheyGetDataSource, card);
    else
        moveInstance(mTheirDataSource, mYouGetDataSource, card);
    return true;
}

bool HVTradeScreen::handleRemoveCardFromTrade(const DisplayAction* action)
{
    if (!isForThisSession(*action))
        return false;
    const InstanceID card = action->getArg(2).getValueAsInstanceID();
    // The owner is argument 3 here, not 4 as in the add action. The move is the exact reverse of
    // the one for an added card.
    if (argInt(*action, 3) == localAccountID())
        moveInstance(mTheyGetDataSource, mYourDataSource, card);
    else
        moveInstance(mYouGetDataSource, mTheirDataSource, card);
    return true;
}

bool HVTradeScreen::handleAcceptTrade(const DisplayAction* action)
{
    if (!isForThisSession(*action))
        return false;
    // The button shows the partner's state only, so the local player's own acceptance is consumed
    // without a change.
    if (argInt(*action, 1) == localAccountID())
        return true;
    const bool accepted = argBool(*action, 2);
    mPartnerStatusButton->setText(accepted ? tr("Accepted") : tr("Pending"));
    mPartnerStatusButton->setChecked(accepted);
    return true;
}

bool HVTradeScreen::handleEndTradeSession(const DisplayAction* action)
{
    if (!isForThisSession(*action))
        return false;
    handleReturnToLobby();
    return true;
}

bool HVTradeScreen::handleClearTrade(const DisplayAction* action)
{
    if (!isForThisSession(*action))
        return false;
    // Argument 1 names the player whose offer is emptied. If that is the local player and "Clear"
    // has already emptied the offer, the source has no elements left and the second pass moves
    // nothing.
    if (argInt(*action, 1) == mPartnerID)
        clearTradeContainers(mYouGetDataSource, mTheirDataSource);
    else
        clearTradeContainers(mTheyGetDataSource, mYourDataSource);
    mPartnerStatusButton->setChecked(false);
    mPartnerStatusButton->setText(tr("Pending"));
    // The offer changed: the user's acceptance goes off, and the service
    // hears so.
    mAcceptButton->setChecked(false);
    return true;
}

// Changes nothing on the screen; it only claims the action when it belongs to this session.
bool HVTradeScreen::handleFinalAcceptTrade(const DisplayAction* action)
{
    return isForThisSession(*action);
}

bool HVTradeScreen::handleSetupFinalTradeAccept(const DisplayAction* action)
{
    // The name is the key to keeping one dialog at a time: it must match the name given in
    // showFinalAccept. While such a dialog exists, a further request is declined.
    if (!isForThisSession(*action) || findChild<HVGenericDialog*>("finalTradeAccept"))
        return false;
    const IntegerList& founderCards = argList(*action, 1);
    const IntegerList& traderCards = argList(*action, 3);
    // List 1 holds the founder's cards and list 3 the other trader's. The founder therefore gets
    // list 3 and gives list 1, and the other player sees the two swapped.
    if (localAccountID() == mFounderID)
        showFinalAccept(traderCards, founderCards);
    else
        showFinalAccept(founderCards, traderCards);
    return true;
}

// Shows the dialog without waiting for an answer, so further actions can arrive while it is open.
// Closing deletes it, and the pointer must not be kept.
void HVTradeScreen::showFinalAccept(const IntegerList& youGet, const IntegerList& theyGet)
{
    auto* dialog = new HVGenericDialog(this, "finalTradeAccept", Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDialogTitle(tr("Confirm Trade"));
    dialog->buildFrame();
    auto* content = new QWidget(dialog);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(makeFinalLabel(content, "youGetLabel", tr("You get:")));
    column->addWidget(makeFinalList(content, "youGetTable", youGet));
    column->addWidget(makeFinalLabel(content, "theyGetLabel", tr("They get:")));
    column->addWidget(makeFinalList(content, "theyGetTable", theyGet));
    column->addWidget(makeFinalLabel(content, "textLabel", tr("Would you like to carry out this trade?")));
    // The dialog takes the width of its content instead of a fixed 200
    // pixels: its two lists are 350 pixels wide, and 200 would cut them.
    dialog->setupTwoButtons(content, tr("No"), tr("Yes"));
    // The left button is "No" and the right one "Yes", in the order given to setupTwoButtons;
    // swapping the labels alone would reverse the answers.
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &HVTradeScreen::cancelFinalAccept);
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), this, &HVTradeScreen::acceptFinalAccept);
    // The answers and a cleared acceptance close the dialog through this signal, so none of them
    // needs a pointer to it. With no dialog open, the signal closes nothing.
    connect(this, &HVTradeScreen::closeFinalAccept, dialog, &QWidget::close);
    centerWidget(dialog, false);
    dialog->show();
}

// Refuses the trade: the service gets a false answer for the current session, then the dialog
// closes.
void HVTradeScreen::cancelFinalAccept()
{
    TradeCommand_FinalAcceptTrade answer;
    answer.setTradeSessionID(mTradeSessionID);
    answer.setTradeButton(false);
    ClientApplication::instance()->sendCommand(&answer);
    emit closeFinalAccept();
}

// Confirms the trade with a true answer. No cards move here; the method only reports the decision
// and closes the dialog.
void HVTradeScreen::acceptFinalAccept()
{
    TradeCommand_FinalAcceptTrade answer;
    answer.setTradeSessionID(mTradeSessionID);
    answer.setTradeButton(true);
    ClientApplication::instance()->sendCommand(&answer);
    emit closeFinalAccept();
}

// Takes back both acceptances and withdraws an open confirmation, which would otherwise ask about
// a trade that is no longer accepted.
bool HVTradeScreen::handleClearAcceptState(const DisplayAction* action)
{
    if (!isForThisSession(*action))
        return false;
    mPartnerStatusButton->setChecked(false);
    mAcceptButton->setChecked(false);
    emit closeFinalAccept();
    return true;
}

// Argument 0 must still match the old id; argument 1 is the new one. Later actions are compared
// with the stored id, and outgoing commands carry it.
bool HVTradeScreen::handleChangeTradeSession(const DisplayAction* action)
{
    if (!isForThisSession(*action))
        return false;
    setTradeSessionID(argInt(*action, 1));
    return true;
}

bool HVTradeScreen::handleReloadCollection(const DisplayAction* action)
{
    // The text is compared with the data of the local player's own source. On a match only that
    // source is told of the change; otherwise both collections are refreshed and the filter runs
    // again.
    if (QVariant(argText(*action, 0)) == mYourDataSource->getData()) {
        mYourDataSource->dataChanged();
    } else {
        for (HVTradeCardDataSource* collection : {mTheirDataSource, mYourDataSource}) {
            collection->dataChanged();
            collection->updateAllElements();
        }
        // The filter panel gets the collection of the source now shown, or null when none is
        // shown, before the filter runs, so that it does not work on the earlier one.
        mFilterPanel->setCollection(mCurrentDataSource ? mCurrentDataSource->heldCollection() : nullptr);
        mFilterPanel->performFilter();
    }
    if (mCurrentDataSource)
        mCurrentDataSource->updateSummary();
    return true;
}

bool HVTradeScreen::handleLockTrade(const DisplayAction* action)
{
    if (!isForThisSession(*action))
        return false;
    // The flag stops the player's gestures, card menus and card commands. Add and remove actions
    // from the service do not look at it and still move cards.
    mLocked = argBool(*action, 1);
    return true;
}
