#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/cuttexts.h"
#include "widgetfixture.h"

#include <QStringList>

namespace {

// The check of cut texts reports a label narrower than its text, a button's
// label wider than its face, a text shortened with an ellipsis and a button
// beyond its window's edge, each once, and passes the texts shown whole.
TEST_F(WidgetTest, TheCutTextCheckReportsEachCutTextOnce)
{
    const std::unique_ptr<QWidget> window = activeWindow(200, 100);
    const auto label = [&](const QString& text, const QRect& place) {
        auto* each = new HVLabel(window.get(), "label");
        each->setText(text);
        each->setGeometry(place);
        each->show();
    };
    label("Whole", QRect(0, 0, 100, 20));
    label("Narrow label", QRect(0, 20, 20, 20));
    label(QString("Short") + QChar(0x2026), QRect(100, 0, 100, 20));
    // Qt writes the labels across the buttons; the faces are 40 pixels wide.
    const auto button = [&](const QString& text, const QRect& place) {
        auto* each = new HVPushButton(window.get(), "button");
        each->setPixmapName("button");
        each->setUseTextEngine(false);
        each->setText(text);
        each->setGeometry(place);
        each->show();
    };
    button("OK", QRect(0, 50, 40, 20));
    button("Wide label", QRect(40, 50, 120, 20));
    button("OK", QRect(180, 75, 40, 20));
    int checked = 0;
    const QStringList cut = QString::fromStdString(cutTexts(*window, checked)).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(checked, 6);
    ASSERT_EQ(cut.size(), 4) << cut.join('\n').toStdString();
    EXPECT_TRUE(cut[0].startsWith("Narrow label: 0 to ")) << cut[0].toStdString();
    EXPECT_EQ(cut[1], QString("Short") + QChar(0x2026) + ": shortened");
    EXPECT_TRUE(cut[2].startsWith("Wide label: ") && cut[2].endsWith(" in 0 to 40")) << cut[2].toStdString();
    EXPECT_EQ(cut[3], "OK: beyond its window");
}

} // namespace
