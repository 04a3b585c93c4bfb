/*
 * Gives the sound service the game's own table of sounds and checks that the ones to preload can
 * be had. instance puts a VXSoundService where the base keeps its instance when there is none yet,
 * fillSoundTable copies kSoundRows into mSoundTable, and preloadSounds looks up kPreloadSoundIDs
 * through that table. The table therefore has to be filled before the preload, and while OpenAL is
 * not yet up.
 */
#include "client/kernel/vxsoundservice.h"

namespace {

// Holds a plain number and a pointer to a literal, which lets kSoundRows be constexpr; the QString
// is made when a row is copied into mSoundTable. The id is a key and not a position, since the
// numbering jumps from 11 to 20002 and has gaps such as 20117, 20118 and 20130. A new row needs an
// id of its own, because a later row with the same id would replace the earlier entry.
struct SoundRow {
    int id;
    const char* name;
};

// The game's sounds by id; an empty name plays nothing. 10 and 20053 share
// "launch" but are loaded apart.
constexpr SoundRow kSoundRows[] = {
    {1, ""}, {2, "card_pickup"}, {3, "card_drop"}, {4, "shuffle"}, {5, "button_click"}, {6, ""}, {7, ""}, {8, ""},
    {9, "waiting"}, {10, "launch"}, {11, "reconcile"}, {20002, "academy"}, {20003, "android"}, {20004, "announce"},
    {20005, "applause"}, {20006, "autofire"}, {20007, "beam"}, {20008, "blackhole"}, {20009, "blocked"},
    {20010, "bomb"}, {20011, "bribery"}, {20012, "bubble"}, {20013, "button"}, {20014, "canceldeploy"},
    {20015, "cannon"}, {20016, "clave"}, {20017, "close"}, {20018, "collector"}, {20019, "compu"},
    {20020, "crunch"}, {20021, "danger"}, {20022, "darkend"}, {20023, "dazed"}, {20024, "deploy"},
    {20025, "discovery"}, {20026, "draught"}, {20027, "electric"}, {20028, "evillaugh"}, {20029, "explode"},
    {20030, "explodebig"}, {20031, "fanfare"}, {20032, "fast"}, {20033, "ferrier"}, {20034, "flyby"},
    {20035, "gamechat"}, {20036, "gasp"}, {20037, "gift"}, {20038, "gong"}, {20039, "good"}, {20040, "gross"},
    {20041, "harp"}, {20042, "hatch"}, {20043, "heaven"}, {20044, "hiss"}, {20045, "human"}, {20046, "ixa"},
    {20047, "jam"}, {20048, "kej"}, {20049, "kejlow"}, {20050, "klax"}, {20051, "laserfire"}, {20052, "laughslow"},
    {20053, "launch"}, {20054, "lowtick"}, {20055, "machine"}, {20056, "machiner"}, {20057, "madman"},
    {20058, "mars"}, {20059, "mess"}, {20060, "missile"}, {20061, "mob"}, {20062, "modification"}, {20063, "moo"},
    {20064, "negated"}, {20065, "nexus1"}, {20066, "nexus2"}, {20067, "nobattle"}, {20068, "obeam"},
    {20069, "omior"}, {20070, "omissle"}, {20071, "openpack"}, {20072, "persona"}, {20073, "ping"},
    {20074, "pirate"}, {20075, "plague"}, {20076, "roboklunk"}, {20077, "saucer"}, {20078, "scary"},
    {20079, "science"}, {20080, "scratch"}, {20081, "scream"}, {20082, "ship"}, {20083, "shotcock"},
    {20084, "shotgun"}, {20085, "silica"}, {20086, "softgood"}, {20087, "spaceklaxon"}, {20088, "splash"},
    {20089, "spore"}, {20090, "stasis"}, {20091, "stim"}, {20092, "storm"}, {20093, "struck"}, {20094, "terraform"},
    {20095, "thankyou"}, {20096, "thrash"}, {20097, "tick"}, {20098, "timewarp"}, {20099, "tone1"},
    {20100, "torpedo"}, {20101, "touchtone2"}, {20102, "touchtonecon"}, {20103, "triangle"}, {20104, "trippy"},
    {20105, "uncork"}, {20106, "verbkick"}, {20107, "warning"}, {20108, "water"}, {20109, "whisper"},
    {20110, "withdraw"}, {20111, "wormholeclose"}, {20112, "wormholeopen"}, {20113, "zap"}, {20114, "zapr"},
    {20115, "zhikanii"}, {20116, "thrass"}, {20119, "accentdrone"}, {20120, "powerdown"}, {20121, "powerup"},
    {20122, "computerspeak"}, {20123, "probe"}, {20124, "scary2"}, {20125, "compu2"}, {20126, "emberline"},
    {20127, "blitz"}, {20128, "metalstomp"}, {20129, "aliencrowd2"}, {20131, "aliencrowd"}, {20132, "oilbarrel"},
    {20133, "perimeter"}, {20134, "harshwhisper"}, {20135, "radiation"}, {20136, "spawning"}, {20137, "spawning2"},
    {20138, "oberchatter"}, {20139, "metalsweep"}, {20140, "breakdown"}, {20141, "machine2"},
    {20142, "bigenergygun"}, {20143, "largeflyby"}, {20144, "vending"}, {20146, "pannedexplode"}, {20147, "compu3"},
    {20148, "whisperlaser"}, {20149, "cryo"}, {20150, "windchime"}, {20151, "cracklingenergy"}, {20152, "tractor"},
    {20153, "fieldactivate"}, {20154, "enrichment"}, {20155, "mechanicaldeploy"}, {20156, "spacebattle"},
    {20157, "egghatch"}, {20158, "lowominous"}, {20159, "compu4"}, {20160, "lowsparkle"}, {20161, "darrakdrone"},
    {20162, "greetingsearthlings"}, {20163, "conscript"}, {20164, "clavemarch"}, {20165, "advance"},
    {20166, "advancehigh"}, {20167, "krylock"}, {20168, "stowaway"}, {20169, "move"}, {20170, "explodescout"},
    {20171, "explodecruiser"}, {20172, "explodecapital"}, {20173, "explodefighter"}, {20174, "explodefrigate"},
    {20175, "moveandroid"}, {20176, "moveclave"}, {20177, "moveferrier"}, {20178, "movehuman"}, {20179, "moveixa"},
    {20180, "movekej"}, {20181, "moveneutral"}, {20182, "moveomior"}, {20183, "movesilica"}, {20184, "movethrass"},
    {20185, "movezhikanii"}, {20186, "beamandroid"}, {20187, "beamclave"}, {20188, "beamferrier"},
    {20189, "beamhuman"}, {20190, "beamixa"}, {20191, "beamkej"}, {20192, "beamomior"}, {20193, "beamsilica"},
    {20194, "beamthrass"}, {20195, "beamzhikanii"}, {20196, "beamneutral"}, {29101, "theme1"}, {29102, "voting"},
};

} // namespace

// Creates the service on the first call and hands it to the base, then reads it back from there,
// so both share one object. This has to run before anything else sets up a base instance: one that
// is already there is kept whatever its type, and a wrong type brings a warning but is still
// returned, without the table of this class.
HVSoundService* VXSoundService::instance()
{
    HVSoundService* existing = existingInstance();
    if (!existing) {
        adoptInstance(new VXSoundService);
        return existingInstance();
    }
    if (!qobject_cast<VXSoundService*>(existing))
        qWarning("Initialized HVSoundservice first");
    return existing;
}

void VXSoundService::fillSoundTable()
{
    // Filling writes -1 as the index of each listed sound, so a refill with OpenAL running would
    // wipe the indexes stored by then.
    if (isOpenALUp())
        return;
    // The row {20008, "blackhole"}, for example, becomes the entry 20008 with index -1 and file
    // name "blackhole".
    for (const SoundRow& row : kSoundRows)
        mSoundTable[row.id] = SoundEntry{-1, QString::fromLatin1(row.name)};
}

// Stops at the first sound that fails, leaving the ids after it unchecked. The order of the two
// tests matters: getIndex runs first, and the set of missing sounds is looked at only if it gave
// an index. That set goes by file name, so ids 10 and 20053, which share "launch", count as
// missing together. Each preload id needs a row in kSoundRows, as at() adds no entry.
bool VXSoundService::preloadSounds()
{
    for (const int id : kPreloadSoundIDs) {
        // A sound the store lacks gets its buffer all the same; for the
        // preload it is a failure, which keeps sound off.
        if (getIndex(id) == -1 || missingSounds().count(soundTable().at(id).fileName) > 0) {
            qDebug("unable to load for sound id %d", id);
            return false;
        }
    }
    return true;
}

#include "moc_vxsoundservice.cpp"
