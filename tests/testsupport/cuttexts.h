#pragma once

#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"

#include <QFontMetrics>
#include <QWidget>

#include <string>

// Texts cut off in a dialog: a one-line text wider than its label or button.

// The width the text takes on one line: the engine's for engine text,
// else the widget's font's.
inline int writtenWidth(const QString& text, bool engine, int size, int face, const QFont& font)
{
    if (engine)
        return HVTextEngine::instance()->boundingRect(text, size, face, 0, QRect(0, 0, 4000, 400)).width();
    return QFontMetrics(font).horizontalAdvance(text);
}

// Each shown label and button whose text is wider than itself; checked
// counts the texts looked at.
inline std::string cutTexts(const QWidget& dialog, int& checked)
{
    std::string cut;
    checked = 0;
    const auto note = [&cut, &checked](const QString& text, int written, int width) {
        ++checked;
        if (written > width)
            cut += text.toStdString() + ": " + std::to_string(written) + " in " + std::to_string(width) + "\n";
    };
    for (const HVLabel* label : dialog.findChildren<HVLabel*>())
        if (label->isVisible() && !label->text().isEmpty() && !label->wordWrap() && label->pixmap().isNull())
            note(label->text(),
                 writtenWidth(label->text(), label->useTextEngine(), label->fontSize(), label->fontFace(),
                              label->font()),
                 label->width());
    for (const HVPushButton* button : dialog.findChildren<HVPushButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            note(button->text(),
                 writtenWidth(button->text(), button->useTextEngine(), button->fontSize(), button->fontFace(),
                              button->font()),
                 button->width());
    return cut;
}
