/*
 * Compares two SGML article files and returns "SAME", an error text or a list of the elements that
 * differ. Both texts are first compared whole, as read and then normalised. If they still differ,
 * the comparison walks down from front matter, body and back matter to smaller elements,
 * descending only where the larger element disagrees. Each step searches the unnormalised texts
 * with a regular expression, whose first capture group is the element, and normalises just the
 * captured pair. Reported positions therefore count characters in the texts as loaded.
 */
#include "markup/cifsgml.h"

#include "common/fileread.h"

#include <QFileInfo>
#include <QRegExp>

namespace
{

// One literal replacement, not a regular expression: the dot in "<p>.</p>" matches only a full
// stop.
struct Row {
    const char *from;
    const char *to;
};

// Differences between two articles that do not matter, in the order the
// file comparison applies them.
const Row normalisationRows[] = {
    {"&shy;", ""},
    {"&emsp14;", " "},
    {"<p>.</p>", "<p>?</p>"},
    {"<p><?show \"\"[expstyle]>?</p>", ""},
    {"<p><?show \"\"[expstyle]></p>", ""},
    {"<entry></entry>", "<entry> </entry>"},
    {"<p>Flack parameter: </p>", "<p>Flack parameter: ?</p>"},
    {"<p>Flack parameter:</p>", "<p>Flack parameter: ?</p>"},
    {"<tbcaption>&nbsp;</tbcaption>", "<tbcaption></tbcaption>"},
};

// Both texts normalised; the element comparison takes row b before row a.
void normalise(QString *first, QString *second, bool elementOrder)
{
    const int count = int(sizeof(normalisationRows) / sizeof(normalisationRows[0]));
    for (int i = 0; i < count; ++i) {
        int row = i;
        // The swap of the first two rows can change the outcome. "&em&shy;sp14;" becomes a space
        // in file order, since removing "&shy;" first creates an "&emsp14;" for the next row; in
        // element order that "&emsp14;" appears too late and stays.
        if (elementOrder && i < 2)
            row = 1 - i;
        first->replace(QLatin1String(normalisationRows[row].from), QLatin1String(normalisationRows[row].to));
        second->replace(QLatin1String(normalisationRows[row].from), QLatin1String(normalisationRows[row].to));
    }
    *first = first->simplified();
    *second = second->simplified();
}

// An article beside the CIF, in a folder that may be a received one: read
// only as a plain file inside it, its line ends as "\n".
bool readWhole(const QString &path, QString *text)
{
    // The reader returns an error text, so an empty result means success.
    if (!fileRead::text(path, text, fileRead::listLimit, QFileInfo(path).absolutePath()).isEmpty())
        return false;
    // Without this, two copies that differ only in line ends would not compare equal, and the
    // reported positions would shift by one for each line.
    text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return true;
}

} // namespace

// Pairs the n-th match in one text with the n-th in the other and appends the differences to
// *report. The pattern must have a capture group, because cap(1) is what gets compared; without
// one each pair would be empty and agree. Minimal matching ends an element at its first closing
// tag, and the dot also crosses line breaks. With everyOccurrence 0 the first pair decides the
// result; otherwise the loop runs until either text has no further match.
bool cifSgml::sgmlElCompare(const QString &first, const QString &second, const QString &pattern, QString *report,
                            const int &printElements, const int &everyOccurrence, const int &firstOffset,
                            const int &secondOffset)
{
    QRegExp inFirst(pattern);
    QRegExp inSecond(pattern);
    inFirst.setMinimal(true);
    inSecond.setMinimal(true);
    int firstPos = 0;
    int secondPos = 0;
    bool differed = false;
    for (;;) {
        const int a = inFirst.indexIn(first, firstPos);
        const int b = inSecond.indexIn(second, secondPos);
        // Both running out together is the normal end, and also the case of an element absent from
        // both texts, which counts as agreement. If the first text has two matches and the second
        // one, the second round finds only a, reports it and returns false even though the first
        // pair agreed.
        if (a == -1 || b == -1) {
            bool missing = false;
            if (a != -1) {
                *report += pattern + QLatin1String(" not found in second file\n");
                missing = true;
            }
            if (b != -1) {
                *report += pattern + QLatin1String(" not found in first file\n");
                missing = true;
            }
            return !(missing || differed);
        }
        const QString elementA = inFirst.cap(1);
        const QString elementB = inSecond.cap(1);
        bool agrees = elementA == elementB;
        if (!agrees) {
            // Copies are normalised so that the report can still print the elements as they stand
            // in the files.
            QString normalA = elementA;
            QString normalB = elementB;
            normalise(&normalA, &normalB, true);
            agrees = normalA == normalB;
        }
        if (agrees && everyOccurrence == 0)
            return true;
        if (!agrees) {
            *report += QStringLiteral("%1 differ (positions: %2 and %3)\n")
                           .arg(pattern, QString::number(a + firstOffset), QString::number(b + secondOffset));
            if (printElements == 1)
                *report += elementA + QLatin1String("\n\n") + elementB + QLatin1String("\n\n");
            if (everyOccurrence == 0)
                return false;
            differed = true;
        }
        // Every pattern begins with a literal tag, so a match is never empty.
        firstPos = a + qMax(1, inFirst.matchedLength());
        secondPos = b + qMax(1, inSecond.matchedLength());
    }
}

// Compares every inner element, but only inside the first match of the enclosing one in each text.
// An enclosing element missing from both texts is no difference; missing from one, it is reported
// under the inner pattern.
bool cifSgml::sgmlElCompareWithinEl(const QString &first, const QString &second, const QString &enclosing,
                                    const QString &inner, QString *report, const int &printElements)
{
    QRegExp inFirst(enclosing);
    QRegExp inSecond(enclosing);
    inFirst.setMinimal(true);
    inSecond.setMinimal(true);
    const int a = inFirst.indexIn(first);
    const int b = inSecond.indexIn(second);
    if (a == -1 && b == -1)
        return true;
    if (a == -1) {
        *report += inner + QLatin1String(" not found in 1st file\n");
        return false;
    }
    if (b == -1) {
        *report += inner + QLatin1String(" not found in 2nd file\n");
        return false;
    }
    QString lines;
    // The inner search runs on the captured text, so a and b are passed as offsets to turn its
    // positions back into positions in the whole text: an enclosing match at 500 with a difference
    // at 20 is reported as 520. This holds while the enclosing pattern opens with its capture
    // group.
    const bool same = sgmlElCompare(inFirst.cap(1), inSecond.cap(1), inner, &lines, printElements, 1, a, b);
    if (!same)
        *report += lines;
    return same;
}

// Besides "SAME" and the text starting with "ERROR: ", the result can be an empty string: the
// texts differ, but in no element that is reported below.
QString cifSgml::sgmlFileCompare(const QString &firstPath, const QString &secondPath)
{
    QString first;
    QString second;
    if (!readWhole(firstPath, &first))
        return QLatin1String("ERROR: unable to open ") + firstPath;
    if (!readWhole(secondPath, &second))
        return QLatin1String("ERROR: unable to open ") + secondPath;
    if (first == second)
        return QStringLiteral("SAME");
    QString normalFirst = first;
    QString normalSecond = second;
    normalise(&normalFirst, &normalSecond, false);
    if (normalFirst == normalSecond)
        return QStringLiteral("SAME");

    QString report;
    QString scratch;
    // Only answers whether the first occurrences agree; what it writes to scratch is never
    // returned, so a mismatch here shows up in the result only through the finer comparisons that
    // follow it.
    const auto check = [&](const QString &pattern) {
        return sgmlElCompare(first, second, pattern, &scratch, 0, 0, 0, 0);
    };
    const auto reported = [&](const QString &pattern, int every) {
        sgmlElCompare(first, second, pattern, &report, 1, every, 0, 0);
    };
    const auto within = [&](const QString &enclosing, const QString &inner) {
        sgmlElCompareWithinEl(first, second, enclosing, inner, &report, 1);
    };
    const auto withinCheck = [&](const QString &enclosing, const QString &inner) {
        return sgmlElCompareWithinEl(first, second, enclosing, inner, &scratch, 0);
    };
    // The numbers of the elements of a kind in the first text.
    const auto numbers = [&first](const QString &pattern) {
        QStringList found;
        QRegExp rx(pattern);
        int pos = 0;
        while ((pos = rx.indexIn(first, pos)) != -1) {
            found.append(rx.cap(1));
            pos += qMax(1, rx.matchedLength());
        }
        return found;
    };

    reported(QStringLiteral("(<vexa-art .*<fm>)"), 0);
    if (!check(QStringLiteral("(<fm>.*</fm>)"))) {
        reported(QStringLiteral("(<fm>.*</atl>)"), 0);
        reported(QStringLiteral("(<shortatl>.*</shortatl>)"), 0);
        if (!check(QStringLiteral("(<aug>.*</aug>)"))) {
            for (const char *pattern : {"(<au .*</au>)", "(<cor .*</cor>)", "(<aff .*</aff>)", "(<au-note>.*</au-note>)"})
                reported(QLatin1String(pattern), 1);
        }
        reported(QStringLiteral("(<shortaug>.*</shortaug>)"), 0);
        reported(QStringLiteral("(</shortaug>.*<abs>)"), 0);
        reported(QStringLiteral("(<abs>.*</abs>)"), 0);
        reported(QStringLiteral("(</abs>.*</fm>)"), 0);
    }
    const QString paragraph = QStringLiteral("(<p>.*</p>)");
    if (!check(QStringLiteral("(<bdy>.*</bdy>)"))) {
        // The minimal match stops at the first "</sec>", so a nested section would end this one
        // early.
        const QString section1 = QStringLiteral("(<sec id=\"sec1\">.*</sec>)");
        if (!check(section1))
            within(section1, paragraph);
        const QString section2 = QStringLiteral("(<sec id=\"sec2\">.*<sec id=\"sec2.1\">)");
        if (!check(section2))
            within(section2, paragraph);
        const QString rest = QStringLiteral("(<sec id=\"sec2.1\">.*</bdy>)");
        if (!check(rest)) {
            for (const QString &n : numbers(QStringLiteral("<l type=\"UNORD\" id=\"l(\\d+)\""))) {
                // The quote after the number keeps list 1 from matching list 12. The numbers come
                // from the first text, and the same number then selects the list in both.
                const QString list = QStringLiteral("(<l type=\"UNORD\" id=\"l%1\".*</l>)").arg(n);
                if (!withinCheck(rest, list))
                    within(list, QStringLiteral("(<li>.*</li>)"));
            }
            for (const QString &n : numbers(QStringLiteral("<table [^>]+id=\"table(\\d+)\">"))) {
                const QString table = QStringLiteral("(<table [^>]+id=\"table%1\".*</table>)").arg(n);
                if (withinCheck(rest, table))
                    continue;
                // Narrows a differing table down to its parts. A table that the second text lacks
                // gives five lines here, one for each inner pattern.
                for (const char *inner : {"(<tbcaption>.*</tbcaption>)", "(<tbheadn>.*</tbheadn>)",
                                          "(<tgroup .*(<thead|<tbody))", "(<entry>.*</entry>)", "(<tfn .*</tfn>)"})
                    within(table, QLatin1String(inner));
            }
            within(rest, QStringLiteral("(<p><[?]show \"\"\\[expstyle\\]>.*</p>)"));
            within(rest, QStringLiteral("(<fig .*</fig>)"));
        }
    }
    if (!check(QStringLiteral("(<bm>.*</bm>)"))) {
        reported(QStringLiteral("(<ack>.*</ack>)"), 0);
        if (!check(QStringLiteral("(<bibl>.*</bibl>)"))) {
            // References are paired by their id number and not by position, so one inserted
            // reference does not make all later ones differ.
            for (const QString &n : numbers(QStringLiteral("<bb[^>]+id=\"bb(\\d+)\">")))
                within(QStringLiteral("(<bibl>.*</bibl>)"), QStringLiteral("(<bb[^>]+id=\"bb%1\".*</bb>)").arg(n));
        }
    }
    return report;
}
