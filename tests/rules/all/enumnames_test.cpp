/*
 * Checks the lookups that turn a numeric id into a name: which ids have one, which names go
 * through Qt's translation, and how artist names come from a stored record. Race, card type,
 * rarity and similar lookups are compared with expected texts, while artist names are first saved
 * to a temporary data directory. The lookups keep their tables for the whole process, so a test
 * that changes the artist record calls clearEnumNameTables before it expects the change.
 * Translators are installed for a scope, so that one test's translations don't reach the next.
 */
#include "rules/all/artistnames.h"
#include "rules/all/enumnames.h"
#include "testsupport/logdirectory.h"
#include "testsupport/temporarydatadirectory.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The application is made on the first call and kept until the process ends. QCoreApplication
// holds on to argc and argv, so they are static and live as long as it does.
QCoreApplication& coreApplication()
{
    static int argc = 1;
    static char name[] = "vexhall-tests";
    static char* argv[] = {name, nullptr};
    static auto* application = new QCoreApplication(argc, argv);
    return *application;
}

// Translates the texts of its table under the context.
class TableTranslator : public QTranslator
{
public:
    TableTranslator(const char* context, std::map<std::string, std::string> texts)
        : mContext(context), mTexts(std::move(texts))
    {
    }

    // A QTranslator that has loaded no file reports itself empty. Here the map is the content, so
    // the class answers for itself.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        const auto found = mTexts.find(sourceText);
        // The contexts are compared as text, since mContext is a std::string. A null QString tells
        // Qt to ask the next translator and in the end to use the source text, so an unlisted name
        // stays as it is.
        if (mContext != context || found == mTexts.end())
            return {};
        return QString::fromStdString(found->second);
    }

private:
    std::string mContext;
    std::map<std::string, std::string> mTexts;
};

// Installs the translator for the life of the object.
class InstalledTranslator
{
public:
    // Only a reference is kept, so the translator has to outlive this object. The tests declare
    // the translator first, and it is destroyed last.
    explicit InstalledTranslator(QTranslator& translator) : mTranslator(translator)
    {
        // Qt refuses to install a translator before an application object exists.
        coreApplication();
        QCoreApplication::installTranslator(&mTranslator);
    }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&mTranslator); }

private:
    QTranslator& mTranslator;
};

using Lookup = std::string (*)(int32_t);

} // namespace

TEST(EnumNamesTest, EachLookupNamesTheIdsOfItsTable)
{
    // An id outside a table gives an empty name, but 0 depends on the lookup: empty for races and
    // specialties, "Invalid" for card types, "I" for rarities and "InvalidKeyword" for keywords.
    const struct
    {
        Lookup lookup;
        int32_t id;
        std::string name;
    } cases[] = {
        {getRaceName, 20028, "Mind"},
        {getRaceName, 20026, "Omior"},
        {getRaceName, 0, ""},
        {getRaceName, 20032, ""},
        {getRaceName, 20033, ""},
        {getCardTypeName, 0, "Invalid"},
        {getCardTypeName, 20015, "Ship"},
        {getCardTypeName, 20025, "AnyCardType"},
        {getRarityName, 0, "I"},
        {getRarityName, 20013, "S"},
        {getUnitClassName, 20031, "Scout"},
        {getUnitClassName, 20036, "Monster"},
        {getSpecialtyName, 20008, "Drink"},
        {getSpecialtyName, 0, ""},
        {getKeywordName, 0, "InvalidKeyword"},
        {getKeywordName, 20076, ""},
        {getKeywordName, 20088, "Double Ambush"},
        {getKeywordName, 20156, "Vanguard"},
        {getPropertyKeyName, 358, "Duration (QP)"},
        {getPropertyKeyName, 20718, "Sum CurrentShields & Hull"},
        {getPropertyKeyName, 20746, "IsDeckCard"},
        {getPropertyKeyName, 3, ""},
        {getArtistName, 20001, ""},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(testCase.lookup(testCase.id), testCase.name) << testCase.id;
        // Asked again, an id without a name keeps the empty name.
        EXPECT_EQ(testCase.lookup(testCase.id), testCase.name) << testCase.id;
    }
}

TEST(EnumNamesTest, UnitClassesAndSpecialtiesAreNotTranslated)
{
    // Scout and Drink are in the table on purpose: their lookups must return English although a
    // translation is on offer.
    TableTranslator translator("Enums", {{"Scout", "Späher"},
                                         {"Drink", "Getränk"},
                                         {"Mind", "Geist"},
                                         {"Ship", "Schiff"},
                                         {"Vanguard", "Vorhut"},
                                         {"Title", "Titel"},
                                         {"L", "Leg"}});
    TableTranslator otherContext("Game", {{"Eternal", "Ewig"}});
    const InstalledTranslator installed(translator);
    const InstalledTranslator installedOther(otherContext);
    EXPECT_EQ(getUnitClassName(20031), "Scout");
    EXPECT_EQ(getSpecialtyName(20008), "Drink");
    EXPECT_EQ(getRaceName(20028), "Geist");
    EXPECT_EQ(getCardTypeName(20015), "Schiff");
    EXPECT_EQ(getKeywordName(20156), "Vorhut");
    // "Eternal" is translated only under the context "Game", so a lookup that asks under "Enums"
    // keeps the English word.
    EXPECT_EQ(getKeywordName(20063), "Eternal");
    EXPECT_EQ(getPropertyKeyName(1), "Titel");
    EXPECT_EQ(getRarityName(20012), "Leg");
}

TEST(EnumNamesTest, ArtistNamesComeFromTheCardDataOnce)
{
    TemporaryLogDirectory logs;
    TemporaryDataDirectory data;
    // This lookup finds no record and fills the table with nothing, which the next lookup still
    // sees.
    EXPECT_EQ(getArtistName(20002), "");
    ASSERT_TRUE(saveArtistNames({{20001, "No artist"}, {20002, "Test Painter"}}));
    // The tables are filled once: the record written later is not seen.
    EXPECT_EQ(getArtistName(20002), "");
    clearEnumNameTables();
    EXPECT_EQ(getArtistName(20001), "No artist");
    EXPECT_EQ(getArtistName(20002), "Test Painter");
    EXPECT_EQ(getArtistName(20003), "");
    TableTranslator translator("Enums", {{"Test Painter", "Malerin"}});
    const InstalledTranslator installed(translator);
    // No clearing is needed here: the table keeps the stored name, and the translation is applied
    // at each lookup.
    EXPECT_EQ(getArtistName(20002), "Malerin");
}

TEST(EnumNamesTest, ADamagedArtistRecordGivesNoNames)
{
    TemporaryLogDirectory logs;
    TemporaryDataDirectory data;
    ArtistNames names;
    EXPECT_FALSE(loadArtistNames(names));
    ASSERT_TRUE(saveArtistNames({{20001, "No artist"}}));
    ASSERT_TRUE(loadArtistNames(names));
    EXPECT_EQ(names, (ArtistNames{{20001, "No artist"}}));
    QByteArray record = data.readRecord("artists.dat");
    // One byte missing, one byte too many and no bytes at all each make the record damaged. In the
    // first round names still holds the artist loaded above, so the empty check proves that a
    // failed load also clears its output.
    for (const QByteArray& damaged : {record.left(record.size() - 1), record + '\x01', QByteArray()}) {
        ASSERT_TRUE(data.writeRecord("artists.dat", damaged));
        EXPECT_FALSE(loadArtistNames(names));
        EXPECT_TRUE(names.empty());
        // Without this the lookup could answer from a table filled in an earlier round and not
        // from the damaged record.
        clearEnumNameTables();
        EXPECT_EQ(getArtistName(20001), "");
    }
    EXPECT_NE(logs.read("hv_error.log").find("The record \"artists\" is damaged"), std::string::npos);
}
