/*
 * Runs two in-place text cleaners over a table of inputs and compares the results; each case names
 * its cleaner, so both share one loop.
 */
#include "common/kernel/textcleaning.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(TextCleaningTest, PunctuationAndMarkupBecomeWhatTheClientShows)
{
    struct Case {
        std::function<void(QString&)> clean;
        QString text;
        QString expected;
    };
    // Single quotes and the dash turn into plain ASCII, while double quotes become their curly
    // Unicode forms. 0x80 has to stay as it is. The near miss <symbolic> guards against matching a
    // tag by its prefix, and the last case shows that the character cleaner leaves markup alone.
    const Case cases[] = {
        {fixCp1252Characters, QString("it") + QChar(0x91) + "s", "it's"},
        {fixCp1252Characters, QString("it") + QChar(0x92) + "s", "it's"},
        {fixCp1252Characters, QString(QChar(0x93)) + "Go" + QChar(0x94), QString(QChar(0x201C)) + "Go" + QChar(0x201D)},
        {fixCp1252Characters, QString("1") + QChar(0x96) + "2", "1-2"},
        {fixCp1252Characters, QString("Vexhall") + QChar(0x99), QString("Vexhall") + QChar(0x2122)},
        {fixCp1252Characters, QString("c") + QChar(0x9C) + "ur", QString("c") + QChar(0x0153) + "ur"},
        {fixCp1252Characters, QString("5") + QChar(0x80), QString("5") + QChar(0x80)},
        {convertSymbolMarkup, "Pay <symbol>L</symbol>.", "Pay <font color='black' size='+1' face='FENWSymbols'>L</font>."},
        {convertSymbolMarkup, "<cardtitle cardid=42>Scout</cardtitle>", "<cardanchortag href=42>Scout</cardanchortag>"},
        {convertSymbolMarkup, "<b>No symbols</b> & <symbolic>", "<b>No symbols</b> & <symbolic>"},
        {fixCp1252Characters, "<symbol>L</symbol>", "<symbol>L</symbol>"},
    };
    for (const Case& each : cases) {
        QString text = each.text;
        each.clean(text);
        EXPECT_EQ(text, each.expected) << each.text.toStdString();
    }
}

} // namespace
