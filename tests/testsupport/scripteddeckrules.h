#pragma once

#include "common/all/deckbuilderutilities.h"
#include "common/all/decklegalityresult.h"
#include "common/property/archetype.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// What the scripted rules answer for one section of one format.
struct ScriptedSection {
    int32_t code = DeckLegalityResult::kPassed;
    std::vector<std::string> errors;
    bool listsCard = false;
};

// Deck rules of two sections (the deck, then the ownership) and three formats:
// 10 basic, 11 draft, 12 special. Each format's outcome is scripted; the
// ownership flag, collection id and card count of the last check are kept.
class ScriptedDeckRules : public DeckBuilderUtilities
{
public:
    static ScriptedDeckRules* install()
    {
        auto rules = std::unique_ptr<ScriptedDeckRules>(new ScriptedDeckRules);
        ScriptedDeckRules* installed = rules.get();
        installInstance(std::move(rules));
        return installed;
    }

    bool loadBanAndRestrictLists() override { return true; }
    bool validateDeckForFormat(const Deck& deck, int32_t formatID, DeckLegalityResult& result, bool checkOwnership,
                               const std::string& collectionID) override
    {
        mLastCardCount = deck.getCards().size();
        mLastOwnership = checkOwnership;
        mLastCollectionID = collectionID;
        bool legal = true;
        for (const auto& [section, scripted] : mScript[formatID]) {
            result.setLegalityResult(scripted.code, section);
            for (const std::string& error : scripted.errors)
                result.addErrorText(error, section);
            if (scripted.listsCard)
                result.addInvalidArchetype(mCard, section);
            legal = legal && scripted.code == DeckLegalityResult::kPassed;
        }
        return legal;
    }
    std::string getFormatName(int32_t formatID) const override { return "Format " + std::to_string(formatID); }
    std::string getFormatDescription(int32_t formatID) const override
    {
        return "About format " + std::to_string(formatID);
    }
    int32_t getSectionForCardType(int32_t formatID) const override { return formatID - 10; }
    void getSectionNames(std::vector<std::string>& names) const override { names = {"Deck", "Owned"}; }
    void getSectionNumbers(std::vector<int32_t>& sections) const override { sections = {2, kOwnershipSection}; }
    int32_t getFormatIDAt(int32_t position) const override
    {
        return position < static_cast<int32_t>(mFormats.size()) ? mFormats[position] : 0;
    }
    void prepareLegalityResult(DeckLegalityResult& result) const override
    {
        for (int32_t section : {1, 2}) {
            result.addSection(section);
            result.setLegalityResult(DeckLegalityResult::kPassed, section);
        }
    }

    std::map<int32_t, std::map<int32_t, ScriptedSection>> mScript;
    // The formats the rules list in order; none unless a test names them.
    std::vector<int32_t> mFormats;
    Archetype* mCard = nullptr;
    // The cards of the deck checked last.
    size_t mLastCardCount = 0;
    bool mLastOwnership = false;
    std::string mLastCollectionID;
};
