/*
 * Sums up the tech needs of a list of cards as one line of marked-up text in a label. A new list
 * is only stored and a zero-delay timer armed; handleUpdate later looks up each id, gathers a sum
 * and a maximum per tech, writes the text and empties the list. mUpdatePending links the two
 * halves, so several lists set in a row cost one count, of the last.
 */
#include "client/kernel/vxtechtracker.h"

#include "common/all/valuedata.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"

#include <QTimer>

#include <algorithm>
#include <array>

namespace {

constexpr int kTrackerFontSize = 10;

struct TrackedTech {
    const char* icon;
    int key;
};

// In the order shown.
constexpr std::array<TrackedTech, 5> kTrackedTechs = {{{"small_icon_order", 20618},
                                                       {"small_icon_mind", 20612},
                                                       {"small_icon_life", 20613},
                                                       {"small_icon_cyber", 20614},
                                                       {"small_icon_entropy", 20615}}};

// A missing or non-integer value counts as 0, so it changes neither the sum nor the maximum.
int techValue(const Archetype& archetype, int key)
{
    ValueData value;
    return archetype.getSortValue(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

} // namespace

VXTechTracker::VXTechTracker(QWidget* parent, const char* name) : HVLabel(parent, name)
{
    setTextColor(Qt::white);
    setFontSize(kTrackerFontSize);
}

void VXTechTracker::setCardList(const std::vector<int>& archetypeIds)
{
    const bool wasEmpty = mCardIDs.empty();
    mCardIDs = archetypeIds;
    // The newest list has already replaced the old one, so the timer on its way will count it.
    if (!wasEmpty || mUpdatePending)
        return;
    mUpdatePending = true;
    QTimer::singleShot(0, this, &VXTechTracker::handleUpdate);
}

void VXTechTracker::handleUpdate()
{
    // A direct call may have done the work before the timer fires; without this check the late run
    // would count the emptied list and blank the text.
    if (!mUpdatePending)
        return;
    mUpdatePending = false;
    std::array<int, kTrackedTechs.size()> totals{};
    std::array<int, kTrackedTechs.size()> highest{};
    for (const int id : mCardIDs) {
        const Archetype* archetype = ArchetypeDB::instance().getArchetype(id);
        if (!archetype)
            continue;
        for (size_t tech = 0; tech < kTrackedTechs.size(); ++tech) {
            const int value = techValue(*archetype, kTrackedTechs[tech].key);
            // Cards needing 3 and 2 of a tech show 3 in bold and then (5).
            totals[tech] += value;
            highest[tech] = std::max(highest[tech], value);
        }
    }
    QString text;
    for (size_t tech = 0; tech < kTrackedTechs.size(); ++tech)
        if (highest[tech] > 0)
            text += QString("<img src=\"%1\" offset=\"2\"> <b>%2</b> (%3)  ")
                        .arg(QLatin1String(kTrackedTechs[tech].icon))
                        .arg(highest[tech])
                        .arg(totals[tech]);
    setText(text);
    mCardIDs.clear();
}

#include "moc_vxtechtracker.cpp"
