/*
 * Builds one short tone for each name in a fixed table, as RIFF wave data held in memory. names()
 * reduces the table to its distinct entries in table order, and waves() walks that list, deriving
 * the pitch from a name's position in it. Adding or moving a name therefore changes the pitch of
 * the names behind it. Nothing is kept between calls: the list and the tones are made anew each
 * time.
 */
#include "tools/content/contentsounds.h"

#include "tools/content/wavewriter.h"

#include <set>

namespace {

// Samples per second, tied to kFrames below: 2205 frames at 22050 a second last 0.1 s. Doubling
// the rate alone would halve that to 0.05 s.
constexpr uint32_t kRate = 22050;
// A tenth of a second: short enough for a click, long enough to be heard.
constexpr int kFrames = 2205;

// The platform's named sounds, then those of the game's table.
constexpr const char* kNames[] = {
    "page_flip", "card_pickup", "card_drop", "shuffle", "button_click", "screen_change", "single_token",
    "multiple_token", "waiting", "launch", "reconcile",
    "academy", "android", "announce", "applause", "autofire", "beam", "blackhole", "blocked", "bomb", "bribery",
    "bubble", "button", "canceldeploy", "cannon", "clave", "close", "collector", "compu", "crunch", "danger",
    "darkend", "dazed", "deploy", "discovery", "draught", "electric", "evillaugh", "explode", "explodebig",
    "fanfare", "fast", "ferrier", "flyby", "gamechat", "gasp", "gift", "gong", "good", "gross", "harp", "hatch",
    "heaven", "hiss", "human", "ixa", "jam", "kej", "kejlow", "klax", "laserfire", "laughslow", "lowtick",
    "machine", "machiner", "madman", "mars", "mess", "missile", "mob", "modification", "moo", "negated",
    "nexus1", "nexus2", "nobattle", "obeam", "omior", "omissle", "openpack", "persona", "ping", "pirate",
    "plague", "roboklunk", "saucer", "scary", "science", "scratch", "scream", "ship", "shotcock", "shotgun",
    "silica", "softgood", "spaceklaxon", "splash", "spore", "stasis", "stim", "storm", "struck", "terraform",
    "thankyou", "thrash", "tick", "timewarp", "tone1", "torpedo", "touchtone2", "touchtonecon", "triangle",
    "trippy", "uncork", "verbkick", "warning", "water", "whisper", "withdraw", "wormholeclose", "wormholeopen",
    "zap", "zapr", "zhikanii", "thrass", "accentdrone", "powerdown", "powerup", "computerspeak", "probe",
    "scary2", "compu2", "emberline", "blitz", "metalstomp", "aliencrowd2", "aliencrowd", "oilbarrel",
    "perimeter", "harshwhisper", "radiation", "spawning", "spawning2", "oberchatter", "metalsweep", "breakdown",
    "machine2", "bigenergygun", "largeflyby", "vending", "pannedexplode", "compu3", "whisperlaser", "cryo",
    "windchime", "cracklingenergy", "tractor", "fieldactivate", "enrichment", "mechanicaldeploy", "spacebattle",
    "egghatch", "lowominous", "compu4", "lowsparkle", "darrakdrone", "greetingsearthlings", "conscript",
    "clavemarch", "advance", "advancehigh", "krylock", "stowaway", "move", "explodescout", "explodecruiser",
    "explodecapital", "explodefighter", "explodefrigate", "moveandroid", "moveclave", "moveferrier",
    "movehuman", "moveixa", "movekej", "moveneutral", "moveomior", "movesilica", "movethrass", "movezhikanii",
    "beamandroid", "beamclave", "beamferrier", "beamhuman", "beamixa", "beamkej", "beamomior", "beamsilica",
    "beamthrass", "beamzhikanii", "beamneutral", "theme1", "voting",
};

} // namespace

std::vector<std::string> ContentSounds::names()
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const char* name : kNames) {
        // The set holds std::string, so names are compared by their text and not by pointer.
        // insert reports false in second for a name already seen, which leaves a repeated name at
        // the place of its first entry.
        if (seen.insert(name).second)
            names.emplace_back(name);
    }
    return names;
}

// Pitches climb a whole tone scale from 220 Hz over the table, so that
// neighbouring sounds can be told apart.
std::vector<std::pair<std::string, std::vector<uint8_t>>> ContentSounds::waves()
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> waves;
    int index = 0;
    for (const std::string& name : names()) {
        // The position wraps after 64 names: index 0 gives 220 Hz, index 63 gives 976 Hz and index
        // 64 gives 220 Hz again. Neighbours thus differ by 12 Hz, or by far more at the wrap.
        const double frequency = 220.0 + 12.0 * (index++ % 64);
        // The same kRate goes into the format chunk and the tone; if the two differed, the tone
        // would play at the wrong pitch and length.
        waves.emplace_back(name, riffWave({formatChunk(1, 1, kRate, 16, 2), {"data", sineTone(kRate, frequency, kFrames)}}));
    }
    return waves;
}
