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
    void importExportDeck() override;

private:
    // The import of the two files' bytes; an empty text when it succeeded,
    // otherwise why it failed.
    QString importDeck(const QByteArray& mapping, const QByteArray& deckFile);
    void showImportError(const QString& text);
};
