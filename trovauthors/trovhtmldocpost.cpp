// The article's last passes after the reference check: the checked reference
// list into the bibliography, and identifiers that were not confirmed out.

#include "trovauthors/trovhtmldoc.h"

#include "refs/trovrefs.h"

#include "trovauthors/trovarticleforms.h"
#include "trovauthors/trovarticletables.h"

#include <QRegularExpression>

namespace {

QRegularExpression rx(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

// The checker's marks become processing instructions, and every item ends in
// one full stop (none after a closing instruction).
QString tidyReferenceItems(QString refs)
{
    refs.replace(rx(QStringLiteral("\\s*\\[CNOR\\]\\s*")), QStringLiteral("<?[OK]>"));
    refs.replace(rx(QStringLiteral("\\s*\\[CNOR:([A-Za-z][A-Za-z]\\d\\d\\d\\d)\\]\\s*")), QStringLiteral("<?[OK \\1]>"));
    static const QRegularExpression doi = rx(QStringLiteral("\\s*\\[CDOI(.+?)\\]\\s+"));
    int from = 0;
    for (QRegularExpressionMatch m = doi.match(refs, from); m.hasMatch(); m = doi.match(refs, from)) {
        QString value = m.captured(1);
        value.replace(QRegularExpression(QStringLiteral("&(?!amp;)")), QStringLiteral("&amp;"));
        value.replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
        refs.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("<?[DOI: ") + value + QStringLiteral("]>"));
        from = m.capturedStart() + m.capturedLength();
    }
    refs.replace(rx(QStringLiteral("\\s*(\\[PMID[^\\]]+\\])\\s*")), QStringLiteral("<?\\1>"));
    refs.replace(rx(QStringLiteral("\\s*(\\[ORIG:[^\\]]+\\])\\s*")), QStringLiteral("<?\\1>"));
    refs.replace(rx(QStringLiteral("\\s*</bb>")), QStringLiteral("</bb>"));
    refs.replace(rx(QStringLiteral("([^\\.])(<\\?[^>]+></bb>)")), QStringLiteral("\\1.\\2"));
    refs.replace(QStringLiteral("</bb>"), QStringLiteral(".</bb>"));
    refs.replace(rx(QStringLiteral("(<\\?[^>]+>)\\.</bb>")), QStringLiteral("\\1</bb>"));
    refs.replace(rx(QStringLiteral("[\\.\\s]+</bb>")), QStringLiteral(".</bb>"));
    refs = trovRefs::xRaySpelled(refs);
    refs.replace(rx(QStringLiteral("(\\d\\d\\d\\d\\d+)&ndash;(\\d&ndash;\\d)")), QStringLiteral("\\1-\\2"));
    refs.replace(rx(QStringLiteral("\\s+<\\?")), QStringLiteral("<?"));
    refs.replace(rx(QStringLiteral("\\s+<article\\-title>")), QStringLiteral(" <article-title>"));
    refs.replace(rx(QStringLiteral("</article\\-title>([\\.,;:\\s]+)")), QStringLiteral("\\1</article-title>"));
    refs.replace(rx(QStringLiteral("(<\\?[^>]+>)\\.(<\\?[^>]+>)")), QStringLiteral("\\1\\2"));
    return refs;
}

} // namespace

QString trovHtmlDoc::postProcessSgml()
{
    static const QRegularExpression bibl = rx(QStringLiteral("<bibl>.*?</bibl>"));
    const QRegularExpressionMatch m = bibl.match(formattedReferences);
    if (m.hasMatch() && m.capturedStart() == 0) {
        // The checker's list stays as it came, and each post-processing
        // makes the article's form of it anew: tidied again, the form would
        // take its own instructions for marks ("<?[PMID1]>" would become
        // "<?<?[PMID1]>>"), and the page post-processes after every check.
        const QString checked = tidyReferenceItems(htmtosgml(formattedReferences));
        // A literal replacement: the list may hold backslashes.
        QString rebuilt;
        int from = 0;
        for (QRegularExpressionMatchIterator it = bibl.globalMatch(sgmlText); it.hasNext();) {
            const QRegularExpressionMatch item = it.next();
            rebuilt += sgmlText.midRef(from, item.capturedStart() - from) + checked;
            from = item.capturedEnd();
        }
        sgmlText = rebuilt + sgmlText.midRef(from);
        // The checked list may bring characters the article cannot hold.
        QString left;
        sgmlText = trovArticleForms::withCharacterNumbers(
            trovArticleForms::withoutRefusedCharacters(sgmlText, &left), nullptr);
        if (!left.isEmpty())
            articleNotes.append(left);
    }
    // An identifier goes only where the service answered and did not
    // confirm it; one it did not answer for stays, unchecked, and is said.
    identifierNotes.clear();
    sgmlText = withoutRefusedIdentifiers(sgmlText, true, &identifierNotes, &identifierNotes);
    sgmlText = withoutRefusedIdentifiers(sgmlText, false, &identifierNotes, &identifierNotes);
    return sgmlText;
}
