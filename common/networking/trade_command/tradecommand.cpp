/*
 * Gives trade messages their shared stream layers, routing and status-line texts. A subclass reads
 * and writes through readLayers and writeLayers, which handle its own header and then call this
 * class's versions for the account and the session. The status-line helpers compare accounts with
 * the logged-in one to choose a text, and post nothing when an account or archetype they need is
 * unknown or no lobby is current.
 */
#include "common/networking/trade_command/tradecommand.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"

#include <QCoreApplication>
#include <QString>

TradeCommand::TradeCommand() : mAccountID(me()) {}

bool TradeCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Reads in the order the writer uses and stops at the first failure, so the session is not
    // touched when the account cannot be read.
    return readHeader(stream, version) && NetworkCommand::reconstructComponentFromData(stream)
        && stream.readInt(mAccountID) && stream.readInt(mTradeSessionID) && endReading(stream);
}

BinaryStream& TradeCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "Starting TradeCommand\n");
    annotateStream(stream, "AccountID: ");
    stream.writeInt(mAccountID);
    annotateStream(stream, "TradeSessionID: ");
    stream.writeInt(mTradeSessionID);
    annotateStream(stream, "Ending TradeCommand\n");
    return endWriting(stream);
}

void TradeCommand::copyFrom(NetworkCommand& target) const
{
    NetworkCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand*>(&target);
    hv_assert(command);
    command->mAccountID = mAccountID;
    command->mTradeSessionID = mTradeSessionID;
}

void TradeCommand::describe(std::string& text) const
{
    appendFormatted(text, "AccountID: %d\n", mAccountID);
    appendFormatted(text, "tradeSessionID: %d\n", mTradeSessionID);
}

CommandRoutingKey TradeCommand::getRoutingKey() const
{
    // The account is left out, so messages about either trader in one session get the same key.
    return {CommandRoutingKey::kTrade, 0, mTradeSessionID};
}

bool TradeCommand::readLayers(BinaryStream& stream, int32_t& version)
{
    // The caller gets the version of its own header; the one read by the next layer stays in a
    // local there. The call must be qualified: a virtual one would land in the subclass's
    // override, which calls readLayers again without end.
    return readHeader(stream, version) && TradeCommand::reconstructComponentFromData(stream);
}

BinaryStream& TradeCommand::writeLayers(BinaryStream& stream) const
{
    writeHeader(stream);
    return TradeCommand::convertComponentToData(stream);
}

int32_t TradeCommand::me()
{
    // Without an application nobody is logged in; a command made by the
    // factory creates none.
    const ClientApplication* application = ClientApplication::existingInstance();
    return application ? application->getCurrentAccountID() : 0;
}

Account* TradeCommand::findAccount(int32_t accountID)
{
    return AccountRegistry::instance()->find(accountID);
}

QString TradeCommand::nameOf(const Account& account)
{
    // The chat reads the status line as markup: an account's name is the
    // service's outside text, escaped so that a tag in it shows as typed
    // instead of styling or forging the line.
    return QString::fromStdString(account.getDisplayName()).toHtmlEscaped();
}

QString TradeCommand::cardName(int32_t archetypeID)
{
    const Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeID);
    return archetype ? QString::fromStdString(archetype->getDisplayName(false)) : QString();
}

QString TradeCommand::translated(const char* text)
{
    // Looks the text up in the Trade context and answers the text itself when there is no
    // translation, so callers can fill its place markers either way.
    return QCoreApplication::translate("Trade", text);
}

void TradeCommand::postStatusLine(const QString& text)
{
    ClientApplication* application = ClientApplication::instance();
    if (application->getLobby())
        application->postAction(kStatusLineAction, application->getLobbyGroupID(), text.toStdString());
}

void TradeCommand::postAcceptanceStatusLine(int32_t issuerID, int32_t accepterID)
{
    const Account* issuer = findAccount(issuerID);
    const Account* accepter = findAccount(accepterID);
    if (!issuer || !accepter)
        return;
    postStatusLine(me() == issuerID ? translated("%1 accepts your trade request.").arg(nameOf(*accepter))
                                    : translated("You accept %1's offer to trade.").arg(nameOf(*issuer)));
}

void TradeCommand::postCardStatusLine(const CardTexts& texts, int32_t actorID, int32_t ownerID,
                                      int32_t archetypeID)
{
    Account* actor = findAccount(actorID);
    // For an unknown archetype cardName answers an empty string, so this test is what prevents a
    // line with no card in it.
    if (!actor || !ArchetypeDB::instance().getArchetype(archetypeID))
        return;
    const QString card = cardName(archetypeID);
    const bool actorIsMe = actorID == me();
    // With actor 7 and owner 9, account 7 sees meForOther with the name of 9, and account 9 sees
    // otherForMe with the name of 7.
    if (ownerID != actorID) {
        const Account* owner = findAccount(ownerID);
        if (!owner)
            return;
        // One arg call fills both markers in a single pass; with chained calls, a %2 inside an
        // account's name would be replaced by the card.
        postStatusLine(actorIsMe ? translated(texts.meForOther).arg(nameOf(*owner), card)
                                 : translated(texts.otherForMe).arg(nameOf(*actor), card));
        return;
    }
    postStatusLine(actorIsMe ? translated(texts.meForMyself).arg(card)
                             : translated(texts.otherForSelf)
                                   .arg(nameOf(*actor), QString::fromStdString(actor->getPossessivePronoun()), card));
}
