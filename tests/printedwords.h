#ifndef KESTROW_TESTS_PRINTEDWORDS_H
#define KESTROW_TESTS_PRINTEDWORDS_H

#include "programoutput.h"

#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>

// A word of a PDF's text where pdftotext finds it: its page (from 0) and
// its box, in points from the page's top left corner.
struct PrintedWord {
    int page;
    QRectF box;
    QString text;
};

inline QVector<PrintedWord> printedWords(const QString &pdf)
{
    const QString boxes = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<PrintedWord> words;
    const QStringList pages = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    for (int p = 0; p < pages.size(); ++p) {
        for (auto it = word.globalMatch(pages.at(p)); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
            const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
            QString text = match.captured(5);
            text.replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&apos;"), QLatin1String("'"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            words.append({p, QRectF(topLeft, bottomRight), text});
        }
    }
    return words;
}

// The lines of a PDF's text as its words' boxes place them, one a line of
// the result, pages apart by a form feed: a word belongs to the line whose
// boxes overlap most of its height (a superscript or subscript to the line
// it is raised or lowered in), and words follow each other from left to
// right, a blank between them where a gap does. pdftotext's own reading
// order puts a raised word before its line or after it by how the fonts'
// metrics fall, which is the machine's, not the print's.
inline QString printedLines(const QString &pdf)
{
    QVector<PrintedWord> words = printedWords(pdf);
    // The tallest first, so that each line takes its shape from a word of
    // the body text before the smaller ones raised or lowered in it.
    std::stable_sort(words.begin(), words.end(), [](const PrintedWord &a, const PrintedWord &b) {
        return a.page != b.page ? a.page < b.page : a.box.height() > b.box.height();
    });
    struct Line {
        int page;
        double top;
        double bottom;
        QVector<PrintedWord> words;
    };
    QVector<Line> lines;
    for (const PrintedWord &word : qAsConst(words)) {
        Line *in = nullptr;
        for (Line &line : lines) {
            const double overlap = std::min(line.bottom, word.box.bottom()) - std::max(line.top, word.box.top());
            if (line.page == word.page && overlap > word.box.height() / 2) {
                in = &line;
                break;
            }
        }
        if (!in) {
            lines.append({word.page, word.box.top(), word.box.bottom(), {}});
            in = &lines.last();
        }
        in->words.append(word);
    }
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return a.page != b.page ? a.page < b.page : a.top < b.top;
    });
    QString text;
    int page = 0;
    for (Line &line : lines) {
        for (; page < line.page; ++page)
            text += QLatin1Char('\f');
        std::sort(line.words.begin(), line.words.end(),
                  [](const PrintedWord &a, const PrintedWord &b) { return a.box.left() < b.box.left(); });
        for (int w = 0; w < line.words.size(); ++w) {
            if (w > 0 && line.words.at(w).box.left() - line.words.at(w - 1).box.right() > 0.5)
                text += QLatin1Char(' ');
            text += line.words.at(w).text;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

#endif
