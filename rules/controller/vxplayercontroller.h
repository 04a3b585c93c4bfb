#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobjectlist.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class VXMainController;
class VXTutorialDB;

// The seat of a human whose play follows a tutorial script: a store of
// numbered rule sets, step n being rule set n. A step's commands may arm the
// seat with the input the player must give next, a kind and up to three
// expected arguments; every other input of the seat's player is refused
// until it arrives. Before the first wait and after the last step every
// input passes.
class VXPlayerController
{
public:
    // The board's notice that the awaited input arrived.
    static constexpr int32_t kInputAcceptedAction = 20071;

    VXPlayerController();
    virtual ~VXPlayerController();
    VXPlayerController(const VXPlayerController&) = delete;
    VXPlayerController& operator=(const VXPlayerController&) = delete;

    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }
    int32_t getPlayerID() const { return mPlayerID; }
    void setMainController(VXMainController* mainController) { mMainController = mainController; }
    VXMainController* getMainController() const { return mMainController; }
    // The last step taken; 0 before the script starts.
    int32_t getStep() const { return mStep; }
    // Names the script and reads its store's index.
    void loadScript(const std::string& name);
    std::string getScriptName() const { return mScriptName; }
    VXTutorialDB* getScript() const { return mScript.get(); }

    // Set by the script's wait: the kind (0: none, every input passes) and
    // the map whose keys 1 to 3 hold the expected arguments.
    void setExpectedInput(int32_t kind) { mExpectedInput = kind; }
    int32_t getExpectedInput() const { return mExpectedInput; }
    void setExpectedArgs(const ValueData& expectedArgs) { mExpectedArgs.copyFrom(expectedArgs); }
    const ValueData& getExpectedArgs() const { return mExpectedArgs; }

    // Whether the input is the awaited one: of the expected kind, each
    // compared argument the expected integer or a list holding it. An
    // expected argument is an integer, the name of a game option or an
    // expression evaluated for the seat's player. Accepting tells the board;
    // the seat itself does not change.
    bool checkInput(int32_t kind, const std::map<int32_t, ValueData>& arguments);
    // Clears the expectation and runs steps until one waits again or the
    // script ends. While the simultaneous orders are the current state they
    // run the step's commands, followed by a synch; otherwise the seat runs
    // them, each command's follow-ups before the next one.
    void stepScript();

private:
    bool argumentMatches(int32_t key, const std::map<int32_t, ValueData>& arguments) const;
    int32_t resolveExpected(const ValueData& expected) const;
    void runCommands(CommandObjectList commands);

    int32_t mPlayerID = 0;
    VXMainController* mMainController = nullptr;
    int32_t mStep = 0;
    std::string mScriptName;
    int32_t mExpectedInput = 0;
    std::unique_ptr<VXTutorialDB> mScript;
    ValueData mExpectedArgs;
};
