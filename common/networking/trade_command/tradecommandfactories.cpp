/*
 * Makes the trade command classes known to the component factory, the plain base class included.
 * One function registers them one after the other, each by its type alone, and it has to run
 * before the first trade command is read from a stream.
 */
#include "common/networking/trade_command/tradecommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/trade_command/tradecommand.h"
#include "common/networking/trade_command/tradecommand_accepttrade.h"
#include "common/networking/trade_command/tradecommand_accepttraderequest.h"
#include "common/networking/trade_command/tradecommand_addcardtotrade.h"
#include "common/networking/trade_command/tradecommand_canceltraderequest.h"
#include "common/networking/trade_command/tradecommand_changetradesession.h"
#include "common/networking/trade_command/tradecommand_clearacceptstate.h"
#include "common/networking/trade_command/tradecommand_cleartrade.h"
#include "common/networking/trade_command/tradecommand_endtradesession.h"
#include "common/networking/trade_command/tradecommand_finalaccepttrade.h"
#include "common/networking/trade_command/tradecommand_issuetraderequest.h"
#include "common/networking/trade_command/tradecommand_locktrade.h"
#include "common/networking/trade_command/tradecommand_removecardfromtrade.h"
#include "common/networking/trade_command/tradecommand_settradeallowed.h"
#include "common/networking/trade_command/tradecommand_setupfinaltradeaccept.h"
#include "common/networking/trade_command/tradecommand_starttradesync.h"

// A new trade command needs its include above and a line here. The calls pass no object and no
// number, so what the factory is to know about a class has to come from the class itself. The
// class ids therefore have to stay distinct: 151 belongs to TradeCommand_RemoveCardFromTrade, 272
// to TradeCommand_StartTradeSync and 273 to TradeCommand_LockTrade.
void registerTradeCommandFactories()
{
    // The base is registered like the derived classes, so it counts as a persistent class in its
    // own right.
    ComponentFactory::registerPersistentClass<TradeCommand>();
    ComponentFactory::registerPersistentClass<TradeCommand_AcceptTrade>();
    ComponentFactory::registerPersistentClass<TradeCommand_AcceptTradeRequest>();
    ComponentFactory::registerPersistentClass<TradeCommand_AddCardToTrade>();
    ComponentFactory::registerPersistentClass<TradeCommand_CancelTradeRequest>();
    ComponentFactory::registerPersistentClass<TradeCommand_ChangeTradeSession>();
    ComponentFactory::registerPersistentClass<TradeCommand_ClearAcceptState>();
    ComponentFactory::registerPersistentClass<TradeCommand_ClearTrade>();
    ComponentFactory::registerPersistentClass<TradeCommand_EndTradeSession>();
    ComponentFactory::registerPersistentClass<TradeCommand_FinalAcceptTrade>();
    ComponentFactory::registerPersistentClass<TradeCommand_IssueTradeRequest>();
    ComponentFactory::registerPersistentClass<TradeCommand_LockTrade>();
    ComponentFactory::registerPersistentClass<TradeCommand_RemoveCardFromTrade>();
    ComponentFactory::registerPersistentClass<TradeCommand_SetTradeAllowed>();
    ComponentFactory::registerPersistentClass<TradeCommand_SetupFinalTradeAccept>();
    ComponentFactory::registerPersistentClass<TradeCommand_StartTradeSync>();
}
