#pragma once

#include "common/networking/networkcommand.h"

#include <cstdint>
#include <string>

class Account;
class Archetype;
class QString;

// The base of the messages of a trade between two accounts: the account the
// message is about and the trade session the service numbered. Each layer
// writes a header of the most derived class's id and version, so a trade
// message begins with its class id and version three times (its own layer,
// this one and the network command's) before the account and the session.
// Executing a trade message changes no model: it posts the display action for
// the lobby or trade screen and, for most messages, a status line in the
// current lobby's chat.
class TradeCommand : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 146;
    static constexpr int32_t kStatusLineAction = 2;

    // The texts of a card moved into or out of the trade, by an actor.
    struct CardTexts
    {
        const char* meForOther;    // %1 owner, %2 card
        const char* otherForMe;    // %1 actor, %2 card
        const char* meForMyself;   // %1 card
        const char* otherForSelf;  // %1 actor, %2 pronoun, %3 card
    };

    // The account is the logged-in one, 0 without one.
    TradeCommand();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand"; }

    NetworkCommand* clone() const override { return cloneAs<TradeCommand>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Trade Command"; }
    // The trade kind, keyed by the session.
    CommandRoutingKey getRoutingKey() const override;

    int32_t getAccountID() const { return mAccountID; }
    void setAccountID(int32_t accountID) { mAccountID = accountID; }
    int32_t getTradeSessionID() const { return mTradeSessionID; }
    void setTradeSessionID(int32_t sessionID) { mTradeSessionID = sessionID; }

protected:
    // Reads the subclass's own header into version, then the trade layers.
    bool readLayers(BinaryStream& stream, int32_t& version);
    // Writes the subclass's own header, then the trade layers.
    BinaryStream& writeLayers(BinaryStream& stream) const;

    // The logged-in account's id; 0 without one.
    static int32_t me();
    // The registry's account of the id; null when unknown.
    static Account* findAccount(int32_t accountID);
    // The account's display name, escaped for the chat's markup.
    static QString nameOf(const Account& account);
    // The archetype's display name; empty for an unknown archetype.
    static QString cardName(int32_t archetypeID);
    static QString translated(const char* text);
    // Posts the text as a status line of the current lobby; nothing without
    // a current lobby.
    static void postStatusLine(const QString& text);

    // "%1 accepts your trade request." for the issuer, "You accept %1's
    // offer to trade." for anyone else; nothing unless both are known.
    static void postAcceptanceStatusLine(int32_t issuerID, int32_t accepterID);

    // The status line of a card that the actor moves into or out of the
    // trade: four texts chosen by whether the actor owns the card and
    // whether the actor is the logged-in account. Nothing when the actor,
    // the owner (when another account) or the archetype is unknown.
    static void postCardStatusLine(const CardTexts& texts, int32_t actorID, int32_t ownerID, int32_t archetypeID);

private:
    int32_t mAccountID = 0;
    int32_t mTradeSessionID = 0;
};
