/*
 * Lets a test watch which inputs reach a state and steer how they are answered. Each input handler
 * passes its arguments to record(), which appends a line to mInputs, samples two values of the
 * game into mWhoSelected and mSelectSets, and works out the return value. The three vectors
 * therefore grow in step: index i in each belongs to the same input. The query methods stay out of
 * that path and add nothing to the log. A test sets the public answer fields before sending an
 * input and reads the vectors afterwards.
 */
#pragma once

#include "common/game/game.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// A state that takes every input it is handed, or refuses it (all input, or
// that of one handler) when the test says so, and records each as its
// handler's name followed by the arguments ("actionPlayed 1 100001 40";
// target lists in brackets). It notes what the game tells about the input
// while handling it, and answers each query about the play in progress with
// a number of its own: the query's position plus kFirstQueryAnswer, the last
// prompt text noted.
class InputRecordingState : public StateMachineState
{
public:
    static constexpr int32_t kClassID = 19982;
    // The answers run from 501 to 515 with no number used twice, so a value that comes back
    // through the game shows which query was asked.
    static constexpr int32_t kFirstQueryAnswer = 501;

    explicit InputRecordingState(StateMachine* machine) : StateMachineState(machine)
    {
        setStateName("InputRecordingState");
    }

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "InputRecordingState"; }

    bool cardPlayed(int32_t playerID, int32_t cardID) override { return record("cardPlayed", {playerID, cardID}); }
    bool cardIntroduced(int32_t playerID, int32_t cardID) override
    {
        return record("cardIntroduced", {playerID, cardID});
    }
    bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs) override
    {
        // record() takes only integers, so the list is folded into its text argument. A size above
        // 1 means a target already follows the bracket: targets 7 and 9 give "[7 9]", and an empty
        // list still gives "[]".
        std::string targets = "[";
        for (int32_t targetID : targetIDs)
            targets += (targets.size() > 1 ? " " : "") + std::to_string(targetID);
        return record("beginCardPlayed", {playerID, cardID}, targets + "]");
    }
    bool dragStopped(int32_t playerID, int32_t cardID) override { return record("dragStopped", {playerID, cardID}); }
    bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID) override
    {
        return record("actionPlayed", {playerID, cardID, actionID});
    }
    bool cardSelected(int32_t playerID, int32_t cardID) override { return record("cardSelected", {playerID, cardID}); }
    bool cardDeselected(int32_t playerID, int32_t cardID) override
    {
        return record("cardDeselected", {playerID, cardID});
    }
    bool playAreaSelected(int32_t playerID, int32_t playAreaID) override
    {
        return record("playAreaSelected", {playerID, playAreaID});
    }
    bool tokensMoved(int32_t first, int32_t second, int32_t third) override
    {
        return record("tokensMoved", {first, second, third});
    }
    bool donePushed(int32_t playerID) override { return record("donePushed", {playerID}); }
    bool passPushed(int32_t playerID) override { return record("passPushed", {playerID}); }
    bool buttonPressed(int32_t playerID, int32_t buttonID) override
    {
        return record("buttonPressed", {playerID, buttonID});
    }
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override
    {
        return record("buttonPressedWithString", {playerID, buttonID}, text);
    }
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override
    {
        // Either value may be null and is then logged as -1, which keeps the line at three
        // numbers.
        return record("stateSpecificMessage", {playerID, first ? first->getValueAsInteger() : -1,
                                               second ? second->getValueAsInteger() : -1});
    }
    bool deckSetUpForPlayer(int32_t playerID) override { return record("deckSetUpForPlayer", {playerID}); }
    bool synchPointReached(int32_t playerID) override { return record("synchPointReached", {playerID}); }

    int32_t getCurrentActionCardID() override { return kFirstQueryAnswer; }
    int32_t getCurrentActionPlayerID() override { return kFirstQueryAnswer + 1; }
    int32_t getCurrentActionID() override { return kFirstQueryAnswer + 2; }
    int32_t spareQuery1() override { return kFirstQueryAnswer + 3; }
    int32_t getPlayedCardID() override { return kFirstQueryAnswer + 4; }
    int32_t getWhatCardSelected() override { return kFirstQueryAnswer + 5; }
    int32_t getWhatCardSelectedWithText(int32_t text) override
    {
        // Both queries with a text write this one field, so a later call replaces the earlier
        // text; the answers 507 and 509 tell which of the two was asked.
        mPromptText = text;
        return kFirstQueryAnswer + 6;
    }
    int32_t getWhatCardSelected2() override { return kFirstQueryAnswer + 7; }
    int32_t getWhatCardSelected2WithText(int32_t text) override
    {
        mPromptText = text;
        return kFirstQueryAnswer + 8;
    }
    int32_t spareQuery3() override { return kFirstQueryAnswer + 9; }
    int32_t spareQuery4() override { return kFirstQueryAnswer + 10; }
    int32_t spareQuery5() override { return kFirstQueryAnswer + 11; }
    int32_t getTokenType() override { return kFirstQueryAnswer + 12; }
    int32_t getTokenNumber() override { return kFirstQueryAnswer + 13; }
    int32_t spareQuery2() override { return kFirstQueryAnswer + 14; }

    // The answer to every input but those of the refused handler.
    bool mAnswer = true;
    // Must equal the handler's name exactly, as in "donePushed". It makes no difference once
    // mAnswer is false, since then every input is refused.
    std::string mRefusedHandler;
    std::vector<std::string> mInputs;
    // Per input handled: the game's selecting player and select-set flag
    // at that moment.
    std::vector<int32_t> mWhoSelected;
    std::vector<bool> mSelectSets;
    int32_t mPromptText = 0;

private:
    bool record(const char* handler, std::initializer_list<int32_t> arguments, const std::string& text = "")
    {
        std::string input = handler;
        for (int32_t argument : arguments)
            input += " " + std::to_string(argument);
        if (!text.empty())
            input += " " + text;
        mInputs.push_back(input);
        // Read while the handler still runs, so a change the game makes after the call can't hide
        // what held during it. getGame() is used without a null check, so the state needs a game
        // before it gets input.
        mWhoSelected.push_back(getGame()->getWhoSelectedCard());
        mSelectSets.push_back(getGame()->getSelectSet());
        // The input is logged before this point, so a refused one is in the log too.
        // mRefusedHandler is a std::string, so the comparison is by characters, not by pointer.
        return mAnswer && mRefusedHandler != handler;
    }
};
