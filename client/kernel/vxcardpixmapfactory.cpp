/*
 * Lays out a card and supplies the picture names, texts, text styles and mask for the parts of
 * that layout. getLayout picks a row table by card size and turns its rows into elements; the
 * other overrides then work on one element's key at a time. Keys 24023 to 24028 and 24057 to 24062
 * are slots rather than properties: each is resolved against the card to the first, second or
 * third tech or persona statistic that it has. The class keeps no state of its own, so each answer
 * is read afresh from the card's representation and the data source's size mode.
 */
#include "client/kernel/vxcardpixmapfactory.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvpaintutils.h"

#include <array>

namespace cardpictures {
namespace {

using Element = HVCardLayoutElement;

constexpr int kUniqueKey = 3;
constexpr int kCardTypeKey = 28;
constexpr int kRaceKey = 102;
constexpr int kClassKey = 105;
constexpr int kTemplateKey = 299;
constexpr int kArtKey = 300;
constexpr int kCardDurationKey = 627;
constexpr int kGameTextKey = 630;
constexpr int kLoreKey = 643;
constexpr int kStoredDurationKey = 731;
constexpr int kDisplayTitleKey = 766;
constexpr int kCollectorNumberKey = 4093;
constexpr int kInfluenceKey = 20640;
constexpr int kJumpKey = 20656;
constexpr int kSmallGameTextKey = 20808;
constexpr int kLinkedLoreKey = 20809;
constexpr int kCentredLoreKey = 20811;
constexpr int kIllustratorKey = 24021;
constexpr int kAbilitiesKey = 24022;
constexpr int kAttackKey = 24051;
constexpr int kDefenceKey = 24052;
// The icon, number and base keys are three adjoining blocks of five, 24006 to 24010, 24011 to
// 24015 and 24016 to 24020, each indexed by the position in kTechKeys. A sixth tech would run into
// the next block.
constexpr int kTechIconKey = 24006;
constexpr int kTechNumberKey = 24011;
constexpr int kTechBaseKey = 24016;
constexpr int kFirstPersonaSlot = 24060;
constexpr int kUniqueKeyword = 20064;
// Values of kCardTypeKey. These four types have a type icon; of them, only Persona and Ship count
// as units.
constexpr int kModificationType = 20013;
constexpr int kPersonaType = 20014;
constexpr int kShipType = 20015;
constexpr int kZapType = 20016;
constexpr int kBigMode = 2;
constexpr int kSmallMode = 1;
// Below this scale getElementText drops game text, lore and illustrator, and the title of a small
// card moves by a scaled step instead of a fixed 14 pixels.
constexpr double kFullDetailScale = 0.95;

// Order, Mind, Life, Cyber, Entropy.
constexpr std::array kTechKeys{20618, 20612, 20613, 20614, 20615};
// Parallel to kTechKeys: techOfSlot returns an index that is used in both arrays and added to the
// tech icon, number and base keys, so a reordering must touch them all.
constexpr std::array kTechWords{"order", "mind", "life", "cyber", "entropy"};
// Leadership, Territorial and Political Influence.
constexpr std::array kPersonaKeys{20642, 20750, 20749};
// Parallel to kPersonaKeys, whose order also decides which statistic takes the first slot.
constexpr std::array kPersonaWords{"leadership", "territorial", "political"};

struct RaceWord {
    int race;
    const char* word;
};
// The words are pasted unchanged into picture names, for example icon_Human_persona for race
// 20021, so a new spelling or case here changes the names that are asked for.
constexpr std::array<RaceWord, 15> kRaceWords{{{20017, "Silica"},
                                               {20018, "Android"},
                                               {20019, "Clave"},
                                               {20020, "Ferrier"},
                                               {20021, "Human"},
                                               {20022, "Ixa"},
                                               {20023, "Kej"},
                                               {20024, "Thrass"},
                                               {20025, "Zhikanii"},
                                               {20026, "Omior"},
                                               {20027, "order"},
                                               {20028, "mind"},
                                               {20029, "life"},
                                               {20030, "cyber"},
                                               {20031, "entropy"}}};

// One layout record; unit rows appear only on Personas and Ships, flowing
// rows take the flowing-text box of the card's kind.
struct Row {
    int type;
    int x;
    int y;
    int width;
    int height;
    int alignment;
    // Either a property key or a slot key, which has to be resolved against the card before it
    // means anything.
    int key;
    int mode;
    bool unitOnly = false;
    bool flowing = false;
};

// C belongs in the mode column of a row, the other three in its type column.
constexpr int C = Element::kCachedPixmapMode;
constexpr int P = Element::kPicture;
constexpr int S = Element::kTextSprite;
constexpr int T = Element::kText;

// Tech slots lie 38 pixels apart and statistic slots 55 apart, with each statistic's number 21
// pixels right of its icon. The ship keys and the persona slots 24060 to 24062 share the same
// positions. They do not collide because pictureOf and getElementText check the card type and
// answer for only one of the two sets. With three tech slots, a card that costs more techs shows
// the first three.
const Row kBigRows[] = {
    {P, 49, 44, 176, 176, 65, kArtKey, 0},
    {P, 0, 0, 0, 0, 65, kTemplateKey, C},
    {P, 4, 43, 0, 0, 65, 24023, C},
    {P, 4, 81, 0, 0, 65, 24025, C},
    {P, 4, 119, 0, 0, 65, 24027, C},
    {P, 200, 2, 0, 0, 65, kCardTypeKey, C},
    {P, 161, 365, 0, 0, 65, kLoreKey, C},
    {P, 1, 1, 0, 0, 65, kUniqueKey, C},
    {P, 3, 156, 0, 0, 65, kInfluenceKey, 0, true},
    {P, 69, 230, 0, 0, 65, kAttackKey, 0, true},
    {P, 124, 230, 0, 0, 65, kDefenceKey, 0, true},
    {P, 179, 230, 0, 0, 65, kJumpKey, 0, true},
    {P, 69, 230, 0, 0, 65, 24060, 0, true},
    {P, 124, 230, 0, 0, 65, 24061, 0, true},
    {P, 179, 230, 0, 0, 65, 24062, 0, true},
    {P, 2, 198, 0, 0, 65, kCardDurationKey, C},
    {S, 2, 198, 37, 25, 66, kCardDurationKey, 0},
    {S, 4, 43, 35, 35, 68, 24024, 0},
    {S, 4, 81, 35, 35, 68, 24026, 0},
    {S, 4, 119, 35, 35, 68, 24028, 0},
    {S, 3, 156, 40, 40, 68, kInfluenceKey, 0, true},
    {S, 90, 231, 35, 14, 65, kAttackKey, 0, true},
    {S, 145, 231, 35, 14, 65, kDefenceKey, 0, true},
    {S, 200, 231, 35, 14, 65, kJumpKey, 0, true},
    {S, 90, 231, 35, 14, 65, 24060, 0, true},
    {S, 145, 231, 35, 14, 65, 24061, 0, true},
    {S, 200, 231, 35, 14, 65, 24062, 0, true},
    {T, 22, 3, 178, 14, 65, kDisplayTitleKey, 0},
    {T, 26, 23, 174, 12, 65, 5, 0},
    {T, 7, 233, 58, 13, 65, kClassKey, 0, true},
    {T, 13, 256, 175, 111, 2065, kAbilitiesKey, 0, false, true},
    {T, 13, 256, 175, 111, 2065, kGameTextKey, 0, false, true},
    {T, 13, 256, 175, 111, 2065, kLoreKey, 0, false, true},
    {T, 8, 373, 187, 10, 65, kIllustratorKey, 0},
    {T, 201, 362, 31, 13, 68, kCollectorNumberKey, 0},
};

// Here the statistic slots step by 40 pixels and the tech slots by 17. Each tech base sits one
// pixel left of and above its icon and comes before it in the table. Influence is not limited to
// units as it is on the big card, and there are no rows for game text, lore or illustrator.
const Row kSmallRows[] = {
    {P, 34, 22, 81, 81, 65, kArtKey, 0},
    {P, 0, 0, 0, 0, 65, kTemplateKey, C},
    {P, 3, 3, 0, 0, 65, kUniqueKey, C},
    {P, 6, 109, 0, 0, 65, 24060, 0, true},
    {P, 46, 109, 0, 0, 65, 24061, 0, true},
    {P, 86, 109, 0, 0, 65, 24062, 0, true},
    {P, 6, 109, 0, 0, 65, kAttackKey, 0, true},
    {P, 46, 109, 0, 0, 65, kDefenceKey, 0, true},
    {P, 86, 109, 0, 0, 65, kJumpKey, 0, true},
    {P, 3, 71, 0, 0, 65, kInfluenceKey, C},
    {P, 3, 88, 0, 0, 65, kCardDurationKey, C},
    {P, 3, 20, 0, 0, 65, 24057, C},
    {P, 3, 37, 0, 0, 65, 24058, C},
    {P, 3, 54, 0, 0, 65, 24059, C},
    {P, 4, 21, 0, 0, 65, 24023, C},
    {P, 4, 38, 0, 0, 65, 24025, C},
    {P, 4, 55, 0, 0, 65, 24027, C},
    {S, 19, 23, 10, 11, 65, 24024, 0},
    {S, 19, 40, 10, 11, 65, 24026, 0},
    {S, 19, 57, 10, 11, 65, 24028, 0},
    {S, 19, 71, 10, 17, 66, kInfluenceKey, 0},
    {S, 19, 88, 10, 17, 66, kCardDurationKey, 0},
    {S, 22, 109, 22, 15, 65, 24060, 0, true},
    {S, 62, 109, 22, 15, 65, 24061, 0, true},
    {S, 102, 109, 22, 15, 65, 24062, 0, true},
    {S, 22, 109, 22, 15, 65, kAttackKey, 0, true},
    {S, 62, 109, 22, 15, 65, kDefenceKey, 0, true},
    {S, 102, 109, 22, 15, 65, kJumpKey, 0, true},
    {T, 17, 5, 97, 12, 65, kDisplayTitleKey, 0},
    {T, 5, 130, 93, 41, 2065, kAbilitiesKey, 0, false, true},
    {T, 99, 166, 17, 10, 68, kCollectorNumberKey, 0},
};

// Elements are added in table order, so moving a row in a table moves it in the layout. The array
// length is deduced, which lets the two tables differ in size.
template <size_t N>
HVCardPixmapFactory::Layout buildLayout(const Row (&rows)[N], bool unit, const QRect& flowingBox)
{
    HVCardPixmapFactory::Layout layout;
    for (const Row& row : rows) {
        if (row.unitOnly && !unit)
            continue;
        Element element{row.type, row.x, row.y, row.width, row.height, 0, row.alignment, row.key, row.mode};
        // The table's own box is overwritten for a flowing row, so editing those numbers has no
        // effect; the box to change is the one getLayout passes in.
        if (row.flowing) {
            element.x = flowingBox.x();
            element.y = flowingBox.y();
            element.width = flowingBox.width();
            element.height = flowingBox.height();
        }
        layout.push_back(element);
    }
    // Each layout this class returns ends with a default-constructed element, including the two
    // that getLayout writes out by hand. Keep it last.
    layout.push_back(Element{});
    return layout;
}

// A null representation, an absent key and a value that is not an integer all give 0, so callers
// can treat 0 as "the card has none".
int integerOf(HVCardRep* rep, int key)
{
    ValueData value;
    return rep && rep->getProperty(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

QString stringOf(HVCardRep* rep, int key)
{
    ValueData value;
    return rep && rep->getProperty(key, value) && value.isStringValue()
               ? QString::fromStdString(value.getValueAsString())
               : QString();
}

HVCardRep* repOf(const HVCardDrawContext& context)
{
    return context.dataSource ? context.dataSource->getRepForElement(context.elementIndex) : nullptr;
}

// Without a source, or with a helper of another class, the card counts as big. A mode other than 1
// or 2 gets the small layout and the small names, but no tech bases, because pictureOf gives those
// for mode 1 only.
int cardSizeMode(HVCardDataSource* dataSource)
{
    auto* helper = dataSource ? dynamic_cast<VXCardDataSourceHelper*>(dataSource->getHelper()) : nullptr;
    return helper ? helper->getCardSizeMode() : kBigMode;
}

bool isUnit(HVCardRep* rep)
{
    const int type = integerOf(rep, kCardTypeKey);
    return type == kPersonaType || type == kShipType;
}

// The index of the slot's tech (slot 0 the first tech costing anything), -1
// for none.
int techOfSlot(HVCardRep* rep, int slot)
{
    // The slot is counted down only at techs that cost something, because the left side of the
    // condition is tested first. With Mind 2 and Cyber 1 as the only costs, slot 0 gives index 1
    // and slot 1 gives index 3, while slot 2 runs out and gives -1.
    for (size_t tech = 0; tech < kTechKeys.size(); ++tech)
        if (integerOf(rep, kTechKeys[tech]) > 0 && slot-- == 0)
            return static_cast<int>(tech);
    return -1;
}

int personaStatOfSlot(HVCardRep* rep, int slot)
{
    // Counts like techOfSlot, but tests for nonzero, so a negative statistic also takes a slot.
    // With Leadership 0, Territorial 2 and Political 1, slot 0 gives index 1, slot 1 gives index 2
    // and slot 2 gives -1.
    for (size_t stat = 0; stat < kPersonaKeys.size(); ++stat)
        if (integerOf(rep, kPersonaKeys[stat]) != 0 && slot-- == 0)
            return static_cast<int>(stat);
    return -1;
}

// The per-tech key of a tech-cost slot (icons 24023, 24025, 24027, numbers
// 24024, 24026, 24028, bases 24057 to 24059); the key itself for others, 0
// for a slot without a tech.
int mappedKey(HVCardRep* rep, int key)
{
    // Icon and number keys alternate, so half the offset is the slot and its parity tells the two
    // apart. Key 24026 has offset 3, which is slot 1 and a number; if that slot holds Cyber, index
    // 3, the result is 24011 + 3 = 24014.
    if (key >= 24023 && key <= 24028) {
        const int tech = techOfSlot(rep, (key - 24023) / 2);
        if (tech < 0)
            return 0;
        return ((key - 24023) % 2 ? kTechNumberKey : kTechIconKey) + tech;
    }
    // Bases have one key per slot, so the offset is the slot itself: 24058 is slot 1, and with
    // Cyber there it becomes 24016 + 3 = 24019.
    if (key >= 24057 && key <= 24059) {
        const int tech = techOfSlot(rep, key - 24057);
        return tech < 0 ? 0 : kTechBaseKey + tech;
    }
    return key;
}

int durationOf(HVCardRep* rep)
{
    // A stored duration wins as soon as the property exists, even when it is 0; the card's printed
    // key is read only when there is none.
    ValueData stored;
    return rep->getProperty(kStoredDurationKey, stored) ? integerOf(rep, kStoredDurationKey) : integerOf(rep, kCardDurationKey);
}

QString sized(bool big, const QString& name)
{
    return big ? name : "small_" + name;
}

// Expects a key that has already been through mappedKey. An empty result means there is nothing to
// draw, and getImageName turns it into false. The kind is reset to 0 first, and only art and
// product pictures raise it to 4.
QString pictureOf(HVCardRep* rep, int key, bool big, int mode, int& kind)
{
    const QString race = VXCardPixmapFactory::raceWord(integerOf(rep, kRaceKey));
    kind = 0;
    const int type = integerOf(rep, kCardTypeKey);
    switch (key) {
    case kUniqueKey: return rep->hasKeyword(kUniqueKeyword) ? sized(big, "icon_unique") : QString();
    case kCardTypeKey:
        switch (type) {
        case kModificationType: return QString("icon_%1_modification").arg(race);
        case kPersonaType: return QString("icon_%1_persona").arg(race);
        case kShipType: return QString("icon_%1_ship").arg(race);
        case kZapType: return QString("icon_%1_zap").arg(race);
        default: return QString();
        }
    case kTemplateKey:
        // A product names its own picture. The empty check comes before sized, which would
        // otherwise turn an empty name into a bare "small_" that no longer looks empty.
        if (rep->isProduct()) {
            kind = 4;
            const QString product = stringOf(rep, kTemplateKey);
            return product.isEmpty() ? product : sized(big, product);
        }
        return sized(big, QString(isUnit(rep) ? "card_template_statbar_%1" : "card_template_%1").arg(race));
    // Art has one name for both card sizes, so it does not go through sized.
    case kArtKey:
        kind = 4;
        return stringOf(rep, kArtKey).toLower();
    case kCardDurationKey: return durationOf(rep) > 0 ? sized(big, "icon_duration_" + race) : QString();
    case kLoreKey: return integerOf(rep, kLinkedLoreKey) ? "link_lore_" + race : QString();
    case kInfluenceKey:
        // Negative influence gets an icon too, since only 0 is ruled out. The big icon is the same
        // for all races, the small one is coloured by race.
        if (!integerOf(rep, kInfluenceKey))
            return QString();
        return big ? QString("icon_influence") : "icon_influence_" + race;
    case kJumpKey:
    case kAttackKey:
    case kDefenceKey: {
        // Only ships use these three keys for pictures. On a Persona the same places are filled by
        // the slots 24060 to 24062.
        if (type != kShipType)
            return QString();
        const char* word = key == kJumpKey ? "jump" : key == kAttackKey ? "attack" : "shieldshull";
        return sized(big, QString("statbar_icon_") + word);
    }
    case 24060:
    case 24061:
    case 24062: {
        const int stat = type == kPersonaType ? personaStatOfSlot(rep, key - kFirstPersonaSlot) : -1;
        return stat < 0 ? QString() : sized(big, QString("statbar_icon_") + kPersonaWords[stat]);
    }
    default: break;
    }
    // The offset from the block's start is the tech index: 24009 gives 3, hence icon_cyber or
    // small_icon_cyber. Mapped number keys, 24011 to 24015, fall in neither range and so have no
    // picture.
    if (key >= kTechIconKey && key < kTechIconKey + 5)
        return sized(big, QString("icon_") + kTechWords[key - kTechIconKey]);
    if (key >= kTechBaseKey && key < kTechBaseKey + 5 && mode == kSmallMode)
        return "techbase_" + race;
    return QString();
}

} // namespace
} // namespace cardpictures

bool VXCardPixmapFactory::isBigCard(HVCardDataSource* dataSource)
{
    return cardpictures::cardSizeMode(dataSource) == cardpictures::kBigMode;
}

QString VXCardPixmapFactory::raceWord(int race)
{
    for (const auto& [id, word] : cardpictures::kRaceWords)
        if (id == race)
            return word;
    return QStringLiteral("zz_generic");
}

// Needs a representation that is not null. The card back is tested first, so it takes precedence
// over the product and unit layouts. The name is left untouched.
HVCardPixmapFactory::Layout VXCardPixmapFactory::getLayout(int displayContext, HVCardDataSource* dataSource,
                                                           HVCardRep* rep, QString& name)
{
    using namespace cardpictures;
    // Only the card-back id asks for the back: no canvas container of this
    // client shows card backs (none has a back mode), and the callers pass
    // none, so the container's branch of the choice has nothing to ask.
    if (rep->getDataID() == kCardBackDataID || rep->getArchetypeID() == kCardBackDataID)
        return Layout{Element{Element::kIcon, 0, 0, 0, 0, 0, 0, 1, 0}, Element{}};
    // The single element carries kTemplateKey, the key under which pictureOf returns a product's
    // own picture name.
    if (rep->isProduct())
        return Layout{Element{Element::kWholeCard, 0, 0, 0, 0, 0, 0, kTemplateKey, C}, Element{}};
    const bool unit = isUnit(rep);
    // Cards that are not units have no statistics row, so their flowing text starts higher: at 234
    // instead of 256 on a big card, and at 110 instead of 130 on a small one, where both boxes end
    // at 171. A missing source gives the big layout.
    if (!dataSource || isBigCard(dataSource))
        return buildLayout(kBigRows, unit, unit ? QRect(13, 256, 175, 111) : QRect(13, 234, 175, 134));
    return buildLayout(kSmallRows, unit, unit ? QRect(5, 130, 93, 41) : QRect(5, 110, 93, 61));
}

// A missing representation or a slot without a tech gives key 0, and the method then returns
// before it touches name or kind.
bool VXCardPixmapFactory::getImageName(const HVCardDrawContext& context, int elementId, QString& name, int& kind)
{
    using namespace cardpictures;
    HVCardRep* rep = repOf(context);
    const int key = rep ? mappedKey(rep, elementId) : 0;
    if (!key)
        return false;
    const int mode = cardSizeMode(context.dataSource);
    name = pictureOf(rep, key, mode == kBigMode, mode, kind);
    return !name.isEmpty();
}

bool VXCardPixmapFactory::getIconName(const HVCardDrawContext& context, int elementId, QString& name, int& kind)
{
    // 1 is the key that getLayout gives to the card back's icon element.
    if (elementId != 1)
        return false;
    kind = 0;
    name = QStringLiteral("card_template_cardback");
    // Here the pixmap itself is checked, which getImageName does not do. On failure the name stays
    // filled in, so callers must go by the result.
    if (HVPaintUtils::hasPixmap(name, kind))
        return true;
    qWarning("could not load card back image");
    return false;
}

bool VXCardPixmapFactory::getElementText(const HVCardDrawContext& context, HVCardTextElement& text)
{
    using namespace cardpictures;
    HVCardRep* rep = repOf(context);
    // The key is deliberately not mapped: the cases below resolve the slots themselves and read
    // the number straight from kTechKeys or kPersonaKeys.
    const int key = text.elementId;
    if (!rep)
        return false;
    // This comes before the switch, so the "Lore" label of linked lore disappears at reduced scale
    // as well.
    if (context.scale < kFullDetailScale && (key == kGameTextKey || key == kLoreKey || key == kIllustratorKey))
        return false;
    // Returns true so that it can follow a condition with &&. When the condition fails, the text
    // is left as it was and the method returns false.
    const auto number = [&text](int value) {
        text.text = QString::number(value);
        return true;
    };
    const int type = integerOf(rep, kCardTypeKey);
    switch (key) {
    case kAttackKey:
    case kDefenceKey:
    case kJumpKey: return type == kShipType && number(integerOf(rep, key));
    case kInfluenceKey: {
        const int influence = integerOf(rep, key);
        return influence != 0 && number(influence);
    }
    case 24060:
    case 24061:
    case 24062: {
        const int stat = type == kPersonaType ? personaStatOfSlot(rep, key - kFirstPersonaSlot) : -1;
        return stat >= 0 && number(integerOf(rep, kPersonaKeys[stat]));
    }
    case kLoreKey:
        // Ordinary lore leaves the switch and gets its text from the base class.
        if (!integerOf(rep, kLinkedLoreKey))
            break;
        text.text = QStringLiteral("Lore");
        return true;
    case kCollectorNumberKey:
        text.text = rep->getCollectorNumber();
        text.pointSize = isBigCard(context.dataSource) ? 10 : 6;
        return true;
    case kCardDurationKey: {
        const int duration = durationOf(rep);
        return duration >= 1 && number(duration);
    }
    case 24024:
    case 24026:
    case 24028: {
        // Number keys are two apart, so 24024, 24026 and 24028 give slots 0, 1 and 2.
        const int tech = techOfSlot(rep, (key - 24024) / 2);
        return tech >= 0 && number(integerOf(rep, kTechKeys[tech]));
    }
    default: break;
    }
    return HVCardPixmapFactory::getElementText(context, text);
}

void VXCardPixmapFactory::adjustTextElement(const HVCardDrawContext& context, HVCardTextElement& text)
{
    using namespace cardpictures;
    HVCardRep* rep = repOf(context);
    const bool big = isBigCard(context.dataSource);
    const double scale = context.scale;
    // QRect::bottom() is the last row inside the box, hence the 1. A previous text from 256 with
    // height 30 ends at 285, so at scale 1 the next begins at 285 + 1 + 5 = 291.
    const int belowPrevious = text.previousRect.bottom() + 1 + static_cast<int>(5 * scale);
    switch (text.elementId) {
    case kClassKey: text.pointSize = 10; break;
    case kGameTextKey:
        text.fontId = 1;
        text.pointSize = integerOf(rep, kSmallGameTextKey) ? 8 : 9;
        // The flowing rows all start out with the same box, and this stacks them. setTop keeps the
        // bottom edge, so the box shrinks by what the previous text used instead of sliding off
        // the card.
        text.layoutRect.setTop(belowPrevious);
        break;
    case kLoreKey:
        // Linked and centred lore share font 2, and the size on the next line follows from the
        // font. Linked lore is handled first and leaves the switch, so its flags win on a card
        // that has both properties.
        text.fontId = integerOf(rep, kLinkedLoreKey) || integerOf(rep, kCentredLoreKey) ? 2 : 4;
        text.pointSize = text.fontId == 2 ? 10 : 9;
        if (integerOf(rep, kLinkedLoreKey)) {
            // Text boxes are in scaled pixels, as the platform's are: the
            // box beside the "link_lore" picture scales with the card, else
            // it would stand off the picture at any scale but 1.
            text.layoutRect = QRect(QPoint(static_cast<int>(161 * scale), static_cast<int>(365 * scale)),
                                    QPoint(static_cast<int>(196 * scale), static_cast<int>(380 * scale)));
            text.textFlags = 68;
            break;
        }
        if (integerOf(rep, kCentredLoreKey))
            text.textFlags = 20;
        text.layoutRect.setTop(belowPrevious);
        break;
    case kDisplayTitleKey:
        if (!big)
            text.pointSize = 10;
        // The box is in scaled pixels, so the big card's step left is
        // scaled too: 20 unscaled pixels put the title of a big card drawn
        // at two thirds (the black hole's window) left of the card's edge,
        // where its first letters were cut off.
        if (!rep->hasKeyword(kUniqueKeyword)) {
            const int step = big                         ? static_cast<int>(20 * scale)
                             : scale >= kFullDetailScale ? 14
                                                         : static_cast<int>(10 * scale);
            // Without the unique icon the title can use its place. setLeft keeps the right edge,
            // so the box grows: on a small card at scale 1 it starts at 17 - 14 = 3.
            text.layoutRect.setLeft(text.layoutRect.left() - step);
        }
        break;
    case kInfluenceKey:
    case 24024:
    case 24026:
    case 24028: {
        text.fontId = 2;
        text.pointSize = big ? 15 : 11;
        // Influence shares this style but has no tech, and -1 keeps it out of the two shifts for
        // Order and Entropy below.
        const int tech = text.elementId == kInfluenceKey ? -1 : techOfSlot(rep, (text.elementId - 24024) / 2);
        if (big && tech == 0)
            text.layoutRect.translate(0, 3);
        else if (big && tech == 4)
            text.layoutRect.translate(0, -3);
        break;
    }
    case kJumpKey:
    case kAttackKey:
    case kDefenceKey:
    case 24060:
    case 24061:
    case 24062:
        text.fontId = 2;
        text.pointSize = big ? 12 : 11;
        text.colour = Qt::white;
        text.textFlags = 65;
        // Three characters or more, such as "-10", need the extra room on a small card. The test
        // reads the finished text, so getElementText must have filled it in before this method
        // runs.
        if (!big && text.text.size() > 2)
            text.layoutRect.translate(-2, 0);
        break;
    case kIllustratorKey:
        text.fontId = 4;
        text.pointSize = 9;
        break;
    case kAbilitiesKey:
        text.fontId = 2;
        text.pointSize = 9;
        break;
    default: break;
    }
    // The base class comes last and so works on the font, size and box chosen above.
    HVCardPixmapFactory::adjustTextElement(context, text);
}

bool VXCardPixmapFactory::getCardMaskName(const HVCardDrawContext& context, QString& name)
{
    name = isBigCard(context.dataSource) ? QStringLiteral("cardmask_big") : QStringLiteral("cardmask_small");
    return true;
}
