#pragma once

#include "common/networking/networkcommand_systemmessage.h"
#include "testsupport/streambytes.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The payload behind its 4-byte big-endian length.
inline Bytes frameOf(const Bytes& payload)
{
    const auto length = static_cast<uint32_t>(payload.size());
    return Bytes{static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                 static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)} +
           payload;
}

// The archive of a system message, which shows its text when executed.
inline Bytes systemMessage(const std::string& text)
{
    NetworkCommand_SystemMessage message;
    message.setMessage(text.c_str());
    return archiveBytes(message);
}
