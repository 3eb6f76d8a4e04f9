#pragma once
// A merchant at an X server, for tests that run the program itself there.
#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <QtTest>

#include <functional>

// The colour of the dashboard's products tile (lighter under the pointer, darker pressed).
const QColor PRODUCTS_TILE(0xb3, 0x47, 0x00);

// A merchant at an X server: the screen as it shows (read by xwd, package x11-apps), keys and
// clicks sent by xdotool (package xdotool) through the XTest extension, as from a keyboard and mouse.
class MerchantAtXServer
{
public:
    explicit MerchantAtXServer(const QString& display)
        : mDisplay(display)
    {
    }

    // xdotool's output; ok tells whether it ran and ended well.
    QString xdotool(const QStringList& arguments, bool* ok = nullptr) const
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), mDisplay);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        const bool ended = tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
        if (ok)
            *ok = ended;
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // The whole screen; null when it could not be read.
    QImage screen() const
    {
        QProcess tool;
        tool.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-display"), mDisplay});
        if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
            return QImage();
        return fromXwd(tool.readAllStandardOutput());
    }

    // The bounding box of the pixels of those colours on the screen; empty when there are none.
    QRect areaOf(const QList<QColor>& colours) const
    {
        QList<QRgb> wanted;
        for (const QColor& colour : colours)
            wanted << (colour.rgb() & 0xffffff);
        const QImage image = screen();
        int left = image.width(), top = image.height(), right = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (!wanted.contains(line[x] & 0xffffff))
                    continue;
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // Whether the keyboard's focus is on a window of the program of that process.
    bool focusOn(qint64 pid) const
    {
        bool ok = false;
        const QString focused = xdotool({QStringLiteral("getwindowfocus")}, &ok).trimmed();
        if (!ok || focused.isEmpty())
            return false;
        const QStringList windows = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                             QString::number(pid)})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return windows.contains(focused);
    }

    // What a window manager does for a window newly shown: gives the program's shown window the
    // keyboard's focus. Without one, a window shown while the X server still maps the one before
    // may be left without it.
    void focusProgram(qint64 pid) const
    {
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid),
                 QStringLiteral("windowfocus"), QStringLiteral("%1")});
    }

private:
    // An image in X's window dump format, as xwd writes it from a 24-bit screen: pixels of 24 or
    // 32 bits, least significant byte first (blue, green, red).
    static QImage fromXwd(const QByteArray& dump)
    {
        const auto* bytes = reinterpret_cast<const uchar*>(dump.constData());
        const auto field = [bytes](int index) { return qFromBigEndian<quint32>(bytes + 4 * index); };
        if (dump.size() < 100)
            return QImage();
        const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                      bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
        const qint64 start = qint64(headerSize) + 12 * qint64(colours);
        if ((bitsPerPixel != 24 && bitsPerPixel != 32) || byteOrder != 0 || width * bitsPerPixel / 8 > bytesPerLine
            || dump.size() < start + qint64(bytesPerLine) * height)
            return QImage();
        QImage image(int(width), int(height), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            const uchar* pixel = bytes + start + qint64(bytesPerLine) * y;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x, pixel += bitsPerPixel / 8)
                line[x] = qRgb(pixel[2], pixel[1], pixel[0]);
        }
        return image;
    }

    QString mDisplay;
};

// Polls until done() holds or the program has ended, at most a minute; whether it holds.
inline bool waitUntil(const QProcess& program, const std::function<bool()>& done)
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        if (done())
            return true;
        QTest::qWait(100);
    }
    return false;
}

