#pragma once

#include <string>

// Writes the bundled data directory with the project's own writers: the
// card definitions, actions, rule sets, messages, map and artists of the
// archetype directory, the scenario stores, the campaign, the computer's
// tuning, the ban and restriction lists, the sound and picture stores and
// the help page.
// The font store is written by its own program.
class ContentBuilder
{
public:
    // The directory that receives "data/..." and "odbs/..."; it becomes the
    // process's data directory. The records are stamped with a fixed time,
    // after which the clock is the system's. Answers what failed, empty when
    // nothing did.
    std::string write(const std::string& directory);

    // The computer's tuning value of every named key.
    static int32_t tuningValue(int32_t key);

private:
    std::string writeRules();
    std::string writeArtists();
    std::string writeCampaign();
    std::string writeTuning();
    std::string writeFormatLists();
    std::string writeSounds();
    std::string writePictures();
    std::string writeHelp();

    std::string mDirectory;
};
