#pragma once

#include <cstdint>
#include <string>

// Ids of accounts, lobbies and matches carry the number of the server that
// issued them in bits 29 to 31 and the id on that server in bits 0 to 28. Server
// number 0 marks a bare id of the local server; 1 and 2 are the regional
// servers "US" and "DE".
using ServerQualifiedID = int32_t;

constexpr int32_t kUSServerNumber = 1;
constexpr int32_t kDEServerNumber = 2;
// What the server number of an id with all three top bits set reads as.
constexpr int32_t kAllBitsServerNumber = -1;

// The top three bits shifted down with the sign kept: numbers 4 to 7 read as
// -4 to -1.
constexpr int32_t getServerNumber(ServerQualifiedID id)
{
    return id >> 29;
}

constexpr ServerQualifiedID getLocalID(ServerQualifiedID id)
{
    return id & 0x1fffffff;
}

// "US" or "DE" for the regional servers; empty for any other number.
std::string getServerRegionCode(int32_t serverNumber);
// A regional server other than the one this client is logged into.
bool isForeignServerNumber(int32_t serverNumber);
// "-US" or "-DE" for an id of the foreign regional server; empty otherwise.
std::string getForeignServerSuffix(ServerQualifiedID id);
// The bare id when the id names the current server (or has all three top bits
// set); any other id unchanged.
ServerQualifiedID normalizeAccountID(ServerQualifiedID id);
