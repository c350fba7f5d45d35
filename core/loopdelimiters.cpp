/*
 * Converts delimiter codes to and from comma-joined text, with the null character standing for
 * NULL. Codes that text() names survive a trip through joined() and codesOf(), as long as there is
 * at least one.
 */
#include "core/loopdelimiters.h"

#include <QStringList>

#include <algorithm>

QString loopDelimiters::joined(const QString &codes)
{
    // Built by hand: nearly every delimiter is one character, which a
    // join of texts copies one call at a time.
    if (codes.isEmpty())
        return QString();
    const int nulls = int(std::count(codes.cbegin(), codes.cend(), none));
    // One place per code, a comma between neighbours and three more for each NULL: a null code and
    // a space give 2 * 2 - 1 + 3 = 6, the length of "NULL, ". The loop must fill exactly this
    // many, as the buffer starts uninitialised.
    QString text(codes.size() * 2 - 1 + nulls * 3, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < codes.size(); ++i) {
        if (i > 0)
            *out++ = QLatin1Char(',');
        const QChar code = codes.at(i);
        if (code == none) {
            for (const char c : {'N', 'U', 'L', 'L'})
                *out++ = QLatin1Char(c);
        } else {
            *out++ = code;
        }
    }
    return text;
}

QString loopDelimiters::codesOf(const QString &joinedText)
{
    // Empty text still splits into one empty part, so it yields one bare code.
    const QStringList parts = joinedText.split(QLatin1Char(','));
    QString codes;
    codes.reserve(parts.size());
    for (const QString &part : parts)
        codes.append(part == QLatin1String("NULL") ? none : part.isEmpty() ? QChar(QLatin1Char(' ')) : part.at(0));
    return codes;
}

const QString &loopDelimiters::text(QChar code)
{
    static const QString bare = QStringLiteral(" ");
    static const QString single = QStringLiteral("'");
    static const QString twice = QStringLiteral("\"");
    static const QString field = QStringLiteral(";");
    static const QString nothing = QStringLiteral("NULL");
    switch (code.unicode()) {
    case '\'':
        return single;
    case '"':
        return twice;
    case ';':
        return field;
    case 0:
        return nothing;
    default:
        return bare;
    }
}
