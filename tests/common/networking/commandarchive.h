#pragma once

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/networking/networkcommand.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Helpers of the tests of network command archives.

inline std::string describedText(const NetworkCommand& command)
{
    std::string text;
    command.describe(text);
    return text;
}

// The header of the class id and version, the number of times a command of
// the class writes it.
inline std::vector<uint8_t> headers(int32_t classID, int32_t version, int count)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes = bytes + compactInteger(classID) + compactInteger(version);
    return bytes;
}

// The command of the class read from the bytes; null when the read fails.
inline std::unique_ptr<NetworkCommand> readAs(int32_t classID, const std::vector<uint8_t>& bytes)
{
    BinaryStream stream;
    load(stream, bytes);
    std::unique_ptr<NetworkCommand> command(
        dynamic_cast<NetworkCommand*>(ComponentFactory::instance().create(classID)));
    return command && command->reconstructComponentFromData(stream) ? std::move(command) : nullptr;
}

// The command is written as the bytes, and the command read from them
// writes them again.
inline void expectWrittenAs(const NetworkCommand& command, const std::vector<uint8_t>& bytes)
{
    SCOPED_TRACE(command.getClassName());
    EXPECT_EQ(archiveBytes(command), bytes);
    const std::unique_ptr<NetworkCommand> read = readAs(command.getClassID(), bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(archiveBytes(*read), bytes);
}

// Every shorter prefix of the bytes fails to read as the class.
inline void expectEveryTruncationFails(int32_t classID, const std::vector<uint8_t>& bytes)
{
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(readAs(classID, prefix), nullptr) << "cut at " << cut;
    }
}

// The command reads back through the factory by its class id, and clones,
// with the same archive, class and description; every shorter prefix of the
// archive fails to read. Routing keys are the general one unless the class
// says otherwise.
inline void expectRoundTrip(const NetworkCommand& command)
{
    SCOPED_TRACE(command.getClassName());
    const std::vector<uint8_t> bytes = archiveBytes(command);
    const std::unique_ptr<NetworkCommand> read = readAs(command.getClassID(), bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(archiveBytes(*read), bytes);
    EXPECT_EQ(describedText(*read), describedText(command));
    EXPECT_EQ(read->getRoutingKey(), command.getRoutingKey());
    const std::unique_ptr<NetworkCommand> copy(command.clone());
    EXPECT_EQ(copy->getClassName(), command.getClassName());
    EXPECT_EQ(archiveBytes(*copy), bytes);
    EXPECT_EQ(describedText(*copy), describedText(command));
    expectEveryTruncationFails(command.getClassID(), bytes);
}
