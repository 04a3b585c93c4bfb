#pragma once

#include "common/all/hasproperties.h"
#include "common/all/persistentcomponent.h"
#include "common/game/cardlist.h"
#include "common/game/playelementlist.h"

#include <cstdint>
#include <map>
#include <string>

class Game;
class PilePlayArea;
class Player;
class ValueData;

// The base of every object that takes part in a match and that the game
// knows by its element id: cards, piles, modifiers, command objects. Element
// ids are the owning player's id times 100000 plus the player's running
// element number, so that every seat of a match numbers its elements alike;
// command objects are numbered apart, below zero.
// An element is held by at most one containing element and holds lists of
// elements itself, one list per containment type; none of these pointers own.
class PlayElement : public HasProperties, public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 167;
    // The size of each player's range of element ids.
    static constexpr int32_t kElementIDsPerPlayer = 100000;
    // Integer list of the ids of the effects that do not apply to the element.
    static constexpr int32_t kSuppressEffectKey = 162;

    PlayElement() = default;
    // Leaves the game's element map and the lists of its containers.
    ~PlayElement() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    // Ids are resolved through the game, so every element of the match must
    // be registered before the first one reads itself; a failed read or an
    // unknown id fails an assertion.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "PlayElement"; }

    virtual PlayElement* getContainingElement() const { return mContainingElement; }
    // Appends every card at or below this element, each card before the cards
    // it holds, walking the containment types in ascending order.
    virtual void collectAllCards(CardList& cards);
    // The number of cards collectAllCards finds.
    int32_t countAllCards();
    // Appends the directly held elements that are cards.
    virtual void collectContainedCards(CardList& cards);
    virtual int32_t getElementIDBase() const;
    // Whether the pile is one of the piles this element owns; only a
    // player's area owns any.
    virtual bool holdsPile(const PilePlayArea* pile) const { return false; }

    // Takes a new element id from the game and registers the element under
    // it; true even when the game refused an id it already had.
    virtual bool addToGame(Game* game);
    // Registers the element under exactly this id, replacing an entry there.
    bool addToGameWithID(Game* game, int32_t elementID);
    // Leaves the game's element map and every list of the containing element
    // and of the extra containers; the containing element is still known.
    void removeFromGame();
    // Forgets the containers without touching their lists: the game detaches
    // every element before it deletes them all.
    void detach();

    Game* getGame() const { return mGame; }
    void setGame(Game* game) { mGame = game; }
    int32_t getGameID() const { return mGameID; }
    void setGameID(int32_t gameID) { mGameID = gameID; }
    int32_t getElementID() const { return mElementID; }
    void setElementID(int32_t elementID) { mElementID = elementID; }
    int32_t getPlayerID() const { return mPlayerID; }
    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }
    // The game's player of the owning player id, or null.
    Player* getPlayer() const;

    // The list of the type; a type not present yet is entered with an empty
    // list and is archived from then on.
    PlayElementList& getContainedElements(int32_t containmentType);
    void addContainedElement(PlayElement* element, int32_t containmentType);
    void addContainedElementAtFront(PlayElement* element, int32_t containmentType);
    // Removes the first occurrence; nothing when it is not held.
    void removeContainedElement(PlayElement* element, int32_t containmentType);
    void removeContainedElementFromAll(PlayElement* element);
    // Every contained element, of all containment types.
    PlayElementList getAllContainedElements() const;
    int32_t countContainedElements() const;
    bool hasContainedElements() const;
    void setContainingElement(PlayElement* element) { mContainingElement = element; }
    int32_t getCurrentContainmentType() const { return mCurrentContainmentType; }
    void setCurrentContainmentType(int32_t containmentType) { mCurrentContainmentType = containmentType; }
    int32_t getContainmentType() const { return mContainmentType; }
    void setContainmentType(int32_t containmentType) { mContainmentType = containmentType; }
    // A further element that lists this one; a move drops this element from
    // its list of the current containment type.
    void addExtraContainer(PlayElement* container) { mExtraContainers.push_back(container); }

    // Leaves the lists of the current containment type and is appended to
    // the container's list of the type. Posts and logs nothing.
    void moveTo(PlayElement* container, int32_t containmentType);
    // The same, leaving the lists of the given old type.
    void moveTo(PlayElement* container, int32_t oldContainmentType, int32_t newContainmentType);

    // Whether the effect is suppressed on the element; bit 31 of the id asks
    // whether it is not. A card without definition that stands for no player
    // answers false either way.
    bool hasSuppressEffect(int32_t effectID);
    bool hasSuppressEffect(const ValueData& effect);
    // Duplicates are kept; removing drops one occurrence and tells whether
    // there was one.
    void addSuppressEffect(int32_t effectID);
    void addSuppressEffect(const ValueData& effect);
    bool removeSuppressEffect(int32_t effectID);
    bool removeSuppressEffect(const ValueData& effect);

    // The property as an integer, 0 when absent or no integer.
    int32_t getIntegerProperty(int32_t key) const;
    void setIntegerProperty(int32_t key, int32_t number);
    // The computer opponent's task properties, 0 when absent or no integer.
    int32_t getTaskType() const { return getIntegerProperty(kTaskTypeKey); }
    int32_t getTaskTarget() const { return getIntegerProperty(kTaskTargetKey); }
    int32_t getTransportTarget() const { return getIntegerProperty(kTransportTargetKey); }
    int32_t getReinforceTarget() const { return getIntegerProperty(kReinforceTargetKey); }
    void setTaskType(int32_t taskType) { setIntegerProperty(kTaskTypeKey, taskType); }
    void setTaskTarget(int32_t elementID) { setIntegerProperty(kTaskTargetKey, elementID); }
    void setTransportTarget(int32_t elementID) { setIntegerProperty(kTransportTargetKey, elementID); }
    void setReinforceTarget(int32_t elementID) { setIntegerProperty(kReinforceTargetKey, elementID); }

protected:
    // The id addToGame registers the element under: the owner's element-id
    // base plus the owner's next element number.
    virtual int32_t newElementID(Game* game);
    // A line in the general log of the element's game, if it has one.
    void logToGame(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    static constexpr int32_t kTaskTypeKey = 4121;
    static constexpr int32_t kTaskTargetKey = 4122;
    static constexpr int32_t kTransportTargetKey = 4123;
    static constexpr int32_t kReinforceTargetKey = 4124;

    // The registered element of a stored id; an unknown id fails.
    PlayElement* resolveStoredElement(int32_t elementID) const;

    std::map<int32_t, PlayElementList> mContainedElements;
    PlayElement* mContainingElement = nullptr;
    PlayElementList mExtraContainers;
    int32_t mGameID = 0;
    Game* mGame = nullptr;
    int32_t mElementID = 0;
    int32_t mCurrentContainmentType = 0;
    int32_t mContainmentType = 0;
    int32_t mPlayerID = 0;
};
