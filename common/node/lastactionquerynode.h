#pragma once

#include "common/node/querynode.h"

#include <cstdint>

class Card;

// Whether the event under way is of the node's kind and concerns a card that
// matches the node's properties: the card the event happened to or, when
// asked, the card that caused it. A matching card becomes the environment's
// last event card.
class LastActionQueryNode : public QueryNode
{
public:
    static constexpr int32_t kClassID = 47;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LastActionQueryNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // Narrows a non-empty list to the event's card when the list holds it.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // Whether the card matches every property of the node, each value
    // resolved in the environment; a match becomes the last event card.
    virtual bool checkEventCard(Card* card, EvaluationEnvironment* environment);

    int32_t getEventID() const { return mEventID; }
    void setEventID(int32_t eventID) { mEventID = eventID; }
    bool isCausedBy() const { return mCausedBy; }
    void setCausedBy(bool causedBy) { mCausedBy = causedBy; }

private:
    // The card the event concerns, and whether evaluating checks it against
    // the properties (a target query checks the card of every kind but Any,
    // a missing card included); the kinds are named in the trace when asked
    // to.
    struct EventCard
    {
        Card* card = nullptr;
        bool check = false;
    };
    EventCard findEventCard(EvaluationEnvironment* environment, bool nameKinds);
    void traceFirstValue(EvaluationEnvironment* environment) const;

    int32_t mEventID = 0;
    bool mCausedBy = false;
};
