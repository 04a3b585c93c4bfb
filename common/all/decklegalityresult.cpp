/*
 * Stores a deck check's findings in one map per kind, keyed by section. The getters share one
 * lookup that falls back to section 0, while the setters write to exactly the section given.
 * Whether a section has an entry therefore matters even when its list is empty, because the entry
 * hides section 0's.
 */
#include "common/all/decklegalityresult.h"

#include <QtGlobal>

namespace {

// The section's entry, else section 0's, else the warning and an empty value.
template <class Value>
Value legalityEntry(const std::map<int32_t, Value>& entries, int32_t section, const char* warning)
{
    // With entries only for sections 0 and 2, asking for 2 answers its own entry and asking for 5
    // answers section 0's.
    auto found = entries.find(section);
    if (found == entries.end())
        found = entries.find(0);
    if (found != entries.end())
        return found->second;
    qWarning("%s", warning);
    // For a result code this is 0, which is not kPassed, so a section that was never given a code
    // does not pass.
    return Value();
}

template <class Value>
void clearLegalityLists(std::map<int32_t, Value>& entries)
{
    // Only the contents go; the keys stay, so a cleared section answers its own empty list and not
    // section 0's.
    for (auto& [section, list] : entries)
        list.clear();
}

} // namespace

DeckLegalityResult::ArchetypeList DeckLegalityResult::getRestrictedArchetypesList(int32_t section) const
{
    return legalityEntry(mRestricted, section, "No draw deck RestrictedArchetypesList");
}

DeckLegalityResult::ArchetypeList DeckLegalityResult::getBannedArchetypesList(int32_t section) const
{
    return legalityEntry(mBanned, section, "No draw deck BannedArchetypesList");
}

DeckLegalityResult::ArchetypeList DeckLegalityResult::getInvalidArchetypesList(int32_t section) const
{
    return legalityEntry(mInvalid, section, "No draw deck InvalidArchetypesList");
}

DeckLegalityResult::TextList DeckLegalityResult::getErrorTextList(int32_t section) const
{
    return legalityEntry(mErrorTexts, section, "No error text list for draw deck legality");
}

void DeckLegalityResult::clearErrorTexts(int32_t section)
{
    // Uses find because operator[] would create an entry and so end the fallback to section 0.
    const auto found = mErrorTexts.find(section);
    if (found != mErrorTexts.end())
        found->second.clear();
}

int32_t DeckLegalityResult::getLegalityResult(int32_t section) const
{
    return legalityEntry(mResults, section, "No Drawdeck legality result");
}

void DeckLegalityResult::addSection(int32_t section)
{
    // Indexing a map creates an empty list where there is none and leaves an existing one
    // unchanged.
    mRestricted[section];
    mBanned[section];
    mInvalid[section];
    mErrorTexts[section];
}

void DeckLegalityResult::clear()
{
    clearLegalityLists(mRestricted);
    clearLegalityLists(mBanned);
    clearLegalityLists(mInvalid);
    clearLegalityLists(mErrorTexts);
    for (auto& [section, code] : mResults)
        code = kPassed;
}
