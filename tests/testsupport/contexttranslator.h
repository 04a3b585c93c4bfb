#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

// Installed for its lifetime: every text asked for comes back as
// "<context>|<text>", so what a widget shows tells the context it was
// translated in.
class ContextTranslator : public QTranslator
{
public:
    ContextTranslator() { QCoreApplication::installTranslator(this); }
    ~ContextTranslator() override { QCoreApplication::removeTranslator(this); }

    QString translate(const char* context, const char* text, const char*, int) const override
    {
        return QString::fromUtf8(context) + '|' + QString::fromUtf8(text);
    }
    bool isEmpty() const override { return false; }
};
