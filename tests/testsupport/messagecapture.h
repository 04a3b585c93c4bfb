#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

// Collects the texts of Qt's debug, warning and critical messages while it
// lives and puts the previous handler back afterwards. One at a time.
class MessageCapture
{
public:
    MessageCapture()
    {
        sTexts = &mTexts;
        mPrevious = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { sTexts->push_back(text.toStdString()); });
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(mPrevious);
        sTexts = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<std::string>& texts() const { return mTexts; }
    bool contains(const std::string& text) const
    {
        for (const std::string& each : mTexts) {
            if (each == text)
                return true;
        }
        return false;
    }
    void clear() { mTexts.clear(); }

private:
    inline static std::vector<std::string>* sTexts = nullptr;
    std::vector<std::string> mTexts;
    QtMessageHandler mPrevious = nullptr;
};
