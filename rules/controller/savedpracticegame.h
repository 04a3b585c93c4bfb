#pragma once

#include "common/all/valuedata.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class VXMainController;

// A practice game saved to a ".vxg" file: one archive stream of nine fields
// (the save's time, the campaign progress key and value, the computer's AI
// mode and seat, the names and avatars of the two local accounts) followed
// by the match's own archive. There is no header around it.
class SavedPracticeGame
{
public:
    inline static const char* const kExtension = ".vxg";
    inline static const char* const kFolder = "games";

    int32_t mTime = 0;
    int32_t mAccountKey = 0;
    int32_t mScenarioNum = 0;
    int32_t mAIType = 0;
    int32_t mAIPID = 0;
    std::string mPlayerName;
    ValueData mPlayerAvatar;
    std::string mAIName;
    ValueData mAIAvatar;

    // The fields of a running game: its progress, its computer seat and the
    // local accounts as they stand, stamped with the clock's seconds.
    static SavedPracticeGame fromGame(const VXMainController& game);
    // The nine fields without the match.
    void writeFields(BinaryStream& stream) const;
    // The file's bytes: the nine fields and the match's archive; empty when
    // the match cannot be archived.
    std::vector<uint8_t> save(VXMainController& game) const;

    // Reads the nine fields; false with the name of the first that cannot be
    // read in failedField.
    bool readFields(BinaryStream& stream, std::string& failedField);
    // Restores the game of the bytes in a new controller, which then is the
    // running standalone game, and shows it; null when any part fails, with
    // the reason in failure (the warnings' texts). Nothing outside changes
    // then: the local accounts take their names and avatars only once the
    // whole file has read.
    static VXMainController* load(const uint8_t* bytes, int32_t length, std::string& failure);

private:
    // The match of the stream, set up as a restored standalone game; null
    // when it does not read or its computer seat is not another player of
    // it.
    std::unique_ptr<VXMainController> restoreGame(BinaryStream& stream) const;
    void applyAccounts() const;
};
