#include "convert/writtentext.h"

#include "common/asciichars.h"
#include "common/refaddresses.h"

namespace
{

// Noncharacters apart from those the conversions hold their own things
// behind (U+FDD0 to U+FDD2, U+FDE0 to U+FDEF): a mark's start and end, a
// placeholder's start and end, and the eight digits of its number.
const ushort markOpen = 0xfdd4;
const ushort markClose = 0xfdd5;
const ushort placeOpen = 0xfdd6;
const ushort placeClose = 0xfdd7;
const ushort digitZero = 0xfdd8;

bool isOwn(QChar c)
{
    return c.unicode() >= markOpen && c.unicode() <= digitZero + 7;
}

bool isDigit(QChar c)
{
    return c.unicode() >= digitZero && c.unicode() <= digitZero + 7;
}

QString placeholder(int number)
{
    QString digits;
    do {
        digits.prepend(QChar(ushort(digitZero + number % 8)));
        number /= 8;
    } while (number > 0);
    return QChar(placeOpen) + digits + QChar(placeClose);
}

// The end of the placeholder that begins at `at`, or -1; its number in
// *number.
int placeholderEnd(const QString &text, int at, int *number)
{
    *number = 0;
    int i = at + 1;
    // No text has more runs than eight digits of base 8 number.
    while (i < text.size() && isDigit(text.at(i)) && i < at + 9) {
        *number = *number * 8 + (text.at(i).unicode() - digitZero);
        ++i;
    }
    return i > at + 1 && i < text.size() && text.at(i).unicode() == placeClose ? i + 1 : -1;
}

// The end of the tag or comment that begins at `at`, or -1 where none does:
// "<" before a letter, "/" or "!" up to the next ">" ("-->" for a comment).
// A mark or placeholder ends none: its text is no part of a tag.
int tagEnd(const QString &text, int at)
{
    if (at + 1 >= text.size())
        return -1;
    const QChar next = text.at(at + 1);
    if (!asciiChars::isLetter(next) && next != QLatin1Char('/') && next != QLatin1Char('!'))
        return -1;
    const bool comment = text.midRef(at, 4) == QLatin1String("<!--");
    for (int i = at + (comment ? 4 : 1); i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() == markOpen || c.unicode() == placeOpen)
            return -1;
        if (c == QLatin1Char('>') && (!comment || text.midRef(i - 2, 2) == QLatin1String("--")))
            return i + 1;
    }
    return -1;
}

// Whether the text may hold a run at all: a character of a mark or
// placeholder, or what every address refAddresses finds holds (":/" of a
// scheme, "www.", "doi:", "10." digits "/" of a DOI, the "@" of an e-mail
// address). Most texts hold none, numbers such as 10.234(2) included, and
// are passed over in one look at each character.
bool mayHoldRuns(const QChar *c, int size)
{
    const auto lowered = [&](int at, const char *word) {
        for (int k = 0; word[k]; ++k) {
            if (at + k < 0 || at + k >= size || (c[at + k].unicode() | 0x20) != ushort(word[k]))
                return false;
        }
        return true;
    };
    for (int i = 0; i < size; ++i) {
        const ushort u = c[i].unicode();
        if (u == '@' || (u >= markOpen && u <= digitZero + 7))
            return true;
        if (u == ':' && ((i + 1 < size && c[i + 1] == QLatin1Char('/')) || lowered(i - 3, "doi")))
            return true;
        if (u == '.' && lowered(i - 3, "www"))
            return true;
        if (u == '.' && i >= 2 && c[i - 2] == QLatin1Char('1') && c[i - 1] == QLatin1Char('0')) {
            int k = i + 1;
            while (k < size && asciiChars::isDigit(c[k]))
                ++k;
            if (k > i + 1 && k < size && c[k] == QLatin1Char('/'))
                return true;
        }
    }
    return false;
}

} // namespace

QString writtenText::marked(const QString &text)
{
    QString inner = text;
    for (int i = inner.size() - 1; i >= 0; --i) {
        if (isOwn(inner.at(i)))
            inner.remove(i, 1);
    }
    return QChar(markOpen) + inner + QChar(markClose);
}

writtenText::aside::aside(QString *text)
{
    const QString &source = *text;
    if (!mayHoldRuns(source.constData(), source.size()))
        return;
    QString out;
    int copied = 0;
    const auto take = [&](int from, int to, Held kind, const QString &run) {
        if (runs.isEmpty())
            out.reserve(source.size());
        out.append(source.midRef(copied, from - copied));
        out.append(placeholder(runs.size()));
        runs.append(run);
        held.append(kind);
        copied = to;
    };
    // The addresses of the text between from and to, where no tag stands.
    const auto addresses = [&](int from, int to) {
        if (to <= from || !mayHoldRuns(source.constData() + from, to - from))
            return;
        // Read in place; each address found is copied out of it.
        const QString stretch = QString::fromRawData(source.constData() + from, to - from);
        for (const QPair<int, int> &address : refAddresses::in(stretch))
            take(from + address.first, from + address.second, Held::Address,
                 QString(source.constData() + from + address.first, address.second - address.first));
    };
    int stretchStart = 0;
    for (int at = 0; at < source.size();) {
        const ushort c = source.at(at).unicode();
        int end = -1;
        int number = 0;
        if (c == '<' && (end = tagEnd(source, at)) >= 0) {
            addresses(stretchStart, at);
        } else if (c == placeOpen && (end = placeholderEnd(source, at, &number)) >= 0) {
            addresses(stretchStart, at);
            take(at, end, Held::Placeholder, source.mid(at, end - at));
        } else if (c == markOpen && (end = source.indexOf(QChar(markClose), at + 1) + 1) > 0) {
            addresses(stretchStart, at);
            take(at, end, Held::Marked, source.mid(at + 1, end - at - 2));
        } else {
            ++at;
            continue;
        }
        stretchStart = at = end;
    }
    addresses(stretchStart, source.size());
    if (runs.isEmpty())
        return;
    out.append(source.midRef(copied));
    *text = out;
}

bool writtenText::aside::endsWithRun(const QString &text) const
{
    const int open = text.lastIndexOf(QChar(placeOpen));
    int number = 0;
    return open >= 0 && placeholderEnd(text, open, &number) == text.size() && number < runs.size();
}

QString writtenText::aside::back(const QString &text) const
{
    return back(text, [](const QString &run, Kind kind) {
        return kind == Kind::Marked ? QChar(markOpen) + run + QChar(markClose) : run;
    });
}

QString writtenText::aside::back(const QString &text,
                                 const std::function<QString(const QString &, Kind)> &written) const
{
    if (runs.isEmpty())
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 4);
    int copied = 0;
    for (int at = text.indexOf(QChar(placeOpen)); at >= 0; at = text.indexOf(QChar(placeOpen), at + 1)) {
        int number = 0;
        const int end = placeholderEnd(text, at, &number);
        if (end < 0 || number >= runs.size())
            continue;
        out.append(text.midRef(copied, at - copied));
        const QString &run = runs.at(number);
        switch (held.at(number)) {
        case Held::Placeholder:
            out.append(run);
            break;
        case Held::Address:
            out.append(written(run, Kind::Address));
            break;
        case Held::Marked:
            out.append(written(run, Kind::Marked));
            break;
        }
        copied = end;
        at = end - 1;
    }
    out.append(text.midRef(copied));
    return out;
}

QString writtenText::outside(const QString &text, const std::function<QString(const QString &)> &rule)
{
    QString held = text;
    const aside runs(&held);
    if (runs.isEmpty())
        return rule(text);
    return runs.back(rule(held));
}
