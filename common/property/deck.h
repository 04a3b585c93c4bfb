#pragma once

#include "common/all/persistentcomponent.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Archetype;
class Game;
class Sortable;

// A player's deck: its id (the key in the deck store and the base of its text
// file's name), the collection it was built from, a name, notes, two flags
// and its cards in deck order. A card is an archetype id with the number of
// the owned instance meant, 0 for none in particular.
//
// The text form, for players to read and edit, holds a "Deck ID: " line, a
// "Deck Name: " line, comment lines beginning with "#" and one line per card,
// "Card " followed by anything, "(" archetype id "," instance number ")" and
// anything after. Text files end their lines with CR LF.
class Deck : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 46;
    // The longest line the text reader takes at once; a longer line goes on
    // as the next line, less the character after the first 1000.
    static constexpr size_t kMaxLineLength = 1000;
    // The most cards a deck read from a file or record holds, far above what
    // any play format allows; a deck with more is refused.
    static constexpr int32_t kMaxCards = 2000;

    // Archetype id and instance number.
    using CardPair = std::pair<int32_t, int32_t>;
    using CardPairs = std::vector<CardPair>;

    Deck() = default;
    ~Deck() override = default;
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    // A new stream holding the archive alone, of the deck's own class: the
    // form of a stored record and of an exported deck file.
    std::unique_ptr<BinaryStream> convertComponentToData() const;
    std::string getClassName() const override { return "Deck"; }

    // One line per card in the game's general log.
    virtual void logCards(Game* game) const;
    virtual int32_t getCardCount() const { return static_cast<int32_t>(mCards.size()); }
    virtual bool isEmpty() const { return mCards.empty(); }
    virtual const CardPairs& getCards() const { return mCards; }
    // Appends every card; true.
    virtual bool getCardPairs(CardPairs& cards) const;
    // Append, for every card whose archetype the archetype store knows, that
    // archetype (as its sortable face); other cards are skipped; true.
    virtual bool getSortables(std::vector<Sortable*>& sortables) const;
    virtual bool getArchetypes(std::vector<Archetype*>& archetypes) const;
    virtual void addCard(const CardPair& card);
    virtual void setCards(const CardPairs& cards);
    // Appends the archetype with instance number 0.
    virtual void addCard(int32_t archetypeID);
    // Reads one line without its line end (LF or CR LF), at most
    // kMaxLineLength characters. False when the end of the file (or a read
    // error) came before a line end: such a line is not to be interpreted.
    virtual bool readLine(std::FILE* file, std::string& line) const;
    // Writes the text form to the deck id followed by ".txt" in the working
    // directory, replacing the file. False, with a message in the game's
    // general log, when the id cannot name a file or the file cannot be
    // written. A file that cannot be opened ends nothing but the export:
    // ending the process there would lose whatever the player has not saved.
    virtual bool exportText(Game* game) const;
    // Reads the text form from the path: the lines present replace the id
    // and the name, cards are appended. False, with a message in the game's
    // general log, when the file cannot be opened or read; as for the
    // export, the process goes on.
    virtual bool importText(const std::string& path, Game* game);
    // A new deck with the same id, name and cards; everything else as in a
    // new deck. Owned by the caller.
    virtual Deck* clone() const;

    const std::string& getDeckID() const { return mDeckID; }
    void setDeckID(const std::string& deckID) { mDeckID = deckID; }
    const std::string& getSourceCollectionID() const { return mSourceCollectionID; }
    void setSourceCollectionID(const std::string& collectionID) { mSourceCollectionID = collectionID; }
    const std::string& getDeckName() const { return mDeckName; }
    void setDeckName(const std::string& deckName) { mDeckName = deckName; }
    const std::string& getNotes() const { return mNotes; }
    void setNotes(const std::string& notes) { mNotes = notes; }
    bool getTutorialBlessing() const { return mTutorialBlessing; }
    void setTutorialBlessing(bool blessing) { mTutorialBlessing = blessing; }
    bool getReadOnly() const { return mReadOnly; }
    void setReadOnly(bool readOnly) { mReadOnly = readOnly; }
    // Sets the instance number of every card to 0.
    void clearInstanceNumbers();

    // Whether the id can name a file of the deck directory: not empty, not
    // "." or "..", and without '/', '\\' or a zero byte.
    static bool isValidDeckID(const std::string& deckID);

protected:
    // The pieces of the text form, for decks that write or read more lines.
    // The "Deck ID: " and "Deck Name: " lines.
    std::string headerText() const;
    // The numbered card lines; asserts that every archetype has a string
    // title and subtitle.
    std::string cardText() const;
    // Writes the text (its line feeds as CR LF) to the deck's file; false,
    // logged, when the id is refused or the file cannot be written.
    bool writeTextFile(const std::string& text, Game* game) const;
    // Interprets one line of the text form; false when the line is none of
    // the deck's (a comment, an id, a name or a card line).
    bool interpretLine(const std::string& line, Game* game);
    // Hands every complete line of the file to the interpreter; false,
    // logged, when the file cannot be opened or read.
    bool readTextFile(const std::string& path, Game* game,
                      const std::function<void(const std::string&)>& interpret) const;

    // The game's general log; nothing without a game.
    static void logTo(Game* game, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The value of the text's leading decimal digits after any white space,
    // with an optional sign; 0 when there are none.
    static int32_t leadingInteger(const std::string& text);

private:
    void readCardLine(const std::string& line, Game* game);

    std::string mDeckID;
    std::string mSourceCollectionID;
    std::string mDeckName;
    std::string mNotes;
    bool mTutorialBlessing = false;
    CardPairs mCards;
    bool mReadOnly = false;
};
