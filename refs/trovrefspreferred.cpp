#include "refs/trovrefs.h"

#include "refs/diff_match_patch.h"

#include <QRegExp>

// How a reference should read (its alias's preferred text) and how the
// online check changed it (the differences as HTML).

QString trovRefs::getPreferredReference(CifReference *reference)
{
    if (refAliases.isEmpty())
        return QString();
    const QString year = reference->year.left(4);
    const QString firstAuthor = reference->firstAuthor;
    const QString code = reference->paperCodeTag.trimmed();
    const QString doi = reference->doiTag.trimmed();
    const QString id = reference->id;
    const bool journal = isJournalRef(reference);
    reference->id = id;

    for (CifReference &alias : refAliases) {
        if (alias.year != year || alias.firstAuthor != firstAuthor)
            continue;
        if (journal) {
            // A journal reference is known by its paper code or its DOI.
            if (!alias.aliasKey.isEmpty())
                continue;
            if (!code.isEmpty() && code == alias.paperCodeTag)
                return alias.queryText;
            if (!doi.isEmpty() && doi == alias.doiTag)
                return alias.queryText;
        } else {
            QString scratch;
            if (reference->postDate.contains(alias.aliasKey) && compareRefAuthors(reference, &alias, &scratch))
                return alias.queryText;
        }
    }
    return QString();
}

namespace
{

// Paragraph breaks become exactly two line feeds, line breaks inside a
// paragraph and tabs blanks, and runs of blanks one blank.
QString normalised(QString text)
{
    static const QRegExp blankLine(QStringLiteral("\\n[ ]+\\n"));
    static const QRegExp paragraphBreak(QStringLiteral("\\n\\n+"));
    static const QRegExp blanks(QStringLiteral("[ ]+"));
    text = text.trimmed();
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(blankLine, QStringLiteral("\n\n"));
    text.replace(paragraphBreak, QStringLiteral("</cifdiff_p>"));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1String("</cifdiff_p>"), QLatin1String("\n\n"));
    text.replace(blanks, QStringLiteral(" "));
    return text.trimmed();
}

int changes(const QList<Diff> &diffs)
{
    int count = 0;
    for (const Diff &diff : diffs) {
        if (diff.operation != EQUAL)
            ++count;
    }
    return count;
}

} // namespace

QString trovRefs::getDifferencesHtml(const QString &first, const QString &second, int *count, bool normalise)
{
    const QString a = normalise ? normalised(first) : first;
    const QString b = normalise ? normalised(second) : second;
    *count = 0;
    if (a == b)
        return QString();
    diff_match_patch engine;
    QList<Diff> diffs = engine.diff_main(a, b);
    // Counted before the clean-up merges small changes.
    *count = changes(diffs);
    engine.diff_cleanupSemantic(diffs);
    const QString html = engine.diff_prettyHtml(diffs);
    static const QRegExp marked(QStringLiteral("<(ins|del)\\s+style=[^>]+>"));
    return html.contains(marked) ? html : QString();
}

int trovRefs::countDifferences(const QString &first, const QString &second)
{
    if (first == second)
        return 0;
    diff_match_patch engine;
    return changes(engine.diff_main(first, second)) - 1;
}
