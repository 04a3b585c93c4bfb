#pragma once

#include "common/widgets/hvfilterpanel.h"

#include <QList>
#include <QString>

class VXTechSlider;

// The game's card filter and deck-file panel: five tech sliders, the set,
// rarity, race, type and class drop-downs, two numeric rows and the search
// row, and the deck-file buttons of the screen it serves. A chosen race
// narrows the sliders to the race's techs.
class VXFilterPanel : public HVFilterPanel
{
    Q_OBJECT

public:
    // The techs in slider order.
    enum Tech { kOrder, kMind, kLife, kCyber, kEntropy, kTechCount };
    // The ten races a deck can be built for, first in the race table.
    static constexpr int kDeckRaceCount = 10;

    VXFilterPanel(QWidget* parent, const char* name);

    void filterPagePixmap(QPixmap& pixmap) override;
    void optionsPagePixmap(QPixmap& pixmap) override;

    const QList<VXTechSlider*>& techSliders() const { return mTechSliders; }

    // The race table's rows: the race value, its untranslated name and the
    // rich-text icons of its two techs.
    static int raceValue(int row);
    static const char* raceName(int row);
    static QString raceIcons(int row);
    // The property key of the tech.
    static int techKey(int tech);

public slots:
    void resetFilterState() override;
    void handleRaceMOZ(int race);
    void handleRaceSelected(int race);

protected:
    void buildFilterControls(QWidget* page, QHBoxLayout* layout) override;
    void buildOptionButtons(QWidget* page, QGridLayout* grid, QVBoxLayout* layout) override;
    HVPushButton* addButton(QWidget* parent, QGridLayout* grid, const QString& text,
                            void (HVFilterPanel::*signal)(), int row, int column) override;
    void addCustomCriteria(FilterCriteriaList& preSearch, FilterCriteriaList& filter, FilterCriteriaList& search,
                           SortCriteriaList& sort) override;

private:
    void addTechSliders(QWidget* page, QVBoxLayout* column);
    void addDropDowns(QWidget* page, QVBoxLayout* column);
    void addCustomLines(QWidget* page, QVBoxLayout* column);
    void addSearchRow(QWidget* page, QVBoxLayout* column);

    QList<VXTechSlider*> mTechSliders;
};
