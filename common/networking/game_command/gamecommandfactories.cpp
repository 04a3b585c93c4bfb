/*
 * Makes the game command classes known to the component factory through one explicit call per
 * class. The calls run in the order written when the function is called, so registration does not
 * hang on the initialisation order of static objects in different source files. The function keeps
 * no record of having run, which leaves the single start-up call to its caller. A new command
 * class needs both its include above and a line in the list.
 */
#include "common/networking/game_command/gamecommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/game_command/gamecommand_acceptadjournment.h"
#include "common/networking/game_command/gamecommand_acceptdraw.h"
#include "common/networking/game_command/gamecommand_actionplayed.h"
#include "common/networking/game_command/gamecommand_batchcontrol.h"
#include "common/networking/game_command/gamecommand_begincardplayed.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_canprevent.h"
#include "common/networking/game_command/gamecommand_carddeselected.h"
#include "common/networking/game_command/gamecommand_cardplayed.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/networking/game_command/gamecommand_concedegame.h"
#include "common/networking/game_command/gamecommand_discardcard.h"
#include "common/networking/game_command/gamecommand_dragstopped.h"
#include "common/networking/game_command/gamecommand_drawcards.h"
#include "common/networking/game_command/gamecommand_endobservermode.h"
#include "common/networking/game_command/gamecommand_fatalerror.h"
#include "common/networking/game_command/gamecommand_finishcustomchoice.h"
#include "common/networking/game_command/gamecommand_finishmultiaction.h"
#include "common/networking/game_command/gamecommand_forceendgettarget.h"
#include "common/networking/game_command/gamecommand_gameoverreached.h"
#include "common/networking/game_command/gamecommand_introducecard.h"
#include "common/networking/game_command/gamecommand_lostplayer.h"
#include "common/networking/game_command/gamecommand_offeradjournment.h"
#include "common/networking/game_command/gamecommand_offerdraw.h"
#include "common/networking/game_command/gamecommand_outofcards.h"
#include "common/networking/game_command/gamecommand_outofsync.h"
#include "common/networking/game_command/gamecommand_prepass.h"
#include "common/networking/game_command/gamecommand_prepasscancel.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "common/networking/game_command/gamecommand_removeplayer.h"
#include "common/networking/game_command/gamecommand_replacecard.h"
#include "common/networking/game_command/gamecommand_reshuffle.h"
#include "common/networking/game_command/gamecommand_revealcards.h"
#include "common/networking/game_command/gamecommand_selectdeckforplayer.h"
#include "common/networking/game_command/gamecommand_sendserializedgame.h"
#include "common/networking/game_command/gamecommand_setobservermode.h"
#include "common/networking/game_command/gamecommand_setplayer.h"
#include "common/networking/game_command/gamecommand_setupgame.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/networking/game_command/gamecommand_valuelist.h"

// In the order the service lists the classes.
void registerAllGameCommands()
{
    // The base class is registered as a class of its own, ahead of the 41 classes named after it.
    // Its line does not stand in for theirs, since the template argument names exactly one type. A
    // class that is misspelt or lacks its include stops the build here, but a class left out of
    // the list compiles without complaint, so compare the list with the includes after adding one.
    // From here on the names run alphabetically, which shows where a new line belongs.
    ComponentFactory::registerPersistentClass<GameCommand>();
    ComponentFactory::registerPersistentClass<GameCommand_AcceptAdjournment>();
    ComponentFactory::registerPersistentClass<GameCommand_AcceptDraw>();
    ComponentFactory::registerPersistentClass<GameCommand_ActionPlayed>();
    ComponentFactory::registerPersistentClass<GameCommand_BatchControl>();
    ComponentFactory::registerPersistentClass<GameCommand_BeginCardPlayed>();
    ComponentFactory::registerPersistentClass<GameCommand_ButtonPressed>();
    ComponentFactory::registerPersistentClass<GameCommand_CanPrevent>();
    // The class name has a capital S in the middle, while the header's file name is all lower
    // case; the template argument has to follow the class.
    ComponentFactory::registerPersistentClass<GameCommand_CardDeSelected>();
    ComponentFactory::registerPersistentClass<GameCommand_CardPlayed>();
    ComponentFactory::registerPersistentClass<GameCommand_CardSelected>();
    ComponentFactory::registerPersistentClass<GameCommand_ConcedeGame>();
    ComponentFactory::registerPersistentClass<GameCommand_DiscardCard>();
    ComponentFactory::registerPersistentClass<GameCommand_DragStopped>();
    ComponentFactory::registerPersistentClass<GameCommand_DrawCards>();
    ComponentFactory::registerPersistentClass<GameCommand_EndObserverMode>();
    ComponentFactory::registerPersistentClass<GameCommand_FatalError>();
    ComponentFactory::registerPersistentClass<GameCommand_FinishCustomChoice>();
    ComponentFactory::registerPersistentClass<GameCommand_FinishMultiaction>();
    ComponentFactory::registerPersistentClass<GameCommand_ForceEndGetTarget>();
    ComponentFactory::registerPersistentClass<GameCommand_GameOverReached>();
    ComponentFactory::registerPersistentClass<GameCommand_IntroduceCard>();
    ComponentFactory::registerPersistentClass<GameCommand_LostPlayer>();
    ComponentFactory::registerPersistentClass<GameCommand_OfferAdjournment>();
    ComponentFactory::registerPersistentClass<GameCommand_OfferDraw>();
    ComponentFactory::registerPersistentClass<GameCommand_OutOfCards>();
    ComponentFactory::registerPersistentClass<GameCommand_OutOfSync>();
    // This class and the next share the start of their names but are separate types with separate
    // headers, and each needs its own line.
    ComponentFactory::registerPersistentClass<GameCommand_PrePass>();
    ComponentFactory::registerPersistentClass<GameCommand_PrePassCancel>();
    ComponentFactory::registerPersistentClass<GameCommand_ReadyForStartOfGame>();
    ComponentFactory::registerPersistentClass<GameCommand_RemovePlayer>();
    ComponentFactory::registerPersistentClass<GameCommand_ReplaceCard>();
    ComponentFactory::registerPersistentClass<GameCommand_Reshuffle>();
    ComponentFactory::registerPersistentClass<GameCommand_RevealCards>();
    ComponentFactory::registerPersistentClass<GameCommand_SelectDeckForPlayer>();
    ComponentFactory::registerPersistentClass<GameCommand_SendSerializedGame>();
    ComponentFactory::registerPersistentClass<GameCommand_SetObserverMode>();
    ComponentFactory::registerPersistentClass<GameCommand_SetPlayer>();
    ComponentFactory::registerPersistentClass<GameCommand_SetupGame>();
    ComponentFactory::registerPersistentClass<GameCommand_StateSpecificMessage>();
    // Its class id is 73 and its current version 3. A default-constructed object has phase and
    // state 0 and an empty counter map, and reconstructComponentFromData can fill it without a
    // game being passed in.
    ComponentFactory::registerPersistentClass<GameCommand_SynchPoint>();
    // Its class id is 320 and its current version 2. The default constructor gives an empty list,
    // which reading replaces. The ids are constants in the class headers, so moving a line in this
    // list does not change them.
    ComponentFactory::registerPersistentClass<GameCommand_ValueList>();
}
