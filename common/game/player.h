#pragma once

#include "common/all/persistentcomponent.h"
#include "common/command/commandobjectlist.h"
#include "common/game/cardlist.h"
#include "common/game/playerplayarea.h"
#include "common/property/action.h"
#include "common/property/deck.h"

#include <cstdint>
#include <memory>
#include <string>

class Card;
class EvaluationEnvironment;
class Game;
class ValueData;

// One seat of a match, a player or an observer. It ties the seat's player id
// to the user's account, owns the seat's play area with its piles and the
// deck the seat plays with, and holds the holder card that stands for the
// player in rules; the game owns that card. Every question the rules ask at
// player level is asked in an environment the player prepares. Getters of
// the game id and the language, a setter of the play area, a forwarder to the
// holder card and a collection loaded on first use are left out: nothing
// would call them.
class Player : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 261;

    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    // The play area leaves the game and is deleted with its piles, then the
    // deck is deleted.
    ~Player() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    // The play area and the holder card are resolved by their stored ids, so
    // both must already be elements of the game, and the area must be no
    // other seat's; the stored player id and game id are not taken.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "Player"; }

    // Entering the match: the player's element numbering starts again, the
    // holder card enters the game as the player's first element and the play
    // area with its draw deck, discard pile and hand as the next four.
    virtual bool addToGame(Game* game);
    // The deck the seat plays with, taken over; refused while the player holds
    // a deck or a deck id is set, so that a player gets its deck once. The
    // deck it holds handed over again changes nothing.
    virtual bool setDeck(Deck* deck);
    virtual bool getAvailableActions(Card* card, ActionList& available, ActionList& unavailable);
    // The card's property, an expression resolved in an environment of the
    // player.
    virtual bool getCardProperty(Card* card, int32_t key, ValueData* value);
    virtual bool canPlayCard(Card* card);
    virtual bool canPlayCard(Card* card, EvaluationEnvironment* environment);
    virtual bool discardCard(Card* card);
    virtual bool isActionPlayable(Card* card, int32_t actionID);
    // False when the card has no action of the id.
    virtual bool isActionPlayable(Card* card, int32_t actionID, EvaluationEnvironment* environment);
    virtual bool getActionCosts(Card* card, int32_t actionID, CommandObjectList& commands);
    virtual bool getActionEffects(Card* card, int32_t actionID, CommandObjectList& commands);
    // The cost commands that the card's action leaves in the environment are
    // appended to the list; false when the card has no action of the id.
    virtual bool getActionCosts(Card* card, int32_t actionID, CommandObjectList& commands,
                                EvaluationEnvironment* environment);
    // The effect commands are appended to the list. Playing the card's
    // default action, or an action marked as a default action, makes the
    // card enter play.
    virtual bool getActionEffects(Card* card, int32_t actionID, CommandObjectList& commands,
                                  EvaluationEnvironment* environment);
    // As the costs, with the action's prevent-by rules.
    virtual bool evaluatePreventBy(Card* card, int32_t actionID, CommandObjectList& commands,
                                   EvaluationEnvironment* environment);
    // The card's valid targets for the action in the environment; without an
    // environment one is prepared for the call.
    virtual bool getValidTargets(Card* card, CardList& targets, Action* action, EvaluationEnvironment* environment);
    // The same with the environment's current action.
    virtual bool getValidTargets(Card* card, CardList& targets, EvaluationEnvironment* environment);
    // Counts the draw in the current turn, which must exist. Only the
    // authority of the match moves cards: from the top of the draw deck into
    // the hand until the count is reached or the deck is empty, telling the
    // player and then everybody else which cards were drawn, and everybody
    // when the deck ran out. Other seats learn their cards from its message.
    virtual bool drawCards(int32_t count);
    // Fills the hand up to eight cards; false when it holds eight or more.
    virtual bool drawUpToHandSize();
    // The cards at or below the hand; the player must have entered the match.
    virtual int32_t getHandSize();
    // Takes the current state's environment when there is one, then binds
    // the environment to the player's game, which must be set, and makes the
    // player its acting player.
    virtual void setupEnvironment(EvaluationEnvironment* environment);
    // Runs the effects of the card's default action, evaluated in a copy of
    // the environment, and loads the card's attachment actions.
    virtual bool playDefaultAction(Card* card, EvaluationEnvironment* environment);
    // Announces the card's action: its message, with the tokens its effects
    // (evaluated in a copy of the environment and thrown away) contribute,
    // read by the player in the second person and by everybody else in the
    // third. An action without a message announces nothing; false when the
    // card has no action of the id.
    virtual bool emitActionText(Card* card, int32_t actionID, EvaluationEnvironment* environment);

    Game* getGame() const { return mGame; }
    // Binds the player to the game and takes over its id.
    void setGame(Game* game);
    int32_t getPlayerID() const { return mPlayerID; }
    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }
    int32_t getAccountID() const { return mAccountID; }
    // An account the registry knows gives the player its gender.
    void setAccountID(int32_t accountID);
    void setGameID(int32_t gameID) { mGameID = gameID; }
    // A restore then keeps the account id the player has.
    void setPreserveAccountID(bool preserve) { mPreserveAccountID = preserve; }
    int32_t getGender() const { return mGender; }
    Card* getHolderCard() const { return mHolderCard; }
    // The player's area with draw deck, discard pile and hand; null until
    // the player enters the match.
    PlayerPlayArea* getPlayArea() const { return mPlayArea.get(); }
    Deck* getDeck() const { return mDeck.get(); }
    const std::string& getDeckID() const { return mDeckID; }

    // The game's display name for this player id; empty without a game.
    std::string getName() const;
    // The name with the possessive ending of the client's language.
    std::string getPossessiveName() const;
    // The two as the game's texts write them: a name from a peer or a saved
    // game shows as it stands instead of becoming markup.
    std::string getNameMarkup() const;
    std::string getPossessiveNameMarkup() const;
    // Form 1 the subject, 2 the possessive, 3 the object pronoun of the
    // player's gender; any other form the subject pronoun.
    std::string getPronoun(int32_t form) const;
    // False without a holder card.
    bool getHolderCardProperty(int32_t key, ValueData& value) const;
    // Records the account's preferences in the match command log.
    void logAccountPreferences();

protected:
    // The holder card addToGame enters into the match; the game layer gives
    // its own kind of card.
    virtual Card* makeHolderCard() const;

private:
    static constexpr int32_t kFullHandSize = 8;

    // The card's action of the id made the environment's current action;
    // null, with the action cleared, when the card has none.
    Action* takeAction(Card* card, int32_t actionID, EvaluationEnvironment* environment);
    // Moves cards from the draw deck into the hand and lets the other seats
    // know.
    void drawFromDeck(int32_t count);
    // The text of the action's message value, an expression resolved in the
    // environment; any value that is no text, message id or message but the
    // default is a fatal error.
    static std::string actionMessageText(const Action* action, EvaluationEnvironment* environment);
    // "Playing Card" with the card's targets in the game's general log.
    void logCardPlayed(Card* card, EvaluationEnvironment* environment) const;

    std::unique_ptr<PlayerPlayArea> mPlayArea;
    Game* mGame = nullptr;
    std::string mDeckID;
    std::unique_ptr<Deck> mDeck;
    Card* mHolderCard = nullptr;
    int32_t mPlayerID = 0;
    int32_t mAccountID = 0;
    int32_t mGameID = 0;
    int32_t mPreferredLanguage = 0;
    int32_t mGender = 1;
    bool mPreserveAccountID = false;
};
