/*
 * Builds the form for joining a match and turns its answers into network commands. buildContents
 * lays out the title, the deck row and, for a protected lobby, a password field, registering the
 * password under a property key. joinGame later collects the options by such keys, checks the
 * lobby's rules and the deck, sends the join command, then the deck selection, and closes. The
 * steps that fill the page are separate methods, so that a derived dialog can arrange them
 * differently and keep the same way of joining.
 */
#include "common/ui/hvjoingamedialog.h"

#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/textcleaning.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/match_command/matchcommand_selectdeck.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectionitem.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"

#include <QBoxLayout>
#include <QDebug>

HVJoinGameDialog::HVJoinGameDialog(QWidget* parent, const char* name, int matchId)
    : HVCreateGameDialog(parent, name), mMatchID(matchId)
{
    setFixedWidth(kWidth);
    setDialogTitle(tr("Join Game"));
}

Lobby* HVJoinGameDialog::matchLobby() const
{
    // The lobby is looked up under the match's id at each call instead of being kept, so callers
    // must test the result for null.
    return LobbyService::instance()->getLobby(mMatchID);
}

void HVJoinGameDialog::setLobbyID(int lobbyId)
{
    HVCreateGameDialog::setLobbyID(lobbyId);
    const Lobby* lobby = LobbyService::instance()->getLobby(lobbyId);
    ValueData skin;
    // A lobby without a string under this key leaves the skin name as it was.
    if (lobby && lobby->getProperty(1, kSkinKey, skin) && skin.isStringValue())
        setSkinName(QString::fromStdString(skin.getValueAsString()));
}

int HVJoinGameDialog::matchPlayFormat() const
{
    const Lobby* lobby = matchLobby();
    ValueData format;
    if (lobby && lobby->getProperty(1, kPlayFormatKey, format) && format.isIntegerValue())
        return format.getValueAsInteger();
    // A missing lobby, a missing property and a value that is not an integer all end here, so
    // joinGame has a format to check the deck against in each case.
    return 1;
}

LobbyCommand_Join* HVJoinGameDialog::createJoinCommand()
{
    // joinGame takes the pointer into a unique_ptr, so an override must return a heap object that
    // nothing else deletes.
    return new LobbyCommand_Join;
}

void HVJoinGameDialog::addDeckSelection(QWidget* page, QBoxLayout* layout)
{
    auto* label = new HVLabel(page, "deckSelectLabel");
    label->setText(QString("<b>%1</b>").arg(tr("Deck Selection")));
    layout->addWidget(label, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addLayout(createDeckSelector(page, QString()));
}

void HVJoinGameDialog::setupJoinButtons(QWidget* page)
{
    setupTwoButtons(page, tr("Cancel"), tr("Join"));
    // The signal exists with and without a dialog id; the empty qOverload picks the one without.
    // The signal for Join has a single form and needs no such choice.
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &QWidget::close);
    connect(this, &HVGenericDialog::rightButtonClickedWithState, this, &HVJoinGameDialog::joinGame);
}

void HVJoinGameDialog::buildContents()
{
    enableCloseButton();
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto* title = new HVLabel(page, "gameTitleLabel");
    ValueData text;
    // The title is read from the match, the password option below from the lobby, and each is
    // tested on its own: without a match the label stays empty, without a lobby the password row
    // is left out. Only the title is escaped, not the bold tags around it, which must stay markup.
    if (const Lobby* match = LobbyService::instance()->getMatch(mMatchID);
        match && match->getProperty(1, Lobby::kTitleKey, text) && text.isStringValue())
        // The title is typed by the match's host: escaped, it is shown as
        // written instead of bringing its markup into the label.
        title->setText(QString("<b>%1</b>").arg(escapeEngineMarkup(tr(text.getValueAsString().c_str()))));
    layout->addWidget(title, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addSpacing(5);
    addDeckSelection(page, layout);
    const Lobby* lobby = matchLobby();
    if (lobby && lobby->hasOption(Lobby::kPasswordOption)) {
        auto* label = new HVLabel(page, "passLabel");
        label->setText(QString("<b>%1</b>").arg(tr("Password")));
        layout->addWidget(label, 0, Qt::AlignLeft | Qt::AlignBottom);
        auto* edit = new HVLineEdit(page, "passEdit");
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(16);
        edit->applyFontSize();
        layout->addWidget(edit, 1);
        // Registered only when the lobby asks for a password; joinGame sends none when the option
        // is absent or empty.
        addOptionWidget(kPasswordKey, edit);
    }
    setupJoinButtons(page);
}

bool HVJoinGameDialog::checkCanJoin()
{
    // False covers two cases: no lobby, which shows nothing, and a refusal, whose reason is shown
    // if there is one. The caller asks matchLobby again to tell them apart.
    const Lobby* lobby = matchLobby();
    if (!lobby)
        return false;
    std::string reason;
    const bool allowed = lobby->canJoin(reason);
    if (!allowed && !reason.empty() && sMainWindow)
        sMainWindow->showError(QString::fromStdString(reason));
    return allowed;
}

std::unique_ptr<Deck> HVJoinGameDialog::loadChosenDeck(const PropertySet& options)
{
    ValueData name;
    std::unique_ptr<Deck> deck;
    if (options.getProperty(kDeckNameKey, name) && name.isStringValue())
        deck = DeckDB::instance()->getDeck(name.getValueAsString());
    // An empty deck instead of null gives validateDeck and the format check an object to work on.
    return deck ? std::move(deck) : std::make_unique<Deck>();
}

void HVJoinGameDialog::joinGame(int state)
{
    const int accountId = ClientApplication::instance()->getCurrentAccountID();
    if (!ClientApplication::instance()->getCurrentAccount()) {
        qWarning("Couldn't get myAccount");
        return;
    }
    PropertySet options;
    collectProperties(&options);
    // A refusal by an existing lobby closes the dialog; when the lobby itself is missing, the
    // dialog stays open.
    if (!checkCanJoin()) {
        if (matchLobby())
            closeDialog();
        return;
    }
    // The deck is loaded and checked before anything is sent: the game's
    // acceptance and the format decide on a deck that did not load as on an
    // empty one, and a refusal leaves the dialog open for another choice.
    std::unique_ptr<Deck> deck;
    // When no deck is required the pointer stays null, which also suppresses the deck command
    // further down.
    if (requiresDeck()) {
        deck = loadChosenDeck(options);
        if (!validateDeck(deck.get()))
            return;
        if (!checkDeckForFormat(deck.get(), playFormatForDeck(matchPlayFormat())))
            return;
    }
    std::unique_ptr<LobbyCommand_Join> join(createJoinCommand());
    join->setAccountID(accountId);
    ValueData observe;
    // Only a boolean true makes the user an observer; a missing option or a value of another type
    // means player.
    join->setRole(options.getProperty(kAllowObserversKey, observe) && observe.isBooleanValue() &&
                          observe.getValueAsBoolean()
                      ? kObserverRole
                      : kPlayerRole);
    join->setGroupID(mMatchID);
    ValueData password;
    if (options.getProperty(kPasswordKey, password) && password.isStringValue() &&
        !password.getValueAsString().empty())
        join->setPassword(password.getValueAsString().c_str());
    ValueData starter;
    // The option comes from the drop-downs of addStarterChoice. Their prompt entry carries -1,
    // which stops here before anything is sent; an archetype id such as 12 is added to the join as
    // an entry fee choice.
    if (options.getProperty(kStarterKey, starter) && starter.isIntegerValue()) {
        if (starter.getValueAsInteger() == kNoStarter) {
            if (sMainWindow)
                sMainWindow->showError(tr("You must select a Starter."));
            return;
        }
        join->addEntryFeeChoice(starter.getValueAsInteger());
    }
    // The join goes out ahead of the deck choice, which refers to the same match. The command is
    // deleted when this method returns.
    ClientApplication::instance()->sendCommand(join.get());
    ValueData deckName;
    if (deck && options.getProperty(kDeckNameKey, deckName)) {
        MatchCommand_SelectDeck select;
        select.setAccountID(accountId);
        select.setMatchID(mMatchID);
        select.setDeck(deck.get());
        ClientApplication::instance()->sendCommand(&select);
    }
    closeDialog();
}

void HVJoinGameDialog::addStarterChoice(const CollectionData* collection, QWidget* parent, QBoxLayout* layout,
                                        bool& requirements)
{
    const Lobby* lobby = matchLobby();
    ValueData starters;
    if (!lobby || !lobby->getProperty(1, kStarterKey, starters) || !starters.isValueDataListValue())
        return;
    // From here the flag answers ownership alone and becomes true with the first owned starter in
    // any list. The early return above leaves the caller's value untouched.
    requirements = false;
    // Each integer list gets its own drop-down: the lists 11, 12 and 13, 14, 15 give two, with
    // three and four entries counting the prompt, provided the archetypes are known.
    for (const auto& entry : starters.getValueAsValueDataList()) {
        if (!entry || !entry->isIntegerListValue())
            continue;
        auto* choice = new HVDropDownButton(parent, "starterDropDown");
        choice->setShowSelection(true);
        choice->insertItem(tr("Choose a starter."), kNoStarter);
        for (int32_t archetypeId : entry->getValueAsIntegerList()) {
            const Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeId);
            if (!archetype)
                continue;
            // A null collection counts as owning nothing.
            const CollectionItem* item = collection ? collection->getItem(archetypeId) : nullptr;
            const bool owned = item && item->getQuantityOwned() > 0;
            requirements = requirements || owned;
            choice->insertItem(QString::fromStdString(archetype->getDisplayName(true)), archetypeId, -1, owned);
        }
        // Starting on the prompt lets joinGame notice a user who has not chosen.
        choice->itemSelectedNoEmission(kNoStarter);
        layout->addWidget(choice);
        addOptionWidget(kStarterKey, choice);
    }
}

#include "moc_hvjoingamedialog.cpp"
