/*
 * Gives tests of game commands a known match, a table of sample commands and a way to turn
 * archived bytes back into a command. GameCommandTest prepares the match and one known card.
 * gameCommandCases() pairs a maker for each listed class with expected results, and calling a
 * maker with that game and card yields a filled command whose bytes and description can be
 * compared with them. readBack goes the other way, from bytes to a command created by the
 * component factory. The expected texts spell out the IDs of the fixture's card, so fixture and
 * table have to change together.
 */
#pragma once

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/game/cardfixture.h"
#include "common/game/game.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/game_command/gamecommand_acceptadjournment.h"
#include "common/networking/game_command/gamecommand_acceptdraw.h"
#include "common/networking/game_command/gamecommand_actionplayed.h"
#include "common/networking/game_command/gamecommand_batchcontrol.h"
#include "common/networking/game_command/gamecommand_begincardplayed.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_carddeselected.h"
#include "common/networking/game_command/gamecommand_cardplayed.h"
#include "common/networking/game_command/gamecommand_canprevent.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/networking/game_command/gamecommand_concedegame.h"
#include "common/networking/game_command/gamecommand_discardcard.h"
#include "common/networking/game_command/gamecommand_dragstopped.h"
#include "common/networking/game_command/gamecommand_drawcards.h"
#include "common/networking/game_command/gamecommand_fatalerror.h"
#include "common/networking/game_command/gamecommand_finishcustomchoice.h"
#include "common/networking/game_command/gamecommand_finishmultiaction.h"
#include "common/networking/game_command/gamecommand_forceendgettarget.h"
#include "common/networking/game_command/gamecommand_gameoverreached.h"
#include "common/networking/game_command/gamecommand_introducecard.h"
#include "common/networking/game_command/gamecommand_offeradjournment.h"
#include "common/networking/game_command/gamecommand_offerdraw.h"
#include "common/networking/game_command/gamecommand_outofcards.h"
#include "common/networking/game_command/gamecommand_outofsync.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "common/networking/game_command/gamecommand_removeplayer.h"
#include "common/networking/game_command/gamecommand_revealcards.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/networking/game_command/gamecommand_valuelist.h"
#include "common/networking/game_command/gamecommand_endobservermode.h"
#include "common/networking/game_command/gamecommand_lostplayer.h"
#include "common/networking/game_command/gamecommand_prepass.h"
#include "common/networking/game_command/gamecommand_prepasscancel.h"
#include "common/networking/game_command/gamecommand_replacecard.h"
#include "common/networking/game_command/gamecommand_reshuffle.h"
#include "common/networking/game_command/gamecommand_sendserializedgame.h"
#include "common/networking/game_command/gamecommand_setobservermode.h"
#include "common/networking/game_command/gamecommand_setplayer.h"
#include "common/networking/game_command/gamecommand_selectdeckforplayer.h"
#include "common/networking/game_command/gamecommand_setupgame.h"
#include "common/property/deck.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Reads the bytes into a command created by the class id they begin with;
// complete when the read took every byte.
inline std::unique_ptr<GameCommand> readBack(const std::vector<uint8_t>& bytes, bool& complete)
{
    BinaryStream stream;
    load(stream, bytes);
    int32_t classID = 0;
    // Peeking leaves the ID in the stream, because reconstructComponentFromData reads the archive
    // from its first byte, headers included. Reading the ID here instead would shift everything
    // that follows.
    EXPECT_TRUE(stream.peekInt(classID));
    // The factory can make components of other kinds, so the cast decides whether the ID names a
    // command. An ID of another kind gives null here and fails the expectation below.
    std::unique_ptr<GameCommand> command(dynamic_cast<GameCommand*>(ComponentFactory::instance().create(classID)));
    // A non-fatal expectation, since the ASSERT_ macros of GoogleTest cannot be used in a function
    // that returns a value. Execution goes on with a null command, which the next statement has to
    // allow for.
    EXPECT_NE(command, nullptr);
    // Evaluated from left to right: a null command is never dereferenced, and leftover bytes are
    // looked for after a successful read. A null command, a failed read and unread bytes all give
    // false, so a reader that stops one field early is noticed as well as one that runs past the
    // end.
    complete = command && command->reconstructComponentFromData(stream) && !stream.hasMoreData();
    // The caller owns the result. It can be null, and with complete false it can also be a command
    // that was filled in part, so callers check complete before they rely on its fields.
    return command;
}

// Match 9 of local player 1, whose players have used 40 and 12 seconds, with
// a card of a known definition.
class GameCommandTest : public CardTest
{
protected:
    void SetUp() override
    {
        // The base goes first, as mGame and addCard come from it and are used right below.
        CardTest::SetUp();
        // The match is set up before a test builds its commands, because some of them copy values
        // from the game while they are built. A later change to the game does not reach those
        // commands.
        mGame.setGameID(9);
        mGame.setMyPlayerID(1);
        mGame.setElapsedTime(3, 40);
        mGame.setElapsedTime(5, 12);
        // Definition 12 yields archetype 1000012, and the card gets element ID 100006. Element IDs
        // are handed out in sequence, the next added card being 100007, so a card added before
        // this one would shift the ID and break the texts in gameCommandCases().
        mCard = addCard(addDefinition(12, "Scout")->getArchetypeID());
    }

    // A plain pointer to the card made in SetUp, null until then. The fixture does not delete it.
    Card* mCard = nullptr;
};

// A command of every class with its own fields filled, the bytes its headers
// begin with and the description that follows the base lines.
struct GameCommandCase {
    // The name of the class that make creates, kept as a label to tell a failing case from the
    // others.
    const char* name;
    // Returns a new command that the caller has to delete or wrap in a smart pointer. The card
    // argument is ignored by the makers that need no card.
    std::function<GameCommand*(Game*, Card*)> make;
    // The expected start of the archive, as groups of three bytes, one group for each header. The
    // bytes after them, which hold the fields, are not listed here.
    std::vector<uint8_t> header;
    // The line that names the command, with its line break; empty for the plain GameCommand. It
    // does not identify a class, since two pairs of classes in the table share a title.
    std::string title;
    // What the command's own fields add after the title, compared as exact text. Some commands end
    // their last line with a line break and others do not, so the strings differ in that too. It
    // is empty where the fields leave no trace in the description.
    std::string ownLines;
    // Whether its own fields, cut short, are the assertion "false" rather
    // than a failed read.
    bool cutOwnFieldsAssert = false;
};

// Builds the table anew on each call. The makers run later, when they are handed a game and a
// card, so the list itself can be made without a match, for instance before a fixture exists.
inline std::vector<GameCommandCase> gameCommandCases()
{
    // Each entry gives name, maker, header bytes, title and own lines in that order, and may add
    // the flag for a cut archive, which is otherwise false. The plain GameCommand comes first and
    // has two header groups; the derived commands have three, the same group repeated.
    return {
        {"GameCommand", [](Game* game, Card*) { return new GameCommand(game); }, {0x27, 0x03, 0x02, 0x27, 0x03, 0x02},
         "", ""},
        {"GameCommand_ReadyForStartOfGame", [](Game* game, Card*) { return new GameCommand_ReadyForStartOfGame(game); },
         {0x25, 0x07, 0x02, 0x25, 0x07, 0x02, 0x25, 0x07, 0x02}, "Ready For Start Of Game Game Command\n", ""},
        {"GameCommand_OutOfSync", [](Game* game, Card*) { return new GameCommand_OutOfSync(game); },
         {0x20, 0x04, 0x02, 0x20, 0x04, 0x02, 0x20, 0x04, 0x02}, "Out Of Sync Game Command\n", ""},
        {"GameCommand_OutOfCards", [](Game* game, Card*) { return new GameCommand_OutOfCards(game); },
         {0x25, 0x04, 0x02, 0x25, 0x04, 0x02, 0x25, 0x04, 0x02}, "Out of Cards Game Command\n", ""},
        {"GameCommand_DrawCards",
         [](Game* game, Card*) {
             auto* command = new GameCommand_DrawCards(game);
             // These are bare IDs, so the cards need not exist in the match; 100007 does not exist
             // in this fixture. The two entries give the count of 2, and the double space and the
             // trailing space in the expected list are part of the text.
             command->setCards({100006, 100007});
             command->setSource(100002);
             return command;
         },
         {0x24, 0x04, 0x02, 0x24, 0x04, 0x02, 0x24, 0x04, 0x02}, "Draw Cards Game Command\n",
         "Source: 100002\nCard count: 2\nCards: 100006  100007 \n"},
        {"GameCommand_IntroduceCard",
         [](Game* game, Card* card) {
             auto* command = new GameCommand_IntroduceCard(game);
             // The one card pointer supplies both expected lines: its element ID 100006 and its
             // archetype 1000012.
             command->setIntroducedCard(card);
             return command;
         },
         {0x28, 0x03, 0x02, 0x28, 0x03, 0x02, 0x28, 0x03, 0x02}, "Introduce Card Game Command\n",
         "Introduced Card ID: 100006\nIntroduced Instance ID: 1000012, 0\n"},
        {"GameCommand_FatalError",
         [](Game* game, Card*) {
             auto* command = new GameCommand_FatalError(game);
             // The exception is filled with a value for each property set here, but the
             // description shows just the message. File name, line number, expression, player and
             // server flag have no line in the expected text.
             Exception exception;
             exception.setErrorMsg("Reached a hv_assert");
             exception.setFileName("card.cpp");
             exception.setLineNumber(120);
             exception.setExpression("player");
             exception.setPlayerID(1);
             exception.setFromServer(true);
             command->setException(exception);
             return command;
         },
         {0x24, 0x08, 0x03, 0x24, 0x08, 0x03, 0x24, 0x08, 0x03}, "Fatal Error Game Command\n",
         "Error Message: Reached a hv_assert\n"},
        {"GameCommand_AcceptAdjournment",
         [](Game* game, Card*) {
             auto* command = new GameCommand_AcceptAdjournment(game);
             // The flag is printed as a number, so true appears as 1, and no line break follows
             // it.
             command->setAccept(true);
             return command;
         },
         {0x27, 0x10, 0x02, 0x27, 0x10, 0x02, 0x27, 0x10, 0x02}, "Accept Adjourn Game Command\n", "mAccept: 1"},
        {"GameCommand_AcceptDraw",
         [](Game* game, Card*) {
             auto* command = new GameCommand_AcceptDraw(game);
             command->setAccept(true);
             return command;
         },
         {0x21, 0x0a, 0x02, 0x21, 0x0a, 0x02, 0x21, 0x0a, 0x02}, "Accept Draw Game Command\n", "mAccept: 1"},
        {"GameCommand_ActionPlayed",
         [](Game* game, Card* card) {
             auto* command = new GameCommand_ActionPlayed(game);
             command->setOrigin(card);
             // Passing the card fills three lines of target 1: its ID, its archetype and its
             // player 1. Target 2 is left unset on purpose of contrast, and its lines show zeros.
             command->setTarget1(card);
             command->setActionID(40);
             command->setFirstCardSelected(2);
             command->setSelectSet(true);
             return command;
         },
         {0x2b, 0x03, 0x03, 0x2b, 0x03, 0x03, 0x2b, 0x03, 0x03}, "Action Played Game Command\n",
         "Origin Card ID: 100006\nOrigin Instance ID: 1000012, 0\nTarget 1 ID: 100006\n"
         "Target 1 Instance ID: 1000012, 0\nTarget 1 Player ID: 1\nTarget 2 ID: 0\nTarget 2 Instance ID: 0, 0\n"
         "Target 2 Player ID: 0\nAction ID: 40\nFirst Card Selected: 2\nSelect Set: 1\n"},
        {"GameCommand_BatchControl",
         [](Game* game, Card*) {
             auto* command = new GameCommand_BatchControl(game);
             command->setStatus(3);
             return command;
         },
         {0x28, 0x04, 0x02, 0x28, 0x04, 0x02, 0x28, 0x04, 0x02}, "Batch Control Game Command\n",
         "Batch Control Status: 3\n"},
        {"GameCommand_BeginCardPlayed",
         [](Game* game, Card*) {
             auto* command = new GameCommand_BeginCardPlayed(game);
             command->setCardID(100006);
             return command;
         },
         {0x26, 0x04, 0x02, 0x26, 0x04, 0x02, 0x26, 0x04, 0x02}, "Begin Card Played Game Command\n",
         "Card ID: 100006\n"},
        {"GameCommand_ButtonPressed",
         [](Game* game, Card*) {
             auto* command = new GameCommand_ButtonPressed(game);
             // The turn number and state in the expected text are not set by this maker. The
             // command takes them from the game as it is built, and this fixture sets up neither a
             // turn nor a state, hence the zeros.
             command->setButtonID(7);
             return command;
         },
         {0x2e, 0x03, 0x03, 0x2e, 0x03, 0x03, 0x2e, 0x03, 0x03}, "Button Pressed Game Command\n",
         "Button: 7\nTurnNumber: 0\nState: 0\n"},
        {"GameCommand_CardDeSelected",
         [](Game* game, Card*) {
             auto* command = new GameCommand_CardDeSelected(game);
             command->setCardID(100006);
             return command;
         },
         {0x2d, 0x03, 0x02, 0x2d, 0x03, 0x02, 0x2d, 0x03, 0x02}, "Card DeSelected Game Command\n",
         "DeSelectedCardID: 100006\n"},
        {"GameCommand_CardPlayed",
         [](Game* game, Card* card) {
             auto* command = new GameCommand_CardPlayed(game);
             command->setOrigin(card);
             // The target is given as a bare ID, and the description has a single line for it. The
             // origin is given as a card and therefore shows its archetype too.
             command->setTargetID(100007);
             return command;
         },
         {0x29, 0x03, 0x02, 0x29, 0x03, 0x02, 0x29, 0x03, 0x02}, "Card Played Game Command\n",
         "Origin Card ID: 100006\nOrigin Instance ID: 1000012, 0\nTarget ID: 100007\n"},
        {"GameCommand_CardSelected",
         [](Game* game, Card* card) {
             auto* command = new GameCommand_CardSelected(game);
             // Only the element ID is passed, yet the description also shows archetype 1000012 and
             // player 1. The command looks those up in its game, so the card has to be part of
             // that game for this text to hold.
             command->setSelectedCard(card->getElementID());
             command->setSelectSet(true);
             return command;
         },
         {0x2c, 0x03, 0x03, 0x2c, 0x03, 0x03, 0x2c, 0x03, 0x03}, "Card Selected Game Command\n",
         "SelectedCardID: 100006\nInstanceID: (1000012,0)\nSelected Card PlayerID: 1\nSelectSet: 1\n"},
        {"GameCommand_ConcedeGame", [](Game* game, Card*) { return new GameCommand_ConcedeGame(game); },
         {0x20, 0x0a, 0x02, 0x20, 0x0a, 0x02, 0x20, 0x0a, 0x02}, "Concede Game Game Command\n", ""},
        {"GameCommand_DragStopped",
         [](Game* game, Card*) {
             auto* command = new GameCommand_DragStopped(game);
             command->setCardID(100006);
             return command;
         },
         {0x27, 0x04, 0x02, 0x27, 0x04, 0x02, 0x27, 0x04, 0x02}, "Drag Stopped Game Command\n", "Card ID: 100006\n"},
        {"GameCommand_FinishCustomChoice",
         [](Game* game, Card*) {
             auto* command = new GameCommand_FinishCustomChoice(game);
             command->setButtonID(2);
             // The state ID has no line in the expected description, which ends with the button.
             // The title is the same as that of GameCommand_FinishMultiaction, so the header bytes
             // are what tells the two apart.
             command->setStateID(12);
             return command;
         },
         {0x2a, 0x13, 0x03, 0x2a, 0x13, 0x03, 0x2a, 0x13, 0x03}, "Finish Multiaction Game Command\n", "mButtonID: 2"},
        {"GameCommand_FinishMultiaction",
         [](Game* game, Card*) {
             auto* command = new GameCommand_FinishMultiaction(game);
             command->setGetTargetStateID(4);
             return command;
         },
         {0x25, 0x0a, 0x02, 0x25, 0x0a, 0x02, 0x25, 0x0a, 0x02}, "Finish Multiaction Game Command\n",
         "mGetTargetStateID: 4"},
        {"GameCommand_ForceEndGetTarget",
         [](Game* game, Card*) {
             auto* command = new GameCommand_ForceEndGetTarget(game);
             command->setStateID(5);
             return command;
         },
         {0x22, 0x14, 0x02, 0x22, 0x14, 0x02, 0x22, 0x14, 0x02}, "Force End GetTarget Game Command\n", "mStateID: 5"},
        {"GameCommand_GameOverReached", [](Game* game, Card*) { return new GameCommand_GameOverReached(game); },
         {0x2f, 0x17, 0x02, 0x2f, 0x17, 0x02, 0x2f, 0x17, 0x02}, "Game Over Reached Game Command\n", ""},
        {"GameCommand_OfferAdjournment",
         [](Game* game, Card*) {
             auto* command = new GameCommand_OfferAdjournment(game);
             command->setMessage(56);
             return command;
         },
         {0x28, 0x10, 0x03, 0x28, 0x10, 0x03, 0x28, 0x10, 0x03}, "Offer Adjourn Game Command\n", "Message: 56"},
        {"GameCommand_OfferDraw", [](Game* game, Card*) { return new GameCommand_OfferDraw(game); },
         {0x22, 0x0a, 0x02, 0x22, 0x0a, 0x02, 0x22, 0x0a, 0x02}, "Offer Draw Game Command\n", ""},
        {"GameCommand_RemovePlayer",
         [](Game* game, Card*) {
             auto* command = new GameCommand_RemovePlayer(game);
             command->setLossType(2);
             return command;
         },
         {0x2b, 0x10, 0x04, 0x2b, 0x10, 0x04, 0x2b, 0x10, 0x04}, "Remove Player Game Command\n", "Loss Type: 2"},
        {"GameCommand_RevealCards",
         [](Game* game, Card* card) {
             auto* command = new GameCommand_RevealCards(game);
             // The same card is listed twice, and the description repeats its line: entries are
             // kept as given, duplicates included.
             command->setCards({card, card});
             return command;
         },
         {0x20, 0x08, 0x02, 0x20, 0x08, 0x02, 0x20, 0x08, 0x02}, "Set Reveal CardsGame Command\n",
         "CardID: 100006\nCardID: 100006\n"},
        {"GameCommand_StateSpecificMessage",
         [](Game* game, Card*) {
             auto* command = new GameCommand_StateSpecificMessage(game);
             // Just the first number is set. The second one is described as NULL and not as 0, so
             // an absent number can be told from a zero.
             command->setNumber1(7);
             return command;
         },
         {0x2f, 0x03, 0x03, 0x2f, 0x03, 0x03, 0x2f, 0x03, 0x03}, "State Specific Message Game Command\n",
         "OriginatingClassID: 0\nValue 1: 7\nValue 2: NULL\n"},
        {"GameCommand_SynchPoint", [](Game* game, Card*) { return new GameCommand_SynchPoint(game); },
         {0x29, 0x04, 0x03, 0x29, 0x04, 0x03, 0x29, 0x04, 0x03}, "Synch Point Game Command\n",
         "phaseID: 0\nstateID: 0\n"},
        {"GameCommand_ValueList",
         [](Game* game, Card*) {
             auto* command = new GameCommand_ValueList(game);
             // The values do not appear in the description, which ends with the title.
             command->setValues({"Alpha", "Beta"});
             return command;
         },
         {0x20, 0x14, 0x02, 0x20, 0x14, 0x02, 0x20, 0x14, 0x02}, "ValueList Command\n", ""},
        {"GameCommand_EndObserverMode",
         [](Game* game, Card*) {
             auto* command = new GameCommand_EndObserverMode(game);
             // Shares its title with GameCommand_SetObserverMode, but has no account line.
             command->setObserverMode(1);
             return command;
         },
         {0x2c, 0x08, 0x02, 0x2c, 0x08, 0x02, 0x2c, 0x08, 0x02}, "Set Observer Mode Game Command\n",
         "Observer Mode: 1\n"},
        {"GameCommand_LostPlayer",
         [](Game* game, Card*) {
             auto* command = new GameCommand_LostPlayer(game);
             command->setAccountID(42);
             return command;
         },
         {0x2b, 0x08, 0x02, 0x2b, 0x08, 0x02, 0x2b, 0x08, 0x02}, "Lost Player Game Command\n", "Account ID: 42\n"},
        {"GameCommand_PrePass", [](Game* game, Card*) { return new GameCommand_PrePass(game); },
         {0x25, 0x14, 0x02, 0x25, 0x14, 0x02, 0x25, 0x14, 0x02}, "Pre Pass Game Command\n", ""},
        {"GameCommand_PrePassCancel", [](Game* game, Card*) { return new GameCommand_PrePassCancel(game); },
         {0x26, 0x14, 0x02, 0x26, 0x14, 0x02, 0x26, 0x14, 0x02}, "Pre Pass Cancel Game Command\n", ""},
        {"GameCommand_ReplaceCard",
         [](Game* game, Card* card) {
             auto* command = new GameCommand_ReplaceCard(game);
             // The card supplies the ID and the archetype, while the target below is a bare ID and
             // needs no card behind it.
             command->setupCard(card);
             command->setTargetCardID(100007);
             return command;
         },
         {0x20, 0x09, 0x03, 0x20, 0x09, 0x03, 0x20, 0x09, 0x03}, "Replace Card Game Command\n",
         "Card ID: 100006\nInstance ID: 1000012, 0\nTarget Card ID: 100007\n"},
        {"GameCommand_Reshuffle", [](Game* game, Card*) { return new GameCommand_Reshuffle(game); },
         {0x24, 0x13, 0x02, 0x24, 0x13, 0x02, 0x24, 0x13, 0x02}, "Reshuffle Command\n", ""},
        {"GameCommand_SendSerializedGame",
         [](Game* game, Card*) {
             auto* command = new GameCommand_SendSerializedGame(game);
             BinaryStream saved;  // 16 one-byte and 24 two-byte integers
             // The values 0 to 15 take one byte and 16 to 39 take two, so the stream holds 16 + 48
             // = 64 bytes, the first size in the expected text. Another loop bound changes that
             // text.
             for (int32_t value = 0; value < 40; ++value)
                 saved.writeInt(value);
             // The stream is a local of this maker, so the pointer is valid for the duration of
             // this call and no longer.
             command->setSerializedGame(&saved);
             return command;
         },
         {0x26, 0x10, 0x02, 0x26, 0x10, 0x02, 0x26, 0x10, 0x02}, "Send Serialized Game Command\n",
         "mSerializedGame.size: 64(60)\n"},
        {"GameCommand_SetObserverMode",
         [](Game* game, Card*) {
             auto* command = new GameCommand_SetObserverMode(game);
             command->setObserverMode(true);
             command->setAccountID(42);
             return command;
         },
         {0x22, 0x04, 0x02, 0x22, 0x04, 0x02, 0x22, 0x04, 0x02}, "Set Observer Mode Game Command\n",
         "Observer Mode: 1\nAccount ID: 42\n"},
        {"GameCommand_SetPlayer", [](Game* game, Card*) { return new GameCommand_SetPlayer(game); },
         {0x21, 0x04, 0x02, 0x21, 0x04, 0x02, 0x21, 0x04, 0x02}, "Set Player Game Command\n", ""},
        {"GameCommand_SetupGame",
         [](Game* game, Card*) {
             auto* command = new GameCommand_SetupGame(game);
             command->setGameServerID(3);
             command->setServerID(2);
             // The count agrees with the two lists below, which hold two entries each: players 1
             // and 2, and accounts 501 and 502.
             command->setPlayerCount(2);
             command->setPlayerOrderData({1, 2});
             command->setOrderedAccountIDs({501, 502});
             // Described as 1.14: the number set here appears after the point.
             command->setGameVersion(14);
             command->setMatchID(77);
             // The keyed list has no line in the expected text, which goes from the game number
             // straight to the league. The fields not set in this maker, such as the duration, are
             // described as 0.
             command->addKeyedIntList(4, {8, 9});
             command->setLeagueID(6);
             return command;
         },
         {0x23, 0x04, 0x09, 0x23, 0x04, 0x09, 0x23, 0x04, 0x09}, "Setup Game Game Command\n",
         "Game Server ID: 3\nServer ID: 2\nPlayer Count: 2\n\nPlayer Order Data: 1 2\nOrdered Account IDs: 501 502\n"
         "GameVersion: 1.14\nMatch ID: 77\nDuration: 0\nGameType: 0\nPlayType: 0\nExtraFormatFlag: 0\nGameNum: 0\n"
         "LeagueID: 6\n"},
        {"GameCommand_CanPrevent",
         [](Game* game, Card*) {
             auto* command = new GameCommand_CanPrevent(game);
             // The description has one line for each player, in the order of the list. This is the
             // one case that sets the last flag, so an archive cut within these fields is expected
             // to raise an assertion and not just to fail the read.
             command->setPlayers({3, 5});
             return command;
         },
         {0x2e, 0x09, 0x02, 0x2e, 0x09, 0x02, 0x2e, 0x09, 0x02}, "Can Prevent Game Command\n",
         "Player 3 can prevent\nPlayer 5 can prevent\n", true},
        {"GameCommand_DiscardCard",
         [](Game* game, Card* card) {
             auto* command = new GameCommand_DiscardCard(game);
             command->setupCard(card);
             command->setCostEffect(true);
             return command;
         },
         {0x22, 0x08, 0x02, 0x22, 0x08, 0x02, 0x22, 0x08, 0x02}, "Discard Card Game Command\n",
         "Card ID: 100006\nInstance ID: 1000012, 0\nCost Effect: 1\n"},
        {"GameCommand_SelectDeckForPlayer",
         [](Game* game, Card*) {
             auto* command = new GameCommand_SelectDeckForPlayer(game);
             // The deck is a local of this maker, and the pointer handed over below is valid
             // during that call alone. Its two cards have no line in the description, which shows
             // the deck ID.
             Deck deck;
             deck.setDeckID("Vanguard");
             deck.addCard(1000012);
             deck.addCard(1000013);
             command->setDeck(&deck);
             return command;
         },
         {0x2a, 0x03, 0x02, 0x2a, 0x03, 0x02, 0x2a, 0x03, 0x02}, "Select Deck Game Command\n", "DeckID: Vanguard\n"},
    };
}
