#include "common/networking/game_command/gamecommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/game_command/gamecommand_drawcards.h"
#include "common/networking/game_command/gamecommand_fatalerror.h"
#include "common/networking/game_command/gamecommand_introducecard.h"
#include "common/networking/game_command/gamecommand_outofcards.h"
#include "common/networking/game_command/gamecommand_outofsync.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"

void registerAllGameCommands()
{
    ComponentFactory::registerPersistentClass<GameCommand>();
    ComponentFactory::registerPersistentClass<GameCommand_DrawCards>();
    ComponentFactory::registerPersistentClass<GameCommand_FatalError>();
    ComponentFactory::registerPersistentClass<GameCommand_IntroduceCard>();
    ComponentFactory::registerPersistentClass<GameCommand_OutOfCards>();
    ComponentFactory::registerPersistentClass<GameCommand_OutOfSync>();
    ComponentFactory::registerPersistentClass<GameCommand_ReadyForStartOfGame>();
}
