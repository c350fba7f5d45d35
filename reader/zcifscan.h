#ifndef KESTROW_READER_ZCIFSCAN_H
#define KESTROW_READER_ZCIFSCAN_H

#include "reader/zcifreport.h"

#include <QList>
#include <QString>

// Small scanning helpers of the reader. They stand for the reader's token
// patterns ("(\s|$)", "^\s*(data_|save_|loop_|_)", the quoted-value rules)
// with the same meaning of white space (QChar::isSpace), but scan by index,
// so that a very long line costs time in proportion to its length.
namespace ZCifScan {

inline int firstNonSpace(const QString &text, int from)
{
    while (from < text.size() && text.at(from).isSpace())
        ++from;
    return from;
}

inline int nextSpace(const QString &text, int from)
{
    while (from < text.size() && !text.at(from).isSpace())
        ++from;
    return from;
}

inline bool hasKeywordAt(const QString &text, int at, const char *keyword)
{
    if (at < 0 || at + 5 > text.size())
        return false;
    return QStringRef(&text, at, 5).compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// A data name or one of the reserved words data_, save_, loop_ at offset at.
inline bool reservedOrNameAt(const QString &text, int at)
{
    if (at >= text.size())
        return false;
    const ushort c = text.at(at).unicode();
    if (c == '_')
        return true;
    // Most tokens are numbers and labels: an ASCII first character other
    // than the keywords' settles it without a comparison.
    const ushort lower = c | 0x20;
    if (c < 0x80 && lower != 'd' && lower != 's' && lower != 'l')
        return false;
    return hasKeywordAt(text, at, "data_") || hasKeywordAt(text, at, "save_") || hasKeywordAt(text, at, "loop_");
}

// The closing quotation mark of the quoted value that opens at offset open:
// under the CIF 1.1 rule the first same mark followed by white space or the
// end of the line, under the CIF 2.0 rule the first same mark; -1 if none.
inline int closingQuote(const QString &text, int open, bool cif2Rule)
{
    const QChar quote = text.at(open);
    for (int j = text.indexOf(quote, open + 1); j >= 0; j = text.indexOf(quote, j + 1)) {
        if (cif2Rule || j + 1 >= text.size() || text.at(j + 1).isSpace())
            return j;
    }
    return -1;
}

inline bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// The CIF 2.0 triple quote that begins at offset at, or an empty text.
inline QString tripleQuoteAt(const QString &text, int at)
{
    const QStringRef three = text.midRef(at, 3);
    if (three == QLatin1String("'''") || three == QLatin1String("\"\"\""))
        return three.toString();
    return QString();
}

inline bool containsBracket(QStringView text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            return true;
    }
    return false;
}

// A CIF 1.1 quoted value, between the quotation marks at open and close,
// that holds its own quotation mark, written for CIF 2.0 (where the first
// matching mark closes a value): in the other quotation mark, or as a text
// field when it holds both. Returns how much longer its token became.
inline int redelimitForCif2(QString *text, int open, int close, const QString &value, QString *delimiter)
{
    const QChar other = text->at(open) == QLatin1Char('\'') ? QLatin1Char('"') : QLatin1Char('\'');
    if (!value.contains(other)) {
        *text = text->left(open) + other + value + other + text->mid(close + 1);
        *delimiter = other;
        return 0;
    }
    *text = text->left(open) + QStringLiteral("\n;") + value + QStringLiteral("\n;") + text->mid(close + 1);
    *delimiter = QStringLiteral(";");
    return 2;
}

// One string per report level, shared by all its reports: a large CIF 2.0
// file can bring a report for every value.
inline QString levelText(const char *level)
{
    static const QString levels[] = {QStringLiteral("ERROR"),    QStringLiteral("WARNING"),
                                     QStringLiteral("INFO"),     QStringLiteral("INFOC"),
                                     QStringLiteral("REPLACED"), QStringLiteral("REPLACEDdelims"),
                                     QStringLiteral("REMOVED")};
    for (const QString &known : levels) {
        if (known == QLatin1String(level))
            return known;
    }
    return QLatin1String(level);
}

// A report of the file's line fileLine, which is line textLine of the text
// as laid out anew.
inline void report(QList<zCifReport> *reports, int fileLine, int textLine, const char *level,
                   const QString &dataName, const QString &blockName, const QString &message)
{
    reports->append(zCifReport{fileLine, levelText(level), dataName, blockName, message, textLine});
}

} // namespace ZCifScan

#endif
