#pragma once

#include "common/widgets/hvcreategamedialog.h"

#include <memory>

class CollectionData;
class Deck;
class LobbyCommand_Join;
class Lobby;
class QBoxLayout;

// Asks what the user needs to join an open match of the lobby: the match's
// title, the deck and, for a protected match, the password. "Join" checks the
// lobby's join rules and the deck before it sends the join request and the
// deck choice.
class HVJoinGameDialog : public HVCreateGameDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 400;
    static constexpr int32_t kTournamentTitleKey = 4031;
    static constexpr int32_t kSkinKey = 4034;
    static constexpr int32_t kStarterKey = 4057;
    static constexpr int kNoStarter = -1;

    HVJoinGameDialog(QWidget* parent, const char* name, int matchId);

    // Also takes the lobby's skin for the dialog.
    void setLobbyID(int lobbyId) override;
    void buildContents() override;
    // The join request, owned by the caller.
    virtual LobbyCommand_Join* createJoinCommand();

    int matchID() const { return mMatchID; }
    Lobby* matchLobby() const;
    // The lobby's join rules; a refusal with a reason shows it.
    bool checkCanJoin();
    // The match's play format, 1 when it has none.
    int matchPlayFormat() const;
    int playFormatForDeck(int playFormat) const { return playFormat; }
    // The choice of one of the starters the sealed tournament offers; the
    // flag tells whether the user owns one of them.
    void addStarterChoice(const CollectionData* collection, QWidget* parent, QBoxLayout* layout, bool& requirements);

public slots:
    void joinGame(int state);

protected:
    // The caption "<b>%1</b>" of the deck selection and the deck row.
    void addDeckSelection(QWidget* page, QBoxLayout* layout);
    // Cancel and Join, wired to closing and joining.
    void setupJoinButtons(QWidget* page);

private:
    // The deck the options name, loaded; a new empty deck when no deck is
    // named or the named one does not load.
    std::unique_ptr<Deck> loadChosenDeck(const PropertySet& options);

    int mMatchID;
};
