#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class Deck;
class DeckLegalityResult;
class HVContainerBG;
class HVTextEdit;
class QFrame;
class QGridLayout;
class QVBoxLayout;

// How a deck fares against the play formats: a grid per format category
// (basic, draft, special) with a row per checked format and a cell per
// section of the check, each a positive, warning or negative box that
// explains itself, when clicked, in the text area below. The deck-builder
// utilities hold the rules; the validator asks them and draws the answer.
class HVDeckValidator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCategoryCount = 3;
    // The tab of the basic formats, chosen after a check of every format.
    static constexpr int kBasicFormatsTab = 2;

    HVDeckValidator(QWidget* parent, const char* name);

    virtual void build();

    // The frame panel of the dialog showing the validator; a panel shows its
    // help button on the validation topic.
    void setContainerBG(HVContainerBG* container);
    // Checks the deck against one format and adds the format's row to the
    // grid of its category; true when the deck is legal in it.
    bool validateFormat(Deck* deck, int format, bool checkOwnership, const QString& accountID);
    // Checks the deck against every format of the rules, each on the tab of
    // its category in the frame panel; false without a panel or when the
    // deck fails a format.
    bool validateAllFormats(Deck* deck, bool checkOwnership, const QString& accountID);
    // Shows, below the explanation, the formats of the list in which the
    // deck is legal; nothing when it is legal in none.
    void listPossibleFormats(Deck* deck, const QList<int>& formats, bool checkOwnership, const QString& accountID);
    void showFormatCategory(int format);
    // Shows the category's grid alone.
    void showCategory(int category);

    QFrame* gridFrame(int category) const { return mGridFrames[category]; }
    QGridLayout* grid(int category) const { return mGrids[category]; }
    HVTextEdit* explanation() const { return mExplanation; }
    HVTextEdit* possibleFormats() const { return mPossibleFormats; }

public slots:
    void handleTabSelected(int tab);
    // Shows the text in the explanation area, scrolled to the top.
    void setText(const QString& text);

private:
    void buildGrid(int category);
    void addFormatRow(int format, const DeckLegalityResult& result, bool checkOwnership);
    void addResultCell(QGridLayout* grid, QWidget* frame, int section, const DeckLegalityResult& result, int row,
                       int column);
    // The category's grid index; an unknown category is the basic one.
    static int categoryOfFormat(int format);
    // Tabs 0, 1 and 2 show the special, draft and basic formats.
    static int categoryOfTab(int tab);

    std::array<QFrame*, kCategoryCount> mGridFrames{};
    std::array<QGridLayout*, kCategoryCount> mGrids{};
    HVTextEdit* mExplanation = nullptr;
    HVContainerBG* mContainerBG = nullptr;
    QVBoxLayout* mLayout = nullptr;
    HVTextEdit* mPossibleFormats = nullptr;
};
