#ifndef KESTROW_BENCH_BENCHREPORT_H
#define KESTROW_BENCH_BENCHREPORT_H

#include <QString>
#include <QStringList>

#include <cstdio>

// What a benchmark says: one line for every target it measures and one for
// every check of what it made, and an exit status that is non-zero exactly
// when one of those lines says "MISSED" or "FAILED". A benchmark prints
// nothing else that reads like a verdict, so that a run that fails always
// shows the line that made it fail.
//
//   BenchReport report;
//   report.atMost("open large.cif", ms, 1500, "ms");
//   report.check("large.cif lists its blocks", blocks == 3, QString::number(blocks) + " blocks");
//   return report.exitCode();
class BenchReport
{
public:
    // A figure that must not exceed its limit (a time, a size of memory).
    bool atMost(const QString &what, double measured, double limit, const char *unit)
    {
        const bool met = measured <= limit;
        std::printf("target  %s: %s %s (at most %s %s): %s\n", qPrintable(what), figure(measured), unit,
                    figure(limit), unit, met ? "met" : "MISSED");
        std::fflush(stdout);
        m_failed = m_failed || !met;
        return met;
    }

    // A figure that must reach its limit (a speed-up, a count a second).
    bool atLeast(const QString &what, double measured, double limit, const char *unit)
    {
        const bool met = measured >= limit;
        std::printf("target  %s: %s %s (at least %s %s): %s\n", qPrintable(what), figure(measured), unit,
                    figure(limit), unit, met ? "met" : "MISSED");
        std::fflush(stdout);
        m_failed = m_failed || !met;
        return met;
    }

    // A job stopped when it had run for its limit without an end: it missed
    // that limit, whatever else it would have made.
    bool stopped(const QString &what, double limit, const char *unit)
    {
        std::printf("target  %s: not done at %s %s, stopped (at most %s %s): MISSED\n", qPrintable(what),
                    figure(limit), unit, figure(limit), unit);
        std::fflush(stdout);
        m_failed = true;
        return false;
    }

    // A check of what the benchmark made; detail says what was found, so that
    // a failed check tells what was wrong. Line breaks in it become blanks:
    // one check, one line.
    bool check(const QString &what, bool passed, const QString &text = QString())
    {
        const QString detail = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (detail.isEmpty())
            std::printf("check   %s: %s\n", qPrintable(what), passed ? "passed" : "FAILED");
        else
            std::printf("check   %s (%s): %s\n", qPrintable(what), qPrintable(detail), passed ? "passed" : "FAILED");
        std::fflush(stdout);
        m_failed = m_failed || !passed;
        return passed;
    }

    // A check that a text holds every one of the fragments: what a broken
    // build would leave out or write otherwise. The detail names those
    // missing, or says how many were found.
    bool holds(const QString &what, const QString &text, const QStringList &fragments)
    {
        QStringList missing;
        for (const QString &fragment : fragments) {
            if (!text.contains(fragment))
                missing << QLatin1Char('"') + fragment + QLatin1Char('"');
        }
        return check(what, missing.isEmpty(),
                     missing.isEmpty() ? QStringLiteral("all %1 found").arg(fragments.size())
                                       : QStringLiteral("missing: ") + missing.join(QStringLiteral(", ")));
    }

    // Something the benchmark could not measure here (a file or program
    // absent): said, and not a failure.
    void skipped(const QString &what, const QString &why)
    {
        std::printf("skipped %s: %s\n", qPrintable(what), qPrintable(why));
        std::fflush(stdout);
    }

    bool failed() const { return m_failed; }
    int exitCode() const { return m_failed ? 1 : 0; }

private:
    // Whole numbers as they are, others with one decimal, or two below 10
    // (a key typed in 0.04 ms is not "0.0 ms").
    const char *figure(double value)
    {
        m_buffers[m_next] = value == double(qint64(value)) ? QByteArray::number(qint64(value))
                                                           : QByteArray::number(value, 'f', qAbs(value) < 10 ? 2 : 1);
        const char *text = m_buffers[m_next].constData();
        m_next = (m_next + 1) % 2;
        return text;
    }

    bool m_failed = false;
    QByteArray m_buffers[2];
    int m_next = 0;
};

#endif
