/*
 * Keeps the list of visited screens and steps through it by sending screen-change events again.
 * mHistoryPosition counts the entries up to and including the current screen, so that one sits at
 * mHistoryPosition - 1 and later ones are the forward part. While mNavigatingHistory is set,
 * pushScreenHistory ignores calls, so a replayed step is not recorded as a new one.
 */
#include "common/ui/hvmainwindow.h"

#include "common/kernel/hvchangescreenevent.h"

#include <algorithm>

namespace {

// The history keeps the current screen and two behind it, one more while
// the newest is a "Dummy".
constexpr size_t kHistoryLimit = 2;

} // namespace

void HVMainWindow::pushScreenHistory(const ScreenHistoryEntry& entry)
{
    if (mNavigatingHistory)
        return;
    if (!mScreenHistory.empty() && mScreenHistory.back().isDummy()) {
        mScreenHistory.pop_back();
        if (mHistoryPosition > 0)
            --mHistoryPosition;
    }
    if (!mScreenHistory.empty() && mScreenHistory.back() == entry)
        return;
    // A new step discards the forward part.
    mScreenHistory.resize(std::min(mScreenHistory.size(), mHistoryPosition));
    const size_t limit = entry.isDummy() ? kHistoryLimit + 1 : kHistoryLimit;
    // Trimming comes before the push: with A, B, C at position 3 and D arriving, A is dropped and
    // the list ends as B, C, D, again at position 3.
    while (mScreenHistory.size() > limit) {
        mScreenHistory.erase(mScreenHistory.begin());
        if (mHistoryPosition > 0)
            --mHistoryPosition;
    }
    mScreenHistory.push_back(entry);
    ++mHistoryPosition;
}

void HVMainWindow::replayHistoryEntry(const ScreenHistoryEntry& entry)
{
    HVChangeScreenEvent::send(entry.kind, entry.argument);
}

void HVMainWindow::changeScreenBackward()
{
    mNavigatingHistory = true;
    if (mHistoryPosition > 1) {
        --mHistoryPosition;
        // Copied, because the next step may shrink the list before the replay uses the entry. From
        // position 3 this takes index 1.
        const ScreenHistoryEntry entry = mScreenHistory[mHistoryPosition - 1];
        if (mScreenHistory.back().isDummy())
            mScreenHistory.pop_back();
        replayHistoryEntry(entry);
    }
    mNavigatingHistory = false;
}

void HVMainWindow::changeScreenForward()
{
    mNavigatingHistory = true;
    if (mHistoryPosition < mScreenHistory.size()) {
        const ScreenHistoryEntry entry = mScreenHistory[mHistoryPosition];
        ++mHistoryPosition;
        replayHistoryEntry(entry);
    }
    mNavigatingHistory = false;
}

void HVMainWindow::removeScreenHistoryEntries(int kind, int argument)
{
    const ScreenHistoryEntry removed(kind, argument, QString());
    // Walks from the end, so that an erase does not shift entries still to be checked. Removing
    // one at or before the current screen lowers the position with it.
    for (size_t index = mScreenHistory.size(); index-- > 0;) {
        if (!(mScreenHistory[index] == removed))
            continue;
        mScreenHistory.erase(mScreenHistory.begin() + static_cast<std::ptrdiff_t>(index));
        if (index < mHistoryPosition)
            --mHistoryPosition;
    }
}

void HVMainWindow::removeLobbyFromHistory(int groupId)
{
    removeScreenHistoryEntries(kLobbyScreen, groupId);
}

void HVMainWindow::clearScreenHistory()
{
    mScreenHistory.clear();
    mHistoryPosition = 0;
}
