/*
 * Checks how DeckLegalityResult keeps results, texts and archetype lists by section and what its
 * getters answer for a section without an entry. Such a getter turns to section 0, and when that
 * has no entry either, it logs a Qt warning and answers with 0 or an empty list. The tests capture
 * those warnings, because an empty list alone does not tell whether the section had an entry.
 */
#include "common/all/decklegalityresult.h"
#include "common/property/archetype.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TextList = DeckLegalityResult::TextList;

// Collects Qt's warnings while it lives.
class WarningCapture
{
public:
    // Keeps the handler it replaces, so that the destructor can put it back. The list is cleared
    // because it is shared and may hold warnings of an earlier capture; for the same reason two
    // captures must not overlap.
    WarningCapture() : mPrevious(qInstallMessageHandler(&WarningCapture::collect)) { sWarnings.clear(); }
    ~WarningCapture() { qInstallMessageHandler(mPrevious); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    const std::vector<std::string>& warnings() const { return sWarnings; }

private:
    // Static, because Qt takes a plain function pointer as handler. Messages of other types are
    // dropped while the capture lives.
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            sWarnings.push_back(message.toStdString());
    }

    QtMessageHandler mPrevious;
    // Lives in the class, since the static handler has no object to store into.
    static inline std::vector<std::string> sWarnings;
};

// The tests compare these two by address only, so they need no content.
Archetype gFirstArchetype;
Archetype gSecondArchetype;

} // namespace

TEST(DeckLegalityResultTest, ASectionWithoutAnEntryAnswersWithSectionZero)
{
    DeckLegalityResult result;
    result.setLegalityResult(DeckLegalityResult::kWarning, 0);
    result.addErrorText("general", 0);
    result.addInvalidArchetype(&gFirstArchetype, 0);
    result.addErrorText("own", 1);
    result.setLegalityResult(DeckLegalityResult::kFailed, 1);

    // Made after the setup, so it sees the getters alone. Falling back to section 0 must not warn.
    const WarningCapture capture;
    EXPECT_EQ(result.getLegalityResult(2), DeckLegalityResult::kWarning);
    EXPECT_EQ(result.getErrorTextList(2), TextList{"general"});
    EXPECT_EQ(result.getInvalidArchetypesList(2), DeckLegalityResult::ArchetypeList{&gFirstArchetype});
    EXPECT_EQ(result.getErrorTextList(1), TextList{"own"});
    EXPECT_EQ(result.getLegalityResult(1), DeckLegalityResult::kFailed);
    EXPECT_EQ(capture.warnings(), std::vector<std::string>());
}

TEST(DeckLegalityResultTest, WithoutSectionZeroAGetterWarnsAndAnswersEmpty)
{
    DeckLegalityResult result;
    // An entry in section 2 is of no help to section 3: only section 0 stands in for others.
    result.addBannedArchetype(&gFirstArchetype, 2);
    const WarningCapture capture;
    EXPECT_EQ(result.getLegalityResult(3), 0);
    EXPECT_TRUE(result.getRestrictedArchetypesList(3).empty());
    EXPECT_TRUE(result.getBannedArchetypesList(3).empty());
    EXPECT_TRUE(result.getInvalidArchetypesList(3).empty());
    EXPECT_TRUE(result.getErrorTextList(3).empty());
    // One warning for each getter, in the order of the calls above.
    EXPECT_EQ(capture.warnings(),
              (std::vector<std::string>{"No Drawdeck legality result", "No draw deck RestrictedArchetypesList",
                                        "No draw deck BannedArchetypesList", "No draw deck InvalidArchetypesList",
                                        "No error text list for draw deck legality"}));
}

TEST(DeckLegalityResultTest, ListsKeepTheirOrderAndClearingPassesTheSectionsWithAResult)
{
    DeckLegalityResult result;
    // Gives section 2 empty lists but no legality result, which is told apart from a section with
    // a result at the end.
    result.addSection(2);
    result.addErrorText("first", 1);
    result.addErrorText("second", 1);
    result.addRestrictedArchetype(&gSecondArchetype, 1);
    result.addRestrictedArchetype(&gFirstArchetype, 1);
    result.setLegalityResult(DeckLegalityResult::kFailed, 1);
    EXPECT_EQ(result.getErrorTextList(1), (TextList{"first", "second"}));
    EXPECT_EQ(result.getRestrictedArchetypesList(1),
              (DeckLegalityResult::ArchetypeList{&gSecondArchetype, &gFirstArchetype}));

    result.clearErrorTexts(1);
    // Section 5 was not added; clearing its texts must leave the others usable.
    result.clearErrorTexts(5);
    EXPECT_TRUE(result.getErrorTextList(1).empty());
    result.addErrorText("third", 1);

    result.clear();
    const WarningCapture capture;
    // Clearing resets the failed result to passed and empties the lists but keeps the entries of
    // section 1. Were they removed, these getters would look for section 0, find none and warn.
    EXPECT_EQ(result.getLegalityResult(1), DeckLegalityResult::kPassed);
    EXPECT_TRUE(result.getErrorTextList(1).empty());
    EXPECT_TRUE(result.getRestrictedArchetypesList(1).empty());
    // Section 2 has empty lists of its own but still no result.
    EXPECT_TRUE(result.getInvalidArchetypesList(2).empty());
    EXPECT_EQ(result.getLegalityResult(2), 0);
    // The single warning comes from the missing result of section 2; its empty lists count as
    // entries and stay silent.
    EXPECT_EQ(capture.warnings(), std::vector<std::string>{"No Drawdeck legality result"});
}
