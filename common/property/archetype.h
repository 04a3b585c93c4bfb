#pragma once

#include "common/all/persistentcomponent.h"
#include "common/property/action.h"
#include "common/sort/sortable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FormatSpecificData;
class ValueData;

// A card definition: the identity of a card design (set number × 1000000 +
// card number), its format-specific data with the card's properties and
// actions, its display style and foil rules, and per league and account the
// archetypes attached to it. A derived archetype (a foil variant) takes
// everything but its id and display style from its defining archetype.
class Archetype : public PersistentComponent, public Sortable
{
public:
    static constexpr int32_t kClassID = 3;

    // Property keys that the archetype reads itself.
    static constexpr int32_t kTitleKey = 1;
    static constexpr int32_t kKeywordsKey = 2;
    static constexpr int32_t kSubtitleKey = 5;
    static constexpr int32_t kCardTypeKey = 28;
    static constexpr int32_t kSetKey = 73;
    static constexpr int32_t kCardNumberKey = 74;
    static constexpr int32_t kRarityKey = 76;
    static constexpr int32_t kTitleFallbackKey = 300;
    static constexpr int32_t kArchetypeIDKey = 762;
    static constexpr int32_t kCategoryKey = 797;

    static constexpr int32_t kDefaultDisplayStyle = 1;
    static constexpr int32_t kDerivedDisplayStyle = 2;

    Archetype();
    ~Archetype() override;
    Archetype(const Archetype&) = delete;
    Archetype& operator=(const Archetype&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 7; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "Archetype"; }

    // The defining archetype's when there is one; else the own, or null.
    virtual FormatSpecificData* getFormatSpecificData() const;
    // Takes ownership; a derived archetype refuses its own data (assertion).
    virtual void setFormatSpecificData(std::unique_ptr<FormatSpecificData> data);
    virtual int32_t getArchetypeID() const { return mArchetypeID; }
    virtual void setArchetypeID(int32_t archetypeID) { mArchetypeID = archetypeID; }
    // Set × 1000000 + card number, from properties 73 and 74; asserts a
    // non-zero result.
    virtual void computeArchetypeID();
    virtual int32_t getDefiningArchetypeID() const { return mDefiningArchetypeID; }
    virtual void setDefiningArchetypeID(int32_t archetypeID) { mDefiningArchetypeID = archetypeID; }
    // Looked up in the store once, then kept.
    virtual Archetype* getDefiningArchetypeCached() const;
    // Looked up in the store each time.
    virtual Archetype* getDefiningArchetype() const;
    virtual int32_t getDisplayStyle() const { return mDisplayStyle; }
    virtual void setDisplayStyle(int32_t displayStyle) { mDisplayStyle = displayStyle; }
    // The defining archetype's category, else property 797 (1 when absent).
    virtual int32_t getCategory() const;
    virtual void setCategory(int32_t category);
    // Append the actions (play actions) of the format-specific data, each
    // made to name this archetype as its owner.
    virtual bool getActions(ActionList& actions);
    virtual bool getPlayActions(ActionList& actions);
    // The property as the account sees it in the league (Algorithms in the
    // source); false without format-specific data.
    virtual bool getPropertyForAccount(int32_t key, ValueData& value, int32_t accountID, int32_t leagueID) const;
    virtual bool getSortValueOf(int32_t key, ValueData& value) const;
    // The format-specific data's property; these five assert that there is
    // format-specific data.
    virtual bool getProperty(int32_t key, ValueData& value) const;
    virtual bool getRawProperty(int32_t key, ValueData& value) const;
    virtual bool hasProperty(int32_t key) const;
    virtual void setProperty(int32_t key, const ValueData& value);
    virtual bool removeProperty(int32_t key);
    // The sort value of the canonical archetype when the store has it.
    virtual bool getCanonicalSortValue(int32_t key, ValueData& value) const;
    // "<symbol>", the symbol-font character of the cost (X beyond 9),
    // "</symbol>".
    virtual std::string getCostSymbol(int32_t cost) const;
    virtual bool isCardType(int32_t cardType) const;
    // Four further flag tests that answer false and an operation of one
    // argument that answers 0 are left out: nothing would call them.
    virtual bool isInkruneCard() const { return false; }
    virtual bool isVesperCollectionCard() const { return false; }
    virtual bool isNoFoil() const { return mNoFoil; }
    virtual void setNoFoil(bool noFoil) { mNoFoil = noFoil; }
    virtual bool isOnlyFoil() const { return mOnlyFoil; }
    virtual void setOnlyFoil(bool onlyFoil) { mOnlyFoil = onlyFoil; }
    // The title, ", " and the subtitle, then the translated suffixes.
    virtual std::string getDisplayName(bool flag) const;
    // "he", "his" and "him" for forms 1, 2 and 3, translated; any other form
    // fails an assertion.
    virtual std::string getPronoun(int32_t form) const;
    virtual int32_t getCanonicalArchetypeID() const;
    virtual void getSetRarityNumber(int32_t& setNumber, int32_t& rarity, int32_t& cardNumber) const;

    // Attached archetype ids per league and account. A derived archetype
    // acts on its defining archetype's attachments.
    virtual void getLeagueAttachments(std::vector<int32_t>& attachments, int32_t leagueID, int32_t accountID) const;
    // League 0 is the client's current league.
    virtual void setLeagueAttachments(int32_t accountID, const std::vector<int32_t>& attachments, int32_t leagueID);
    virtual bool removeLeagueAttachments(int32_t accountID, int32_t leagueID);
    virtual void addLeagueAttachment(int32_t accountID, int32_t attachedArchetypeID, int32_t leagueID);

    // 567 when the id is among the actions, 566 among the play actions, else 0.
    virtual int32_t findActionList(int32_t actionID) const;
    virtual bool hasKeyword(int32_t keywordID) const;
    virtual bool isDeckBuildable() const { return true; }
    // Account 0 is the logged-in account and league 0 the current league.
    virtual bool appendAttachmentTexts(ValueData& text, int32_t key, int32_t accountID, int32_t leagueID) const;
    // Replaces "#title#" and the "#this_...#" pronoun markers.
    virtual bool resolveSelfMarkers(ValueData& text) const;
    virtual bool accumulateAttachmentProperty(ValueData& value, int32_t key, int32_t accountID,
                                              int32_t leagueID) const;
    // Account 0 is the logged-in account.
    virtual bool collectAttachmentKeywords(ValueData& value, int32_t accountID, int32_t leagueID) const;
    virtual int32_t getSortLanguage(int32_t argument) const { return 1; }
    // The text made into the form that sorting and searching compare.
    virtual bool normalizeSortText(ValueData& text, int32_t argument) const;
    // The property as the logged-in account sees it, in league 0.
    bool getSortValue(int32_t key, ValueData& value) const override;

    bool isCategoryTwoToFour() const;
    bool isCategoryTwoOrThree() const;
    // 5 for category 2, 3 for category 3, else 0.
    int32_t getCategoryCount() const;
    bool hasAction(int32_t actionID) const;

    // The account that is logged in, 0 for none.
    static int32_t getLoggedInAccountID();

protected:
    // The key's sort value when it is an integer, else the default.
    int32_t integerSortValue(int32_t key, int32_t defaultValue) const;

private:
    FormatSpecificData& requireData() const;
    bool stringSortValue(int32_t key, std::string& text) const;
    // The archetype whose attachments this one uses: itself, or for a derived
    // archetype its defining one (null when the store lacks it).
    Archetype* attachmentOwner() const;
    std::vector<int32_t> attachmentsFor(int32_t accountID, int32_t leagueID, bool currentLeagueForZero) const;
    bool appendActionsOf(ActionList& actions, bool playActions);

    // The integers and flags first, where they pack without padding.
    int32_t mArchetypeID = 0;
    int32_t mDefiningArchetypeID = 0;
    int32_t mDisplayStyle = kDefaultDisplayStyle;
    bool mNoFoil = false;
    bool mOnlyFoil = false;
    // Breaks cycles of attachments while keywords are collected.
    mutable bool mCollectingKeywords = false;
    std::unique_ptr<FormatSpecificData> mFormatSpecificData;
    mutable Archetype* mDefiningArchetype = nullptr;
    std::map<int32_t, std::map<int32_t, std::vector<int32_t>>> mLeagueAttachments;
};
