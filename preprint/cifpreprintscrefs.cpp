// The reference list of the interactive page and of the filled templates.
#include "preprint/cifpreprintsc.h"

#include "preprint/interactivetext.h"
#include "reader/cif.h"
#include "reader/zcifdata.h"

#include <QRegExp>

// Gives one paragraph for each entry of paperRefs, with the marked text for fullformat and the
// plain text for any other format. Without entries the result is empty, which pageReferences takes
// as no list at all.
QString cifPreprintsC::referenceParagraphs(const QString &format)
{
    getReferences(0, QStringList());
    QString text;
    for (const CifReference &reference : qAsConst(paperRefs))
        text += "<p>" + (format == QLatin1String("fullformat") ? reference.markedText : reference.text) + "</p>";
    return text;
}

QString cifPreprintsC::readerModelReferences()
{
    QString raw;
    bool found = false;
    for (int b = 0; cifObject && b < cifObject->blocks.size() && !found; ++b) {
        zCifData item;
        zCifLoop loop;
        // The search ends at the first block where getCifData returns 1, so references in later
        // blocks are not added.
        if (cifObject->getCifData(&cifObject->blocks[b],
                                  {QStringLiteral("_publ_section_references"), QStringLiteral("_publ.section_references")},
                                  &item, &loop) == 1) {
            raw = item.value;
            found = true;
        }
    }
    // Lines holding only blanks must become empty first, or the split at double line breaks would
    // miss them.
    raw.replace(QRegExp(QStringLiteral("\n\\s+\n")), QStringLiteral("\n\n"));
    raw.replace(QRegExp(QStringLiteral("\n\n+")), QStringLiteral("\n\n"));
    const QRegExp plain(QStringLiteral("^\\\\\\\\(bb\\d+)\\s(.*)$"));
    const QRegExp queried(QStringLiteral("^\\\\\\\\Q(bb\\d+)\\s(.*)$"));
    QString text;
    for (const QString &part : raw.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        const QString reference = part.simplified();
        if (reference.isEmpty())
            continue;
        QRegExp match = plain;
        if (match.indexIn(reference) >= 0) {
            // The key after the two backslashes becomes the paragraph's class: bb012 gives class
            // bb012, and Qbb012 gives class Qbb012 further down. The key bb000 leaves the
            // paragraph without a class.
            if (match.cap(1) == QLatin1String("bb000"))
                text += "<p>" + match.cap(2) + "</p>";
            else
                text += "<p class=\"" + match.cap(1) + "\">" + match.cap(2) + "</p>";
            continue;
        }
        match = queried;
        if (match.indexIn(reference) >= 0)
            text += "<p class=\"Q" + match.cap(1) + "\">" + match.cap(2) + "</p>";
        else
            text += "<p>" + reference + "</p>";
    }
    return text;
}

QString cifPreprintsC::cleanReferences(QString text)
{
    if (text.isEmpty() || text == QLatin1String("NOT FOUND<br><br>"))
        return QString();
    // Ampersands are escaped before the conversion, so that entities it writes are not escaped
    // again.
    text.replace(QLatin1String("&"), QLatin1String("&amp;"));
    text.remove(QStringLiteral("--?"));
    bool ok = true;
    text = cifToHtmStr(text, QStringLiteral("progformat"), &ok);
    // When the conversion reports a failure the converted text is still used, but without its
    // italic and bold marks.
    return ok ? text : interactiveText::withoutItalicBold(text);
}

void cifPreprintsC::pageReferences(PreprintRun *run)
{
    interactiveText::progress(this, QStringLiteral("Getting references..."));
    // Cleared before the early return, so that a run without references does not keep an earlier
    // list.
    run->referencesText.clear();
    QString text = cleanReferences(referenceParagraphs(run->format));
    if (text.isEmpty())
        return;
    // This matches only paragraph tags without attributes, the form referenceParagraphs writes.
    text.replace(QLatin1String("<p>"), QLatin1String("<p class=\"trovreference\">"));
    run->referencesText = "<div class=\"trovreferences\">" + text + "</div><!-- endtrovreferencesdiv -->\n";
}
