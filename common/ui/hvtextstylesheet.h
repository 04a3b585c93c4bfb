#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QTextDocument;

// The chat and game-message markup of the rich-text views: custom tags
// ("bluetag", "gamemsgtag", ...) become spans, or links, of the tag's class,
// coloured by the sheet's rules. A sheet may hide some of the tags: their
// elements, contents and all, are dropped before the text is rendered.
class HVTextStyleSheet
{
public:
    struct Tag
    {
        QString name;
        // The rule's colour; none when empty.
        QString colour;
        // The tag is a link.
        bool anchor = false;
    };

    HVTextStyleSheet(const QList<Tag>& tags, const QStringList& hiddenTags);

    // The tags of the client's views, with the colours they are drawn in.
    static QList<Tag> clientTags();

    // The markup as Qt rich text: custom tags replaced, hidden ones dropped.
    QString toHtml(const QString& markup) const;
    // The rules of the tags' classes.
    const QString& css() const { return mCss; }
    bool isHidden(const QString& tag) const { return mHidden.contains(tag); }
    // Gives the document the sheet's rules and the markup.
    void apply(QTextDocument& document, const QString& markup) const;

private:
    const Tag* findTag(const QString& name) const;

    QList<Tag> mTags;
    QSet<QString> mHidden;
    QString mCss;
};
