// Feeds arbitrary received texts to a chat panel as lines of peers: the first
// byte chooses the sender, the second the target, the rest is the text.
// Nothing may crash, and no line of the view may hold a tag that the panel
// did not write itself: peer markup always shows as text.

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/networkservice.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvchattext.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Qt's font set-up keeps fontconfig's caches for the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

HVChatPanel* startPanel()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "chatpanel_fuzzer";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    HVSettings::sCompanyName = "vexhall.example";
    HVSettings::sProductName = "Vexhall";
    HVSettings::sBaseDirName = "Vexhall";
    NetworkService::sDefaultHost = "chat.fuzz.invalid";
    NetworkService::sDefaultPort = 1;
    // Peers whose names hold markup of their own.
    const char* names[] = {"Ann", "<b>Eve</b>", "Mal&lory", "<a href='x'>Link</a>"};
    for (int id = 1; id <= 4; ++id)
        AccountRegistry::instance()->findOrCreate(id)->setName(names[id - 1]);
    auto* panel = new HVChatPanel(nullptr, "chatPanel", 0);
    panel->setShowUserList(false);
    panel->buildPanel();
    return panel;
}

// Whether every tag of the line is one of the panel's own chat tags.
bool onlyOwnTags(const QString& line)
{
    static const QRegularExpression tag("<\\s*/?\\s*([^\\s/>]*)");
    static const QSet<QString> own{"chattext", "bluetag", "greentag"};
    for (auto match = tag.globalMatch(line); match.hasNext();) {
        if (!own.contains(match.next().captured(1)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HVChatPanel* panel = startPanel();
    if (size < 2)
        return 0;
    const int sender = 1 + data[0] % 5;
    const int target = data[1] % 6;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    panel->clearChat();
    panel->internalTextReceived(0, target, text, 1, sender);
    for (const QString& line : panel->chatText()->lines()) {
        if (!onlyOwnTags(line))
            std::abort();
    }
    return 0;
}
