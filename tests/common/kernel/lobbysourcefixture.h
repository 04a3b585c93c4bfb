/*
 * Shared ground for tests of lobby data sources: it prepares a registered room, an account id in
 * the settings and helpers that read tables, lists, labels and dialogs as a user would see them.
 * Tests file lobbies under the room with child, let a source work on them, and compare the texts
 * these helpers return. Dialogs are found among the application's top-level windows, so each one
 * has to be closed before the next is looked for.
 */
#pragma once

#include "common/kernel/hvsettings.h"
#include "common/lobby/lobbyfixture.h"
#include "common/lobby/match.h"
#include "common/networking/serverregion.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/values.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTreeWidget>

#include <memory>
#include <vector>

// A lobby room with matches and tournaments under it, the settings of a
// logged-in account and the information dialogs the data sources open.
class LobbySourceFixture : public LobbyFixture
{
protected:
    static constexpr int32_t kMe = 40;
    static constexpr int32_t kRoomID = 3;

    void SetUp() override
    {
        LobbyFixture::SetUp();
        testApplication();
        HVSettings::setAccountID(kMe);
        mRoom = registered(kRoomID);
    }
    // Dialogs go first, while the lobbies they were opened for still exist. The region is
    // process-wide, so it is set back to 0 to keep one test from affecting the next.
    void TearDown() override
    {
        closeDialogs();
        setServerRegion(0);
        LobbyFixture::TearDown();
    }

    // A lobby of the type filed under the room.
    template <class T = Lobby>
    T* child(int32_t groupID, int32_t lobbyType = Lobby::kGeneralRoomType, const std::string& title = "")
    {
        // The id must be new within the test. The lobby is filed under mRoom, so SetUp has to have
        // run.
        T* lobby = registered<T>(groupID, lobbyType);
        lobby->setFirstSetProperty(Lobby::kTitleKey, stringValue(title));
        lobby->setContainer(mRoom);
        return lobby;
    }

    // The table's column as texts, top to bottom.
    static QStringList columnTexts(const HVTable& table, int column)
    {
        // A missing cell becomes an empty text, so positions in the list still match the table's
        // rows.
        QStringList texts;
        for (int row = 0; row < table.rowCount(); ++row)
            texts.append(table.item(row, column) ? table.item(row, column)->text() : QString());
        return texts;
    }

    static QStringList rowTexts(const QTreeWidget& list, int column)
    {
        QStringList texts;
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            texts.append(list.topLevelItem(row)->text(column));
        return texts;
    }

    // A press and a release of the left button in the middle of the widget.
    static void click(QWidget& widget)
    {
        const QPointF centre = QRectF(widget.rect()).center();
        // The release event carries no pressed buttons, because Qt leaves the button just released
        // out of that state. The events are sent, not posted, so the widget has handled both on
        // return.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, centre, widget.mapToGlobal(centre),
                              Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&widget, &event);
        }
    }

    // How many separate lines of text the label shows on screen.
    static int drawnLines(HVLabel& label, int width)
    {
        // The height is fitted to the width first; otherwise wrapped lines could be cut off and go
        // uncounted.
        label.resize(width, label.heightForWidth(width));
        const QImage image = label.grab().toImage();
        int lines = 0;
        bool inLine = false;
        // Scans pixel rows from the top and counts each change from blank to inked: ink in rows 3
        // to 9 and 14 to 20 gives 2. It relies on dark text over a light background with a blank
        // row between lines.
        for (int y = 0; y < image.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = qGray(image.pixel(x, y)) < 100;
            if (ink && !inLine)
                ++lines;
            inLine = ink;
        }
        return lines;
    }

    static void processEvents() { QCoreApplication::processEvents(); }

    static std::vector<HVGenericDialog*> openDialogs()
    {
        std::vector<HVGenericDialog*> dialogs;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Closed dialogs may still exist while they wait for deletion, so the hidden ones are
            // left out.
            if (auto* dialog = qobject_cast<HVGenericDialog*>(widget); dialog && dialog->isVisible())
                dialogs.push_back(dialog);
        }
        return dialogs;
    }

    static void closeDialogs()
    {
        for (HVGenericDialog* dialog : openDialogs())
            dialog->close();
        // Deferred deletions are carried out here explicitly, because processEvents alone does not
        // handle them outside a running event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The one dialog open, with its text label.
    static HVGenericDialog* onlyDialog()
    {
        const std::vector<HVGenericDialog*> dialogs = openDialogs();
        // Null stands for no dialog as well as for several, so a test that checks for null also
        // notices one left open.
        return dialogs.size() == 1 ? dialogs.front() : nullptr;
    }

    TemporarySettings mSettings;
    Lobby* mRoom = nullptr;
};
