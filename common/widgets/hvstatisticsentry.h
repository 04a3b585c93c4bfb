#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

// One bar or slice of a statistics chart: its name (which may hold a line
// break), its colour and its value, a count or, in percentage mode, tenths
// of a percent.
struct HVStatisticsEntry
{
    QString name;
    QColor colour;
    unsigned value = 0;
};

// A chart's entries, owned by the list.
using HVStatisticsEntryList = std::vector<std::unique_ptr<HVStatisticsEntry>>;
