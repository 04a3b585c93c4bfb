/*
 * Settles what a planet of the map is: its kind, the archetype and display kind that follow from
 * it, and its name. Two constant tables drive this, one by kind for ordinary systems and one by
 * race for home worlds, and a search that finds nothing yields 0 or a fallback name. The kind may
 * be an expression, which is evaluated on each read until setType replaces it with an integer.
 * Random kinds and names are drawn from the game's random source.
 */
#include "rules/property/mapplanet.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/game/game.h"

#include <iterator>

namespace {

struct PlanetKind
{
    int32_t kind;
    int32_t systemArchetypeID;
    int32_t displayKind;
};

constexpr PlanetKind kPlanetKinds[] = {
    {20002, 100000527, 20002}, {20003, 100000528, 20003}, {20004, 100000529, 20004}, {20005, 100000530, 20005},
    {20006, 100000594, 20006}, {20007, 100000595, 20007}, {20008, 100001150, 20008}, {20009, 100001151, 20009},
    {20010, 100001149, 20010}, {20011, 100000019, 20011}, {20015, 100001177, 20015}, {20016, 100001181, 20016},
    {20017, 100001182, 20017}, {20018, 100001207, 20018},
};
// Home worlds have no row in the table above, since their archetype depends on the race; they
// borrow the display kind of 20003.
constexpr int32_t kHomeWorldDisplayKind = 20003;

struct HomeWorld
{
    int32_t race;
    int32_t systemArchetypeID;
    // Four names per race, which is the limit getHomeWorldName checks its index against.
    const char* names[4];
};

constexpr HomeWorld kHomeWorlds[] = {
    {20017, 100000604, {"Homerock", "Farrock", "Feldspar", "Ignus"}},
    {20018, 100000597, {"Kryndor", "Reydin", "Nihilo", "Freya"}},
    {20019, 100000598, {"Thorgrem", "Three Suns", "Warriors LAnding", "Tharg"}},
    {20020, 100000599, {"Vermillion Prime", "Jarpos", "Vermillion Beta", "Tyrrhia"}},
    {20021, 100000600, {"Earth", "Alpha Centauri", "Pythagorus", "Sirius"}},
    {20022, 100000601, {"Issthicxtu", "Sctrivex", "Rixssith", "Vorathus"}},
    {20023, 100000602, {"Origin", "Foundation", "Stronghold", "Sanctuary"}},
    {20024, 100000605, {"Thrankor", "Quavvle", "X'tol", "Chiton"}},
    {20025, 100000606, {"Volcanis", "Yolath", "Tellenia", "Moglia"}},
    {20026, 100000603, {"Tranquility", "Oceania", "Borealis", "Garden"}},
};

// The 52 entries are distinct, and kGeneratedNameCount in mapgalaxy.cpp has to match their number.
// If that count were higher than the table, drawing an unused name would loop forever once the
// table is used up.
constexpr const char* kGeneratedPlanetNames[] = {
    "Abacus",  "Bowling", "Chess",    "Dubble",   "Emar",    "Findor",   "Grennel", "Hulderin", "Iditarod",
    "Jocasta", "Kiqlan",  "Luprivar", "Marathon", "Nerp",    "Oberon",   "Praxion", "Quarm",    "Romdulin",
    "Stavum",  "Thrack",  "Ubetta",   "Vrom",     "Wumbleteed", "Xorax", "Yowr",    "Zarx",     "Amblin",
    "Barka",   "Cronk",   "Douria",   "Elzstar",  "Frump",   "Ghordia",  "Hapluff", "Ijiana",   "Jedda",
    "Kellic",  "Loman",   "Mitrion",  "Nuvark",   "Opreak",  "Prangle",  "Qarboo",  "Rezork",   "Scrom",
    "Thulivor", "Uxmar",  "Veddel",   "Warner",   "Xylum",   "Youngblood", "Zerian",
};

const PlanetKind* findPlanetKind(int32_t kind)
{
    for (const PlanetKind& entry : kPlanetKinds) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

const HomeWorld* findHomeWorld(int32_t race)
{
    for (const HomeWorld& entry : kHomeWorlds) {
        if (entry.race == race)
            return &entry;
    }
    return nullptr;
}

} // namespace

MapPlanet::MapPlanet()
{
    mType.setInteger(0);
}

void MapPlanet::setType(int32_t kind)
{
    mType.setInteger(kind);
}

void MapPlanet::setTypeValue(const ValueData& kind)
{
    mType.copyOwnedFrom(kind);
}

int32_t MapPlanet::getType(EvaluationEnvironment* environment) const
{
    // Works on a local value, so the planet keeps its expression. Anything that does not resolve
    // to an integer counts as kind 0, which has no table row.
    ValueData kind(mType);
    kind.resolveExpression(environment);
    return kind.isIntegerValue() ? kind.getValueAsInteger() : 0;
}

int32_t MapPlanet::getDisplayType(EvaluationEnvironment* environment) const
{
    const int32_t kind = getType(environment);
    // Has to be tested before the table search, which would find no row and give 0.
    if (kind == kHomeWorld)
        return kHomeWorldDisplayKind;
    const PlanetKind* entry = findPlanetKind(kind);
    return entry ? entry->displayKind : 0;
}

int32_t MapPlanet::getSystemArchetypeID(int32_t race, EvaluationEnvironment* environment) const
{
    const int32_t kind = getType(environment);
    if (kind == kHomeWorld) {
        const HomeWorld* homeWorld = findHomeWorld(race);
        return homeWorld ? homeWorld->systemArchetypeID : 0;
    }
    const PlanetKind* entry = findPlanetKind(kind);
    return entry ? entry->systemArchetypeID : 0;
}

int32_t MapPlanet::rollRandomType(Game* game)
{
    // The draw runs from 0 to 98, so out of 99 values 33 give an artifact world, 22 a barren one,
    // 33 an industrial one and the last 11 asteroids.
    const int32_t drawn = MTRandom(game->getRandomSource(), game).nextInt(99);
    if (drawn < 33)
        return kArtifactWorld;
    if (drawn < 55)
        return kBarrenWorld;
    if (drawn < 88)
        return kIndustrialWorld;
    return kAsteroids;
}

std::string MapPlanet::makeRandomName(Game* game)
{
    // Taken from the table itself, so the index stays within it when names are added.
    const auto count = static_cast<int32_t>(std::size(kGeneratedPlanetNames));
    return kGeneratedPlanetNames[MTRandom(game->getRandomSource(), game).nextInt(count)];
}

std::string MapPlanet::getHomeWorldName(int32_t race, int32_t index) const
{
    // A name from the map is returned before the index is checked, so a fifth home world of one
    // race passes if it has its own name and fails otherwise.
    if (!mName.empty())
        return mName;
    // A negative index fails as one above 3 does: it would read before the
    // race's names.
    hv_assert_quoted(index >= 0 && index < 4, "pID < 4");
    const HomeWorld* homeWorld = findHomeWorld(race);
    // A race outside the table gets "Home", whatever the index within its limits.
    return homeWorld ? homeWorld->names[index] : "Home";
}

std::unique_ptr<MapPlanet> MapPlanet::clone() const
{
    auto copy = std::make_unique<MapPlanet>();
    copy->mID = mID;
    copy->mName = mName;
    copy->mPlanetController = mPlanetController;
    copy->mSameAsID = mSameAsID;
    // Gives the copy its own value, so settling the kind of one planet leaves the other as it was.
    copy->mType.copyOwnedFrom(mType);
    copy->mMapCoord = mMapCoord;
    copy->mHidden = mHidden;
    copy->mRaceType = mRaceType;
    return copy;
}

// The order here must match the reading below. The position goes out as two integers, and the race
// comes last because it was added last.
BinaryStream& MapPlanet::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mID);
    stream.writeString(mName);
    stream.writeInt(mPlanetController);
    stream.writeInt(mSameAsID);
    mType.convertComponentToData(stream);
    stream.writeInt(mMapCoord.first);
    stream.writeInt(mMapCoord.second);
    stream.writeFlag(mHidden);
    stream.writeInt(mRaceType);
    return endWriting(stream);
}

// Version 1 holds the kind as an integer and no hidden flag, version 2 the
// hidden flag, version 3 the kind as a value, version 4 the race.
bool MapPlanet::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version))
        return false;
    hv_require_read(stream.readInt(mID) && stream.readString(mName) && stream.readInt(mPlanetController)
                    && stream.readInt(mSameAsID));
    // Older data holds a bare integer here. It is wrapped in the same value type, so the other
    // methods need not know which version was read.
    if (version > 2) {
        hv_require_read(mType.reconstructComponentFromData(stream));
    } else {
        int32_t kind = 0;
        hv_require_read(stream.readInt(kind));
        mType.setInteger(kind);
    }
    hv_require_read(stream.readInt(mMapCoord.first) && stream.readInt(mMapCoord.second));
    if (version > 1)
        hv_require_read(stream.readFlag(mHidden));
    if (version > 3)
        hv_require_read(stream.readInt(mRaceType));
    return endReading(stream);
}
