#include "convert/ciftohtm.h"
#include "convert/formattags.h"
#include "convert/writtentext.h"

#include <QPair>
#include <QRegExp>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>

namespace {

const QString paragraphSeparator = QStringLiteral("</p><p>");
const QChar cursorMarker(0x2323);

// Markers not escaped by a backslash. A marker counts when the character
// before it is not a backslash; adjacent markers each count.
int unescapedCount(const QString &text, QChar marker)
{
    int count = 0;
    for (int i = 1; i < text.size(); ++i)
        count += text.at(i) == marker && text.at(i - 1) != QLatin1Char('\\');
    return count;
}

} // namespace

QString cifToHtm::findreplacepair(const QString &text, const QString &marker, const QString &openTag,
                                  const QString &closeTag, bool *paired)
{
    *paired = true;
    if (marker.isEmpty() || !text.contains(marker))
        return text;

    // An even total pairs across paragraph separators; only an odd one is
    // looked for paragraph by paragraph.
    QStringList paragraphs;
    if (text.count(marker) % 2) {
        logmsg(QLatin1String("Warning: mismatched ") + marker, 1);
        *paired = false;
        paragraphs = text.split(paragraphSeparator);
    } else {
        paragraphs << text;
    }

    const QLatin1String formatTags[] = {QLatin1String("<i>"), QLatin1String("</i>"), QLatin1String("<b>"),
                                        QLatin1String("</b>")};
    for (int number = 1; number <= paragraphs.size(); ++number) {
        const QString paragraph = paragraphs.at(number - 1);
        const int markers = paragraph.count(marker);
        if (markers == 0)
            continue;
        if (markers % 2)
            logmsg(QLatin1String("Mismatched ") + marker + QLatin1String(" in paragraph ") + QString::number(number),
                   2);
        // Built from the left: neither tag holds the marker, so the next
        // marker of the paragraph is always the next one still unconverted.
        QString out;
        out.reserve(paragraph.size() + markers * openTag.size());
        int copied = 0;
        int openAt = 0;
        for (int found = 0; found < markers; ++found) {
            const int at = paragraph.indexOf(marker, copied);
            out.append(paragraph.midRef(copied, at - copied));
            copied = at + marker.size();
            if (found % 2 == 0) {
                openAt = out.size();
                out.append(openTag);
                continue;
            }
            out.append(closeTag);
            const int contentAt = openAt + openTag.size();
            const int contentSize = out.size() - closeTag.size() - contentAt;
            if (markers % 2 || !out.midRef(contentAt, contentSize).contains(QLatin1Char('<')))
                continue;
            // Italic and bold tags inside the pair close and reopen it, so the
            // tags stay properly nested.
            QString pair = out.mid(openAt);
            for (const QLatin1String &tag : formatTags)
                pair.replace(tag, closeTag + tag + openTag);
            out.truncate(openAt);
            out.append(pair);
        }
        out.append(paragraph.midRef(copied));
        paragraphs[number - 1] = out;
    }
    return paragraphs.join(paragraphSeparator);
}

bool cifToHtm::cifsupsubpairsOK(const QString &text)
{
    // A marker in an address is a character of it, which the conversion
    // leaves as written.
    QString checked = QLatin1Char(' ') + text;
    const writtenText::aside addresses(&checked);
    checked.remove(cursorMarker);
    checked.remove(QStringLiteral("<A name=cursortag></A>"));
    return unescapedCount(checked, QLatin1Char('~')) % 2 == 0 && unescapedCount(checked, QLatin1Char('^')) % 2 == 0;
}

QString cifToHtm::withMarkersClosed(const QString &text)
{
    // A marker in an address is a character of it, which the conversion
    // leaves as written: it opens nothing.
    QString read = text;
    const writtenText::aside addresses(&read);
    // Where each marker was left open, -1 while it is closed.
    const QChar markers[2] = {QLatin1Char('~'), QLatin1Char('^')};
    int openAt[2] = {-1, -1};
    for (int i = 0; i < read.size(); ++i) {
        for (int m = 0; m < 2; ++m) {
            if (read.at(i) == markers[m] && (i == 0 || read.at(i - 1) != QLatin1Char('\\')))
                openAt[m] = openAt[m] < 0 ? i : -1;
        }
    }
    if (openAt[0] < 0 && openAt[1] < 0)
        return text;
    QString closed = text;
    // A marker right behind an address would be read as part of it.
    if (addresses.endsWithRun(read))
        closed += QLatin1Char(' ');
    const int last = openAt[0] > openAt[1] ? 0 : 1;
    closed += markers[last];
    if (openAt[1 - last] >= 0)
        closed += markers[1 - last];
    return closed;
}

bool cifToHtm::tagpairsOK(const QString &text, const QStringList &tags)
{
    QString checked = text;
    checked.remove(cursorMarker);
    if (checked.contains(QLatin1String("cursortag")))
        checked.remove(QRegExp(QStringLiteral("<[Aa]\\s*[^>]+cursortag[^>]*></[Aa]>")));
    // Properly nested: every closing tag closes an earlier opening tag and
    // none stays open. Tags with attributes or in capitals do not count.
    // Each name is judged on its own, all of them in one scan of the text.
    if (tags.isEmpty()) {
        // Italic and bold, from the places of their tags.
        const FormatTagPlaces found(checked);
        for (const auto start : {FormatTagPlaces::ItalicStart, FormatTagPlaces::BoldStart}) {
            const QVector<int> &opens = found.places[start];
            int opened = 0;
            int depth = 0;
            for (const int close : found.places[start + 1]) {
                for (; opened < opens.size() && opens.at(opened) < close; ++opened)
                    ++depth;
                if (--depth < 0)
                    return false;
            }
            if (depth + opens.size() - opened != 0)
                return false;
        }
        return true;
    }
    const auto tagsOf = [](const QStringList &names) {
        QVector<QPair<QString, QString>> pairs;
        for (const QString &name : names)
            pairs.append({QLatin1Char('<') + name + QLatin1Char('>'), QLatin1String("</") + name + QLatin1Char('>')});
        return pairs;
    };
    const QVector<QPair<QString, QString>> pairs = tagsOf(tags);
    QVarLengthArray<int, 4> depths(pairs.size());
    std::fill(depths.begin(), depths.end(), 0);
    const QChar *data = checked.constData();
    const auto holdsAt = [&](int at, const QString &tag) {
        return at + tag.size() <= checked.size() && std::equal(tag.begin(), tag.end(), data + at);
    };
    for (int at = checked.indexOf(QLatin1Char('<')); at >= 0; at = checked.indexOf(QLatin1Char('<'), at + 1)) {
        for (int i = 0; i < pairs.size(); ++i) {
            if (holdsAt(at, pairs.at(i).first))
                ++depths[i];
            else if (holdsAt(at, pairs.at(i).second) && --depths[i] < 0)
                return false;
        }
    }
    return std::all_of(depths.begin(), depths.end(), [](int depth) { return depth == 0; });
}
