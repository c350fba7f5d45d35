#ifndef KESTROW_FUZZ_ARTICLETEXT_H
#define KESTROW_FUZZ_ARTICLETEXT_H

// The helper's article as the SGML parser of the README's check reads it
// (onsgmls with the build's catalog, its output lines), for the target and
// the tests whose findings are judged on the article's text rather than on
// the converter's markup.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

namespace articleText
{

// The article's text and then its attribute values, from the parser's
// output: the data lines ("-"), each escape ("\\", "\n", "\|" around an
// entity's text, "\#n;" and "\nnn" characters) as a blank, a blank at the
// start and end of every element that is not laid out within a line (the
// inline elements part no words), and each attribute's value ("A") after a
// blank.
inline QString of(const QByteArray &parserOutput)
{
    static const QSet<QString> inlineElements{"IT",     "B",         "SUP",       "INF",      "UNL",  "NOBREAK",
                                              "FI",     "INTER-REF", "INTRA-REF", "CHEMFORM", "BBR",  "FIGR",
                                              "TABLER", "FDR",       "SCHEMER",   "FNR",      "TFNR", "STYLED-CONTENT"};
    QString text;
    QString values;
    const QList<QByteArray> lines = parserOutput.split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const char kind = line.at(0);
        const QString rest = QString::fromUtf8(line.mid(1));
        if (kind == '-') {
            for (int i = 0; i < rest.size(); ++i) {
                if (rest.at(i) != QLatin1Char('\\')) {
                    text += rest.at(i);
                    continue;
                }
                text += QLatin1Char(' ');
                ++i;
                // A character's number or octal code is no word of the text.
                if (i < rest.size() && rest.at(i) == QLatin1Char('#')) {
                    while (i < rest.size() && rest.at(i) != QLatin1Char(';'))
                        ++i;
                } else if (i < rest.size() && rest.at(i).isDigit()) {
                    i = qMin(i + 2, rest.size() - 1); // its three digits
                }
            }
        } else if (kind == '(' || kind == ')') {
            if (!inlineElements.contains(rest))
                text += QLatin1Char(' ');
        } else if (kind == 'A') {
            values += QLatin1Char(' ') + rest.section(QLatin1Char(' '), 2);
        }
    }
    return text + QLatin1Char(' ') + values;
}

} // namespace articleText

#endif
