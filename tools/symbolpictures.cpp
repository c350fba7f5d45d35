// Draws the symbol pictures of the preview into <folder>/symbols/, and the
// raised and lowered forms into symbols/sup/ and symbols/sub/. Every picture
// is 12 pixels high, black on transparent. The glyphs come from DejaVu Sans,
// loaded from its file so the drawing does not depend on the font setup.
//
//   symbolpictures <resource folder>
//
// Run it once after changing a drawing and commit the pictures it writes.
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const int height = 12;
const QString fontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Where the drawing of a picture sits: the whole height, or the upper or
// lower part of it for the raised and lowered forms.
struct Place {
    QString subfolder;
    qreal scale;
    qreal top; // of the drawing's box within the picture
};

const Place places[] = {
    {QStringLiteral("symbols/"), 1.0, 0.0},
    {QStringLiteral("symbols/sup/"), 0.7, 0.0},
    {QStringLiteral("symbols/sub/"), 0.7, height * 0.3},
};

// Draws into a box of the given width and of the picture's height,
// scaled and placed by place.
using Drawing = std::function<void(QPainter &, qreal width)>;

QImage picture(int width, const Place &place, const Drawing &draw)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(0, place.top);
    painter.scale(place.scale, place.scale);
    if (draw)
        draw(painter, width / place.scale);
    return image;
}

Drawing glyph(const QString &family, const QString &text, qreal pixelSize = 11)
{
    return [=](QPainter &painter, qreal width) {
        QFont font(family);
        font.setPixelSize(int(pixelSize));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, text);
    };
}

// Bonds: two or three lines, the lower of a delocalised bond dashed.
Drawing bond(int lines, bool dashedLast)
{
    return [=](QPainter &painter, qreal width) {
        const qreal gap = 3;
        const qreal first = height / 2.0 - gap * (lines - 1) / 2.0;
        for (int i = 0; i < lines; ++i) {
            QPen pen(Qt::black, 1.2);
            if (dashedLast && i == lines - 1)
                pen.setDashPattern({2, 1.5});
            painter.setPen(pen);
            painter.drawLine(QPointF(1, first + i * gap), QPointF(width - 1, first + i * gap));
        }
    };
}

Drawing overbarred(const QString &family, QChar digit)
{
    const Drawing number = glyph(family, QString(digit));
    return [=](QPainter &painter, qreal width) {
        number(painter, width);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QPointF(1, 1.5), QPointF(width - 1, 1.5));
    };
}

// The scheme picture: a small six-membered ring.
void ring(QPainter &painter, qreal width)
{
    QPolygonF hexagon;
    const qreal radius = height / 2.0 - 1;
    for (int corner = 0; corner < 6; ++corner) {
        const qreal angle = 3.14159265358979 / 3 * corner + 3.14159265358979 / 6;
        hexagon << QPointF(width / 2 + radius * std::cos(angle), height / 2.0 + radius * std::sin(angle));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPolygon(hexagon);
}

bool save(const QString &folder, const QString &file, int width, const Drawing &draw, bool everyPlace = true)
{
    for (const Place &place : places) {
        if (!everyPlace && place.scale != 1.0)
            continue;
        QDir().mkpath(folder + QLatin1Char('/') + place.subfolder);
        const QString path = folder + QLatin1Char('/') + place.subfolder + file;
        if (!picture(width, place, draw).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: symbolpictures <resource folder>\n");
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0) {
        std::fprintf(stderr, "cannot load %s (Debian package fonts-dejavu-core)\n", qPrintable(fontFile));
        return 1;
    }
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    const QString folder = QString::fromLocal8Bit(argv[1]);

    struct Symbol {
        const char *file;
        int width;
        Drawing draw;
    };
    const Symbol symbols[] = {
        {"dbnd.png", 12, bond(2, false)},
        {"ddbnd.png", 12, bond(2, true)},
        {"tbnd.png", 12, bond(3, false)},
        {"rarr.png", 12, glyph(family, QStringLiteral("\u2192"))},
        {"larr.png", 12, glyph(family, QStringLiteral("\u2190"))},
        {"infin.png", 12, glyph(family, QStringLiteral("\u221E"))},
        {"sime.png", 10, glyph(family, QStringLiteral("\u2248"))},
        {"sim.png", 10, glyph(family, QStringLiteral("\u223C"))},
        {"ne.png", 10, glyph(family, QStringLiteral("\u2260"))},
        {"lang.png", 6, glyph(family, QStringLiteral("\u27E8"))},
        {"rang.png", 6, glyph(family, QStringLiteral("\u27E9"))},
        {"square.png", 10, glyph(family, QStringLiteral("\u25A1"))},
        {"plusmn.png", 10, glyph(family, QStringLiteral("\u00B1"))},
        {"mnplus.png", 10, glyph(family, QStringLiteral("\u2213"))},
        // Spacers: a thin space before a standard uncertainty, a space
        // between a number and its unit, and a kept blank beside a symbol.
        {"esdsp.png", 2, Drawing()},
        {"unitsp.png", 3, Drawing()},
        {"whitespace.png", 4, Drawing()},
    };
    for (const Symbol &symbol : symbols) {
        if (!save(folder, QLatin1String(symbol.file), symbol.width, symbol.draw))
            return 1;
    }
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QString file = QStringLiteral("bar%1.png").arg(QLatin1Char(digit));
        if (!save(folder, file, 8, overbarred(family, QLatin1Char(digit))))
            return 1;
    }
    if (!save(folder, QStringLiteral("xtla.png"), 12, ring, false))
        return 1;
    std::printf("symbol pictures written under %s/symbols/\n", qPrintable(folder));
    return 0;
}
