#include "common/ui/hvtextstylesheet.h"

#include <QRegularExpression>
#include <QTextDocument>

HVTextStyleSheet::HVTextStyleSheet(const QList<Tag>& tags, const QStringList& hiddenTags)
    : mTags(tags), mHidden(hiddenTags.begin(), hiddenTags.end())
{
    for (const Tag& tag : mTags) {
        if (!tag.colour.isEmpty())
            mCss += QString("%1.%2 { color: %3; }\n").arg(tag.anchor ? "a" : "span", tag.name, tag.colour);
    }
}

QList<HVTextStyleSheet::Tag> HVTextStyleSheet::clientTags()
{
    return {
        {"bluetag", "#ffbf14", false},   {"greentag", "#98ff93", false},      {"errortag", "red", false},
        {"gamemsgtag", "#7de3ff", false}, {"cardanchortag", "#e5c895", true}, {"info", "#ffbf14", false},
        {"lobbymsg", "#7A7A7A", false},  {"chattext", QString(), false},
    };
}

const HVTextStyleSheet::Tag* HVTextStyleSheet::findTag(const QString& name) const
{
    for (const Tag& tag : mTags) {
        if (tag.name == name)
            return &tag;
    }
    return nullptr;
}

QString HVTextStyleSheet::toHtml(const QString& markup) const
{
    static const QRegularExpression tagPattern("<(/?)([A-Za-z][A-Za-z0-9]*)([^>]*)>");
    QString html;
    // The names of the open custom elements, and how many of them are hidden.
    QStringList open;
    int hiddenDepth = 0;
    qsizetype from = 0;
    for (auto match = tagPattern.globalMatch(markup); match.hasNext();) {
        const QRegularExpressionMatch tag = match.next();
        if (hiddenDepth == 0)
            html += markup.mid(from, tag.capturedStart() - from);
        from = tag.capturedEnd();
        const QString name = tag.captured(2).toLower();
        const Tag* custom = findTag(name);
        const bool closing = !tag.captured(1).isEmpty();
        if (!custom) {
            if (hiddenDepth == 0)
                html += tag.captured(0);
            continue;
        }
        if (closing) {
            const qsizetype index = open.lastIndexOf(name);
            if (index < 0)
                continue;
            for (qsizetype i = open.size() - 1; i >= index; --i) {
                if (isHidden(open[i]))
                    --hiddenDepth;
                else if (hiddenDepth == 0)
                    html += findTag(open[i])->anchor ? "</a>" : "</span>";
            }
            open.erase(open.begin() + index, open.end());
            continue;
        }
        if (tag.captured(3).endsWith('/'))
            continue;
        open.append(name);
        if (isHidden(name))
            ++hiddenDepth;
        else if (hiddenDepth == 0)
            html += QString("<%1 class=\"%2\"%3>").arg(custom->anchor ? "a" : "span", name, tag.captured(3));
    }
    if (hiddenDepth == 0)
        html += markup.mid(from);
    for (qsizetype i = open.size() - 1; i >= 0 && hiddenDepth == 0; --i)
        html += findTag(open[i])->anchor ? "</a>" : "</span>";
    return html;
}

void HVTextStyleSheet::apply(QTextDocument& document, const QString& markup) const
{
    document.setDefaultStyleSheet(mCss);
    document.setHtml(toHtml(markup));
}
