/*
 * Writes a practice game to one run of bytes and brings it back as the running game. Saving
 * collects progress, computer seat and account data, then appends the match's archive. Loading
 * goes in stages, first the fields, then the match, then a check of the map, and each can end it
 * with a reason. Only after the last check is the previous game stopped, the new one made current
 * and the account data written.
 */
#include "rules/controller/savedpracticegame.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "common/all/exception.h"
#include "common/all/persistentio.h"
#include "common/client/clientapplication.h"
#include "common/game/player.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/property/map.h"

namespace {

constexpr int32_t kShowGameAction = 17;
constexpr int32_t kLocalPlayerAction = 96;

// The account's name and avatar, when the registry knows it.
void readAccount(int32_t accountID, std::string& name, ValueData& avatar)
{
    // An unknown account leaves both outputs as they were, which for a new save means an empty
    // name and a default avatar.
    if (const Account* account = AccountRegistry::instance()->find(accountID)) {
        name = account->getName();
        account->getSortValue(VXMainController::kAvatarKey, avatar);
    }
}

void writeAccount(int32_t accountID, const std::string& name, const ValueData& avatar)
{
    // Unlike reading, writing creates an account that the registry does not have yet.
    Account* account = AccountRegistry::instance()->findOrCreate(accountID);
    account->setName(name);
    account->setProperty(VXMainController::kAvatarKey, avatar);
}

// An avatar value read whole: another class fails before anything is made,
// a damaged value fails where the reader of values asserts, and since that
// reader does not tell a short read, the match must still follow it.
bool readValue(BinaryStream& stream, ValueData& value)
{
    int32_t classID = 0;
    // Peeking leaves the class ID in the stream, where the value's own reader still needs it.
    if (!stream.peekInt(classID) || classID != ValueData::kClassID)
        return false;
    try {
        return value.reconstructComponentFromData(stream) && stream.hasMoreData();
    } catch (Exception* exception) {
        // These exceptions are thrown as pointers, so whoever catches one has to delete it.
        delete exception;
        return false;
    }
}

} // namespace

SavedPracticeGame SavedPracticeGame::fromGame(const VXMainController& game)
{
    SavedPracticeGame saved;
    // Whole seconds, with the rest cut off: 5999 milliseconds give 5.
    saved.mTime = static_cast<int32_t>(Clock::millisecondsSinceEpoch() / 1000);
    saved.mAccountKey = game.getCampaignProgressKey();
    saved.mScenarioNum = game.getCampaignProgressValue();
    // Without an AI controller, mode and seat keep their default of 0.
    if (const VXAIController* computer = game.getAIController()) {
        saved.mAIType = computer->getAIMode();
        saved.mAIPID = computer->getPlayerID();
    }
    readAccount(VXMainController::kHumanAccountID, saved.mPlayerName, saved.mPlayerAvatar);
    readAccount(VXMainController::kComputerAccountID, saved.mAIName, saved.mAIAvatar);
    return saved;
}

std::vector<uint8_t> SavedPracticeGame::save(VXMainController& game) const
{
    // The match is archived first, so a failure returns the empty result before any field is
    // written.
    const std::unique_ptr<BinaryStream> match = game.convertComponentToData();
    if (!match)
        return {};
    BinaryStream stream;
    writeFields(stream);
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    match->getData(bytes, length);
    stream.writeBytes(bytes, length);
    // The same two variables now describe the whole stream, fields and match together. The vector
    // copies the bytes before the stream is destroyed.
    stream.getData(bytes, length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

void SavedPracticeGame::writeFields(BinaryStream& stream) const
{
    // The stream holds no field names, so readFields depends on this order. Swapping two integers
    // here would load without an error but with wrong values.
    for (const int32_t value : {mTime, mAccountKey, mScenarioNum, mAIType, mAIPID})
        stream.writeInt(value);
    stream.writeString(mPlayerName);
    writeComponent(stream, mPlayerAvatar);
    stream.writeString(mAIName);
    writeComponent(stream, mAIAvatar);
}

bool SavedPracticeGame::readFields(BinaryStream& stream, std::string& failedField)
{
    // Each name is paired with its field so that a failure can be reported: a stream ending after
    // two integers gives "scenarioNum", and load turns that into "failed reading scenarioNum.".
    const std::pair<const char*, int32_t*> integers[] = {{"time", &mTime},
                                                          {"accountKey", &mAccountKey},
                                                          {"scenarioNum", &mScenarioNum},
                                                          {"aiType", &mAIType},
                                                          {"aiPID", &mAIPID}};
    for (const auto& [name, value] : integers) {
        if (!stream.readInt(*value)) {
            failedField = name;
            return false;
        }
    }
    const auto fail = [&failedField](const char* name) {
        failedField = name;
        return false;
    };
    if (!stream.readString(mPlayerName))
        return fail("playerName");
    if (!readValue(stream, mPlayerAvatar))
        return fail("playerAvatar");
    if (!stream.readString(mAIName))
        return fail("aiName");
    if (!readValue(stream, mAIAvatar))
        return fail("aiAvatar");
    return true;
}

VXMainController* SavedPracticeGame::load(const uint8_t* bytes, int32_t length, std::string& failure)
{
    BinaryStream stream;
    // Empty input gets the same text as a failure in the first field, time.
    if (length <= 0 || !stream.setData(bytes, length)) {
        failure = "failed reading time.";
        return nullptr;
    }
    SavedPracticeGame saved;
    std::string field;
    if (!saved.readFields(stream, field)) {
        failure = "failed reading " + field + ".";
        return nullptr;
    }
    // Fetched while the old game is still the current one. It is null if there is none or it is of
    // another class, and then nothing is stopped.
    auto* previous = dynamic_cast<VXMainController*>(Game::getCurrentGame());
    std::unique_ptr<VXMainController> game = saved.restoreGame(stream);
    if (!game) {
        failure = "failed loading game.";
        return nullptr;
    }
    // A return from here destroys the restored game through its unique_ptr, before it could become
    // the current one.
    if (!Map::holdToMapBounds(*game)) {
        failure = "its lanes hold more waypoints than a galaxy can.";
        return nullptr;
    }
    // The game that ran so far goes only once this one stands.
    if (previous)
        previous->stop();
    Game::setCurrentGame(game.get());
    saved.applyAccounts();
    game->setObserverMode(false);
    game->setCampaignProgressKey(saved.mAccountKey);
    game->setCampaignProgressValue(saved.mScenarioNum);
    // Not null, because restoreGame refuses a match that has no AI controller.
    VXAIController* computer = game->getAIController();
    computer->setPlayerID(saved.mAIPID);
    computer->setAIMode(saved.mAIType);
    ClientApplication* application = ClientApplication::instance();
    application->postAction(kShowGameAction, game->getMatchID());
    application->postAction(kLocalPlayerAction, game->getGameID(), VXMainController::kHumanPlayerID);
    game->resetQueueMode();
    game->setObserverMode(false);
    // The current game was set from a raw pointer, so ownership has to be released here or the
    // game would be destroyed on return.
    return game.release();
}

std::unique_ptr<VXMainController> SavedPracticeGame::restoreGame(BinaryStream& stream) const
{
    auto game = std::make_unique<VXMainController>();
    int32_t classID = 0;
    if (!stream.peekInt(classID) || classID != game->getClassID())
        return nullptr;
    game->setAIEnabled(true);
    game->setMyPlayerID(VXMainController::kHumanPlayerID);
    game->setServerMode(true);
    bool restored = false;
    try {
        restored = game->reconstructComponentFromData(stream);
    } catch (Exception* exception) {
        delete exception;
    } catch (...) {
    }
    // Either kind of exception leaves restored false, and a half-read match is then not asked for
    // its players.
    const Player* computer = restored ? game->getPlayer(mAIPID) : nullptr;
    // Computer and human must be two different players of the match: a saved seat equal to
    // kHumanPlayerID is refused even though that player exists.
    const bool seated = computer && mAIPID != VXMainController::kHumanPlayerID &&
                        game->getPlayer(VXMainController::kHumanPlayerID) && game->getAIController();
    if (!seated)
        return nullptr;
    return game;
}

void SavedPracticeGame::applyAccounts() const
{
    writeAccount(VXMainController::kHumanAccountID, mPlayerName, mPlayerAvatar);
    writeAccount(VXMainController::kComputerAccountID, mAIName, mAIAvatar);
}
