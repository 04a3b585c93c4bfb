// Lays arbitrary marked-up text out with the bundled fonts and draws it into
// a caller buffer: the first bytes choose the flags, the layout width, the
// point size and the font, the rest is the text. Nothing may crash or touch
// memory outside the buffer.

#include "common/all/datadirectory.h"
#include "common/all/exception.h"
#include "common/kernel/hvtextchunklist.h"
#include "common/kernel/hvtextengine.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

bool startEngine()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "textlayout_fuzzer";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    return HVTextEngine::instance()->hasFontStore();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = startEngine();
    if (!started || size < 4)
        return 0;
    const int flags = (data[0] & 0x7f) | (data[0] & 0x80 ? 0x800 : 0) | (data[1] & 1 ? 0x100 : 0);
    const int width = 8 + data[1] / 2;
    const int pointSize = 1 + data[2] % 40;
    const int fontId = data[3] % 26;
    const int rotation = (data[3] / 26) % 3 == 0 ? 0 : (data[3] / 26) % 3 == 1 ? 90 : -90;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));

    HVTextEngine* engine = HVTextEngine::instance();
    engine->boundingRect(text, pointSize, fontId, flags, QRect(0, 0, width, 96));
    QImage buffer(96, 96, QImage::Format_ARGB32);
    buffer.fill(Qt::transparent);
    engine->setBitmapBits(reinterpret_cast<uint32_t*>(buffer.bits()));
    try {
        engine->drawText(text, pointSize, fontId, nullptr, buffer.rect(), QRect(4, 4, width, 88), 0xff336699, flags,
                         rotation);
    } catch (Exception* exception) {
        // An inline image cannot go into a caller buffer.
        delete exception;
    }
    return 0;
}
