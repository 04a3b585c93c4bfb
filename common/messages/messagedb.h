#pragma once

#include <cstdint>
#include <map>
#include <string>

// The process-wide store of localised message texts by message id. Texts are
// kept in memory once known; an id the store does not know gives the empty
// text.
class MessageDB
{
public:
    static MessageDB& instance();
    static void destroyInstance();

    MessageDB(const MessageDB&) = delete;
    MessageDB& operator=(const MessageDB&) = delete;

    // The text of the id; empty for an unknown id.
    std::string getMessage(int32_t messageID);
    // Puts or replaces the text of the id.
    void setCachedText(int32_t messageID, const std::string& text);

private:
    MessageDB() = default;

    std::map<int32_t, std::string> mCache;
    static MessageDB* sInstance;
};
