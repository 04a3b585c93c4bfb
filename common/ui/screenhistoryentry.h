#pragma once

#include <QString>

#include <cstdint>

// One step of the main window's back and forward history: the change-screen
// request that shows the screen again (its screen id and id argument) and a
// label for the navigation bar. Two entries are equal when kind and argument
// are; the label does not count.
class ScreenHistoryEntry
{
public:
    // The entry of a screen that offers none.
    static constexpr int32_t kDummyKind = 14;

    ScreenHistoryEntry() = default;
    ScreenHistoryEntry(int32_t kind, int32_t argument, const QString& label)
        : kind(kind), argument(argument), label(label)
    {
    }

    bool operator==(const ScreenHistoryEntry& other) const
    {
        return kind == other.kind && argument == other.argument;
    }
    bool isDummy() const { return kind == kDummyKind; }

    int32_t kind = 0;
    int32_t argument = 0;
    QString label;
};
