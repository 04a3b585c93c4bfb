/*
 * Turns a card's properties into the text of table cells, of the abilities block and of the
 * information tip. getElementText finds the card's representation and passes it to cellText, which
 * picks a formatter by key and falls back to the plain property value. toolTipText asks the data
 * source for the same keys and joins the answers into sections, leaving out those with nothing to
 * show. Missing properties and values of an unexpected type mostly end as empty text, so callers
 * test the text rather than the property.
 */
#include "client/kernel/vxcarddatasourcehelper.h"

#include "client/kernel/vxcardrep.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/textcleaning.h"
#include "rules/all/enumnames.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <utility>

namespace cardtext {
namespace {

// Keys 3, 4118, 24021, 24022 and 24063 are not read as properties: cellText composes their text
// from other keys or from the card's keywords. The other keys here are read from the
// representation.
constexpr int kKeywordsKey = 2;
constexpr int kUniqueIconKey = 3;
constexpr int kSubtitleKey = 5;
constexpr int kCardTypeKey = 28;
constexpr int kSetKey = 73;
constexpr int kCardNumberKey = 74;
constexpr int kRarityKey = 76;
constexpr int kRaceKey = 102;
constexpr int kClassKey = 105;
constexpr int kPlayerKey = 158;
constexpr int kSmallIconKey = 300;
constexpr int kGameTextKey = 630;
constexpr int kLoreKey = 643;
constexpr int kDisplayTitleKey = 766;
constexpr int kLinkedKeywordsKey = 4118;
constexpr int kMindKey = 20612;
constexpr int kLifeKey = 20613;
constexpr int kCyberKey = 20614;
constexpr int kEntropyKey = 20615;
constexpr int kSpecialtyKey = 20617;
constexpr int kOrderKey = 20618;
constexpr int kControllerKey = 20620;
constexpr int kCounterLabelKey = 20628;
constexpr int kCounterValueKey = 20629;
constexpr int kInfluenceKey = 20640;
constexpr int kLeadershipKey = 20642;
constexpr int kHullCurrentKey = 20649;
constexpr int kHullMaxKey = 20650;
constexpr int kShieldsCurrentKey = 20653;
constexpr int kShieldsMaxKey = 20654;
constexpr int kJumpKey = 20656;
constexpr int kTorpedoKey = 20657;
constexpr int kMissileKey = 20658;
constexpr int kBeamKey = 20659;
constexpr int kCannonKey = 20660;
constexpr int kWanderlustKey = 20689;
constexpr int kArtCreditKey = 20733;
constexpr int kPoliticalInfluenceKey = 20749;
constexpr int kTerritorialInfluenceKey = 20750;
constexpr int kIllustratorKey = 24021;
constexpr int kAbilitiesKey = 24022;
constexpr int kTargetLineKey = 24043;
constexpr int kTechCostsKey = 24063;

constexpr int kUniqueKeyword = 20064;
constexpr int kShipType = 20015;
// Counts as having no specialty, just as 0 does; isSpecialty tests for both.
constexpr int kInvalidSpecialty = 20005;

// The keywords a card's texts show, with the rules message each links to
// (0: none).
constexpr std::array<std::pair<int, int>, 16> kShownKeywords{{
    {20086, 10165}, {20099, 0}, {20128, 0}, {20065, 0}, {20093, 0}, {20088, 10166}, {20063, 10167}, {20141, 0},
    {20066, 0},     {20067, 0}, {20069, 0}, {20070, 0}, {20072, 0}, {20075, 10160}, {20073, 0},     {20142, 0},
}};

struct TechCost {
    int key;
    const char* icon;
};
// The array order is the order in which the costs appear in the text, with order first.
constexpr std::array<TechCost, 5> kTechCosts{{
    {kOrderKey, "text_icon_order"},
    {kMindKey, "text_icon_mind"},
    {kLifeKey, "text_icon_life"},
    {kCyberKey, "text_icon_cyber"},
    {kEntropyKey, "text_icon_entropy"},
}};

struct Weapon {
    int key;
    // A card with this keyword gets no line for the weapon in its tip, even when the weapon's
    // value is not 0.
    int disabledKeyword;
    const char* label;
};
constexpr std::array<Weapon, 4> kWeapons{{
    {kTorpedoKey, 20090, "Torpedo: "},
    {kMissileKey, 20091, "Missile: "},
    {kBeamKey, 20089, "Beam: "},
    {kCannonKey, 20092, "Cannon: "},
}};

QString translated(const char* text)
{
    // The context is the class name, the one Qt's tr() would use, so these free functions look up
    // the same translations as the class.
    return QCoreApplication::translate("VXCardDataSourceHelper", text);
}

QString fromName(const std::string& name)
{
    return QString::fromStdString(name);
}

// The integer of the key; 0 when missing or of another type.
int integerOf(HVCardRep* rep, int key)
{
    ValueData value;
    return rep->getProperty(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

QString stringOf(HVCardRep* rep, int key)
{
    ValueData value;
    return rep->getProperty(key, value) && value.isStringValue() ? fromName(value.getValueAsString()) : QString();
}

// Unlike integerOf, this tells a missing property from a zero one: a stored 0 is still passed to
// the name function, while a missing value gives empty text.
QString enumText(HVCardRep* rep, int key, std::string (*name)(int32_t))
{
    ValueData value;
    return rep->getProperty(key, value) && value.isIntegerValue() ? fromName(name(value.getValueAsInteger()))
                                                                  : QString();
}

bool isSpecialty(int specialty)
{
    return specialty != 0 && specialty != kInvalidSpecialty;
}

// The card's own list sets the order, and keywords outside kShownKeywords are skipped. For the
// list 20064, 20063, 20065 with links on, 20064 is left out, 20063 is wrapped in a link to message
// 10167, and 20065 stays plain because its message is 0.
QString keywordText(HVCardRep* rep, bool linked)
{
    ValueData value;
    if (!rep->getProperty(kKeywordsKey, value) || !value.isIntegerListValue())
        return QString();
    QStringList shown;
    for (const int32_t keyword : value.getValueAsIntegerList()) {
        for (const auto& [id, message] : kShownKeywords) {
            if (id != keyword)
                continue;
            const QString name = fromName(getKeywordName(keyword));
            // The message id is filled in before the name is joined on, so a percent sign in a
            // name can't be taken for a placeholder.
            shown << (linked && message ? QString("<link target=\"msg:%1\">").arg(message) + name + "</link>" : name);
        }
    }
    return shown.join(", ");
}

// Each cost that isn't zero becomes its number followed by its icon and a space. Order 2 and mind
// 1 give a 2 with the order icon, then a 1 with the mind icon. The leading space is added only
// when there is a cost, so a card without costs stays empty and toolTipText can drop the section.
QString techCostText(HVCardRep* rep)
{
    QString text;
    for (const TechCost& cost : kTechCosts) {
        if (const int number = integerOf(rep, cost.key))
            text += QString::number(number) + QString("<img src=\"%1\"> ").arg(cost.icon);
    }
    return text.isEmpty() ? text : " " + text;
}

// An integer list such as 3, 5 becomes "3, 5". A value that is neither string, integer nor integer
// list gives empty text.
QString plainText(const ValueData& value)
{
    if (value.isStringValue())
        return fromName(value.getValueAsString());
    if (value.isIntegerValue())
        return QString::number(value.getValueAsInteger());
    if (!value.isIntegerListValue())
        return QString();
    QStringList numbers;
    for (const int32_t number : value.getValueAsIntegerList())
        numbers << QString::number(number);
    return numbers.join(", ");
}

// The separator goes only between parts: an empty part adds nothing, and the first part gets no
// separator before it. Callers can therefore append optional lines without checking what came
// earlier.
void appendPart(QString& text, const QString& part, const QString& separator)
{
    if (part.isEmpty())
        return;
    if (!text.isEmpty())
        text += separator;
    text += part;
}

// A line of a block is shown when its text is neither empty nor "0".
bool isShown(const QString& text)
{
    return !text.isEmpty() && text != "0";
}

} // namespace
} // namespace cardtext

// Gives empty text when the source isn't a card source or has no representation for the element.
QString VXCardDataSourceHelper::getElementText(int elementId, int key)
{
    auto* source = dynamic_cast<HVCardDataSource*>(getDataSource());
    HVCardRep* rep = source ? source->getRepForElement(elementId) : nullptr;
    return rep ? cellText(rep, key) : QString();
}

QString VXCardDataSourceHelper::cellText(HVCardRep* rep, int key)
{
    using namespace cardtext;
    switch (key) {
    case kKeywordsKey: return keywordText(rep, false);
    case kLinkedKeywordsKey: return keywordText(rep, true);
    case kUniqueIconKey: return rep->hasKeyword(kUniqueKeyword) ? "<img src=\"text_icon_unique\">" : QString();
    case kCardTypeKey: return enumText(rep, key, getCardTypeName);
    case kRarityKey: return enumText(rep, key, getRarityName);
    case kRaceKey: return enumText(rep, key, getRaceName);
    case kClassKey: return enumText(rep, key, getUnitClassName);
    case kPlayerKey: {
        // The names are the accounts' own, from the service or a saved game:
        // the cell and the card's information text show them as typed, never
        // as markup of theirs.
        const QString player = escapeEngineMarkup(stringOf(rep, kPlayerKey));
        // Both names are escaped before they are compared, so equal names still match. The
        // controller is added in brackets only when it differs: player Ann with controller Bob
        // reads "Ann (Bob)", while Ann controlling her own card reads just "Ann".
        const QString controller = escapeEngineMarkup(stringOf(rep, kControllerKey));
        return controller.isEmpty() || controller == player ? player : player + " (" + controller + ")";
    }
    case kSmallIconKey: {
        const QString icon = stringOf(rep, kSmallIconKey);
        return icon.isEmpty() ? icon : QString("<img src=\"small_%1\" width=\"16\" height=\"16\">").arg(icon);
    }
    // These counts always show a number, with 0 for a missing property. The tech cost keys below
    // leave the cell blank instead.
    case 4039:
    case 4086:
    case 4087:
    case 4088: return QString::number(integerOf(rep, key));
    case kMindKey:
    case kLifeKey:
    case kCyberKey:
    case kEntropyKey:
    case kOrderKey: {
        const int cost = integerOf(rep, key);
        return cost ? QString::number(cost) : QString();
    }
    case kSpecialtyKey: {
        const int specialty = integerOf(rep, key);
        return isSpecialty(specialty) ? fromName(getSpecialtyName(specialty)) : QString();
    }
    // The name comes from the art credit property, not from this key. Without a credit the whole
    // phrase is dropped rather than left with a gap.
    case kIllustratorKey: {
        const QString artist = enumText(rep, kArtCreditKey, getArtistName);
        return artist.isEmpty() ? artist : translated("Illus. by %1").arg(artist);
    }
    case kAbilitiesKey: return abilitiesText(rep);
    case kTechCostsKey: return techCostText(rep);
    // A zero integer comes out as "0" here, not as empty text, which is why the tip filters its
    // number lines through isShown.
    default: {
        ValueData value;
        return rep->getProperty(key, value) ? plainText(value) : QString();
    }
    }
}

// Builds the abilities cell from the parts that apply, with line breaks only between them, so a
// card with no abilities gives empty text. Message ids in the links are resolved by linkText when
// a link is pressed.
QString VXCardDataSourceHelper::abilitiesText(HVCardRep* rep)
{
    using namespace cardtext;
    QString text;
    appendPart(text, keywordText(rep, true), "<br>");
    // The two influence lines are for ships only; the tip shows them for any card type that has a
    // value.
    if (integerOf(rep, kCardTypeKey) == kShipType) {
        if (const int territorial = integerOf(rep, kTerritorialInfluenceKey); territorial > 0)
            appendPart(text,
                       "<link target=\"msg:10164\">" + translated("Territorial Influence") + "</link>: " +
                           QString::number(territorial),
                       "<br>");
        if (const int political = integerOf(rep, kPoliticalInfluenceKey); political > 0)
            appendPart(text,
                       "<link target=\"msg:10163\">" + translated("Political Influence") + "</link>: " +
                           QString::number(political),
                       "<br>");
    }
    if (const int wanderlust = integerOf(rep, kWanderlustKey); wanderlust > 0)
        appendPart(text, translated("<link target=\"msg:10170\">Wanderlust</link>: ") + QString::number(wanderlust),
                   "<br>");
    const QString counterLabel = stringOf(rep, kCounterLabelKey);
    // A counter needs both a label and a positive value here, whereas the tip also shows a counter
    // standing at 0.
    if (const int counter = integerOf(rep, kCounterValueKey); !counterLabel.isEmpty() && counter > 0)
        appendPart(text, counterLabel + ": " + QString::number(counter), "<br>");
    if (const int specialty = integerOf(rep, kSpecialtyKey); isSpecialty(specialty))
        appendPart(text,
                   translated("<link target=\"msg:10168\">Specialty</link>: ") + fromName(getSpecialtyName(specialty)),
                   "<br>");
    return text;
}

// Assembles the tip from top to bottom: title and type, costs, statistics, combat values, texts,
// collector information, target and player. Rules separate the sections and are added only with
// content, so the order of these steps is the order on screen. An element without a representation
// has no tip.
QString VXCardDataSourceHelper::toolTipText(int elementId, int layoutIndex)
{
    using namespace cardtext;
    auto* source = dynamic_cast<HVCardDataSource*>(getDataSource());
    HVCardRep* rep = source ? source->getRepForElement(elementId) : nullptr;
    if (!rep)
        return QString();
    // Asks the data source instead of calling cellText, so the tip shows the text the source gives
    // for each key.
    const auto element = [source, elementId](int key) { return source->getElementText(elementId, key); };

    QString text;
    if (rep->hasKeyword(kUniqueKeyword))
        text += "<img src=\"small_icon_unique\">";
    text += "<font size=\"16\">" + element(kDisplayTitleKey) + "</font>";
    if (const QString subtitle = element(kSubtitleKey); !subtitle.isEmpty())
        text += "<br>" + subtitle;
    if (const QString race = element(kRaceKey); !race.isEmpty())
        text += "\n" + race;
    if (const QString type = element(kCardTypeKey); !type.isEmpty())
        text += "\n" + type;
    // Continues the line the card type was written on, so it has to come right after the type.
    if (const QString unitClass = element(kClassKey); !unitClass.isEmpty())
        text += " - " + unitClass;
    if (const QString specialty = element(kSpecialtyKey); !specialty.isEmpty())
        text += " \nSpecialty: " + specialty;
    if (const QString costs = element(kTechCostsKey); !costs.isEmpty())
        text += "<hr>\n" + costs;

    // Collected apart from the main text so that the rule above the block appears only when at
    // least one line survives isShown.
    QString stats;
    const std::array<std::pair<const char*, int>, 5> statLines{{{"Influence: ", kInfluenceKey},
                                                                {"Territorial Influence: ", kTerritorialInfluenceKey},
                                                                {"Political Influence: ", kPoliticalInfluenceKey},
                                                                {"Leadership: ", kLeadershipKey},
                                                                {"Wanderlust: ", kWanderlustKey}}};
    for (const auto& [label, key] : statLines)
        if (const QString value = element(key); isShown(value))
            appendPart(stats, label + value, "\n");
    if (!stats.isEmpty())
        text += "<hr>\n" + stats;

    QString combat;
    // Maximum and current are both passed on; damageLine decides whether the current value shows.
    appendPart(combat, damageLine(rep, element(kHullMaxKey), element(kHullCurrentKey), "Hull: %1"), "\n");
    appendPart(combat, damageLine(rep, element(kShieldsMaxKey), element(kShieldsCurrentKey), "Shields: %1"), "\n");
    if (const QString jump = element(kJumpKey); isShown(jump))
        appendPart(combat, "Jump: " + jump, "\n");
    // The value alone isn't enough: the line is also held back by the weapon's disabling keyword,
    // so a beam of 3 on a card with keyword 20089 isn't listed.
    for (const Weapon& weapon : kWeapons)
        if (const QString value = element(weapon.key); isShown(value) && !rep->hasKeyword(weapon.disabledKeyword))
            appendPart(combat, weapon.label + value, "\n");
    if (!combat.isEmpty())
        text += "<hr>\n" + combat;

    // The label alone decides whether the counter shows; a missing value is written as 0.
    if (const QString label = element(kCounterLabelKey); !label.isEmpty()) {
        const QString counter = element(kCounterValueKey);
        appendPart(text, label + ": " + (counter.isEmpty() ? "0" : counter), "<br>");
    }
    if (const QString keywords = element(kKeywordsKey); !keywords.isEmpty())
        text += "<hr>\nKeywords: " + keywords;
    if (QString gameText = element(kGameTextKey); !gameText.isEmpty()) {
        static const QRegularExpression openingLink("<link target=\"msg:\\d+\">");
        // Strips the message links but keeps the words inside them. The pattern is static, so it
        // is compiled once and not for each tip.
        text += "<hr>\n" + gameText.remove(openingLink).remove("</link>");
    }
    text += "\n";
    if (const QString lore = element(kLoreKey); !lore.isEmpty())
        text += "<hr>\n<i>" + lore + "</i>";
    if (const QString illustrator = element(kIllustratorKey); !illustrator.isEmpty())
        text += "\n<hr>" + illustrator;
    // Products have no collector line. Otherwise set, rarity and number are joined by hyphens: set
    // 1, rarity Rare and number 12 read "1-Rare-12". A set or number of "0" counts as absent.
    if (!rep->isProduct()) {
        QString collector;
        if (const QString set = element(kSetKey); set != "0")
            collector += set;
        if (const QString rarity = element(kRarityKey); !rarity.isEmpty())
            collector += "-" + rarity;
        if (const QString number = element(kCardNumberKey); number != "0")
            collector += "-" + number;
        if (!collector.isEmpty())
            text += "\nCollector Info: " + collector;
    }
    if (const QString target = element(kTargetLineKey); !target.isEmpty())
        text += "\n<hr>Target: " + target;
    if (const QString player = element(kPlayerKey); !player.isEmpty())
        text += "\n<hr>Player: " + player;
    return text;
}

// Gives empty text when the maximum is empty or "0", so appendPart leaves the line out. The format
// must hold a single %1.
QString VXCardDataSourceHelper::damageLine(HVCardRep* rep, const QString& maximum, const QString& current,
                                           const QString& format)
{
    using namespace cardtext;
    if (!isShown(maximum))
        return QString();
    // Only cards of the match can show damage. The first arg turns "Hull: %1" into "Hull: %1(%2)",
    // and the second fills both places at once, so 5 of 8 reads "Hull: 5(8)". A current value of
    // "0" still counts and reads "0(8)"; only an empty one falls back to the maximum.
    if (rep->isGameElement() && !current.isEmpty() && current != maximum)
        return format.arg("%1(%2)").arg(current, maximum);
    return format.arg(maximum);
}
