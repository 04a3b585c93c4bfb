#pragma once

#include "testsupport/qtapplication.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

// Installed for its lifetime: every text asked for comes back as
// "<context>|<text>", so what a widget shows tells the context it was
// translated in. Translators are installed on the application object, so
// it makes that object when no test before it has.
class ContextTranslator : public QTranslator
{
public:
    ContextTranslator()
    {
        testApplication();
        QCoreApplication::installTranslator(this);
    }
    ~ContextTranslator() override { QCoreApplication::removeTranslator(this); }

    QString translate(const char* context, const char* text, const char*, int) const override
    {
        return QString::fromUtf8(context) + '|' + QString::fromUtf8(text);
    }
    bool isEmpty() const override { return false; }
};
