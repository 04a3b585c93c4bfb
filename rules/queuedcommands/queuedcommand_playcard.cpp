#include "rules/queuedcommands/queuedcommand_playcard.h"

#include "common/game/card.h"
#include "common/game/game.h"

BinaryStream& QueuedCommand_PlayCard::convertComponentToData(BinaryStream& stream) const
{
    return convertOrderToData(stream);
}

bool QueuedCommand_PlayCard::reconstructComponentFromData(BinaryStream& stream)
{
    return reconstructOrderFromData(stream);
}

QueuedCommand* QueuedCommand_PlayCard::clone() const
{
    return cloneAs<QueuedCommand_PlayCard>();
}

void QueuedCommand_PlayCard::writeValues(std::string& text) const
{
    writeParameterFields(text, {kCardIDKey, kActionIDKey, kOriginCardIDKey, kTarget1Key, kTarget2Key, kArchetypeIDKey});
    text += "\t";
}

void QueuedCommand_PlayCard::readValues(char*& cursor)
{
    readParameterFields(cursor, {kCardIDKey, kActionIDKey, kOriginCardIDKey, kTarget1Key, kTarget2Key, kArchetypeIDKey});
}

void QueuedCommand_PlayCard::setParameters(int32_t cardID, int32_t actionID, int32_t originCardID, int32_t target1,
                                           int32_t target2)
{
    setParameter(kCardIDKey, cardID);
    setParameter(kActionIDKey, actionID);
    setParameter(kOriginCardIDKey, originCardID);
    setParameter(kTarget1Key, target1);
    setParameter(kTarget2Key, target2);
    Game* game = getGame();
    if (const auto* card = dynamic_cast<const Card*>(game ? game->getPlayElement(cardID) : nullptr))
        setParameter(kArchetypeIDKey, card->getArchetypeID());
}
