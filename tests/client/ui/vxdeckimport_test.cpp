/*
 * Builds old deck files and number mappings byte by byte, runs the deck builder's import on them
 * and checks the resulting deck, race, changed flag and error boxes. The cases put the mapping in
 * the data directory and reset the screen through prepareDeck, which also sets the path the file
 * dialog answers with. importExportDeck starts the import, and its effects are read after settle.
 * A successful import replaces the deck and marks it changed, while a refused or cancelled one
 * leaves the single saved card.
 */
#include "deckbuilderscreenfixture.h"

#include "common/all/binarystream.h"
#include "common/all/datadirectory.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvpushbutton.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtEndian>

#include <optional>

namespace {

// The old deck file: race code, name, entry count and (number, quantity)
// entries, little-endian.
QByteArray deckFileBytes(int32_t raceCode, const QByteArray& name, int16_t count,
                         const std::vector<std::pair<int32_t, int32_t>>& entries)
{
    QByteArray bytes;
    // Appends a value at the width of its own type, so the parameter types fix the layout: 4 bytes
    // for the race code, number and quantity, 2 for the count. A wider argument would shift
    // everything after it.
    const auto put = [&bytes](auto value) {
        const auto little = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
    };
    put(raceCode);
    // The length takes one byte, so a name must stay below 256 bytes. "Old deck" with one entry
    // gives 4 + 1 + 8 + 2 + 8 = 23 bytes.
    bytes.append(static_cast<char>(name.size()));
    bytes.append(name);
    // The count is written as given and not derived from the entries, which lets a case claim -1
    // entries while one follows.
    put(count);
    for (const auto& [number, quantity] : entries) {
        put(number);
        put(quantity);
    }
    return bytes;
}

// The mapping as the stream writes it; a count above the pairs given makes
// it end early.
QByteArray mappingBytes(const std::vector<std::pair<int32_t, int32_t>>& pairs, std::optional<int32_t> count = {})
{
    BinaryStream stream;
    stream.writeCount(count.value_or(static_cast<int32_t>(pairs.size())));
    for (const auto& [number, archetype] : pairs) {
        stream.writeInt(number);
        stream.writeInt(archetype);
    }
    const uint8_t* data = nullptr;
    int32_t length = 0;
    stream.getData(data, length);
    // This constructor copies the bytes, so the result does not depend on the local stream.
    return QByteArray(reinterpret_cast<const char*>(data), length);
}

class DeckImportTest : public DeckBuilderScreenTest
{
protected:
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        // Opening for writing creates the file but not its directories. The local QFile closes
        // when the function returns, so the bytes are written out before an import reads them.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString mappingPath() const { return QString::fromStdString(*getDataDirectory()) + "data/mapping.dat"; }
    // The deck holds one Warden, saved; the import reads the deck file.
    void prepareDeck(const QByteArray& deckFile)
    {
        // The changed flag is cleared after the card is added, so that the import does not stop at
        // its question about unsaved changes. Earlier error boxes are closed so that errorTexts
        // reports on this import alone.
        mScreen->clearDeck();
        addToDeck(mCards[1]);
        mScreen->setDeckChanged(false);
        closeErrorBoxes();
        mFileAnswer = QDir(QString::fromStdString(mCatalog->path())).filePath("old.dek");
        writeFile(mFileAnswer, deckFile);
    }
};

} // namespace

// A sound file gives its race and its cards through the mapping, in place of
// the deck that was built; a number the mapping lacks stands for card 0.
TEST_F(DeckImportTest, AnImportedDeckTakesItsRaceAndMappedCards)
{
    // Number 5 appears twice, and the cases expect mCards[0] for it: the first pair wins over the
    // later one with mCards[3].
    writeFile(mappingPath(), mappingBytes({{5, mCards[0]}, {6, mCards[2]}, {5, mCards[3]}}));
    // Race codes follow no single offset: -3 gives 20020 but -10 gives 20022, while 0 and -11 give
    // race 0. A count of -1 reads no entries and still succeeds with an empty deck. In the last
    // case the cards keep the file's order: two of 77 give 0, 0, then 5 gives mCards[0], 12 gives
    // 0, and 99 with quantity 0 adds nothing.
    const struct {
        const char* what;
        QByteArray file;
        std::vector<int> cards;
        int race;
        QString message;
    } cases[] = {
        {"Thrass, three of number 5", deckFileBytes(-8, "Old deck", 1, {{5, 3}}),
         {mCards[0], mCards[0], mCards[0]}, 20024, {}},
        {"race code 0", deckFileBytes(0, "", 2, {{6, 1}, {5, 1}}), {mCards[2], mCards[0]}, 0, {}},
        {"race code -11", deckFileBytes(-11, "x", 1, {{6, 2}}), {mCards[2], mCards[2]}, 0, {}},
        {"Ixa", deckFileBytes(-10, "x", 1, {{6, 1}}), {mCards[2]}, 20022, {}},
        {"count -1", deckFileBytes(-1, "x", -1, {{5, 1}}), {}, 20018, {}},
        {"quantities 0 and -2 add nothing", deckFileBytes(-3, "x", 2, {{5, 0}, {6, -2}}), {}, 20020, {}},
        {"unknown numbers added as card 0", deckFileBytes(-2, "x", 4, {{77, 2}, {5, 1}, {12, 1}, {99, 0}}),
         {0, 0, mCards[0], 0}, 20019, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        prepareDeck(each.file);
        mScreen->importExportDeck();
        settle();
        EXPECT_EQ(deckCards(), each.cards);
        EXPECT_EQ(controller()->raceDropDown()->selectedValue(), each.race);
        EXPECT_TRUE(mScreen->isDeckChanged());
        const std::vector<QString> errors = errorTexts();
        EXPECT_EQ(errors, each.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{each.message});
    }
    ASSERT_FALSE(mAsked.empty());
    EXPECT_EQ(mAsked.back().objectName, "import file dialog");
    EXPECT_EQ(mAsked.back().filter, "Decks (*.dek)");
    EXPECT_EQ(mAsked.back().caption, "Choose a deck to open");
}

// Files that cannot be read whole, data that end early and absurd
// quantities leave the deck under construction as it was and say why; a
// cancelled dialog leaves it without a word.
TEST_F(DeckImportTest, AFailedOrCancelledImportKeepsTheDeck)
{
    const QByteArray sound = deckFileBytes(-8, "Old deck", 1, {{5, 3}});
    // The 23 bytes of the sound file are cut to 21, inside the last quantity, or to 7, two letters
    // into the name. The 101 copies follow a valid entry, so a partly read deck must not show.
    // Twenty-one entries of 100 each pass the limit per entry but add up to 2100, above 2000.
    const struct {
        const char* what;
        std::optional<QByteArray> mapping;
        QByteArray file;
        bool cancelled;
        const char* message;
    } cases[] = {
        {"no mapping file", std::nullopt, sound, false, "mapping.dat\" could not be read"},
        {"a mapping that ends early", mappingBytes({{5, mCards[0]}}, 3), sound, false, "mapping.dat\" is damaged"},
        {"a deck file cut in its entries", mappingBytes({{5, mCards[0]}}), sound.left(sound.size() - 2), false,
         "ends early"},
        {"a deck file cut in its name", mappingBytes({{5, mCards[0]}}), sound.left(7), false, "ends early"},
        {"an empty deck file", mappingBytes({{5, mCards[0]}}), QByteArray(), false, "ends early"},
        {"101 copies", mappingBytes({{5, mCards[0]}}), deckFileBytes(-8, "x", 2, {{5, 1}, {5, 101}}), false,
         "more than 100 copies"},
        {"more cards than a deck holds", mappingBytes({{5, mCards[0]}}),
         deckFileBytes(-8, "x", 21, std::vector<std::pair<int32_t, int32_t>>(21, {5, 100})), false,
         "more than 2000 cards"},
        {"a cancelled dialog", mappingBytes({{5, mCards[0]}}), sound, true, nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The mapping of the previous case would otherwise still be there, and the case without
        // one would find it.
        QFile::remove(mappingPath());
        if (each.mapping)
            writeFile(mappingPath(), *each.mapping);
        prepareDeck(each.file);
        // An empty path stands for a cancelled dialog. It has to be cleared after prepareDeck,
        // which sets it.
        if (each.cancelled)
            mFileAnswer.clear();
        mScreen->importExportDeck();
        settle();
        EXPECT_EQ(deckCards(), std::vector<int>{mCards[1]});
        EXPECT_FALSE(mScreen->isDeckChanged());
        const std::vector<QString> errors = errorTexts();
        if (!each.message) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].contains(each.message)) << errors[0].toStdString();
    }
}

// A file that is not there is refused the same way.
TEST_F(DeckImportTest, AMissingDeckFileIsNamed)
{
    writeFile(mappingPath(), mappingBytes({{5, mCards[0]}}));
    prepareDeck(QByteArray());
    // Removing the file leaves mFileAnswer naming a path with nothing behind it. That is a
    // different refusal from an empty file, which opens but "ends early".
    QFile::remove(mFileAnswer);
    mScreen->importExportDeck();
    settle();
    EXPECT_EQ(deckCards(), std::vector<int>{mCards[1]});
    ASSERT_EQ(errorTexts().size(), 1u);
    EXPECT_TRUE(errorTexts()[0].contains("old.dek\" could not be read"));
}

// With changes unsaved the import first asks its own question: Cancel keeps
// the deck and asks for no file; No goes on to the file, whose deck takes
// the place of the one built.
TEST_F(DeckImportTest, UnsavedChangesAreAskedAboutBeforeTheFile)
{
    writeFile(mappingPath(), mappingBytes({{5, mCards[0]}}));
    const struct {
        const char* answer;
        const char* button;
        size_t filesAsked;
        std::vector<int> cards;
        int race;
    } cases[] = {{"Cancel", "leftbutton", 0, {mCards[1]}, 0}, {"No", "middlebutton", 1, {mCards[0], mCards[0]}, 20024}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.answer);
        prepareDeck(deckFileBytes(-8, "x", 1, {{5, 2}}));
        mScreen->setDeckChanged(true);
        // Cleared for each case, so that the size checked below counts the file dialogs of this
        // import alone.
        mAsked.clear();
        QString question;
        QString pressed;
        // Queued before the import starts, so that it can run while the question is open. It fills
        // question and pressed by reference, and both stay empty if no matching box is found,
        // which fails the checks below.
        QTimer::singleShot(0, mScreen, [&] {
            for (HVGenericDialog* box : mScreen->findChildren<HVGenericDialog*>()) {
                if (box->dialogTitle() != "Warning")
                    continue;
                if (const auto* label = box->findChild<HVLabel*>("messageLabel"))
                    question = label->text();
                if (auto* button = box->findChild<HVPushButton*>(each.button)) {
                    // The label is read before the click, since the click may close the box.
                    pressed = button->text();
                    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
                }
            }
        });
        mScreen->importExportDeck();
        settle();
        EXPECT_EQ(question, "You have unsaved changes to your deck. Would you like to save your changes before "
                            "importing a deck?");
        EXPECT_EQ(pressed, each.answer);
        EXPECT_EQ(mAsked.size(), each.filesAsked);
        EXPECT_EQ(deckCards(), each.cards);
        EXPECT_EQ(controller()->raceDropDown()->selectedValue(), each.race);
        // The flag holds in both cases for different reasons: Cancel leaves the unsaved deck as it
        // was, and after No the imported deck counts as changed.
        EXPECT_TRUE(mScreen->isDeckChanged());
    }
}
