#include "common/refaddresses.h"

#include "common/asciichars.h"

// A hand-written scan rather than patterns: it runs over whole reference
// lists when the checked list is wrapped into the CIF, and each place is
// looked at a few times only.

namespace
{

bool startsAt(const QString &text, int at, QLatin1String word)
{
    return text.midRef(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// "10." digits "/" at position at: the end of that prefix, or -1.
int doiPrefixEnd(const QString &text, int at)
{
    if (!startsAt(text, at, QLatin1String("10.")))
        return -1;
    int i = at + 3;
    while (i < text.size() && asciiChars::isDigit(text.at(i)))
        ++i;
    return i > at + 3 && i < text.size() && text.at(i) == QLatin1Char('/') ? i + 1 : -1;
}

bool inLocalPart(QChar c)
{
    return asciiChars::isLetter(c) || asciiChars::isDigit(c) || QStringLiteral("._%+-").contains(c);
}

bool inDomainLabel(QChar c)
{
    return asciiChars::isLetter(c) || asciiChars::isDigit(c) || c == QLatin1Char('-');
}

// An e-mail address beginning at position at: its local part, "@" and a
// domain of at least two labels.
bool eMailAt(const QString &text, int at)
{
    int i = at;
    while (i < text.size() && inLocalPart(text.at(i)))
        ++i;
    if (i == at || i >= text.size() || text.at(i) != QLatin1Char('@'))
        return false;
    int labels = 0;
    int k = i + 1;
    for (;;) {
        const int labelStart = k;
        while (k < text.size() && inDomainLabel(text.at(k)))
            ++k;
        if (k == labelStart)
            return false;
        ++labels;
        if (k + 1 >= text.size() || text.at(k) != QLatin1Char('.') || !inDomainLabel(text.at(k + 1)))
            return labels >= 2;
        ++k;
    }
}

// A tag of markup begins at position at.
bool tagAt(const QString &text, int at)
{
    if (text.at(at) != QLatin1Char('<') || at + 1 >= text.size())
        return false;
    const QChar next = text.at(at + 1);
    return asciiChars::isLetter(next) || next == QLatin1Char('/') || next == QLatin1Char('!');
}

// Whether an address begins at position at.
bool addressAt(const QString &text, int at)
{
    for (const char *scheme : {"http:/", "https:/", "ftp:/"}) {
        if (startsAt(text, at, QLatin1String(scheme)))
            return true;
    }
    const bool wordStart = at == 0 || !text.at(at - 1).isLetterOrNumber();
    if (!wordStart)
        return false;
    const auto followed = [&text](int end) { return end < text.size() && !text.at(end).isSpace(); };
    if (startsAt(text, at, QLatin1String("www.")) && followed(at + 4))
        return true;
    if (startsAt(text, at, QLatin1String("doi:")) && doiPrefixEnd(text, at + 4) != -1)
        return true;
    const int doiEnd = doiPrefixEnd(text, at);
    if (doiEnd != -1 && followed(doiEnd))
        return true;
    return (at == 0 || !inLocalPart(text.at(at - 1))) && eMailAt(text, at);
}

// The end of the address that begins at position at.
int addressEnd(const QString &text, int at)
{
    int end = at;
    int open = 0;
    int closed = 0;
    while (end < text.size() && !text.at(end).isSpace() && !tagAt(text, end)) {
        open += text.at(end) == QLatin1Char('(');
        closed += text.at(end) == QLatin1Char(')');
        ++end;
    }
    while (end > at) {
        const QChar last = text.at(end - 1);
        if (last == QLatin1Char(')') && closed > open)
            --closed;
        else if (last != QLatin1Char('.') && last != QLatin1Char(',') && last != QLatin1Char(';'))
            break;
        --end;
    }
    return end;
}

} // namespace

QVector<QPair<int, int>> refAddresses::in(const QString &text)
{
    QVector<QPair<int, int>> found;
    for (int at = 0; at < text.size(); ++at) {
        if (!addressAt(text, at))
            continue;
        const int end = addressEnd(text, at);
        if (end > at) {
            found.append(qMakePair(at, end));
            at = end - 1;
        }
    }
    return found;
}

QString refAddresses::outside(const QString &text, const std::function<QString(const QString &)> &change)
{
    const QVector<QPair<int, int>> addresses = in(text);
    if (addresses.isEmpty())
        return change(text);
    QString result;
    int from = 0;
    for (const QPair<int, int> &address : addresses) {
        result += change(text.mid(from, address.first - from));
        result += text.midRef(address.first, address.second - address.first);
        from = address.second;
    }
    return result + change(text.mid(from));
}
