/*
 * Drives a chat panel through a test lobby, settings, an event sink and a main window, and checks
 * the lines it shows and the commands it sends. A typed line becomes a send command and shows once
 * that command is executed; received texts and status changes go in by signal or direct call. Most
 * tests run a table of cases against shared fixture state: the panel that panel() builds, the room
 * mRoom and the recorded commands in mSent. Global settings, the sink and the main window are put
 * in place before the panel that must use them is built.
 */
#include "chatfixture.h"
#include "common/game/player.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/lobby_command/lobbycommand_sendtext.h"
#include "common/widgets/hvuserlistview.h"
#include "common/widgets/hvuserlistviewitem.h"
#include "testsupport/assertions.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/testmainwindow.h"

#include <QCoreApplication>
#include <QTextBlock>

namespace {

using ChatPanelTest = ChatTest;

// Wraps a number for the property setters, which take a ValueData. The lobby notices test uses it
// both for a room number and for the id of a lobby.
ValueData roomNumber(int value)
{
    ValueData data;
    data.setInteger(value);
    return data;
}

// What a typed line sends, and how the line shows once the service hands it
// back from the user and from another member.
TEST_F(ChatPanelTest, TypedLinesSendTheirMarkupAndShowWhenTheLobbyReportsThem)
{
    // Kind 1 goes with chat markup, 2 with an emote and 3 with a whisper; target 0 means the line
    // names nobody. The Bob row with extra blanks shows that one blank after the name is eaten and
    // the next is sent. In the accented row the bytes D0 96 are U+0416, which is 1046 in decimal,
    // hence the reference &#1046;.
    const struct
    {
        const char* typed;
        int kind;
        int target;
        const char* markup;
        int sender;
        const char* shown;
        const char* plain;
        // Rows that leave this out get "Me"; it has to stay the last field for them to do so. The
        // final row alone overrides it, with a name holding a quote, an ampersand and a less-than
        // sign.
        const char* me = "Me"; // the user's name
    } cases[] = {
        {"hello <b>&", 1, 0, "<textdisplay><chat sender=\"Me\">hello &lt;b&gt;&amp;</chat></textdisplay>", kMe,
         "<chattext><bluetag>Me</bluetag>: hello &lt;b&gt;&amp;</chattext>", "Me: hello <b>&"},
        {"/me waves", 2, 0, "<textdisplay><emote sender=\"Me\">waves</emote></textdisplay>", kAnn,
         "<chattext><bluetag>Ann</bluetag> waves</chattext>", "Ann waves"},
        {"/sayto Ann hi there", 1, kAnn, "<textdisplay><chat sender=\"Me\" target=\"8\">hi there</chat></textdisplay>",
         kMe, "<chattext><bluetag>Me</bluetag> <greentag>(to Ann)</greentag>: hi there</chattext>",
         "Me (to Ann): hi there"},
        {"/st   Bob  yes", 1, kBob, "<textdisplay><chat sender=\"Me\" target=\"9\"> yes</chat></textdisplay>", kAnn,
         "<chattext><bluetag>Ann</bluetag> <greentag>(to Bob)</greentag>:  yes</chattext>", "Ann (to Bob): yes"},
        {"/whisper Bob psst", 3, kBob, "<textdisplay><whisper sender=\"Me\" target=\"9\">psst</whisper></textdisplay>",
         kMe, "<chattext><bluetag>You</bluetag> whisper to <bluetag>Bob</bluetag>, <greentag>psst</greentag></chattext>",
         "You whisper to Bob, psst"},
        {"/W ann a<b", 3, kAnn, "<textdisplay><whisper sender=\"Me\" target=\"8\">a&lt;b</whisper></textdisplay>", kBob,
         "<chattext><bluetag>Bob</bluetag> whispers to <bluetag>you</bluetag>, <greentag>a&lt;b</greentag></chattext>",
         "Bob whispers to you, a<b"},
        // Latin-1 on the wire; what it lacks as a character reference.
        {"caf\xC3\xA9 \xD0\x96", 1, 0, "<textdisplay><chat sender=\"Me\">caf\xE9 &#1046;</chat></textdisplay>", kAnn,
         "<chattext><bluetag>Ann</bluetag>: caf\xC3\xA9 \xD0\x96</chattext>", "Ann: caf\xC3\xA9 \xD0\x96"},
        // The user's own name is escaped in the attribute: the message stays
        // well-formed and its copy still shows.
        {"hi", 1, 0, "<textdisplay><chat sender=\"Q &quot;&amp;&lt;b\">hi</chat></textdisplay>", kMe,
         "<chattext><bluetag>Q \"&amp;&lt;b</bluetag>: hi</chattext>", "Q \"&<b: hi", "Q \"&<b"},
    };
    HVChatPanel& chat = panel();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        AccountRegistry::instance()->find(kMe)->setName(each.me);
        // Emptied before typing, so that the count of one below covers this row's command alone
        // and not those of earlier rows.
        mSent.clear();
        type(each.typed);
        EXPECT_TRUE(chat.inputLine()->text().isEmpty());
        const auto texts = sent<LobbyCommand_SendText>();
        // Has to be an ASSERT: texts[0] is read right after, and an empty list must end the test
        // first.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->getAccountID(), kMe);
        EXPECT_EQ(texts[0]->getGroupID(), kRoom);
        EXPECT_EQ(texts[0]->getTextDisposition(), each.kind);
        EXPECT_EQ(texts[0]->getTargetUserID(), each.target);
        EXPECT_EQ(texts[0]->getText(), each.markup);
        // Nothing shows until the lobby reports the line.
        const int held = int(lines().size());
        // A copy plays the part of the command coming back, so changing its sender leaves the
        // recorded one as it was sent. The sender decides the wording: a whisper returned from kMe
        // reads "You whisper to Bob", one returned from Bob reads "Bob whispers to you".
        auto delivered = std::unique_ptr<NetworkCommand>(texts[0]->clone());
        static_cast<LobbyCommand_SendText&>(*delivered).setAccountID(each.sender);
        EXPECT_EQ(int(lines().size()), held);
        EXPECT_TRUE(delivered->execute());
        EXPECT_EQ(lastLine(), each.shown);
        // The stored line keeps its entities while the document holds the decoded characters, so
        // both forms are compared.
        EXPECT_EQ(chat.chatText()->document()->lastBlock().text(), each.plain);
    }
}

// Received texts: what each element shows; peer markup stays text.
TEST_F(ChatPanelTest, ReceivedElementsShowWithPeerTextEscaped)
{
    // A name that is itself markup. Account 12 serves as sender in some rows and as target in
    // another, so the name is checked in both places.
    AccountRegistry::instance()->findOrCreate(12)->setName("<b>Eve</b>");
    mRoom->addMember(12, kGeneralRole);
    // Sender 0 is the system: its info text is kept as markup, while the same text from Ann is
    // escaped whole. Tags nested in a note are dropped and their text kept, so the b element
    // leaves just "y". Sender 77 is never registered here and shows with an empty name.
    const struct
    {
        const char* text;
        int sender;
        int target;
        const char* shown; // null: nothing is added
    } cases[] = {
        {"<textdisplay><chat>a &lt; b</chat></textdisplay>", kAnn, 0, "<chattext><bluetag>Ann</bluetag>: a &lt; b</chattext>"},
        {"<textdisplay><chat>hi</chat></textdisplay>", 12, 0, "<chattext><bluetag>&lt;b&gt;Eve&lt;/b&gt;</bluetag>: hi</chattext>"},
        {"<textdisplay><chat>x</chat></textdisplay>", kAnn, 12,
         "<chattext><bluetag>Ann</bluetag> <greentag>(to &lt;b&gt;Eve&lt;/b&gt;)</greentag>: x</chattext>"},
        {"<textdisplay><emote>&lt;i&gt;bows</emote></textdisplay>", 12, 0,
         "<chattext><bluetag>&lt;b&gt;Eve&lt;/b&gt;</bluetag> &lt;i&gt;bows</chattext>"},
        {"<textdisplay><note>&lt;a href='x'&gt;<b>y</b></note></textdisplay>", kAnn, 0, "&lt;a href='x'&gt;y"},
        {"<textdisplay>loose text</textdisplay>", kAnn, 0, nullptr},
        {"<info>* notice</info>", 0, 0, "<info>* notice</info>"},
        {"<info>* notice</info>", kAnn, 0, "&lt;info&gt;* notice&lt;/info&gt;"},
        {"not <well formed", 0, 0, nullptr},
        {"<textdisplay><chat>who?</chat></textdisplay>", 77, 0, "<chattext><bluetag></bluetag>: who?</chattext>"},
    };
    HVChatPanel& chat = panel();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        // Cleared for each row, because the whole list of lines is compared and a row may expect
        // none.
        chat.clearChat();
        // The kind passed is 1 even for the emote and note rows, so the element in the text
        // decides how the line looks.
        mRoom->emitReceiveText(kRoom, each.target, each.text, 1, each.sender);
        if (each.shown)
            EXPECT_EQ(lines(), QStringList{each.shown});
        else
            EXPECT_TRUE(lines().isEmpty());
    }
    // The same sender once more, now as the reader sees it: the tags in the name appear as literal
    // characters.
    chat.clearChat();
    mRoom->emitReceiveText(kRoom, 0, "<textdisplay><chat>hi</chat></textdisplay>", 1, 12);
    EXPECT_EQ(chat.chatText()->toPlainText(), "<b>Eve</b>: hi");
}

// Every top-level node of a received text is taken in order: a textdisplay
// shows its chat, any other node adds the whole text, a peer's as its own
// characters (no link, no picture).
TEST_F(ChatPanelTest, EveryTopLevelNodeOfAReceivedTextIsTaken)
{
    // Two top-level nodes, a comment and a textdisplay. The comment carries a link and an image,
    // which would become active content if a peer's text were inserted as markup.
    const QString text = "<!-- <a href='file:///etc/passwd'><img src='/etc/passwd'/></a> -->"
                         "<textdisplay><chat>hi</chat></textdisplay>";
    HVChatPanel& chat = panel();
    mRoom->emitReceiveText(kRoom, 0, text, 1, kAnn);
    // The comment node adds the whole text, textdisplay included, in escaped form; the textdisplay
    // then adds its chat line. That makes two lines from one message.
    EXPECT_EQ(lines(),
              (QStringList{HVChatPanel::escapeMarkup(text), "<chattext><bluetag>Ann</bluetag>: hi</chattext>"}));
    EXPECT_EQ(chat.chatText()->toPlainText(), text + "\nAnn: hi");
    // Checks the formats of each text fragment, since plain text alone would not tell a link from
    // ordinary words.
    for (QTextBlock block = chat.chatText()->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            EXPECT_FALSE(fragment.fragment().charFormat().isAnchor()) << fragment.fragment().text().toStdString();
            EXPECT_FALSE(fragment.fragment().charFormat().isImageFormat());
        }
    }
    // The system's own notice beside a textdisplay keeps its markup.
    chat.clearChat();
    mRoom->emitReceiveText(kRoom, 0, "<!-- x --><textdisplay><note>y</note></textdisplay>", 1, 0);
    EXPECT_EQ(lines(), (QStringList{"<!-- x --><textdisplay><note>y</note></textdisplay>", "y"}));
}

TEST_F(ChatPanelTest, ChatOfAnotherServerIsDroppedInTheGeneralRoomsOnlyWhenSwitchedOff)
{
    // The region sits in the account id from bit 29 up. Region 2 with number 40 gives 1073741824 +
    // 40 = 1073741864, which differs from server region 1; region 1 with 41 gives 536870953, which
    // matches. Ann's small id has no region bits and still counts as local.
    setServerRegion(1);
    const int foreign = (2 << 29) | 40;
    const int local = (1 << 29) | 41;
    AccountRegistry::instance()->findOrCreate(foreign)->setName("Far");
    AccountRegistry::instance()->findOrCreate(local)->setName("Near");
    // The same foreign sender with the preference off is dropped in kRoom and in lobby 50 but
    // shown in lobby 51, so the filter depends on the room as well as on the sender.
    const struct
    {
        int lobby;
        bool crossweave;
        int sender;
        bool shown;
    } cases[] = {
        {kRoom, false, foreign, false}, {kRoom, true, foreign, true}, {kRoom, false, local, true},
        {51, false, foreign, true},     {50, false, foreign, false},  {kRoom, false, kAnn, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.lobby) + " " + std::to_string(each.sender));
        // Written before the panel is built, so the row's value is in force from the panel's
        // creation through both texts.
        HVSettings::instance()->writeAccountEntry("/prefs/crossweaveChat", each.crossweave);
        HVChatPanel& chat = panel(each.lobby);
        // Called directly instead of through mRoom, so that the lobby id can change with the row.
        // A chat and an emote are both delivered, to show that the filter treats the two alike.
        chat.internalTextReceived(each.lobby, 0, "<textdisplay><chat>hi</chat></textdisplay>", 1, each.sender);
        chat.internalTextReceived(each.lobby, 0, "<textdisplay><emote>waves</emote></textdisplay>", 2, each.sender);
        // Two lines or none. Nothing is cleared between rows, so this relies on panel() starting
        // with an empty chat.
        EXPECT_EQ(lines().size(), each.shown ? 2 : 0);
    }
}

TEST_F(ChatPanelTest, LobbyNoticesNameTheMemberAndHonourThePreferenceAndTheQuietFlag)
{
    // The service is given a raw pointer while the unique_ptr keeps ownership, so the league must
    // live until the last notice that looks it up.
    auto league = std::make_unique<Lobby>();
    league->setGroupID(30);
    league->setFirstSetProperty(4064, roomNumber(4));
    LobbyService::instance()->addLobby(league.get());
    // Bob's property 4030 holds 30, the id of the league lobby, and that lobby's property 4064
    // holds 4. This is how his notices come to say "league room 4"; Ann gets no such property
    // here, and hers say "a league room".
    AccountRegistry::instance()->find(kBob)->setProperty(4030, roomNumber(30));
    // Status 12 has no wording of its own and leaves just the name. The last three rows add
    // nothing: the quiet flag is set, the account is the user's own, or the account is 44, which
    // this test never sets up.
    const struct
    {
        int account;
        int status;
        bool quiet;
        const char* shown;
    } cases[] = {
        {kAnn, 1, false, "<lobbymsg>* Ann has left.</lobbymsg>"},
        {kAnn, 2, false, "<lobbymsg>* Ann has arrived.</lobbymsg>"},
        {kAnn, 3, false, "<lobbymsg>* Ann is away.</lobbymsg>"},
        {kAnn, 4, false, "<lobbymsg>* Ann has joined a match.</lobbymsg>"},
        {kAnn, 5, false, "<lobbymsg>* Ann started a game.</lobbymsg>"},
        {kAnn, 6, false, "<lobbymsg>* Ann enters the Deck Builder.</lobbymsg>"},
        {kAnn, 7, false, "<lobbymsg>* Ann starts a trade.</lobbymsg>"},
        {kAnn, 8, false, "<lobbymsg>* Ann enters a league room.</lobbymsg>"},
        {kAnn, 9, false, "<lobbymsg>* Ann enters a league room as an observer.</lobbymsg>"},
        {kBob, 8, false, "<lobbymsg>* Bob enters league room 4.</lobbymsg>"},
        {kBob, 9, false, "<lobbymsg>* Bob enters league room 4 as an observer.</lobbymsg>"},
        {kAnn, 12, false, "<lobbymsg>* Ann</lobbymsg>"},
        {kAnn, 2, true, nullptr},
        {kMe, 2, false, nullptr},
        {44, 2, false, nullptr},
    };
    HVChatPanel& chat = panel();
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.account) + ": " + std::to_string(each.status));
        chat.clearChat();
        chat.changeLobbyStatus(each.account, each.status, each.quiet);
        if (each.shown)
            EXPECT_EQ(lines(), QStringList{each.shown});
        else
            EXPECT_TRUE(lines().isEmpty());
    }
    // The call that gave "Ann has arrived." above now adds nothing. The chat is already empty, as
    // the last row cleared it and showed no line.
    HVSettings::instance()->writeAccountEntry("/prefs/lobbyMessages", false);
    chat.changeLobbyStatus(kAnn, 2, false);
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(ChatPanelTest, SystemNoticesArriveThroughTheEventSinkWithoutBeingConsumed)
{
    HVEventSink sink;
    // Set before panel() is called, so that the panel finds this sink and can install its filter
    // on it.
    sEventSink = &sink;
    // A filter installed before the panel's sees the actions after it: the
    // panel never consumes one.
    struct Behind : QObject
    {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen += event->type() == HVDisplayActionEvent::kType;
            return false;
        }
    } behind;
    // Qt asks the most recently installed filter first and stops at one that returns true.
    // Installed before the panel's, this one counts an action only if the panel let it pass.
    sink.installEventFilter(&behind);
    panel();
    // The event gets a raw pointer; the by-value parameter keeps the action alive until the lambda
    // returns. That is enough because sendEvent delivers before returning, which a posted event
    // would not.
    const auto deliver = [&](std::unique_ptr<DisplayAction> action) {
        HVDisplayActionEvent event(action.get());
        QCoreApplication::sendEvent(&sink, &event);
    };
    auto notice = std::make_unique<DisplayAction>(HVChatPanel::kNoticeAction);
    notice->addArg(int32_t(0));
    notice->addArg("<info>* the server restarts</info>");
    notice->addArg(int32_t(0));
    notice->addArg(int32_t(0));
    deliver(std::move(notice));
    EXPECT_EQ(lines(), QStringList{"<info>* the server restarts</info>"});
    EXPECT_EQ(behind.seen, 1);

    // Wrongly typed arguments are logged and show nothing.
    auto wrong = std::make_unique<DisplayAction>(HVChatPanel::kNoticeAction);
    wrong->addArg(int32_t(0));
    // An integer stands where the notice above has its text. The line count therefore stays at 1,
    // while the filter behind still sees the action and reaches 2.
    wrong->addArg(int32_t(3));
    deliver(std::move(wrong));
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(behind.seen, 2);
    // The sink is a local object, so the global pointer is cleared before it goes out of scope.
    sEventSink = nullptr;
}

TEST_F(ChatPanelTest, WithoutALobbyOrAnAccountTheLineIsEchoedAndNothingSent)
{
    // Id 0 gives a panel without a lobby. Even an empty line is echoed there, as the name followed
    // by a colon.
    HVChatPanel& standalone = panel(0);
    type("hello <there>");
    EXPECT_EQ(lastLine(), "<chattext><bluetag>Me</bluetag>: hello &lt;there&gt;</chattext>");
    type("");
    EXPECT_EQ(lastLine(), "<chattext><bluetag>Me</bluetag>: </chattext>");
    EXPECT_TRUE(standalone.inputLine()->text().isEmpty());
    // The account is cleared before the next panel is built. With nobody signed in, the name falls
    // back to "Player1" and "/me hi" is echoed as typed instead of becoming an emote.
    ClientApplication::instance()->clearCurrentAccount();
    panel();
    type("/me hi");
    EXPECT_EQ(lastLine(), "<chattext><bluetag>Player1</bluetag>: /me hi</chattext>");
    EXPECT_TRUE(mSent.empty());
}

// A standalone game signs nobody in: its chat, whose id is the game's, echoes
// a line under the name of the game's local player, as the board names him.
TEST_F(ChatPanelTest, AStandaloneGamesChatEchoesUnderTheLocalPlayersName)
{
    ClientApplication::instance()->clearCurrentAccount();
    constexpr int kGame = 31;
    constexpr int kLocalAccount = -1000;
    AccountRegistry::instance()->findOrCreate(kLocalAccount)->setName("Vudezu & co");
    RulesTestGame game;
    game.setGameID(kGame);
    // The panel is given nothing but the id, so the game must be findable by it before the panel
    // is built.
    ASSERT_EQ(Game::findGame(kGame), &game);
    // The local account joins second, and player 2 is made the user's own below. A lookup that
    // simply took the first player would echo Ann's name and fail.
    for (const int account : {kAnn, kLocalAccount}) {
        auto* player = new Player;
        game.addPlayer(player);
        player->setAccountID(account);
    }
    game.setMyPlayerID(2);
    panel(kGame);
    type("hello");
    EXPECT_EQ(lastLine(), "<chattext><bluetag>Vudezu &amp; co</bluetag>: hello</chattext>");
    EXPECT_TRUE(mSent.empty());
}

TEST_F(ChatPanelTest, CopiedHistoryKeepsChatMarkupAndEscapesPlainParagraphs)
{
    HVChatPanel& chat = panel();
    HVChatText source(nullptr, "source");
    source.append("<chattext><bluetag>Ann</bluetag>: 1 &lt; 2</chattext>");
    // Copying appends: the line from this source stays first when the second history is copied
    // after it. Chat text hands over its markup, whereas a plain QTextEdit has only characters,
    // which are escaped so that "<b>raw</b>" reads the same afterwards.
    chat.copyChatHistory(&source);
    QTextEdit plain;
    plain.setPlainText("<b>raw</b>");
    chat.copyChatHistory(&plain);
    EXPECT_EQ(lines(), (QStringList{"<chattext><bluetag>Ann</bluetag>: 1 &lt; 2</chattext>", "&lt;b&gt;raw&lt;/b&gt;"}));
    EXPECT_EQ(chat.chatText()->toPlainText(), "Ann: 1 < 2\n<b>raw</b>");
}

} // namespace

namespace {

// A whisper from another member asks the main window for the user's
// attention, the user's own does not; the texts and the lobby notices the
// main window passes on reach the panel as the lobby's own do.
TEST_F(ChatPanelTest, AWhisperFromAnotherAccountAsksForAttentionAndTheMainWindowsTextsArrive)
{
    HVMainWindow* former = sMainWindow;
    auto window = std::make_unique<AttentionWindow>(nullptr, "mainWindow", false);
    // In place before panel() runs, so that the panel can connect to this window's signals.
    sMainWindow = window.get();
    HVChatPanel& chat = panel();
    const struct {
        const char* name;
        bool fromWindow;
        int target;
        const char* text;
        int kind;
        int sender;
        const char* shown;
        // What the window records for the row: one entry of 0 for a whisper from someone else,
        // nothing for the user's own whisper or for open chat.
        std::vector<int> attention;
    } cases[] = {
        {"Ann's whisper through the lobby", false, kMe,
         "<textdisplay><whisper sender=\"Ann\" target=\"5\">psst</whisper></textdisplay>", 3, kAnn,
         "<chattext><bluetag>Ann</bluetag> whispers to <bluetag>you</bluetag>, <greentag>psst</greentag></chattext>",
         {0}},
        {"Bob's whisper through the main window", true, kMe,
         "<textdisplay><whisper sender=\"Bob\" target=\"5\">hey</whisper></textdisplay>", 3, kBob,
         "<chattext><bluetag>Bob</bluetag> whispers to <bluetag>you</bluetag>, <greentag>hey</greentag></chattext>",
         {0}},
        {"the own whisper's echo", true, kAnn,
         "<textdisplay><whisper sender=\"Me\" target=\"8\">hi</whisper></textdisplay>", 3, kMe,
         "<chattext><bluetag>You</bluetag> whisper to <bluetag>Ann</bluetag>, <greentag>hi</greentag></chattext>", {}},
        {"Ann's chat line", true, 0, "<textdisplay><chat sender=\"Ann\">all</chat></textdisplay>", 1, kAnn,
         "<chattext><bluetag>Ann</bluetag>: all</chattext>", {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Requests pile up in the window, so they are emptied to make the comparison cover this
        // row alone.
        window->attention.clear();
        if (each.fromWindow)
            emit window->receiveText(kRoom, each.target, each.text, each.kind, each.sender);
        else
            mRoom->emitReceiveText(kRoom, each.target, each.text, each.kind, each.sender);
        EXPECT_EQ(lastLine(), each.shown);
        EXPECT_EQ(window->attention, each.attention);
    }
    chat.clearChat();
    emit window->changeLobbyStatus(kAnn, 2, false);
    EXPECT_EQ(lines(), QStringList{"<lobbymsg>* Ann has arrived.</lobbymsg>"});
    // The panel goes first, while the window it listens to still exists; the former window is then
    // restored before the local one is destroyed. The chat reference is dangling from here on.
    mPanel.reset();
    sMainWindow = former;
}

TEST_F(ChatPanelTest, TheOwnUserListFollowsTheLobbysMembers)
{
    // Built by hand instead of through panel(), because buildPanel() is what gives the panel a
    // user list of its own.
    auto chat = std::make_unique<HVChatPanel>(nullptr, "chatPanel", kRoom);
    chat->buildPanel();
    HVUserListView* users = chat->userList();
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->objectName(), "userListWidget");
    EXPECT_EQ(users->topLevelItemCount(), 3);
    AccountRegistry::instance()->findOrCreate(12)->setName("Cid");
    mRoom->addMember(12, kGeneralRole);
    // Changing the members is followed by this signal, which tells the list to catch up. The three
    // rows become four with account 12, and three again once Ann is gone.
    mRoom->emitUpdateParticipants();
    EXPECT_EQ(users->topLevelItemCount(), 4);
    EXPECT_NE(users->rowOfAccount(12), nullptr);
    mRoom->removeMember(kAnn);
    mRoom->emitUpdateParticipants();
    EXPECT_EQ(users->rowOfAccount(kAnn), nullptr);
    EXPECT_EQ(users->topLevelItemCount(), 3);
    // A second list is refused.
    HVUserListView second(nullptr, "second");
    // The expected string is the text of the failed condition, so rewording that condition in the
    // panel means changing it here too. The first list must remain in use after the refusal.
    EXPECT_HV_ASSERT(chat->setUserListWidget(&second), "NULL == this->userListWidget");
    EXPECT_EQ(chat->userList(), users);
}

} // namespace
