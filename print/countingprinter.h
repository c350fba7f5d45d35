#ifndef KESTROW_PRINT_COUNTINGPRINTER_H
#define KESTROW_PRINT_COUNTINGPRINTER_H

#include <QPointF>
#include <QPrinter>
#include <QStringList>
#include <QTextBlock>
#include <QTransform>

#include <memory>

class QPaintDevice;
class QPainter;
class QString;
class QTextLayout;

// A printer that counts the characters of the text Qt hands its engine to
// draw, where they stand on the sheet and inside the painter's clip: what
// reaches the page, not what a layout was asked to draw, so that text a
// layout lost or placed off the sheet is not counted. Text is counted only
// while counting is on (the paginator turns it on for its documents' text,
// and off for the running heads and line numbers). Everything painted goes
// on to the printer's own engine (a file, a printer or the preview) as it
// would without the count.
//
// Where the painter names where the text it draws comes from (From), each
// run of characters counted is known by the place of its first character
// in the paper, so that a character that reaches the sheet twice is told
// from two that reach it once: the count of an item of the paper (a table
// or a paragraph, countFor) holds the characters that reached the sheet
// and those that reached it again.
class CountingPrinter : public QPrinter
{
public:
    explicit CountingPrinter(PrinterMode mode = ScreenResolution);
    ~CountingPrinter() override;

    QPaintEngine *paintEngine() const override;

    // The characters counted so far (see countable).
    qint64 counted() const;
    void setCounting(bool on);
    bool isCounting() const;

    // The characters of text that a print shows: none that is blank, a
    // control or format character (a soft hyphen, a zero-width space) or
    // the place of a picture.
    static int countable(const QString &text);

    // Turns counting off on device, where it is a counting printer, for
    // as long as it lives: for what a page carries besides its text.
    class Pause
    {
    public:
        explicit Pause(QPaintDevice *device);
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        CountingPrinter *printer;
        bool was = false;
    };

    // A paragraph's text as it is drawn: the paragraph and its position in
    // its document, the layout drawn (its own, or another of its text),
    // where that layout's origin stands in the painter's coordinates of the
    // From that names it, the one line of it drawn (-1: any of them), and
    // the place in the paper of the paragraph's first character (a document
    // that the paper was read into and a position in it). A paragraph that
    // holds text read from right to left has its runs counted without a
    // place: they stand on their lines in another order than their text.
    struct Placed {
        QTextBlock block;
        int blockPosition = 0;
        const QTextLayout *layout = nullptr;
        QPointF origin;
        int line = -1;
        const void *document = nullptr;
        int position = 0;
    };

    // For a draw of many paragraphs: the paragraphs that may be drawn at a
    // place, in the painter's coordinates of the From that names the
    // finder, the likeliest first.
    class Finder
    {
    public:
        virtual ~Finder() = default;
        // The one of them given by its number (from 0); false where there
        // is no such one.
        virtual bool find(const QPointF &at, int candidate, Placed *placed) const = 0;
    };

    // Names where the text that painter draws comes from, for as long as
    // it lives, where painter paints on a counting printer: one paragraph,
    // or those a finder finds (which must outlive it). Nested, the inner
    // one names it; what no From names is counted without a place.
    class From
    {
    public:
        From(QPainter *painter, const Placed &placed);
        From(QPainter *painter, const Finder &finder);
        ~From();
        From(const From &) = delete;
        From &operator=(const From &) = delete;

    private:
        void name(QPainter *painter);

        CountingPrinter *printer = nullptr;
        Placed placed;
        const Finder *finder = nullptr;
        QTransform named; // the painter's transform where it was named
        const From *outer = nullptr;
        friend class CountingPrinter;
    };

    // The count of an item of the paper: the characters that reached the
    // sheet, each once (those counted without a place among them), and
    // those that reached it again.
    struct Tally {
        qint64 once = 0;
        qint64 again = 0;
    };
    // The item that the text counted next belongs to (-1: none), and what
    // was counted of each since clearTallies.
    void countFor(int item);
    Tally tally(int item) const;
    void clearTallies();

    // With keeping on, the text of the runs counted whole on the sheet is
    // kept, each character of the paper once: the characters that stand
    // next to each other in the paper, in their order there (with the format
    // characters after a run, drawn or not: a line may break at one), one string,
    // and each run counted without a place a string of its own.
    void setKeepingText(bool on);
    QStringList keptText() const;
    // Of them, the runs counted without a place.
    QStringList keptUnplacedText() const;

private:
    class Engine;
    std::unique_ptr<Engine> engine;
};

#endif
