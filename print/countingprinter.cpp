#include "print/countingprinter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QString>

#include <cmath>

// The engine a painter of the printer paints with: it hands every call on
// to the printer's own engine and counts the text on its way. The painter
// keeps its state in the engine it paints with; the printer's engine reads
// the same state, which is handed on before each call.
class CountingPrinter::Engine : public QPaintEngine
{
public:
    explicit Engine(const QPrinter &printer) : printer(printer) {}

    // The printer's engine of the coming print (its file or printer, or the
    // preview's recording), whose features the painter then relies on.
    void paintOn(QPaintEngine *engine)
    {
        own = engine;
        gccaps = {};
        for (int bit = 0; bit < 32; ++bit) {
            const auto feature = PaintEngineFeature(1u << bit);
            if (own->hasFeature(feature))
                gccaps |= feature;
        }
    }

    bool begin(QPaintDevice *device) override
    {
        own->setPaintDevice(device);
        if (!handOn()->begin(device))
            return false;
        own->setActive(true);
        roomKnown = false;
        sheet = printer.paperRect(QPrinter::DevicePixel);
        if (!printer.fullPage())
            sheet.translate(-printer.pageRect(QPrinter::DevicePixel).topLeft());
        return true;
    }
    bool end() override
    {
        const bool ended = handOn()->end();
        own->setActive(false);
        own->*stateOf = nullptr;
        return ended;
    }
    void updateState(const QPaintEngineState &given) override
    {
        if (given.state() & (DirtyTransform | DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
            roomKnown = false;
        handOn()->updateState(given);
    }

    void drawRects(const QRect *rects, int count) override { handOn()->drawRects(rects, count); }
    void drawRects(const QRectF *rects, int count) override { handOn()->drawRects(rects, count); }
    void drawLines(const QLine *lines, int count) override { handOn()->drawLines(lines, count); }
    void drawLines(const QLineF *lines, int count) override { handOn()->drawLines(lines, count); }
    void drawEllipse(const QRectF &rect) override { handOn()->drawEllipse(rect); }
    void drawEllipse(const QRect &rect) override { handOn()->drawEllipse(rect); }
    void drawPath(const QPainterPath &path) override { handOn()->drawPath(path); }
    void drawPoints(const QPointF *points, int count) override { handOn()->drawPoints(points, count); }
    void drawPoints(const QPoint *points, int count) override { handOn()->drawPoints(points, count); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        handOn()->drawPolygon(points, count, mode);
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        handOn()->drawPolygon(points, count, mode);
    }
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override
    {
        handOn()->drawPixmap(rect, pixmap, source);
    }
    void drawTiledPixmap(const QRectF &rect, const QPixmap &pixmap, const QPointF &from) override
    {
        handOn()->drawTiledPixmap(rect, pixmap, from);
    }
    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override
    {
        handOn()->drawImage(rect, image, source, flags);
    }
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        if (counting)
            count(at, item);
        handOn()->drawTextItem(at, item);
    }
    QPoint coordinateOffset() const override { return own->coordinateOffset(); }
    Type type() const override { return own ? own->type() : User; }

    qint64 counted = 0;
    bool counting = false;

private:
    // The printer's engine, given the painter's present state.
    QPaintEngine *handOn() const
    {
        own->*stateOf = state;
        return own;
    }

    // The characters of item that stand on the sheet within the clip: of
    // a run cut by the sheet's edge or the clip, the share of its width
    // left; of one whose middle is above or below them, none.
    void count(const QPointF &at, const QTextItem &item)
    {
        const int characters = countable(item.text());
        if (characters == 0)
            return;
        const QTransform transform = state->transform();
        const QRectF run = transform.mapRect(
            QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        // The sheet within the clip, as long as neither changes.
        if (!roomKnown) {
            room = sheet;
            QPainter *painter = this->painter();
            if (painter && painter->hasClipping())
                room &= transform.mapRect(painter->clipBoundingRect());
            roomKnown = true;
        }
        const double middle = run.center().y();
        if (middle < room.top() || middle > room.bottom())
            return;
        if (run.width() <= 0) {
            if (run.left() >= room.left() && run.left() <= room.right())
                counted += characters;
            return;
        }
        const double shown = qMin(run.right(), room.right()) - qMax(run.left(), room.left());
        if (shown > 0)
            counted += qint64(std::lround(characters * qMin(1.0, shown / run.width())));
    }

    static QPaintEngineState *QPaintEngine::*const stateOf;

    const QPrinter &printer;
    QPaintEngine *own = nullptr;
    QRectF sheet;
    QRectF room;
    bool roomKnown = false;
};

// The painter's state, which it keeps in this engine, is handed to the
// printer's own.
QPaintEngineState *QPaintEngine::*const CountingPrinter::Engine::stateOf = &CountingPrinter::Engine::state;

CountingPrinter::CountingPrinter(PrinterMode mode) : QPrinter(mode), engine(std::make_unique<Engine>(*this)) {}

CountingPrinter::~CountingPrinter() = default;

QPaintEngine *CountingPrinter::paintEngine() const
{
    // The printer's engine changes as the preview records its pages; a
    // print under way keeps the one it began with.
    if (!engine->isActive())
        engine->paintOn(QPrinter::paintEngine());
    return engine.get();
}

qint64 CountingPrinter::counted() const
{
    return engine->counted;
}

void CountingPrinter::setCounting(bool on)
{
    engine->counting = on;
}

bool CountingPrinter::isCounting() const
{
    return engine->counting;
}

int CountingPrinter::countable(const QString &text)
{
    int count = 0;
    for (const QChar c : text) {
        // Most text is printable ASCII, counted at once; the blanks and
        // controls below it and beside it are not.
        const ushort code = c.unicode();
        if (code > 0x20 && code < 0x7f) {
            ++count;
            continue;
        }
        if (code < 0xa0 || c.isSpace() || c == QChar::ObjectReplacementCharacter)
            continue;
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Other_Format)
            ++count;
    }
    return count;
}

CountingPrinter::Pause::Pause(QPaintDevice *device) : printer(dynamic_cast<CountingPrinter *>(device))
{
    if (printer) {
        was = printer->isCounting();
        printer->setCounting(false);
    }
}

CountingPrinter::Pause::~Pause()
{
    if (printer)
        printer->setCounting(was);
}
