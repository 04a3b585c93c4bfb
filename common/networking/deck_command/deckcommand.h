#pragma once

#include "common/networking/networkcommand.h"

// The base of the online-deck messages: decks a player keeps on the service.
// Its part of a command is a header and the network command's header, each
// of the command's own class id and version.
class DeckCommand : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 360;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "DeckCommand"; }

    NetworkCommand* clone() const override { return cloneAs<DeckCommand>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Deck Command"; }
};
