// Draws the payment modules' icons, generic pictures of our own (cards, bank, cheque, parcel),
// into resources/modules/payments/. The pictures are committed; rebuild them with:
//   g++ -fPIC -o /tmp/make-payment-icons scripts/make-payment-icons.cpp $(pkg-config --cflags --libs Qt5Gui)
//   /tmp/make-payment-icons resources/modules/payments
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Side of the square pictures in pixels; the drawing coordinates below are written for this size
// and do not scale with it.
const int SIZE = 160;

QImage canvas()
{
    QImage image(SIZE, SIZE, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before painting.
    image.fill(Qt::transparent);
    return image;
}

// A bank card of one colour with a stripe, a chip and a mark telling the modules apart.
QImage card(const QColor& colour, int mark)
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(12, 36, 136, 92), 12, 12);
    p.setBrush(QColor("#2b2b2b"));
    p.drawRect(QRectF(12, 52, 136, 16));
    p.setPen(QPen(QColor("#b8953a"), 1));
    p.setBrush(QColor("#e8c55a"));
    p.drawRoundedRect(QRectF(26, 84, 26, 22), 3, 3);
    // The white pen is 4 wide and widens each filled mark by 2 pixels on every side.
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(Qt::white);
    // Centre shared by the disc of mark 0 and the ring of mark 5; the other marks are placed
    // around the same area by their own coordinates.
    const QPointF c(118, 100);
    switch (mark) {
    case 0:
        p.drawEllipse(c, 12, 12);
        break;
    case 1:
        // The centres are 18 apart and the radii 10, so the two discs overlap and read as a pair.
        p.drawEllipse(QPointF(108, 100), 10, 10);
        p.drawEllipse(QPointF(126, 100), 10, 10);
        break;
    case 2:
        p.drawPolygon(QPolygonF({QPointF(104, 112), QPointF(118, 88), QPointF(132, 112)}));
        break;
    case 3:
        p.drawPolygon(QPolygonF({QPointF(118, 84), QPointF(132, 100), QPointF(118, 116), QPointF(104, 100)}));
        break;
    case 4:
        // Bars 6 wide start 12 apart; with the pen's 2 pixels on each side, the first covers 98 to
        // 108 and the second starts at 110, leaving a gap of 2.
        for (int x : {100, 112, 124})
            p.drawRect(QRectF(x, 90, 6, 22));
        break;
    case 5:
        // Without a brush only the outline is drawn: a ring from radius 11 to 15.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 13, 13);
        break;
    case 6:
        p.drawRoundedRect(QRectF(104, 86, 28, 28), 4, 4);
        break;
    default: {
        // Takes any mark outside 0 to 6, such as the 7 used in main(). The brush is off because
        // drawPath() would otherwise fill the area enclosed by the curve.
        p.setBrush(Qt::NoBrush);
        QPainterPath wave(QPointF(98, 106));
        wave.cubicTo(QPointF(108, 82), QPointF(124, 122), QPointF(136, 94));
        p.drawPath(wave);
    }
    }
    return image;
}

QImage bank(const QColor& colour)
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(80, 16), QPointF(146, 52), QPointF(14, 52)}));
    p.drawRect(QRectF(20, 56, 120, 10));
    // The columns mirror each other about the middle, x = 80: the first spans 28 to 44 and the
    // last 116 to 132.
    for (int x : {28, 58, 86, 116})
        p.drawRect(QRectF(x, 72, 16, 48));
    p.drawRect(QRectF(14, 126, 132, 14));
    return image;
}

QImage cheque()
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#8a7a4a"), 3));
    p.setBrush(QColor("#f3ecd2"));
    p.drawRoundedRect(QRectF(8, 44, 144, 72), 6, 6);
    p.setPen(QPen(QColor("#8a7a4a"), 2));
    p.drawLine(22, 64, 100, 64);
    p.drawLine(22, 80, 138, 80);
    p.drawLine(22, 96, 70, 96);
    p.setPen(QPen(QColor("#1f3f8a"), 3));
    // Keeps the signature a bare stroke, as drawPath() also fills with the current brush.
    p.setBrush(Qt::NoBrush);
    QPainterPath signature(QPointF(92, 102));
    signature.cubicTo(QPointF(104, 84), QPointF(114, 110), QPointF(138, 92));
    p.drawPath(signature);
    return image;
}

QImage parcel()
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#8a6532"), 3));
    p.setBrush(QColor("#c49a5a"));
    // The outline of the whole box; the three lines after it meet at (80, 80) and divide it into a
    // top and two sides.
    p.drawPolygon(QPolygonF({QPointF(20, 56), QPointF(80, 32), QPointF(140, 56), QPointF(140, 124), QPointF(80, 148),
                             QPointF(20, 124)}));
    p.drawLine(20, 56, 80, 80);
    p.drawLine(80, 80, 140, 56);
    p.drawLine(80, 80, 80, 148);
    p.setPen(QPen(QColor("#b8953a"), 3));
    p.setBrush(QColor("#e8c55a"));
    // Drawn last, so that the disc covers the box's lower right edge.
    p.drawEllipse(QPointF(118, 118), 22, 22);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Without an argument the folder is relative to the working directory, so the program is then
    // to be run from the top of the source tree.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/modules/payments"));
    // Creates missing parent folders too; if that fails, the first save fails and the program
    // returns 1.
    QDir().mkpath(out.path());
    const struct {
        const char* file;
        QImage image;
    } icons[] = {
        {"paypal.png", card(QColor("#1f5fa8"), 0)},
        {"paypal_v2.png", card(QColor("#163f73"), 1)},
        {"stripe.png", card(QColor("#5b4fc9"), 2)},
        {"stripev3.png", card(QColor("#3f34a0"), 3)},
        {"payplug.png", card(QColor("#2f9e6b"), 4)},
        {"payline.png", card(QColor("#c0562b"), 5)},
        {"pagseguro.jpg", card(QColor("#3a9e3a"), 6)},
        {"systempay.jpg", card(QColor("#8a2f6e"), 7)},
        {"wire_transfert.png", bank(QColor("#2c5d8a"))},
        {"atos_generic.png", bank(QColor("#6b6f75"))},
        {"cheque.png", cheque()},
        {"paymentwhendelivery.png", parcel()},
    };
    for (const auto& icon : icons) {
        const QString path = out.filePath(QString::fromLatin1(icon.file));
        QImage image = icon.image;
        // JPEG has no transparency: white behind.
        if (path.endsWith(QLatin1String(".jpg"))) {
            QImage flat(image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            // The temporary painter ends with this statement, so the drawing is finished before
            // the picture is assigned.
            QPainter(&flat).drawImage(0, 0, image);
            image = flat;
        }
        // With no format given, Qt picks it from the file's suffix. Quality is 90 for JPEG and the
        // default, -1, for PNG. The first failure stops the run and leaves the files already
        // written.
        if (!image.save(path, nullptr, path.endsWith(QLatin1String(".jpg")) ? 90 : -1))
            return 1;
    }
    return 0;
}
