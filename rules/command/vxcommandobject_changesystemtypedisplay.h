/*
 * Carries out the visible half of a system type change: it holds the ids of the node and of the
 * new system card, gives the node the new card's picture and then renews its controller's hold on
 * it. Both ids are set after construction and travel in the stream.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class PlayElement;
class VXCard;
class VXGame;

// Changes the system type a star system shows.
class VXCommandObject_ChangeSystemTypeDisplay : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20072;

    VXCommandObject_ChangeSystemTypeDisplay();
    explicit VXCommandObject_ChangeSystemTypeDisplay(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_ChangeSystemTypeDisplay"; }
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getNodeID() const { return mNodeID; }
    void setNodeID(int32_t nodeID) { mNodeID = nodeID; }
    // Takes the system's element id; without a system the id stays.
    void setNode(const PlayElement* node);
    int32_t getNewCardID() const { return mNewCardID; }
    void setNewCardID(int32_t newCardID) { mNewCardID = newCardID; }

private:
    void showNewPicture(VXGame& game, VXCard& system, VXCard& newCard);

    int32_t mNodeID = 0;
    // When the id finds no card, the picture stays as it was and the control step still runs.
    int32_t mNewCardID = 0;
};
