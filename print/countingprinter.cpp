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
#include <iterator>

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
        // The documents of another print may stand where those of the last
        // one stood.
        rightToLeftDocuments.clear();
        checkedBlock = QTextBlock();
        textBlock = QTextBlock();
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
    // A run counted at its place: where it was drawn from (the document
    // and position of its first character there, where known), how many
    // places it covers, its characters, and those of them counted.
    struct Run {
        Place place;
        const QTextDocument *drawn = nullptr;
        int drawnAt = 0;
        int length = 0;
        int characters = 0;
        int share = 0;
    };
    struct Count {
        qint64 unplaced = 0;
        QVector<Run> runs;
    };
    QHash<int, Count> tallies;
    Count *countedFor = nullptr; // that of the item counted for
    // Where the run placed last was drawn from, where known.
    const QTextDocument *drawnFrom = nullptr;
    int drawnAt = 0;

    // Which documents printed hold text read from right to left, and of the
    // paragraph checked last.
    QHash<const QTextDocument *, bool> rightToLeftDocuments;
    QTextBlock checkedBlock;
    bool checkedRightToLeft = false;
    // The text of the paragraph placed last.
    QTextBlock textBlock;
    QString blockText;

    bool keeping = false;
    // The format characters (a zero-width space, a soft hyphen) that follow
    // the run last placed in its paragraph, kept with it: a line that breaks
    // at one leaves it undrawn, and the characters on either side stand
    // next to each other in the paper all the same.
    QString formatAfter;
    QHash<const void *, QMap<int, QChar>> keptPlaced; // by document, each character at its place
    QStringList keptUnplaced;

    // The run placed last: its layout, its line, where it ends (from the
    // layout's origin, which stands at origin across in the painter's
    // coordinates of the source) and where its text ends.
    struct Last {
        const QTextLayout *layout = nullptr;
        int line = -1;
        double right = 0;
        int next = 0;
        double origin = 0;
    } last;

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
        const QString text = item.text();
        const QTransform transform = state->transform();
        const int characters = countable(text);
        if (characters == 0) {
            // A run of blanks: the run after it on its line goes on from it.
            if (from && last.layout && transform == from->named && qAbs(at.x() - (last.right + last.origin)) < 0.5) {
                last.right += item.width();
                last.next += text.size();
            } else {
                last = {};
            }
            return;
        }
        Place place;
        const bool placed = (paperItem >= 0 || keeping) && placeOf(at, transform, text, item.width(), &place);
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
                record(placed ? &place : nullptr, text, characters, characters);
            return;
        }
        const double shown = qMin(run.right(), room.right()) - qMax(run.left(), room.left());
        if (shown > 0)
            record(placed ? &place : nullptr, text, characters,
                   int(std::lround(characters * qMin(1.0, shown / run.width()))));
    }

    // Counts share of the characters of a run of text, at its place where
    // it is known.
    void record(const Place *place, const QString &text, int characters, int share)
    {
        counted += share;
        if (paperItem >= 0) {
            Count &count = *countedFor;
            if (!place)
                count.unplaced += share;
            else
                count.runs.append({*place, drawnFrom, drawnAt, int(text.size()), characters, share});
        }
        if (keeping && share == characters) {
            if (!place) {
                keptUnplaced << text;
            } else {
                QMap<int, QChar> &kept = keptPlaced[place->first];
                for (int i = 0; i < text.size(); ++i)
                    kept.insert(place->second + i, text.at(i));
                for (int i = 0; i < formatAfter.size(); ++i)
                    kept.insert(place->second + int(text.size()) + i, formatAfter.at(i));
            }
        }
    }

    // The place in the paper of the first character of the run of text as
    // wide as width drawn at the painter's point at (its left end on its
    // base line) under transform, where a source names it: in the first
    // paragraph of those that the source finds there that holds the run's
    // characters there.
    bool placeOf(const QPointF &at, const QTransform &transform, const QString &text, double width, Place *place)
    {
        if (!from)
            return false;
        // Where the painter's coordinates have not changed since the source
        // was named, as they do not within a layout's draw, the point as
        // given.
        const QPointF named = transform == from->named ? at : from->named.inverted().map(transform.map(at));
        for (int candidate = 0; candidate < 4; ++candidate) {
            Placed placed = from->placed;
            if (from->finder ? !from->finder->find(named, candidate, &placed) : candidate > 0)
                break;
            if (placeIn(placed, named, text, width, place))
                return true;
        }
        last = {};
        return false;
    }

    // The place of the run in the paragraph placed. The runs of a line are
    // drawn one after the other: the first begins where the line does, and
    // each other where the one before it ended (a line of many formats is
    // drawn in as many runs); one that comes otherwise where a cursor at
    // its left end stands, or next to it. Of a paragraph with text read
    // from right to left, whose runs stand on their lines in another order,
    // none.
    bool placeIn(const Placed &placed, const QPointF &named, const QString &text, double width, Place *place)
    {
        if (!placed.layout || !placed.document || readsRightToLeft(placed.block))
            return false;
        const QPointF local = named - placed.origin;
        const int line = placed.line >= 0 ? placed.line : lineAt(*placed.layout, local.y());
        if (line < 0 || line >= placed.layout->lineCount())
            return false;
        const QTextLine drawn = placed.layout->lineAt(line);
        // The characters checked: none of a paragraph named as the one
        // drawn, some of one a finder took for it.
        int index = -1;
        int checked = from->finder ? 4 : 0;
        if (placed.layout == last.layout && line == last.line && qAbs(local.x() - last.right) < 0.5) {
            index = last.next;
            checked = qMin(checked, 1); // the run before it was checked
        } else if (qAbs(local.x() - drawn.naturalTextRect().left()) < 0.5) {
            index = drawn.textStart();
        }
        if (!holds(text, placed, drawn, index, checked)) {
            // Next to the cursor's place only past characters of no width:
            // where the run's left end stands.
            index = drawn.xToCursor(local.x());
            const int near[] = {index, index + 1, index - 1, index + 2, index - 2};
            const auto found = std::find_if(std::begin(near), std::end(near), [&](int start) {
                return holds(text, placed, drawn, start, 4) && qAbs(drawn.cursorToX(start) - local.x()) < 1;
            });
            if (found == std::end(near))
                return false;
            index = *found;
        }
        last = {placed.layout, line, local.x() + width, index + int(text.size()), placed.origin.x()};
        *place = {placed.document, placed.position + index};
        drawnFrom = placed.block.document();
        drawnAt = placed.blockPosition + index;
        formatAfter.clear();
        if (keeping) {
            const QTextDocument *document = placed.block.document();
            for (int i = index + int(text.size()); i < placed.block.length() - 1; ++i) {
                const QChar c = document->characterAt(placed.blockPosition + i);
                if (c.category() != QChar::Other_Format)
                    break;
                formatAfter += c;
            }
        }
        return true;
    }

    // Whether the line of the paragraph placed holds the first characters
    // of run from index, as many as checked (a character of no width, a
    // zero-width space or a soft hyphen, leaves a cursor's place open);
    // where the paragraph is not known, whether index is one of the line.
    bool holds(const QString &run, const Placed &placed, const QTextLine &line, int index, int checked)
    {
        if (index < line.textStart() || index + run.size() > line.textStart() + line.textLength())
            return false;
        if (!placed.block.isValid() || checked == 0)
            return true;
        // The runs of a paragraph come one after the other: its text is
        // read once for them.
        if (placed.block != textBlock) {
            textBlock = placed.block;
            blockText = textBlock.text();
        }
        return blockText.midRef(index, qMin(checked, int(run.size()))) == run.leftRef(checked);
    }

    // Whether block holds text read from right to left, or is set so: of a
    // document with none such (as most are), none is, which is known from
    // its text once for a print.
    bool readsRightToLeft(const QTextBlock &block)
    {
        const QTextDocument *doc = block.document();
        if (!doc)
            return false;
        // The runs of a paragraph come one after the other.
        if (block == checkedBlock)
            return checkedRightToLeft;
        auto known = rightToLeftDocuments.find(doc);
        if (known == rightToLeftDocuments.end())
            known = rightToLeftDocuments.insert(doc, holdsRightToLeft(doc->toRawText()));
        checkedBlock = block;
        checkedRightToLeft = block.textDirection() == Qt::RightToLeft || (known.value() && holdsRightToLeft(block.text()));
        return checkedRightToLeft;
    }

    static bool holdsRightToLeft(const QString &text)
    {
        return std::any_of(text.begin(), text.end(), [](QChar c) {
            const QChar::Direction direction = c.direction();
            return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE ||
                   direction == QChar::DirRLO || direction == QChar::DirRLI;
        });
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
    engine->countedFor = item >= 0 ? &engine->tallies[item] : nullptr;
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
        const int end = run.place.second + run.length;
        const int covers = qMax(0, covered.second - run.place.second);
        int fresh = run.characters;
        if (covers >= run.length) {
            fresh = 0;
        } else if (covers > 0 && run.drawn) {
            QString rest;
            for (int i = covers; i < run.length; ++i)
                rest += run.drawn->characterAt(run.drawnAt + i);
            fresh = countable(rest);
        } else if (covers > 0) {
            fresh = run.characters * (run.length - covers) / run.length;
        }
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
    engine->countedFor = nullptr;
    engine->paperItem = -1;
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

QStringList CountingPrinter::keptUnplacedText() const
{
    return engine->keptUnplaced;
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
    named = painter->combinedTransform();
    outer = printer->engine->from;
    printer->engine->from = this;
    printer->engine->last = {};
}

CountingPrinter::From::~From()
{
    if (printer) {
        printer->engine->from = outer;
        printer->engine->last = {};
    }
}
