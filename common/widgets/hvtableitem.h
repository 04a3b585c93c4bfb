#pragma once

#include <QSize>
#include <QString>
#include <QTableWidgetItem>

// A cell of a skinned table: its text, drawn as plain or rich text, its
// alignment, the kind of editor it opens and an optional fixed size.
class HVTableItem : public QTableWidgetItem
{
public:
    static constexpr int kRtti = 10101;
    // Text formats: always rich, or rich when the text looks like it.
    static constexpr int kRichText = 1;
    static constexpr int kAutoText = 2;
    // The fixed size's height.
    static constexpr int kFixedHeight = 20;

    HVTableItem();

    int rtti() const { return kRtti; }
    // Qt alignment flags.
    void setAlignment(int alignment);
    int alignment() const { return mAlignment; }
    void setTextFormat(int format) { mTextFormat = format; }
    int textFormat() const { return mTextFormat; }
    // Editors as HVTable numbers them: line, spin box, combo box, none.
    void setEditorType(int editorType) { mEditorType = editorType; }
    int editorType() const { return mEditorType; }
    // A width above 0 fixes the size hint to that width and the fixed
    // height; 0 or less lets the text decide.
    void setFixedWidth(int width);
    // The same text again does nothing; another is measured.
    void setCellText(const QString& text);
    // Whether the text is drawn as a rich document.
    bool drawsRichText() const;

    QVariant data(int role) const override;
    void setData(int role, const QVariant& value) override;

private:
    void measure();

    int mAlignment = Qt::AlignLeft;
    int mTextFormat = kAutoText;
    int mEditorType = 0;
    QSize mMeasuredSize{-1, -1};
    QSize mFixedSize{-1, -1};
    bool mFixedWidth = false;
};
