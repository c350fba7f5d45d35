// The icons of the window's commands: the desktop's theme for the standard
// actions, pictures drawn here for the program's own commands. Each picture
// is drawn on a 24-unit square, scaled to the size asked for.
#include "services/commandicons.h"

#include "services/kestrowresources.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QStandardPaths>
#include <QVector>

#include <cmath>

namespace
{

// Turns the name of a built-in image into an icon by one of three routes, tried in order: a theme
// icon if themeNames() knows the name, pictures painted in code if drawnNames() lists it, else the
// built-in image. For a painted icon, icon() has drawnPixmap() set up a scaled painter for each
// size, and paint() picks the picture by name and composes it from small helpers such as page()
// and star(). The helpers leave their pen and brush set on the shared painter, so each step sets
// what it needs before drawing. Later shapes cover earlier ones, so the order of drawing matters.
const QColor ink(60, 60, 60);
const QColor paper(255, 255, 255);
const QColor blue(52, 101, 164);
const QColor lightBlue(114, 159, 207);
const QColor green(78, 154, 6);
const QColor yellow(237, 212, 0);
const QColor orange(245, 121, 0);
const QColor red(204, 0, 0);
const QColor violet(117, 80, 123);
const QColor grey(186, 189, 182);

// The standard actions: the built-in image and the theme icon it stands for.
const QHash<QString, QString> &themeNames()
{
    // Built on the first call and shared afterwards. The keys must match the image names exactly,
    // since a name that is not found here goes on to the drawn pictures or the built-in image.
    static const QHash<QString, QString> names{
        {QStringLiteral("fileopen.png"), QStringLiteral("document-open")},
        {QStringLiteral("filesave.png"), QStringLiteral("document-save")},
        {QStringLiteral("editcut.png"), QStringLiteral("edit-cut")},
        {QStringLiteral("editcopy.png"), QStringLiteral("edit-copy")},
        {QStringLiteral("editpaste.png"), QStringLiteral("edit-paste")},
        {QStringLiteral("editundo.png"), QStringLiteral("edit-undo")},
        {QStringLiteral("editredo.png"), QStringLiteral("edit-redo")},
        {QStringLiteral("printpreview/print-24.png"), QStringLiteral("document-print")},
        {QStringLiteral("searchfind.png"), QStringLiteral("edit-find")},
        {QStringLiteral("zoomin.png"), QStringLiteral("zoom-in")},
        {QStringLiteral("zoomouts.png"), QStringLiteral("zoom-out")},
        {QStringLiteral("textbold.png"), QStringLiteral("format-text-bold")},
        {QStringLiteral("textitalic.png"), QStringLiteral("format-text-italic")},
        {QStringLiteral("spellchk.png"), QStringLiteral("tools-check-spelling")},
    };
    return names;
}

QPen pen(const QColor &colour, qreal width = 1.2)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet with a folded corner and lines of text.
void page(QPainter &p, const QRectF &r, int lines = 4)
{
    // The outline cuts the top right corner by this much, and the polyline below draws the flap
    // inside the cut. With lines at 0 the sheet stays blank for callers that draw their own
    // content.
    const qreal fold = 4;
    QPainterPath outline;
    outline.moveTo(r.left(), r.top());
    outline.lineTo(r.right() - fold, r.top());
    outline.lineTo(r.right(), r.top() + fold);
    outline.lineTo(r.right(), r.bottom());
    outline.lineTo(r.left(), r.bottom());
    outline.closeSubpath();
    p.setPen(pen(ink));
    p.setBrush(paper);
    p.drawPath(outline);
    p.drawPolyline(QPolygonF(QVector<QPointF>{
        {r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}}));
    p.setPen(pen(grey, 1.4));
    for (int i = 0; i < lines; ++i) {
        // Lines start 5 below the top edge, 3 apart, and stop 2 short of the bottom. For the
        // layout-one sheet (top 1.5, bottom 22.5) they lie at 6.5 to 18.5; a sixth would fall at
        // 21.5, past the limit of 20.5, so five of the six asked for are drawn.
        const qreal y = r.top() + 5 + i * 3;
        if (y > r.bottom() - 2)
            break;
        // The last line asked for ends 5 short of the right edge instead of 2.5, like the end of a
        // paragraph.
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - (i == lines - 1 ? 5 : 2.5), y));
    }
}

// A person: a head and the shoulders below it.
void person(QPainter &p, qreal x, qreal top, qreal scale, const QColor &colour)
{
    // x is the middle of the figure and top its upper edge; scale changes the shape but not the
    // outline's width. The figure is 16 units high before scaling, so top 6 with scale 1.05 puts
    // its foot at 22.8, still inside the square.
    p.setPen(pen(colour.darker(130), 1));
    p.setBrush(colour);
    p.drawEllipse(QPointF(x, top + 3.6 * scale), 3.4 * scale, 3.4 * scale);
    QPainterPath body;
    body.moveTo(x - 6.5 * scale, top + 16 * scale);
    // The control points at 8 pull the curve up only to 10, which leaves a gap below the head,
    // whose circle ends at 7 (both times scale).
    body.cubicTo(x - 6.5 * scale, top + 8 * scale, x + 6.5 * scale, top + 8 * scale, x + 6.5 * scale, top + 16 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// Eight corners, 45 degrees apart, alternate between the full radius and 0.4 of it, which gives a
// star of four points. Radius 4.5 puts the inner corners 1.8 from the centre.
void star(QPainter &p, const QPointF &centre, qreal radius)
{
    QPolygonF points;
    for (int i = 0; i < 8; ++i) {
        const qreal r = i % 2 ? radius * 0.4 : radius;
        const qreal angle = i * 3.14159265 / 4;
        // The y axis points down, so the minus before the cosine puts the first corner straight
        // above the centre.
        points << centre + QPointF(r * std::sin(angle), -r * std::cos(angle));
    }
    p.setPen(pen(orange, 0.8));
    p.setBrush(yellow);
    p.drawPolygon(points);
}

// The position is fixed, chosen to lie over the lower right of a sheet already drawn; a polyline
// is not filled, so the brush left by page() has no effect.
void tick(QPainter &p)
{
    p.setPen(pen(green, 3));
    p.drawPolyline(QPolygonF(QVector<QPointF>{{10, 15}, {13.5, 19}, {21, 9}}));
}

void magnifier(QPainter &p)
{
    p.setPen(pen(ink, 3));
    // The handle goes first, so that the lens's rim is drawn over its rounded upper end.
    p.drawLine(QPointF(17.5, 17.5), QPointF(21.5, 21.5));
    p.setPen(pen(ink, 1.6));
    // The lens is partly transparent, so the text of the sheet below shows through it.
    p.setBrush(QColor(114, 159, 207, 110));
    p.drawEllipse(QPointF(14, 14), 5, 5);
}

// The first row is tinted as a heading. Both counts must be at least 1, as they divide the size. A
// 15 by 15 grid at (2, 6) with 3 columns and 4 rows gets inner lines at x 7 and 12 and at y 9.75,
// 13.5 and 17.25.
void grid(QPainter &p, const QRectF &r, int columns, int rows)
{
    p.setPen(pen(ink, 1));
    p.setBrush(paper);
    p.drawRect(r);
    p.setBrush(lightBlue);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / rows));
    for (int c = 1; c < columns; ++c)
        p.drawLine(QPointF(r.left() + r.width() * c / columns, r.top()),
                   QPointF(r.left() + r.width() * c / columns, r.bottom()));
    for (int k = 1; k < rows; ++k)
        p.drawLine(QPointF(r.left(), r.top() + r.height() * k / rows),
                   QPointF(r.right(), r.top() + r.height() * k / rows));
}

void wand(QPainter &p, const QPointF &from, const QPointF &to)
{
    p.setPen(pen(ink, 3));
    p.drawLine(from, to);
    p.setPen(pen(paper, 3));
    // Repaints the last fifth of the shaft, at the end named by to, as a light tip. From (9, 21)
    // to (18, 9) the tip starts at (16.2, 11.4).
    p.drawLine(to + (from - to) * 0.2, to);
}

// A sheet with a band across its foot that names a kind of file.
void fileKind(QPainter &p, const QString &label, const QColor &colour)
{
    page(p, QRectF(4.5, 1.5, 15, 21), 3);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1.5, 12, 21, 9), 1.5, 1.5);
    QFont font;
    // A label of four letters, HTML, needs the smaller size to fit the band. Pixel sizes are in
    // the painter's units here, so the text scales with the picture.
    font.setPixelSize(label.size() > 3 ? 6 : 7);
    font.setBold(true);
    p.setFont(font);
    // Text is drawn with the pen, which was switched off for the band; without this line the label
    // would not appear.
    p.setPen(paper);
    p.drawText(QRectF(1.5, 12, 21, 9), Qt::AlignCenter, label);
}

// The print preview's own commands: the kinds of file it exports, its
// column layouts and its line numbers.
void printPreviewPicture(QPainter &p, const QString &command)
{
    // Maps the command part of the image name to the band's text and colour. A match ends the
    // method; a command that neither this table nor the branches below know draws nothing.
    const struct {
        const char *command;
        const char *label;
        QColor colour;
    } kinds[] = {{"pdf", "PDF", red}, {"ps", "PS", violet}, {"rtf", "RTF", blue}, {"htm", "HTML", orange}};
    for (const auto &kind : kinds) {
        if (command == QLatin1String(kind.command))
            return fileKind(p, QLatin1String(kind.label), kind.colour);
    }
    if (command == QLatin1String("layout-one")) {
        page(p, QRectF(4.5, 1.5, 15, 21), 6);
    } else if (command == QLatin1String("layout-two")) {
        // The sheet is asked for without lines, because full-width ones would run across the gap
        // between the columns, from 11 to 13 around the sheet's middle at 12.
        page(p, QRectF(4.5, 1.5, 15, 21), 0);
        p.setPen(pen(grey, 1.4));
        for (int i = 0; i < 5; ++i) {
            const qreal y = 6.5 + i * 3;
            p.drawLine(QPointF(7, y), QPointF(11, y));
            p.drawLine(QPointF(13, y), QPointF(17, y));
        }
    } else if (command == QLatin1String("linenos")) {
        // The sheet sits further right than in the other pictures, leaving a margin at its left
        // for the blue strokes that stand for the numbers.
        page(p, QRectF(7.5, 1.5, 14, 21), 0);
        for (int i = 0; i < 5; ++i) {
            const qreal y = 6.5 + i * 3;
            p.setPen(pen(grey, 1.4));
            p.drawLine(QPointF(10, y), QPointF(19, y));
            p.setPen(pen(blue, 1.4));
            p.drawLine(QPointF(2.5, y), QPointF(i % 2 ? 4.5 : 5.5, y));
        }
    }
}

// The pictures of the program's own commands.
void paint(QPainter &p, const QString &name)
{
    // Each name in drawnNames() needs a branch in this chain, and a new branch needs its name
    // there: a listed name without a branch gives a fully transparent icon, and a branch whose
    // name is not listed is not reached.
    if (name == QLatin1String("cifdic.png")) { // a dictionary
        p.setPen(pen(ink, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(6, 17, 14, 4));
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(4, 2.5, 15.5, 16), 1.5, 1.5);
        p.setPen(pen(blue.darker(150), 1.4));
        p.drawLine(QPointF(7, 3), QPointF(7, 18));
        p.setPen(pen(paper, 1.6));
        p.drawLine(QPointF(10, 7.5), QPointF(16.5, 7.5));
        p.drawLine(QPointF(10, 11), QPointF(15, 11));
    } else if (name == QLatin1String("cifcheck.png")) { // a checked CIF
        page(p, QRectF(3.5, 2, 13, 19));
        tick(p);
    } else if (name == QLatin1String("etal2005.png")) { // citations looked up in the references
        page(p, QRectF(2.5, 2, 13, 18));
        magnifier(p);
    } else if (name == QLatin1String("refs.png")) { // the standard references
        // The rear sheet comes first so that the front one, lower and to the left, covers most of
        // it.
        page(p, QRectF(6, 1.5, 14, 17), 0);
        page(p, QRectF(3, 4.5, 14, 18), 0);
        p.setBrush(blue);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            p.drawEllipse(QPointF(6.5, 10 + i * 4), 1.2, 1.2);
            // fillRect uses neither pen nor brush. Starting at 9.3 with height 1.4 centres the bar
            // on 10, level with its dot.
            p.fillRect(QRectF(9, 9.3 + i * 4, 6, 1.4), grey);
        }
    } else if (name == QLatin1String("trovwiz.png")) { // the paper writing wizard
        page(p, QRectF(2, 3, 13, 18));
        wand(p, QPointF(9, 21), QPointF(18, 9));
        star(p, QPointF(19, 5.5), 4.5);
    } else if (name == QLatin1String("authors.png")) { // the authors
        // The paler figure is drawn first and stands behind the larger one.
        person(p, 15.5, 3, 0.95, lightBlue);
        person(p, 8.5, 6, 1.05, blue);
    } else if (name == QLatin1String("ausave.png")) { // the authors kept in the database
        person(p, 8, 3, 0.95, blue);
        p.setPen(pen(ink, 1));
        p.setBrush(yellow);
        // The path is left open at the top: filling closes it, but no line is stroked there. The
        // ellipse drawn next, centred on the same height of 13, supplies the lid.
        QPainterPath drum;
        drum.moveTo(12.5, 13);
        drum.lineTo(12.5, 20.5);
        drum.cubicTo(12.5, 23, 22, 23, 22, 20.5);
        drum.lineTo(22, 13);
        p.drawPath(drum);
        p.drawEllipse(QRectF(12.5, 11, 9.5, 4));
        p.setPen(pen(green, 2.2));
        p.drawLine(QPointF(17.25, 1.5), QPointF(17.25, 8.5));
        p.drawPolyline(QPolygonF(QVector<QPointF>{{14.5, 6}, {17.25, 8.8}, {20, 6}}));
    } else if (name == QLatin1String("xtl.png")) { // the preprint
        page(p, QRectF(3.5, 1.5, 17, 21), 0);
        p.fillRect(QRectF(6, 4.5, 10, 2.2), blue);
        p.setPen(pen(grey, 1.3));
        for (int i = 0; i < 4; ++i) {
            const qreal y = 10 + i * 3;
            p.drawLine(QPointF(6, y), QPointF(11, y));
            p.drawLine(QPointF(13, y), QPointF(18, y));
        }
    } else if (name == QLatin1String("syntaxhl.png")) { // coloured CIF text
        const struct {
            qreal indent, length;
            QColor colour;
        } lines[] = {{2, 12, blue}, {5, 15, green}, {5, 10, red}, {2, 9, violet}, {5, 13, orange}};
        // The bound must equal the number of entries in lines. The rows are 4 apart, the last one
        // running from 19 to 21.4.
        for (int i = 0; i < 5; ++i)
            p.fillRect(QRectF(lines[i].indent, 3 + i * 4, lines[i].length, 2.4), lines[i].colour);
    } else if (name == QLatin1String("split.png")) { // the two panes
        p.setPen(pen(ink, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(2, 3.5, 20, 17));
        // Inset by half the outline's width, so the bar does not paint over the frame.
        p.fillRect(QRectF(2.5, 4, 19, 3), grey);
        p.setPen(pen(ink, 1.4));
        p.drawLine(QPointF(12, 7), QPointF(12, 20.5));
        p.setPen(pen(blue, 1.3));
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(4, 10 + i * 3), QPointF(10, 10 + i * 3));
            p.drawLine(QPointF(14, 10 + i * 3), QPointF(20, 10 + i * 3));
        }
    } else if (name == QLatin1String("inputwiz.png")) { // a form to fill in
        page(p, QRectF(3, 2, 15, 20), 0);
        p.setPen(pen(ink, 0.9));
        p.setBrush(QColor(238, 238, 236));
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(5.5, 5.5 + i * 5, 10, 3));
        p.setPen(pen(orange.darker(120), 2.6));
        p.drawLine(QPointF(12, 20), QPointF(21, 11));
        p.setPen(pen(ink, 1.2));
        p.drawLine(QPointF(11, 21), QPointF(12, 20));
    } else if (name == QLatin1String("tablewiz.png")) { // a table and its wizard
        grid(p, QRectF(2, 6, 15, 15), 3, 4);
        star(p, QPointF(19, 5), 4.5);
    } else if (name == QLatin1String("eqed.png")) { // an equation
        p.setPen(pen(ink, 1.8));
        p.drawPolyline(QPolygonF(QVector<QPointF>{{2, 13}, {5, 11.5}, {9, 20}, {13.5, 3.5}, {22, 3.5}}));
        p.setPen(pen(blue, 1.6));
        p.drawLine(QPointF(14.5, 8.5), QPointF(20.5, 17));
        p.drawLine(QPointF(20.5, 8.5), QPointF(14.5, 17));
    } else if (name.startsWith(QLatin1String("printpreview/"))) {
        // Removes the 13 characters of the folder, then everything from the last hyphen on.
        // "printpreview/layout-one-24.png" becomes "layout-one": the hyphen inside the command
        // stays, only the size goes.
        printPreviewPicture(p, name.mid(13).section(QLatin1Char('-'), 0, -2));
    } else if (name == QLatin1String("figins.png")) { // a figure
        p.setPen(pen(ink, 1));
        p.setBrush(QColor(200, 225, 245));
        p.drawRect(QRectF(2, 4, 20, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(yellow);
        p.drawEllipse(QPointF(16.5, 8.5), 2.2, 2.2);
        p.setBrush(green);
        p.drawPolygon(QPolygonF(QVector<QPointF>{{2.5, 19.5}, {9, 10}, {13, 15}, {15.5, 12.5}, {21.5, 19.5}}));
    }
}

const QStringList &drawnNames()
{
    static const QStringList names{
        QStringLiteral("cifdic.png"), QStringLiteral("cifcheck.png"), QStringLiteral("etal2005.png"),
        QStringLiteral("refs.png"),   QStringLiteral("trovwiz.png"),  QStringLiteral("authors.png"),
        QStringLiteral("ausave.png"), QStringLiteral("xtl.png"),      QStringLiteral("syntaxhl.png"),
        QStringLiteral("split.png"),  QStringLiteral("inputwiz.png"), QStringLiteral("tablewiz.png"),
        QStringLiteral("eqed.png"),   QStringLiteral("figins.png"),
        QStringLiteral("printpreview/pdf-24.png"), QStringLiteral("printpreview/ps-24.png"),
        QStringLiteral("printpreview/rtf-24.png"), QStringLiteral("printpreview/htm-24.png"),
        QStringLiteral("printpreview/layout-one-24.png"), QStringLiteral("printpreview/layout-two-24.png"),
        QStringLiteral("printpreview/linenos-24.png")};
    return names;
}

// Draws one picture at one size. Being a QPixmap, it needs the application object to exist first.
QPixmap drawnPixmap(const QString &name, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined until filled; what the picture leaves uncovered must be
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on all coordinates are in the 24-unit square: size 48 doubles them. The divisor is
    // a floating-point number because whole-number division would turn 16 / 24 into 0.
    painter.scale(size / 24.0, size / 24.0);
    paint(painter, name);
    return pixmap;
}

// A bare X server offers the theme "hicolor", which holds no action icons:
// the installed Adwaita theme stands in for it.
void chooseTheme()
{
    static bool chosen = false;
    if (chosen)
        return;
    // Set before the test, so the choice is made once per run whichever way it goes. A later
    // change of theme is not examined again.
    chosen = true;
    // One common icon serves as the probe for the whole theme. If it is found, the desktop's
    // settings stay untouched.
    if (QIcon::hasThemeIcon(QStringLiteral("document-open")))
        return;
    // Without a desktop Qt looks for themes in its resources only.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                           QStandardPaths::LocateDirectory)) {
        // The folders Qt already searches keep their place at the front, and none is entered
        // twice.
        if (!paths.contains(folder))
            paths.append(folder);
    }
    QIcon::setThemeSearchPaths(paths);
    // The theme name and search paths belong to the whole application, so this affects all its
    // themed icons, not just those asked for here.
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace

QString commandIcons::themeName(const QString &imageName)
{
    // A name without an entry gives an empty string, which icon() takes as the sign to try the
    // other routes.
    return themeNames().value(imageName);
}

bool commandIcons::drawn(const QString &imageName)
{
    return drawnNames().contains(imageName);
}

QIcon commandIcons::icon(const QString &imageName)
{
    // The built-in images must be registered before an icon refers to their path.
    kestrowResources::init();
    const QIcon builtIn(QStringLiteral(":/images/") + imageName);
    const QString theme = themeName(imageName);
    if (!theme.isEmpty()) {
        // Must come before the lookup, which uses the theme current at that moment. For
        // "editcut.png" the lookup asks for "edit-cut" and falls back to the built-in image.
        chooseTheme();
        return QIcon::fromTheme(theme, builtIn);
    }
    if (!drawn(imageName))
        return builtIn;
    QIcon icon;
    // Each size is painted afresh rather than scaled from another, which keeps the lines sharp.
    // Nothing is cached: each call for a drawn name paints all the sizes again.
    for (const int size : {16, 22, 24, 32, 44, 48})
        icon.addPixmap(drawnPixmap(imageName, size));
    return icon;
}
