/*
 * Answers property requests for one card, either from its archetype or, for a game element, from
 * the running match. getProperty makes that choice, and getBoardProperty then asks the playmat's
 * display object before the card itself. Live values need a game data source, which
 * setGameDataSource must supply first; without it, or without a card, the archetype answers
 * instead.
 */
#include "client/kernel/vxcardrep.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatbase.h"
#include "common/all/valuedata.h"
#include "common/game/game.h"
#include "common/property/archetype.h"
#include "rules/all/enumnames.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxplayer.h"

#include <algorithm>
#include <array>

namespace {

// Searched linearly, so the order does not matter. A key listed here skips the switch in
// getBoardProperty and is read as an integer.
constexpr std::array kBoardNumberKeys{20640, 20642, 20649, 20650, 20653, 20654, 20656, 20657,
                                      20658, 20659, 20660, 20749, 20750, 24051, 24052};

} // namespace

VXCardRep::VXCardRep(int elementID) : HVCardRep(elementID) {}

VXCardRep::~VXCardRep() = default;

void VXCardRep::setGameDataSource(VXGameDataSource* dataSource)
{
    mGameDataSource = dataSource;
}

VXGameDataSource* VXCardRep::getGameDataSource() const
{
    // The cast relies on setGameDataSource being the only writer of the pointer. QPointer becomes
    // null when the source is destroyed, so callers have to test the result each time.
    return static_cast<VXGameDataSource*>(mGameDataSource.data());
}

bool VXCardRep::isBoardNumberKey(int key)
{
    return std::find(kBoardNumberKeys.begin(), kBoardNumberKeys.end(), key) != kBoardNumberKeys.end();
}

bool VXCardRep::getProperty(int key, ValueData& value)
{
    // Outside a match the display title is looked up under the card's title key; on the board it
    // comes from the card's getName.
    if (!isGameElement())
        return getArchetypeProperty(key == kDisplayTitleKey ? Card::kTitleKey : key, value);
    // Checking the source here is what allows getBoardProperty to use it without a test of its
    // own.
    auto* card = getGameDataSource() ? dynamic_cast<Card*>(getElement()) : nullptr;
    if (!card)
        return getArchetypeProperty(key, value);
    return getBoardProperty(card, key, value);
}

bool VXCardRep::getArchetypeProperty(int key, ValueData& value)
{
    Archetype* archetype = getArchetype();
    return archetype && archetype->getSortValue(key, value);
}

bool VXCardRep::getBoardProperty(Card* card, int key, ValueData& value)
{
    VXPlaymatBase* shown = getGameDataSource()->getPlaymatElement(getDataID());
    if (isBoardNumberKey(key)) {
        // Number keys always succeed, so a value of 0 is reported as 0 and not as a missing
        // property.
        value.setInteger(shown ? shown->getIntProperty(key) : card->getAttributeValue(key, nullptr));
        return true;
    }
    switch (key) {
    case kPlayerKey:
        return getPlayerName(card->getPlayerID(), value);
    case kControllerKey: {
        auto* gameCard = dynamic_cast<VXCard*>(card);
        return gameCard && getPlayerName(gameCard->getControllerPlayerID(), value);
    }
    case kSmallIconKey: {
        std::string icon;
        card->getModifierText(icon);
        value.setString(icon);
        return true;
    }
    case kDisplayTitleKey: {
        std::string name;
        value.setString(card->getName(name));
        return true;
    }
    case kTargetKey: {
        // A target ID of 0 ends the test before the game is asked. A target that is gone or is no
        // VXCard gives false as well.
        auto* target = mTargetID && getGame() ? dynamic_cast<VXCard*>(getGame()->getPlayElement(mTargetID)) : nullptr;
        if (!target)
            return false;
        std::string name;
        value.setString(target->getName(name));
        return true;
    }
    default:
        if (shown && shown->hasProperty(key))
            return shown->getProperty(key, value);
        return card->getProperty(key, value);
    }
}

bool VXCardRep::getPlayerName(int playerID, ValueData& value) const
{
    auto* player = getGame() ? dynamic_cast<VXPlayer*>(getGame()->getPlayer(playerID)) : nullptr;
    if (!player || player->isNeutralPlayer())
        return false;
    value.setString(player->getName());
    return true;
}

bool VXCardRep::getCollectorInfo(int& set, QString& rarity, int& number)
{
    // The base class delivers the rarity as a number in text form. It is converted only on
    // success; text that is no number would be looked up as rarity 0.
    if (!HVCardRep::getCollectorInfo(set, rarity, number))
        return false;
    rarity = QString::fromStdString(getRarityName(rarity.toInt()));
    return true;
}
