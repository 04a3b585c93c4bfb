/*
 * Gives the platform's deck builder this game's controller and filter panel, and imports deck
 * files. importExportDeck asks about unsaved changes, asks for a file and reads it and the card
 * mapping into memory. importDeck then decodes both and builds a complete deck before it touches
 * the one on screen. Failures travel back as text and are shown by showImportError, so the
 * decoding itself opens no box.
 */
#include "client/ui/vxdeckbuilderscreen.h"

#include "client/kernel/vxdeckbuildercontroller.h"
#include "client/widgets/vxfilterpanel.h"
#include "common/all/datadirectory.h"
#include "common/ui/hvfiledialog.h"
#include "common/ui/hvmainwindow.h"
#include "rules/property/vxdeck.h"
#include "rules/property/vxdeckfilereader.h"

#include <QFile>

#include <map>
#include <optional>

namespace {

// The whole file, or nothing when it cannot be read whole.
std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    // The file readers take their length as int32_t. Refusing larger files here keeps the casts in
    // importDeck from overflowing.
    if (size < 0 || size > INT32_MAX)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll has no error result of its own and may return fewer bytes after a failure, so a
    // short read shows only in this comparison.
    if (bytes.size() != size)
        return std::nullopt;
    return bytes;
}

QString mappingPath()
{
    const std::optional<std::string>& directory = getDataDirectory();
    // No separator is added, so the data directory must end with one. When none is set, the path
    // is relative: "data/mapping.dat".
    return QString::fromStdString(directory.value_or(std::string())) + "data/mapping.dat";
}

const uint8_t* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

} // namespace

VXDeckBuilderScreen::VXDeckBuilderScreen(QWidget* parent, const char* name) : HVDeckBuilderScreen(parent, name) {}

void VXDeckBuilderScreen::createController()
{
    setController(new VXDeckBuilderController(this, "deckBuilderController"));
}

void VXDeckBuilderScreen::createFilterPanel()
{
    mFilterPanel = new VXFilterPanel(this, "filterPanel");
}

void VXDeckBuilderScreen::importExportDeck()
{
    // A false answer ends the import before a file is even asked for.
    if (!askToSaveDeckChanges(tr("You have unsaved changes to your deck. Would you like to save your changes "
                                 "before importing a deck?")))
        return;
    const QString path = HVFileDialog::ask(this, {HVFileDialog::Mode::Open, dataPath("decks"),
                                                  QString("%1 (*.dek)").arg("Decks"), tr("Choose a deck to open"),
                                                  "import file dialog"});
    if (path.isEmpty())
        return;
    const std::optional<QByteArray> mapping = readWholeFile(mappingPath());
    // The mapping is needed to translate any card number, so without it the deck file is not read
    // at all.
    if (!mapping) {
        showImportError(tr("The card list \"data/mapping.dat\" could not be read, so no deck can be "
                           "imported."));
        return;
    }
    const std::optional<QByteArray> deckFile = readWholeFile(path);
    if (!deckFile) {
        showImportError(tr("The deck file \"%1\" could not be read.").arg(path));
        return;
    }
    const QString problem = importDeck(*mapping, *deckFile);
    if (!problem.isEmpty())
        showImportError(problem);
}

QString VXDeckBuilderScreen::importDeck(const QByteArray& mappingBytes, const QByteArray& deckBytes)
{
    std::map<int32_t, int32_t> mapping;
    // A damaged mapping is told in a box instead of failing an assertion
    // that would only reach the log: the player learns why nothing was
    // imported, and the deck under construction stays.
    if (!VXDeckFileReader::readMapping(bytesOf(mappingBytes), static_cast<int32_t>(mappingBytes.size()), mapping))
        return tr("The card list \"data/mapping.dat\" is damaged, so no deck can be imported.");
    VXDeckFileReader::DeckFile file;
    // There is no default case, so a compiler that checks switches can point out a result that was
    // added without a message. Only kRead goes on to build the deck; the other cases return while
    // the current deck is still untouched.
    switch (VXDeckFileReader::readDeck(bytesOf(deckBytes), static_cast<int32_t>(deckBytes.size()), file)) {
    case VXDeckFileReader::Result::kRead: break;
    case VXDeckFileReader::Result::kEndsEarly: return tr("The deck file ends early: it is damaged or no deck file.");
    case VXDeckFileReader::Result::kQuantityTooLarge:
        return tr("The deck file asks for more than %1 copies of one card: it is damaged or no deck file.")
            .arg(VXDeckFileReader::kMaxQuantity);
    case VXDeckFileReader::Result::kTooManyCards:
        return tr("The deck file holds more than %1 cards, more than any deck: it is damaged or no deck file.")
            .arg(Deck::kMaxCards);
    }

    VXDeck deck;
    deck.setRace(file.race);
    for (const VXDeckFileReader::Entry& entry : file.entries) {
        // A number the mapping does not know stands for card 0.
        const auto found = mapping.find(entry.cardNumber);
        // If the mapping turns 12 into 340, an entry of card 12 with quantity 3 adds card 340
        // three times. An entry with quantity 0 adds nothing.
        const int32_t card = found == mapping.end() ? 0 : found->second;
        for (int32_t copy = 0; copy < entry.quantity; ++copy)
            deck.addCard(card);
    }
    // From here on the old deck is gone, so whatever can fail must come before this line.
    clearDeck();
    // The deck is a local that ends with this method, so loadDeck must not keep the pointer.
    controller()->loadDeck(&deck);
    // The imported cards are not saved yet; the mark lets a later question about unsaved changes
    // cover them.
    markDeckAsModified();
    return {};
}

void VXDeckBuilderScreen::showImportError(const QString& text)
{
    // Without a main window there is nowhere to show the text, and it is dropped.
    if (sMainWindow)
        sMainWindow->showError(text);
}

#include "moc_vxdeckbuilderscreen.cpp"
