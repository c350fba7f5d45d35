#ifndef KESTROW_PRINT_COUNTINGPRINTER_H
#define KESTROW_PRINT_COUNTINGPRINTER_H

#include <QPrinter>

#include <memory>

class QPaintDevice;
class QString;

// A printer that counts the characters of the text Qt hands its engine to
// draw, where they stand on the sheet and inside the painter's clip: what
// reaches the page, not what a layout was asked to draw, so that text a
// layout lost or placed off the sheet is not counted. Text is counted only
// while counting is on (the paginator turns it on for its documents' text,
// and off for the running heads and line numbers). Everything painted goes
// on to the printer's own engine (a file, a printer or the preview) as it
// would without the count.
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

private:
    class Engine;
    std::unique_ptr<Engine> engine;
};

#endif
