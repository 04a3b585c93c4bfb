#include "commandfixture.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/datadirectory.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/game/containmenttype.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Ann (player 1, the local player, acting), Bob and Cy seated, an observer
// (id 9) watching, in a match whose authority shows and logs every reader's
// texts. Bob owns a ship; the environment's origin is Ann's Scout.
class TextMessageCommandTest : public CommandTest
{
protected:
    static constexpr int32_t kObserverID = 9;
    // The pronouns "she", "her", "her".
    static constexpr int32_t kFemaleGender = 2;

    void SetUp() override
    {
        CommandTest::SetUp();
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        ASSERT_TRUE(mGame.addObserver(kObserverID));
        const char* names[] = {"Ann", "Bob", "Cy"};
        for (int32_t playerID = 1; playerID <= 3; ++playerID) {
            const int32_t accountID = 700 + playerID;
            Account* account = AccountRegistry::instance()->findOrCreate(accountID);
            account->setName(names[playerID - 1]);
            account->setGender(kFemaleGender);
            mGame.getPlayer(playerID)->setAccountID(accountID);
        }
        mBob = mGame.getPlayer(2);
        mGame.setMyPlayerID(1);
        mGame.setServerMode(true);
        mGame.setTextLogPlayerID(-1);
        mShip = mGame.addCard(2);
        mShip->setArchetypeID(addDefinition(2, "Ship")->getArchetypeID());
        mEnvironment.setTarget(mShip);
    }

    void TearDown() override
    {
        for (int32_t accountID = 701; accountID <= 703; ++accountID)
            AccountRegistry::instance()->remove(accountID);
        CommandTest::TearDown();
    }

    // Runs a command built in the environment with the template and the
    // class, and answers what each reader was sent, then forgets it.
    std::string readersOf(const std::string& text, int32_t targetClass)
    {
        MessageParameterList parts;
        CommandObject_EmitTextMessage command(text, targetClass, parts, &mEnvironment);
        EXPECT_TRUE(run(command));
        return takeSentTexts();
    }

    // The authority's record of the texts sent: one line per reader.
    std::string takeSentTexts()
    {
        QFile file(QString::fromStdString(getDataDirectory().value_or("") + "hv_action_7.log"));
        std::string texts;
        if (file.open(QIODevice::ReadOnly))
            texts = file.readAll().toStdString();
        file.remove();
        return texts;
    }

    static std::string sent(int32_t playerID, const std::string& text)
    {
        return "Sending '" + text + "' to player " + std::to_string(playerID) + "\n";
    }

    static std::string markup(const Card* card, const std::string& name)
    {
        return "<cardtitle cardid=\"card|" + std::to_string(card->getElementID()) + "\">" + name + "</cardtitle>";
    }

    Player* mBob = nullptr;
    Card* mShip = nullptr;
};

} // namespace

// Class 1 the actor alone, 2 the actor and the target's owner, 3 the actor
// and everybody else in the third person, 4 everybody in the third person.
TEST_F(TextMessageCommandTest, EachReaderReadsTheFormsOfItsOwnPlace)
{
    const std::string you = "You destroy Bob's ship.";
    const std::string ann = "Ann destroys Bob's ship.";
    const struct {
        int32_t targetClass;
        std::string readers;
    } cases[] = {
        {0, ""},
        {1, sent(1, you)},
        {2, sent(1, you) + sent(2, "Ann destroys your ship.")},
        {3, sent(1, you) + sent(2, ann) + sent(3, ann) + sent(kObserverID, ann)},
        {4, sent(1, ann) + sent(2, ann) + sent(3, ann) + sent(kObserverID, ann)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.targetClass);
        EXPECT_EQ(readersOf("#actor# destroy#s# #targetplayer# ship.", each.targetClass), each.readers);
    }
}

TEST_F(TextMessageCommandTest, TheActorsPronounsAndTheEndingsOfVerbsFollowTheReader)
{
    EXPECT_EQ(readersOf("#actor# carr#ies# #player_his# flag, #actor_him# #es#.", 3),
              sent(1, "You carry your flag, you .") + sent(2, "Ann carries her flag, her es.")
                  + sent(3, "Ann carries her flag, her es.") + sent(kObserverID, "Ann carries her flag, her es."));
}

// A card this side knows is its title, another player's card is that
// player's name, the local player's card is "you"; an unloaded card is
// named by nothing.
TEST_F(TextMessageCommandTest, TargetsAreNamedAsTheLocalPlayerSeesThem)
{
    Card* unloaded = mGame.addCard(2);
    const struct {
        Card* target;
        std::string text;
    } cases[] = {
        {mShip, markup(mShip, "Ship") + "|Ship's|Bob"},
        {mBob->getHolderCard(), "Bob|Bob's|Bob"},
        {mPlayer->getHolderCard(), "you|your|#target_playerowner#"},
        {unloaded, "#target#|#target1_poss#|#target_playerowner#"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        mEnvironment.setTarget(each.target);
        EXPECT_EQ(readersOf("#target#|#target1_poss#|#target_playerowner#", 1), sent(1, each.text));
    }

    mEnvironment.setTarget2(mPlayer->getHolderCard());
    mEnvironment.setDynamicCard(mShip);
    EXPECT_EQ(readersOf("#target2_his# #target2# #dynamiccardkey_poss# #dynamiccardkey_playerowner#", 1),
              sent(1, "your you Ship's Bob"));
}

// The caller's pairs come first, then the environment's, then those of the
// origin card and the numbers; the first pair of a token wins, a token no
// pair names stays, and no text is used as a format.
TEST_F(TextMessageCommandTest, TheFirstPairOfATokenWinsAndTextsAreNotFormats)
{
    mEnvironment.addMessagePart("#title#", "the banner");
    mEnvironment.setCustomNumber(4);
    MessageParameterList parts{{"#x#", "100%s"}};
    CommandObject_EmitTextMessage command("#actor# raise#s# #title# #x# #customnumberkey# #unknown#%d", 1, parts,
                                          &mEnvironment);
    std::string he;
    std::string his;
    std::string him;
    mOrigin->getPronoun(1, he);
    mOrigin->getPronoun(2, his);
    mOrigin->getPronoun(3, him);
    const MessageParameterList expected{
        {"#x#", "100%s"},         {"#title#", "the banner"},  {"#title#", markup(mOrigin, "Scout")},
        {"#he#", he},             {"#his#", his},             {"#him#", him},
        {"#customnumberkey#", "4"}, {"#customnumber2key#", "0"}, {"#numselectedkey#", "0"},
    };
    EXPECT_EQ(parts, expected);
    EXPECT_EQ(command.getMessageParts(), expected);
    EXPECT_TRUE(run(command));
    EXPECT_EQ(takeSentTexts(), sent(1, "You raise the banner 100%s 4 #unknown#%d"));
}

// The card that holds the origin and the environment's last played card,
// last owner and last event card are named by their titles, each only when
// there is one.
TEST_F(TextMessageCommandTest, TheOriginsHolderAndTheKeyedCardsAreNamedByTheirTitles)
{
    const std::string text = "#owner#/#owner_he#/#owner_him# #lastplayedcard# #lastowner# #lasteventcard#";
    EXPECT_EQ(readersOf(text, 1), sent(1, text));

    const auto namedCard = [this](int32_t definitionID, const char* name) {
        Card* card = mGame.addCard(2);
        card->setArchetypeID(addDefinition(definitionID, name)->getArchetypeID());
        return card;
    };
    Card* holder = namedCard(3, "Flagship");
    Card* played = namedCard(4, "Relay");
    Card* owner = namedCard(5, "Beacon");
    Card* event = namedCard(6, "Siren");
    mOrigin->moveTo(holder, kBorneContainmentType);
    mEnvironment.setLastPlayedCard(played);
    mEnvironment.setLastOwner(owner);
    mEnvironment.setLastEventCard(event);
    std::string he;
    std::string him;
    holder->getPronoun(1, he);
    holder->getPronoun(3, him);
    EXPECT_EQ(readersOf(text, 1), sent(1, markup(holder, "Flagship") + "/" + he + "/" + him + " " +
                                              markup(played, "Relay") + " " + markup(owner, "Beacon") + " " +
                                              markup(event, "Siren")));
}

TEST_F(TextMessageCommandTest, AnEmptyTemplateShowsNothingAndAnUnknownClassFails)
{
    mGame.generalLog(true);
    EXPECT_EQ(readersOf("", 3), "");
    EXPECT_NE(mGame.generalLog().find("noEmitSet to: 1"), std::string::npos);

    MessageParameterList parts;
    CommandObject_EmitTextMessage command("#actor# win#s#.", 5, parts, &mEnvironment);
    EXPECT_HV_ASSERT(run(command), "!\"Unknown message target class in CommandObject_EmitTextMessage::doCommand()\"");
    EXPECT_EQ(takeSentTexts(), "");
}

// The template, the class and the pairs follow the command part, under the
// class's header (211, version 2) on each of its three levels.
TEST_F(TextMessageCommandTest, TheStoredFormReadsBackThroughTheFactory)
{
    EvaluationEnvironment plain;
    plain.setGame(&mGame);
    plain.setPlayer(mPlayer);
    MessageParameterList parts{{"#x#", "y"}};
    CommandObject_EmitTextMessage written("Hi", 3, parts, &plain);
    const auto chars = [](const std::string& text) {
        Bytes bytes(text.begin(), text.end());
        bytes.push_back(0);
        return bytes;
    };
    Bytes fields{0x02};
    for (const Bytes& piece : {chars("Hi"), Bytes{0x03, 0x04, 0x03}, chars("#x#"), Bytes{0x01}, chars("y"),
                               Bytes{0x21, 0x01}, chars("#customnumberkey#"), Bytes{0x01}, chars("0"),
                               Bytes{0x22, 0x01}, chars("#customnumber2key#"), Bytes{0x01}, chars("0"),
                               Bytes{0x20, 0x01}, chars("#numselectedkey#"), Bytes{0x01}, chars("0")})
        fields.insert(fields.end(), piece.begin(), piece.end());

    const Bytes bytes = archiveBytes(written);
    const Bytes header{0x23, 0x0D, 0x02};
    ASSERT_GT(bytes.size(), 3 * header.size() + fields.size());
    for (size_t level = 0; level < 3; ++level)
        EXPECT_EQ(Bytes(bytes.begin() + 3 * level, bytes.begin() + 3 * level + 3), header);
    EXPECT_EQ(Bytes(bytes.end() - fields.size(), bytes.end()), fields);

    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(211));
    auto* read = dynamic_cast<CommandObject_EmitTextMessage*>(created.get());
    ASSERT_NE(read, nullptr);
    read->setGame(&mGame);
    read->setGameID(written.getGameID());
    read->setElementID(written.getElementID());
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(read->reconstructComponentFromData(stream));
    EXPECT_EQ(stream.remaining(), 0);
    EXPECT_EQ(archiveBytes(*read), bytes);
    EXPECT_EQ(read->getMessageText(), "Hi");
    EXPECT_EQ(read->getMessageTargetClass(), 3);

    // Cut anywhere, the stored form fails to read.
    for (size_t cut : {bytes.size() - 1, bytes.size() - fields.size() + 2}) {
        BinaryStream truncated;
        truncated.setData(bytes.data(), static_cast<int32_t>(cut));
        CommandObject_EmitTextMessage shortRead;
        shortRead.setGame(&mGame);
        EXPECT_HV_ASSERT(shortRead.reconstructComponentFromData(truncated), "false");
    }
}

// A name comes from a peer or a saved game: its brackets are shown, never
// taken as markup, wherever the text names the player.
TEST_F(TextMessageCommandTest, NamesFromOutsideShowAsTheyStand)
{
    AccountRegistry::instance()->findOrCreate(702)->setName("<b>x</b>");
    const std::string bob = "&lt;b&gt;x&lt;/b&gt;";
    const std::string names = "#actor#|#targetplayer#|#target#|#target_playerowner#|#target_poss#";

    mEnvironment.setTarget(mBob->getHolderCard());
    const std::string bobs = bob + "'s";
    const std::string third = "Ann|" + bobs + "|" + bob + "|" + bob + "|" + bobs;
    EXPECT_EQ(readersOf(names, 2), sent(1, "You|" + bobs + "|" + bob + "|" + bob + "|" + bobs) +
                                       sent(2, "Ann|your|" + bob + "|" + bob + "|" + bobs));
    EXPECT_EQ(readersOf(names, 3), sent(1, "You|" + bobs + "|" + bob + "|" + bob + "|" + bobs) + sent(2, third) +
                                       sent(3, third) + sent(kObserverID, third));

    mEnvironment.setPlayer(mBob);
    mEnvironment.setTarget(mOrigin);
    const std::string scout = markup(mOrigin, "Scout");
    EXPECT_EQ(readersOf(names, 2),
              sent(2, "You|Ann's|" + scout + "|Ann|Scout's") + sent(1, bob + "|your|" + scout + "|Ann|Scout's"));
}
