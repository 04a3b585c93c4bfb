/*
 * Creates the shared instance on first request; destroying it lets the next request create
 * another.
 */
#include "common/synchronization/tradeservice.h"

TradeService* TradeService::sInstance = nullptr;

TradeService* TradeService::instance()
{
    if (!sInstance)
        sInstance = new TradeService;
    return sInstance;
}

TradeService::~TradeService()
{
    if (sInstance == this)
        sInstance = nullptr;
}
