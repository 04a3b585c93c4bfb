/*
 * Accepts a deck only if it is a VXDeck whose race is not 0, and otherwise explains the refusal in
 * a modal box before returning.
 */
#include "client/ui/vxdeckcheck.h"

#include "common/ui/hvgenericdialog.h"
#include "rules/property/vxdeck.h"

#include <QCoreApplication>
#include <QPointer>

bool VXDeckCheck::acceptDeck(QWidget* dialog, const Deck* deck, const char* context)
{
    // The cast gives null for a null deck as well as for another kind of deck, so both get the
    // message about the file; a VXDeck with race 0 gets the one about the race.
    const auto* gameDeck = dynamic_cast<const VXDeck*>(deck);
    if (gameDeck && gameDeck->getRace() != 0)
        return true;
    const char* message =
        gameDeck ? QT_TRANSLATE_NOOP("VXDeckCheck",
                                     "The file did not contain a valid Deck. You must have a valid Race set on your deck.")
                 : QT_TRANSLATE_NOOP("VXDeckCheck", "The file did not contain a valid Deck. Please verify that the "
                                                    "file exists and is not corrupted.");
    showErrorBox(dialog, QCoreApplication::translate(context, message));
    return false;
}

void VXDeckCheck::showErrorBox(QWidget* dialog, const QString& text)
{
    // Closing deletes the box, which sets the QPointer to null. The delete after exec then does
    // nothing, and otherwise frees a box that still exists.
    QPointer<HVGenericDialog> error =
        new HVGenericDialog(dialog, "errordialog", Qt::Window | Qt::FramelessWindowHint);
    error->setAttribute(Qt::WA_DeleteOnClose);
    error->buildFrame();
    error->setFixedSize(kErrorWidth, kErrorHeight);
    error->setupOkMessage(text, true);
    error->exec();
    delete error.data();
}
