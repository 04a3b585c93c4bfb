/*
 * Answers questions about one card from either of two sources, an archetype or an element of a
 * running game, and keeps the links between parent and child entries. mIsGameElement picks the
 * source, and getElement and getArchetype look the object up on first use and cache the pointer.
 * The setters for the ids clear those caches, so a reused entry does not answer for its former
 * card. Links are raw pointers held on both sides, which is why adding, moving, removing and
 * destroying an entry update both ends.
 */
#include "common/kernel/hvcardrep.h"

#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Erasing one match is enough, because addChild puts a child into a given list at most once.
bool eraseFrom(std::vector<HVCardRep*>& list, HVCardRep* rep)
{
    const auto found = std::find(list.begin(), list.end(), rep);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

HVCardRep::HVCardRep(int elementId) : mElementID(elementId) {}

HVCardRep::~HVCardRep()
{
    // The parent's lists hold a raw pointer to this entry, so it must leave them before it is
    // gone.
    detachFromParent();
    // The children forget this parent too: a copy left under a deleted first
    // copy (a deck whose first copy went before its others) would otherwise
    // lead whoever asks for its parent into freed memory.
    for (HVCardRep* child : mPrimaryChildren)
        child->mParent = nullptr;
    for (HVCardRep* child : mSecondaryChildren)
        child->mParent = nullptr;
}

bool HVCardRep::getProperty(int key, ValueData& value)
{
    if (!mIsGameElement) {
        Archetype* archetype = getArchetype();
        return archetype && archetype->getSortValue(key, value);
    }
    PlayElement* element = getElement();
    if (!element)
        return false;
    auto* card = dynamic_cast<Card*>(element);
    // Elements that are not cards, and cards without instance data, go on to the archetype's value
    // for the owner's account.
    if (card && card->getInstanceData())
        return card->getProperty(key, value);
    Archetype* archetype = getArchetype();
    if (!archetype)
        return false;
    const int accountId = mGame ? mGame->getAccountIDForPlayer(element->getPlayerID()) : 0;
    return archetype->getPropertyForAccount(key, value, accountId, 0);
}

bool HVCardRep::getCollectorInfo(int& set, QString& rarity, int& number)
{
    Archetype* archetype = getArchetype();
    // Zeroed before the archetype is tested, so a false result leaves no old numbers with the
    // caller; rarity keeps what it held.
    set = 0;
    number = 0;
    if (!archetype)
        return false;
    int32_t setNumber = 0;
    int32_t rarityNumber = 0;
    int32_t cardNumber = 0;
    archetype->getSetRarityNumber(setNumber, rarityNumber, cardNumber);
    set = setNumber;
    number = cardNumber;
    rarity = QString::number(rarityNumber);
    return true;
}

bool HVCardRep::hasKeyword(int keyword)
{
    if (mIsGameElement) {
        auto* card = dynamic_cast<Card*>(getElement());
        return card && card->hasKeyword(keyword);
    }
    Archetype* archetype = getArchetype();
    return archetype && archetype->hasKeyword(keyword);
}

bool HVCardRep::setMark(int mark)
{
    if (mMark == mark)
        return false;
    mMark = mark;
    return true;
}

void HVCardRep::setArchetypeID(int archetypeId)
{
    mArchetypeID = archetypeId;
    // getArchetype returns a cached pointer without comparing ids, so the archetype of the old id
    // has to be forgotten here.
    mArchetype = nullptr;
    if (!mIsGameElement)
        getArchetype();
}

void HVCardRep::setDataID(int dataId)
{
    mDataID = dataId;
    // Both caches belong to the old data id. The archetype id is zeroed too, or getArchetype would
    // fall back on it when the new element is not a card.
    mElement = nullptr;
    mArchetypeID = 0;
    mArchetype = nullptr;
}

// Caches a found archetype only: with id 0 or a failed lookup the result is null and the next call
// tries again.
Archetype* HVCardRep::getArchetype()
{
    if (mArchetype)
        return mArchetype;
    int archetypeId = mArchetypeID;
    if (mIsGameElement) {
        auto* card = dynamic_cast<Card*>(getElement());
        archetypeId = card ? card->getArchetypeID() : mArchetypeID;
    }
    if (archetypeId != 0)
        mArchetype = ArchetypeDB::instance().getArchetype(archetypeId);
    return mArchetype;
}

// A found element is kept until setDataID clears it; a miss is looked up again on the next call.
PlayElement* HVCardRep::getElement()
{
    if (!mElement && mGame)
        mElement = mGame->getPlayElement(mDataID);
    return mElement;
}

void HVCardRep::setParent(HVCardRep* parent)
{
    // With an unchanged parent nothing is dropped, otherwise the entry that addChild has just
    // listed would be taken out again.
    if (parent != mParent && mParent && parent)
        mParent->dropChild(this);
    mParent = parent;
}

// The child is listed here first; setParent then takes it out of the lists of a different former
// parent.
void HVCardRep::addChild(HVCardRep* child, int kind)
{
    std::vector<HVCardRep*>* list = kind == 1 ? &mPrimaryChildren : kind == 2 ? &mSecondaryChildren : nullptr;
    if (!list || !child)
        return;
    if (std::find(list->begin(), list->end(), child) == list->end())
        list->push_back(child);
    child->setParent(this);
}

// Touches the lists alone. The callers setParent, removeChild and detachFromParent see to the
// child's own parent link.
void HVCardRep::dropChild(HVCardRep* child)
{
    eraseFrom(mPrimaryChildren, child);
    eraseFrom(mSecondaryChildren, child);
}

void HVCardRep::removeChild(HVCardRep* child)
{
    dropChild(child);
    // The child may belong to another parent by now, and that link must stay.
    if (child && child->mParent == this)
        child->mParent = nullptr;
}

void HVCardRep::removeChild(HVCardRep* child, int kind)
{
    std::vector<HVCardRep*>* list = kind == 1 ? &mPrimaryChildren : kind == 2 ? &mSecondaryChildren : nullptr;
    // A null child is never listed, since addChild refuses it, so eraseFrom fails before child is
    // read.
    if (list && eraseFrom(*list, child) && child->mParent == this)
        child->mParent = nullptr;
}

void HVCardRep::detachFromParent()
{
    if (!mParent)
        return;
    mParent->dropChild(this);
    mParent = nullptr;
}

bool HVCardRep::isProduct()
{
    const int category = getCategory();
    return category >= 2 && category <= 4;
}

int HVCardRep::getCategory()
{
    Archetype* archetype = getArchetype();
    return archetype ? archetype->getCategory() : 0;
}

// Category 4 is a product for isProduct but not openable, and getMaxOpenCount gives 0 for it; keep
// the three in step.
bool HVCardRep::isOpenable()
{
    const int category = getCategory();
    return category == 2 || category == 3;
}

int HVCardRep::getMaxOpenCount()
{
    const int category = getCategory();
    return category == 2 ? 5 : category == 3 ? 3 : 0;
}

bool HVCardRep::isCardType(int type)
{
    if (mIsGameElement) {
        auto* card = dynamic_cast<Card*>(getElement());
        return card && card->isCardType(type);
    }
    Archetype* archetype = getArchetype();
    return archetype && archetype->isCardType(type);
}

QString HVCardRep::getDisplayName(int style)
{
    Archetype* archetype = getArchetype();
    return archetype ? QString::fromStdString(archetype->getDisplayName(style != 0)) : QString();
}

QString HVCardRep::getCollectorNumber()
{
    int set = 0;
    int number = 0;
    QString rarity;
    if (!getCollectorInfo(set, rarity, number))
        return QString();
    // No separators: set 3, rarity 2 and number 45 give "3245".
    return QString("%1%2%3").arg(set).arg(rarity).arg(number);
}

QString HVCardRep::getOwnerName()
{
    if (!mIsGameElement || !mGame || !getElement())
        return QString();
    Player* player = mGame->getPlayer(getElement()->getPlayerID());
    return player ? QString::fromStdString(player->getName()) : QString();
}

QString HVCardRep::productWord(int count)
{
    return count == 1 ? QCoreApplication::translate("HVCardRep", "pack")
                      : QCoreApplication::translate("HVCardRep", "packs");
}
