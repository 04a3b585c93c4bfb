#pragma once

#include <cstdint>
#include <map>

// A process-wide holder of values of the current trade: a table of integers
// by integer and two integers. One instance, created on first use.
class TradeService
{
public:
    static TradeService* instance();
    virtual ~TradeService();
    TradeService(const TradeService&) = delete;
    TradeService& operator=(const TradeService&) = delete;

    std::map<int32_t, int32_t>& getValues() { return mValues; }
    int32_t getFirstValue() const { return mFirstValue; }
    void setFirstValue(int32_t value) { mFirstValue = value; }
    int32_t getSecondValue() const { return mSecondValue; }
    void setSecondValue(int32_t value) { mSecondValue = value; }

private:
    TradeService() = default;

    std::map<int32_t, int32_t> mValues;
    int32_t mFirstValue = 0;
    int32_t mSecondValue = 0;

    static TradeService* sInstance;
};
