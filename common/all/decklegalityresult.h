#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Archetype;

// The outcome of checking a deck, per numbered section of the check: the
// archetypes found restricted, banned or invalid, the texts to show and a
// result code. Section 0 stands in for every section that has no entry of its
// own; a getter that finds neither warns and answers an empty value.
class DeckLegalityResult
{
public:
    // Result codes: 0 and kFailed fail, kWarning warns, kPassed passes.
    static constexpr int32_t kFailed = 1;
    static constexpr int32_t kWarning = 2;
    static constexpr int32_t kPassed = 3;

    // The archetypes are not owned.
    using ArchetypeList = std::vector<Archetype*>;
    using TextList = std::vector<std::string>;

    void addRestrictedArchetype(Archetype* archetype, int32_t section) { mRestricted[section].push_back(archetype); }
    void addBannedArchetype(Archetype* archetype, int32_t section) { mBanned[section].push_back(archetype); }
    void addInvalidArchetype(Archetype* archetype, int32_t section) { mInvalid[section].push_back(archetype); }
    ArchetypeList getRestrictedArchetypesList(int32_t section) const;
    ArchetypeList getBannedArchetypesList(int32_t section) const;
    ArchetypeList getInvalidArchetypesList(int32_t section) const;

    void addErrorText(const std::string& text, int32_t section) { mErrorTexts[section].push_back(text); }
    TextList getErrorTextList(int32_t section) const;
    // Empties the section's texts when it has an entry.
    void clearErrorTexts(int32_t section);

    void setLegalityResult(int32_t code, int32_t section) { mResults[section] = code; }
    int32_t getLegalityResult(int32_t section) const;

    // Creates the empty lists of the section where absent; no result code.
    void addSection(int32_t section);
    // Empties every list of every section, keeping the entries, and passes
    // every section that has a result code.
    void clear();

private:
    std::map<int32_t, ArchetypeList> mRestricted;
    std::map<int32_t, ArchetypeList> mBanned;
    std::map<int32_t, ArchetypeList> mInvalid;
    std::map<int32_t, TextList> mErrorTexts;
    std::map<int32_t, int32_t> mResults;
};
