/*
 * Lets the user resume or delete one of the account's adjourned matches. buildFrame() fixes the
 * account id, fills the list and picks one of two layouts, depending on whether there are rows.
 * The rows carry only the match id, as text; the click handlers read it back from the selection
 * and look up its key with a new query to LobbyService. Resuming ends the dialog, while deleting
 * refills the list and leaves it open.
 */
#include "common/ui/hvresumedialog.h"

#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvstyle.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvpushbutton.h"

#include <QBoxLayout>
#include <QHeaderView>

#include <vector>

namespace {

// Account 0 gives an empty list without a query, so a dialog with no account ends up showing the
// notice.
std::vector<LobbyService::AdjournedGameKey> resumableMatches(int accountId)
{
    std::vector<LobbyService::AdjournedGameKey> matches;
    if (accountId != 0)
        LobbyService::instance()->getRestartableGames(matches, accountId);
    return matches;
}

} // namespace

HVResumeDialog::HVResumeDialog(QWidget* parent, const char* name, int lobbyId)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint), mLobbyID(lobbyId)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void HVResumeDialog::buildFrame()
{
    // Has to be set before fillMatchList() below, which queries by this id.
    mAccountID = ClientApplication::instance()->getCurrentAccountID();
    if (mAccountID == 0)
        qDebug("no account in HVResumeDialog");
    setDialogTitle(tr("Resume", "tab"));
    HVGenericDialog::buildFrame();
    setMinimumSize(400, 350);
    enableCloseButton();

    QWidget* page = mainWidget();
    setParchmentBackground(page);
    // pageLayouts() fills this in through its argument: the content goes into the inner layout,
    // the button bar into the outer one.
    QVBoxLayout* outer = nullptr;
    QVBoxLayout* inner = pageLayouts(page, outer);

    mListView = new HVListView(page, "listview");
    mListView->applyFontSize();
    mListView->setHeaderLabels({tr("Match"), tr("Participants")});
    mListView->setColumnWidth(0, 70);
    mListView->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    mListView->setSelectionMode(QAbstractItemView::SingleSelection);
    mListView->setAllColumnsShowFocus(true);
    mListView->header()->setStretchLastSection(true);
    fillMatchList();

    // Decided once, while building. Deleting the last match later leaves an empty list with its
    // three buttons, not the notice.
    const bool empty = mListView->topLevelItemCount() == 0;
    if (empty) {
        setFixedSize(280, 170);
        mListView->hide();
        auto* notice = new HVLabel(page, "errorlabel");
        notice->setUseTextEngine(true);
        notice->setText(tr("You have no games to resume with<br>the people currently in this lobby."));
        inner->addWidget(notice);
    } else {
        enableHelpButton("adjourningandresuming.");
        inner->addWidget(mListView);
    }
    inner->addSpacing(10);

    // A plain widget stands in when there is no style; it has no layout yet, so the cast gives
    // null and a row is made for it.
    QWidget* bar = HVStyle::instance() ? HVStyle::instance()->buildButtonBar(page) : new QWidget(page);
    auto* row = qobject_cast<QBoxLayout*>(bar->layout());
    if (!row)
        row = new QHBoxLayout(bar);
    outer->addWidget(bar);
    auto addButton = [&](const char* name, const QString& label, void (HVResumeDialog::*slot)()) {
        auto* button = new HVPushButton(bar, name);
        button->setPixmapName(kButtonPixmap);
        button->setText(label);
        row->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
        connect(button, &QPushButton::clicked, this, slot);
    };
    if (empty) {
        addButton("okbutton", tr("OK"), &HVResumeDialog::handleCloseClick);
    } else {
        addButton("closebutton", tr("Close"), &HVResumeDialog::handleCloseClick);
        addButton("deletebutton", tr("Delete"), &HVResumeDialog::handleDeleteClick);
        addButton("resumebutton", tr("Resume", "button"), &HVResumeDialog::handleResumeClick);
    }
    connect(mListView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { handleItemExecuted(item); });
    containerBG()->addWidgetToStack(page, 0);
    containerBG()->setActiveWidgetInStack(0);
}

// Appends without clearing, so a refill must call clear() first. The account itself is left out:
// for account 7 and players 7, 9 and 12, the row names 9 and 12. Column 0 must stay the bare
// number, since selectedMatchID() parses it.
void HVResumeDialog::fillMatchList()
{
    LobbyService* service = LobbyService::instance();
    for (const auto& [match, key] : resumableMatches(mAccountID)) {
        QStringList names;
        for (int32_t player : service->getAdjournedGamePlayers(match, key))
            if (player != mAccountID)
                names.append(QString::fromStdString(AccountRegistry::instance()->getDisplayName(player)));
        auto* row = new QTreeWidgetItem(mListView, {QString::number(match), names.join(", ")});
        row->setTextAlignment(0, Qt::AlignCenter);
    }
}

// A missing list counts as no selection, so this also works before buildFrame().
int HVResumeDialog::selectedMatchID() const
{
    const QList<QTreeWidgetItem*> selected = mListView ? mListView->selectedItems() : QList<QTreeWidgetItem*>();
    return selected.isEmpty() ? 0 : selected.first()->text(0).toInt();
}

int HVResumeDialog::matchKeyFor(int matchId) const
{
    for (const auto& [match, key] : resumableMatches(mAccountID))
        if (match == matchId)
            return key;
    return 0;
}

// Match and key are taken before the question, so the answer applies to the row that was selected
// at the click.
void HVResumeDialog::handleDeleteClick()
{
    const int match = selectedMatchID();
    const int key = match != 0 ? matchKeyFor(match) : 0;
    if (mAccountID == 0 || match == 0 || key == 0)
        return;
    auto* verify = new HVGenericDialog(nullptr, "verifydialog", Qt::Window | Qt::FramelessWindowHint);
    verify->setAttribute(Qt::WA_DeleteOnClose);
    verify->setUseButtonBar(true);
    verify->buildFrame();
    verify->setFixedSize(300, 150);
    verify->setupMessage(tr("This will delete the selected Match,<br>are you sure you want to proceed?"), tr("Cancel"),
                         "Ok");
    // The question has no parent, so it is centred by hand: around a centre of (500, 400), its 300
    // by 150 window moves to (351, 326).
    verify->move(geometry().center() - verify->rect().center());
    // Only a result of 2 goes on to delete. The dialog deletes itself on closing, so nothing below
    // may use verify.
    if (verify->exec() != 2)
        return;
    LobbyService::instance()->deleteAdjournedGame(match, key, mAccountID);
    mListView->clear();
    fillMatchList();
    mListView->update();
}

// Closes the dialog in either case: with the match id once the offer is made, or with 0 when no
// row is selected or its key is no longer found. Callers should test for nonzero, not for
// QDialog::Accepted, which is 1.
void HVResumeDialog::handleResumeClick()
{
    const int match = selectedMatchID();
    const int key = match != 0 ? matchKeyFor(match) : 0;
    const bool valid = mAccountID != 0 && match > 0 && key > 0;
    if (valid) {
        LobbyService::instance()->offerResume(match, key, mAccountID);
        if (sMainWindow)
            sMainWindow->showAdjournOfferSent();
    }
    done(valid ? match : 0);
}

// The item serves only as a null check; the match comes from the selection, which the double click
// has already moved to that row.
void HVResumeDialog::handleItemExecuted(QTreeWidgetItem* item)
{
    if (item)
        handleResumeClick();
}

#include "moc_hvresumedialog.cpp"
