#pragma once

#include <QString>

#include <vector>

class Archetype;
class Game;
class PlayElement;
class ValueData;

// The user interface's handle on one card that a card data source shows: an
// entry of a binder, a deck list, a game pile. It stands either for an
// archetype (the archetype id names it) or for an element of a running game
// (the data id names it), carries a count and per-entry display state, and
// sits in a small tree: a parent and children of kind 1 and of kind 2 (in
// deck lists the second and further copies of a card). It owns neither its
// parent nor its children; destroying it detaches it from both sides, so no
// order of removal leaves a dangling link.
class HVCardRep
{
public:
    explicit HVCardRep(int elementId);
    virtual ~HVCardRep();
    HVCardRep(const HVCardRep&) = delete;
    HVCardRep& operator=(const HVCardRep&) = delete;

    // The card's value for a property key: the archetype's, or for a game
    // element the card's own or its archetype's as its owner sees it.
    virtual bool getProperty(int key, ValueData& value);
    virtual bool getPropertyValue(int key, ValueData& value) { return getProperty(key, value); }
    // Whether the card's value for the key differs from the one it was
    // printed with; card sprites show a changed number in green.
    virtual bool isPropertyChanged(int key) { return false; }
    virtual void tokenAdded(int tokenType, int count) {}
    virtual void tokenRemoved(int tokenType, int count) {}
    virtual void elementPropertyChanged(int key, const ValueData* value, bool flag) {}
    // Set, rarity (as its decimal number) and card number of the archetype;
    // false and zeros without one.
    virtual bool getCollectorInfo(int& set, QString& rarity, int& number);
    virtual bool hasKeyword(int keyword);
    virtual void setReady(bool ready) { mReady = ready; }
    virtual bool isReady() const { return mReady; }
    // No update or refresh hook: nothing calls or overrides one.

    int getElementID() const { return mElementID; }
    int getArchetypeID() const { return mArchetypeID; }
    // The key under which a data source files the entry.
    int getDataID() const { return mIsGameElement ? mDataID : mArchetypeID; }
    bool isGameElement() const { return mIsGameElement; }
    void setGameElement(bool gameElement) { mIsGameElement = gameElement; }
    int getCount() const { return mCount; }
    void setCount(int count) { mCount = count; }
    Game* getGame() const { return mGame; }
    void setGame(Game* game) { mGame = game; }
    HVCardRep* getParent() const { return mParent; }
    int getMark() const { return mMark; }
    // False when the mark has that value already.
    bool setMark(int mark);
    int getSecondNumber() const { return mSecondNumber; }
    void setSecondNumber(int number) { mSecondNumber = number; }
    bool getContainerFlag() const { return mContainerFlag; }
    void setContainerFlag(bool flag) { mContainerFlag = flag; }

    // An archetype-backed entry loads its archetype at once.
    void setArchetypeID(int archetypeId);
    // The archetype is then derived from the element on its next use.
    void setDataID(int dataId);
    Archetype* getArchetype();
    // Null without a game or when the game has no such element.
    PlayElement* getElement();

    // Leaves the old parent's lists first; null just clears the link.
    void setParent(HVCardRep* parent);
    // Kind 1 or 2, each child once per list; other kinds do nothing.
    void addChild(HVCardRep* child, int kind);
    void removeChild(HVCardRep* child);
    void removeChild(HVCardRep* child, int kind);
    std::vector<HVCardRep*> getPrimaryChildren() const { return mPrimaryChildren; }
    std::vector<HVCardRep*> getSecondaryChildren() const { return mSecondaryChildren; }
    void detachFromParent();

    // Products are archetypes of categories 2 to 4.
    bool isProduct();
    int getCategory();
    bool isOpenable();
    int getMaxOpenCount();
    bool isCardType(int type);
    QString getDisplayName(int style);
    // Set, rarity and number run together; empty without collector facts.
    QString getCollectorNumber();
    QString getOwnerName();
    // "pack" for one, else "packs".
    static QString productWord(int count);

private:
    void dropChild(HVCardRep* child);

    int mElementID;
    int mArchetypeID = 0;
    int mDataID = 0;
    bool mIsGameElement = false;
    Archetype* mArchetype = nullptr;
    int mCount = 0;
    PlayElement* mElement = nullptr;
    Game* mGame = nullptr;
    HVCardRep* mParent = nullptr;
    std::vector<HVCardRep*> mPrimaryChildren;
    std::vector<HVCardRep*> mSecondaryChildren;
    int mMark = 0;
    int mSecondNumber = -1;
    bool mContainerFlag = true;
    bool mReady = true;
};
