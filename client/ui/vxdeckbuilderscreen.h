#pragma once

#include "common/ui/hvdeckbuilderscreen.h"

#include <QByteArray>

// The game's deck builder: its controller and filter panel, cards at half
// size by default, and the import of the old deck files (".dek").
class VXDeckBuilderScreen : public HVDeckBuilderScreen
{
    Q_OBJECT

public:
    VXDeckBuilderScreen(QWidget* parent, const char* name);

    int defaultCardSize() const override { return 3; }
    void createController() override;
    void createFilterPanel() override;

public slots:
    // Reads the chosen deck file and the card-number mapping; only when both
    // are sound does the deck under construction give way to the import.
    // A file that fails keeps the deck and is told in an error box, where
    // the deck would otherwise be emptied first and the import stop without
    // a word: the player would lose the deck to a file that could not be
    // read, and never learn why nothing was imported.
    void importExportDeck() override;

private:
    // The import of the two files' bytes; an empty text when it succeeded,
    // otherwise why it failed.
    QString importDeck(const QByteArray& mapping, const QByteArray& deckFile);
    void showImportError(const QString& text);
};
