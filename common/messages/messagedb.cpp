#include "common/messages/messagedb.h"

MessageDB* MessageDB::sInstance = nullptr;

MessageDB& MessageDB::instance()
{
    if (!sInstance)
        sInstance = new MessageDB;
    return *sInstance;
}

void MessageDB::destroyInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

std::string MessageDB::getMessage(int32_t messageID)
{
    const auto cached = mCache.find(messageID);
    return cached == mCache.end() ? std::string() : cached->second;
}

void MessageDB::setCachedText(int32_t messageID, const std::string& text)
{
    mCache[messageID] = text;
}
