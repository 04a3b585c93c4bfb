#include "tools/content/contentbuilder.h"

#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "common/all/datadirectory.h"
#include "common/all/formatarchetypelists.h"
#include "common/all/streamelements.h"
#include "common/db/dirdbm.h"
#include "rules/all/artistnames.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/controller/vxaivaluekeys.h"
#include "common/kernel/hvlaunchservice.h"
#include "rules/property/vxcampaigntree.h"
#include "tools/content/contentpictures.h"
#include "tools/content/contentsounds.h"
#include "tools/content/helppage.h"
#include "tools/content/imagestore.h"
#include "tools/content/matchrecords.h"
#include "tools/content/rulescontent.h"
#include "tools/content/wavewriter.h"

#include <QDir>
#include <QFile>

#include <map>

namespace {

// Tuning values that steer the computer towards its fleets: the strategy
// biases, the worth of planets and of each unit in each sub-strategy. Keys
// not listed read the default; the assessment's results are rewritten every
// turn before they are read.
constexpr std::pair<int32_t, int32_t> kTuning[] = {
    {26001, 60}, {26004, 25}, {26007, 15}, {26010, 10},
    {26020, 20}, {26021, 15}, {26022, 25}, {26024, 40}, {26025, 30}, {26026, 20}, {26027, 30}, {26028, 20},
    {26029, 10}, {26030, 30}, {26031, 20}, {26032, 20}, {26033, 25}, {26034, 40},
    {26054, 40}, {26055, 35}, {26056, 10}, {26057, 5}, {26058, 5}, {26059, 5},
    {26061, 100}, {26062, 50}, {26063, 150},
    // Scout, cruiser, citizen, bomber for MO, MD, DO, DM and P.
    {26070, 20}, {26071, 60}, {26072, 10}, {26073, 50}, {26074, 10}, {26075, 60}, {26076, 10}, {26077, 40},
    {26078, 30}, {26079, 30}, {26080, 40}, {26081, 20}, {26082, 20}, {26083, 40}, {26084, 40}, {26085, 20},
    {26086, 10}, {26087, 30}, {26088, 60}, {26089, 20},
    {26110, 100}, {26111, 150}, {26112, 100}, {26113, 20}, {26114, 20}, {26115, 30},
};
constexpr int32_t kDefaultTuning = 10;
// The time the stores stamp on their records: fixed, so that every build
// writes the same bytes.
constexpr int64_t kContentTimeMilliseconds = 1767225600000;

// The first match's prologue: the start at the council's system (each
// side's citizen of 2 influence there, no ship), the goal, and the three
// ways a match is won and lost with the limits the bundled rules set (the holders' thirty
// destiny and three power plays, the council's vote every sixth turn among
// the units at Vexhall and what its categories grant), and how a card shown
// big and the rest of a played turn are hurried.
constexpr const char* kFirstPrologue =
    "You and the Androids each have a citizen at Vexhall, the council's system, so both sides start level there "
    "at 2 influence, and no ship stands there yet. Keep their fleets from Homerock, your home world.\n"
    "\n"
    "The first of three victories ends the match:\n"
    "- Military victory: take Kryndor, the Android home world, by bringing more influence there than they have. "
    "Lose Homerock and you lose.\n"
    "- Cultural victory: every turn your systems yield their culture as destiny, a blockaded one half of it, "
    "rounded down. Fall 30 destiny behind the "
    "leader, or to -30 while nobody is above 0, and you lose; the star on your panel shows your lead or gap.\n"
    "- Political victory: the council votes every sixth turn, from turn 6 on, and only units at Vexhall vote. "
    "Win its Power Play three times. Its Alien Support (destiny) and Peacekeepers (cruisers at Vexhall) grant "
    "nothing on a side's first win.\n"
    "\n"
    "A click takes a card shown big away. F10, once the phase at the top left no longer reads Planning, skips "
    "the pauses, battle animations and cards still to come until the next turn or vote, but not the card shown.\n"
    "\n"
    "The Help tab at the board's right edge opens a guide to the turn, the cards and the keys.";

bool writeFile(const std::string& path, const BinaryStream& stream)
{
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    if (!stream.getData(bytes, length))
        length = 0;
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(reinterpret_cast<const char*>(bytes), length) == length;
}

} // namespace

int32_t ContentBuilder::tuningValue(int32_t key)
{
    for (const auto& [tuned, value] : kTuning) {
        if (tuned == key)
            return value;
    }
    return kDefaultTuning;
}

std::string ContentBuilder::write(const std::string& directory)
{
    mDirectory = directory;
    QDir root(QString::fromStdString(directory));
    for (const char* path : {"data/archetypes", "data/tutorial", "data/ai", "odbs"}) {
        if (!root.mkpath(path))
            return std::string("cannot create ") + path + "; ";
    }
    setDataDirectory(directory + "/");
    Clock::setFixedTime(kContentTimeMilliseconds);
    const std::string failure = writeRules() + writeArtists() + writeCampaign() + writeTuning() + writeFormatLists()
                                + writeSounds() + writePictures() + writeHelp();
    Clock::useSystemTime();
    return failure;
}

std::string ContentBuilder::writeRules()
{
    MatchRecords records;
    RulesContent().gather(records);
    return records.write();
}

std::string ContentBuilder::writeArtists()
{
    ArtistNames names;
    for (const auto& [id, name] : RulesContent::artists())
        names[id] = name;
    return saveArtistNames(names) ? std::string() : "artists not saved; ";
}

std::string ContentBuilder::writeCampaign()
{
    auto* scenario = new VXCampaignScenario;
    scenario->setID(1);
    scenario->setTitle("First Contact");
    scenario->setImageName(ContentPictures::kScenarioBanner);
    scenario->setDescription("Face the Androids in the council of Vexhall. Win by taking Kryndor, by "
                             "destiny or by three power plays.");
    scenario->setPrologue(kFirstPrologue);
    scenario->setMainControllerScript(RulesContent::kCampaignScenario);
    auto* campaign = new VXCampaign;
    campaign->setID(RulesContent::kCampaignID);
    campaign->setTitle("The Silica Awakening");
    campaign->setImageName(ContentPictures::kCampaignBanner);
    campaign->setDescription("The Silica leave their home world for the council of Vexhall. Each match is won "
                             "by conquest, by destiny or by the council's vote.");
    campaign->setAccountKey(RulesContent::kCampaignAccountKey);
    campaign->addScenario(scenario);
    VXCampaignTree tree;
    tree.addCampaign(campaign);
    return tree.save() ? std::string() : "campaign not saved; ";
}

std::string ContentBuilder::writeTuning()
{
    std::map<std::string, int32_t> names;
    VXAIValueKeys::fillIntKeyNames(names);
    VXAIValueKeys::fillFloatKeyNames(names);
    IntIntMap values;
    for (const auto& [name, key] : names)
        values[key] = tuningValue(key);
    BinaryStream stream;
    DirDBM store;
    if (!writeElement(stream, values) || !store.open(dataPath("data/ai"), ".dat")
        || !store.store(VXAIController::kValuesRecordName, stream))
        return "computer tuning not saved; ";
    return {};
}

// Nothing is banned or restricted yet: both files hold empty lists.
std::string ContentBuilder::writeFormatLists()
{
    std::string failure;
    for (const char* file : {"data/ban.dat", "data/restrict.dat"}) {
        BinaryStream stream;
        FormatArchetypeLists().write(stream);
        if (!writeFile(mDirectory + "/" + file, stream))
            failure += std::string(file) + " not saved; ";
    }
    return failure;
}

std::string ContentBuilder::writeSounds()
{
    return writeSoundStore(mDirectory + "/odbs/sounds", ContentSounds::waves()) ? std::string()
                                                                                 : "sounds not saved; ";
}

std::string ContentBuilder::writeHelp()
{
    return HelpPage::write(mDirectory + "/" + HVLaunchService::kHelpPagePath) ? std::string() : "help page not saved; ";
}

std::string ContentBuilder::writePictures()
{
    std::string failure;
    for (const auto& [store, pictures] : ContentPictures::draw()) {
        if (!writeImageStore(mDirectory + "/odbs/" + store, pictures))
            failure += "pictures of " + store + " not saved; ";
    }
    return failure;
}
