#pragma once

#include "common/ui/hvfilterpanelscreen.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class Deck;
class QPainter;
class QSize;
class QWidget;

// Turns card lists into a document of a title and sections, one line per
// card kind, and gives it as an HTML fragment.
class HVDeckPrinter : public QObject
{
    Q_OBJECT

public:
    // (archetype id, count) in the order of first appearance.
    using CardCounts = QList<QPair<int32_t, int32_t>>;
    struct Section
    {
        QString heading;
        QStringList lines;
    };
    using Sections = QList<Section>;

    // Line flags of addSection.
    static constexpr int kTabSeparator = 1;
    static constexpr int kCountWithX = 2;
    static constexpr int kAlwaysCount = 8;
    static constexpr int kCountFirst = 16;
    static constexpr int kNoCount = 32;

    HVDeckPrinter(QObject* parent, const char* name);

    // The lists printed from a filter-panel screen.
    enum CollectionList {
        kCurrentCardPool,
        kHaveList,
        kWantList,
        kTradeList,
    };

    void setParentWidget(QWidget* widget) { mParentWidget = widget; }
    // The screen whose card pool the lists print; also the parent widget.
    void setScreen(HVFilterPanelScreen* screen);
    QWidget* parentWidget() const { return mParentWidget; }

    // Counts the ids: each new id is appended with 1, a repeated one adds 1.
    static CardCounts countCards(const std::vector<int32_t>& archetypeIDs);

    // The deck's title and sections as HTML; the texts are escaped.
    virtual QString deckListHtml(const Deck* deck);
    // Prints the deck's title and sections through the system's print
    // dialog; nothing when the user cancels.
    virtual void printDeck(const Deck* deck);
    // The deck's id as the title and a "Draw deck" section; nothing for a
    // null deck.
    virtual void printDrawDeck(const Deck* deck, QString& title, Sections& sections);
    // Appends a section of one line per known archetype; unknown archetypes
    // are left out, an empty list adds nothing. "%1" in the heading becomes
    // the total count.
    virtual void addSection(const QString& heading, const CardCounts& counts, Sections& sections,
                            int flags);

    // The title "<collection> (<n> cards)" and the list's one section, with
    // the count first and a tab; false without a screen, card pool or
    // collection.
    bool collectionDocument(CollectionList list, QString& title, Sections& sections);

    // The document as an HTML fragment. The title, headings and lines are
    // escaped: a deck id the user typed or a card name holding "<" or "&"
    // would otherwise open a tag or an entity and spoil the mail's body.
    static QString toHtml(const QString& title, const Sections& sections);
    // Draws the document on pages of the size in two columns, with the page
    // decorations on every page; newPage starts the next page.
    static void drawDocument(QPainter& painter, const QSize& page, const std::function<void()>& newPage,
                             const QString& title, const Sections& sections);
    // Where a column starts and where it must break.
    static constexpr int kMargin = 72;
    static constexpr int kFirstLineY = 136;
    static constexpr int kRightColumnY = 286;
    static constexpr int kBottomReserve = 150;

public slots:
    void doPrintCurrentCardPool();
    void doPrintHaveList();
    void doPrintWantList();
    void doPrintTradeList();

protected:
    void print(const QString& title, const Sections& sections);
    // The deck's id as the title and the section of its cards under the
    // heading, where "%1" becomes the number of cards.
    void addDrawDeck(const Deck& deck, const QString& heading, QString& title, Sections& sections);

private:
    void printCollectionList(CollectionList list);

    QWidget* mParentWidget = nullptr;
    QPointer<HVFilterPanelScreen> mScreen;
};
