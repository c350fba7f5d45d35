#include "print/countingprinter.h"

#include <QHash>
#include <QMap>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QTextDocument>
#include <QTextLayout>
#include <QVector>

#include <algorithm>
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
    // The innermost source named, and the item of the paper counted for.
    const From *from = nullptr;
    int paperItem = -1;

    // A character's place in the paper: a document and a position in it.
    using Place = QPair<const void *, int>;
    // A run counted at its place: its text, its characters, and those of
    // them counted.
    struct Run {
        Place place;
        QString text;
        int characters = 0;
        int share = 0;
    };
    struct Count {
        qint64 unplaced = 0;
        QVector<Run> runs;
    };
    QHash<int, Count> tallies;

    bool keeping = false;
    QHash<const void *, QMap<int, QChar>> keptPlaced; // by document, each character at its place
    QStringList keptUnplaced;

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
                record(transform.map(at), item, characters, characters);
            return;
        }
        const double shown = qMin(run.right(), room.right()) - qMax(run.left(), room.left());
        if (shown > 0)
            record(transform.map(at), item, characters, int(std::lround(characters * qMin(1.0, shown / run.width()))));
    }

    // Counts share of the characters of a run drawn at the device's point
    // at, by its place where a source names it.
    void record(const QPointF &at, const QTextItem &run, int characters, int share)
    {
        counted += share;
        if (paperItem < 0 && !keeping)
            return;
        Place place;
        const bool placed = placeOf(at, run, &place);
        if (paperItem >= 0) {
            Count &count = tallies[paperItem];
            if (!placed)
                count.unplaced += share;
            else
                count.runs.append({place, run.text(), characters, share});
        }
        if (keeping && share == characters) {
            const QString text = run.text();
            if (!placed) {
                keptUnplaced << text;
            } else {
                QMap<int, QChar> &kept = keptPlaced[place.first];
                for (int i = 0; i < text.size(); ++i)
                    kept.insert(place.second + i, text.at(i));
            }
        }
    }

    // The place in the paper of the first character of the run drawn at
    // the device's point at (its left end on its base line), where a
    // source names it.
    bool placeOf(const QPointF &at, const QTextItem &run, Place *place) const
    {
        if (!from)
            return false;
        const QPointF named = from->toNamed.map(at);
        Placed placed = from->placed;
        if (from->finder && !from->finder->find(named, &placed))
            return false;
        if (!placed.layout || !placed.document)
            return false;
        const QPointF local = named - placed.origin;
        const int line = placed.line >= 0 ? placed.line : lineAt(*placed.layout, local.y());
        if (line < 0 || line >= placed.layout->lineCount())
            return false;
        const QTextLine drawn = placed.layout->lineAt(line);
        *place = {placed.document, placed.position + startOf(run, placed.block, drawn, drawn.xToCursor(local.x()))};
        return true;
    }

    // Where in its paragraph a run of line begins whose left end is at
    // index: there, or next to it where a character of no width there (a
    // zero-width space, a soft hyphen) leaves it open, whichever holds the
    // run's first characters.
    static int startOf(const QTextItem &run, const QTextBlock &block, const QTextLine &line, int index)
    {
        const QTextDocument *doc = block.document();
        if (!doc)
            return index;
        const QString text = run.text().left(4);
        const auto holds = [&](int start) {
            if (start < line.textStart() || start + text.size() > line.textStart() + line.textLength())
                return false;
            for (int i = 0; i < text.size(); ++i) {
                if (doc->characterAt(block.position() + start + i) != text.at(i))
                    return false;
            }
            return true;
        };
        for (int offset : {0, 1, -1, 2, -2}) {
            if (holds(index + offset))
                return index + offset;
        }
        return index;
    }

    // The line of layout whose height holds y (a base line), the nearest
    // within a unit of its top or foot; -1 where none does.
    static int lineAt(const QTextLayout &layout, double y)
    {
        int low = 0;
        int high = layout.lineCount();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            const QTextLine line = layout.lineAt(middle);
            if (line.y() + line.height() + 1 < y)
                low = middle + 1;
            else
                high = middle;
        }
        if (low >= layout.lineCount() || layout.lineAt(low).y() - 1 > y)
            return -1;
        return low;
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

void CountingPrinter::countFor(int item)
{
    engine->paperItem = item;
}

CountingPrinter::Tally CountingPrinter::tally(int item) const
{
    Tally tally;
    const auto found = engine->tallies.constFind(item);
    if (found == engine->tallies.constEnd())
        return tally;
    tally.once = found->unplaced;
    // The runs in the order of their places: the part of a run at places
    // that a run before it covers reached the sheet again (also where the
    // lines of two layouts of one text cut it otherwise). Of a run that
    // reached it in part, its share is taken in proportion.
    QVector<Engine::Run> runs = found->runs;
    std::sort(runs.begin(), runs.end(),
              [](const Engine::Run &a, const Engine::Run &b) { return a.place < b.place; });
    Engine::Place covered(nullptr, 0); // the end of the places covered, in its document
    for (const Engine::Run &run : qAsConst(runs)) {
        if (run.place.first != covered.first)
            covered = run.place;
        const int end = run.place.second + int(run.text.size());
        const int covers = qMax(0, covered.second - run.place.second);
        const int fresh = covers == 0 ? run.characters : covers >= run.text.size() ? 0 : countable(run.text.mid(covers));
        const qint64 once = run.share == run.characters
                                ? fresh
                                : qint64(std::lround(double(run.share) * fresh / qMax(1, run.characters)));
        tally.once += once;
        tally.again += run.share - once;
        covered.second = qMax(covered.second, end);
    }
    return tally;
}

void CountingPrinter::clearTallies()
{
    engine->tallies.clear();
}

void CountingPrinter::setKeepingText(bool on)
{
    engine->keeping = on;
    if (!on) {
        engine->keptPlaced.clear();
        engine->keptUnplaced.clear();
    }
}

QStringList CountingPrinter::keptText() const
{
    QStringList kept;
    for (const QMap<int, QChar> &document : qAsConst(engine->keptPlaced)) {
        int next = -1;
        for (auto it = document.constBegin(); it != document.constEnd(); ++it) {
            if (it.key() != next)
                kept << QString();
            kept.last() += it.value();
            next = it.key() + 1;
        }
    }
    return kept + engine->keptUnplaced;
}

CountingPrinter::From::From(QPainter *painter, const Placed &placed) : placed(placed)
{
    name(painter);
}

CountingPrinter::From::From(QPainter *painter, const Finder &finder) : finder(&finder)
{
    name(painter);
}

void CountingPrinter::From::name(QPainter *painter)
{
    printer = dynamic_cast<CountingPrinter *>(painter->device());
    if (!printer)
        return;
    toNamed = painter->combinedTransform().inverted();
    outer = printer->engine->from;
    printer->engine->from = this;
}

CountingPrinter::From::~From()
{
    if (printer)
        printer->engine->from = outer;
}
