/*
 * Fills the join dialog for a tournament and decides whether joining is offered at all. One flag
 * passes by reference through the fee table and, for a sealed tournament, the starter choice; its
 * final value selects Cancel with Join or Cancel alone. The joining itself is inherited, with
 * requiresDeck telling it whether a deck must be loaded and checked.
 */
#include "common/ui/hvjointournamentdialog.h"

#include "common/kernel/hvlobbydatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/textcleaning.h"
#include "common/lobby/lobby.h"
#include "common/property/collectiondb.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvwidgetutils.h"

#include <QDebug>
#include <QVBoxLayout>

namespace {

constexpr int32_t kSealedGameType = 2;

QString tournamentHelpTopic(int gameType)
{
    switch (gameType) {
    case 2: return "sealed.";
    case 3: return "draft.";
    default: return "tournaments.";
    }
}

} // namespace

bool HVJoinTournamentDialog::requiresDeck()
{
    const Lobby* lobby = matchLobby();
    return !lobby || lobby->requiresDeckSelection();
}

void HVJoinTournamentDialog::buildContents()
{
    setDialogTitle(tr("Join Tournament"));
    enableCloseButton();
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto* title = new HVLabel(page, "tournamentTitleLabel");
    Lobby* lobby = matchLobby();
    if (!lobby) {
        qWarning("Couldn't get lobby!");
        // The page goes in with an empty title and no buttons; the close button enabled above is
        // still there to leave the dialog.
        setMainWidget(page);
        return;
    }
    // On another screen, or without a data source for this match, the title label stays empty.
    auto* screen = sMainWindow ? qobject_cast<HVLobbyScreen*>(sMainWindow->currentScreen()) : nullptr;
    if (HVLobbyDataSource* source = screen ? screen->dataSourceFor(matchID()) : nullptr) {
        const QString text = source->lobbyText(lobby, kTournamentTitleKey);
        // The title is the organiser's text: escaped, it is shown as written
        // instead of bringing its markup into the label.
        title->setText(QString("<b>%1</b>").arg(escapeEngineMarkup(tr(text.toUtf8().constData()))));
    }
    layout->addWidget(title, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addSpacing(5);
    CollectionDB* store = CollectionDB::instance();
    // Whatever is found here is released once, ahead of both exits below. It may be null, which
    // the starter choice treats as owning nothing.
    CollectionData* collection = store->findCollectionByOwner(HVSettings::getAccountID());
    bool requirements = true;
    HVWidgetUtils::tournamentEntryFeeTable(page, layout, QString("<b>%1</b>").arg(tr("Requirements")), collection,
                                           lobby, requirements);
    const int gameType = lobby->getTournamentStructure();
    if (gameType == kSealedGameType)
        addStarterChoice(collection, page, layout, requirements);
    // The fee table and the starter choice hold what they show, not the
    // collection.
    if (collection)
        store->releaseCollection(collection);
    enableHelpButton(tournamentHelpTopic(gameType));
    // Without a Join button nothing here is wired to joinGame.
    if (!requirements) {
        setupOneButton(page, tr("Cancel"));
        connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &QWidget::close);
        return;
    }
    // The same question requiresDeck asks, so the deck row appears when joinGame will want a deck.
    if (lobby->requiresDeckSelection()) {
        layout->addSpacing(5);
        addDeckSelection(page, layout);
    }
    setupJoinButtons(page);
}

#include "moc_hvjointournamentdialog.cpp"
