// The paper's reference list: numbered items while the article is assembled,
// then the online check and format through the reference checker.

#include "trovauthors/trovhtmldoc.h"

#include "refs/trovrefs.h"
#include "trovauthors/reflogform.h"
#include "trovauthors/textfiles.h"

#include <QRegularExpression>
#include <QtDebug>

namespace {

// The article, rewritten when the check is done; the page has moved on by
// then, so a file that cannot be written is said on the error output.
void rewriteArticle(const QString &path, const QString &text)
{
    QString error;
    if (!textFiles::write(path, text, &error))
        qWarning().noquote() << QStringLiteral("trovauthors: cannot write %1: %2").arg(path, error);
}

const QRegularExpression &colourStart()
{
    static const QRegularExpression pattern(QStringLiteral("<styled-content[^>]+>"));
    return pattern;
}

QString withoutColour(QString text)
{
    return text.remove(colourStart()).remove(QStringLiteral("</styled-content>"));
}

} // namespace

QString trovHtmlDoc::parseReferences(const QStringList &refs)
{
    referenceList = refs;
    QString items;
    for (int i = 0; i < refs.size(); ++i)
        items += QStringLiteral("<bb id=\"bb%1\">").arg(i + 1) + refs.at(i) + QStringLiteral("</bb>");
    return items;
}

void trovHtmlDoc::fullReferenceParse(const QString &options)
{
    const QString articlePath = fileFolder + QLatin1Char('/') + fileBaseName + QStringLiteral(".sgml");
    colourDropped = !options.contains(QStringLiteral("-tagcolor"));
    bool coloured = false;
    if (colourDropped) {
        const QString before = sgmlText;
        sgmlText = withoutColour(sgmlText);
        coloured = sgmlText != before;
    }
    if (options.contains(QStringLiteral("-noparserefs"))) {
        if (colourDropped)
            rewriteArticle(articlePath, sgmlText);
        referenceCheckNote = QStringLiteral("The online check was skipped: the references are left as they are") +
                             (coloured ? QStringLiteral(", and the article's colour marks are taken out.")
                                       : QStringLiteral("."));
        emit referenceCheckFinished();
        return;
    }
    formattedReferences.clear();
    // Each run has its own checker and log window; both stay for the author
    // to read until the converter goes.
    refChecker = new trovRefs(QStringLiteral("/data"), this);
    refChecker->authorHelperRules = true;
    auto *log = new reflogForm;
    connect(refChecker, &trovRefs::logMessage, log, &reflogForm::appendMessage);
    connect(this, &QObject::destroyed, log, &QObject::deleteLater);
    log->show();
    QStringList runOptions(QStringLiteral("-retsgml"));
    if (!options.isEmpty())
        runOptions += options.split(QLatin1Char(' '));
    if (fileItMode == 1)
        runOptions << QStringLiteral("-rettitles");
    connect(refChecker, &trovRefs::trovRefsDone, this, &trovHtmlDoc::addFormattedReferences);
    static const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
    for (QString &text : referenceList) {
        text = withoutColour(text);
        // The checker reads characters, not the names of the paper's HTML:
        // "&ndash;" would be an ampersand and a word to it, and come back as
        // "&amp;ndash;" or lose its ampersand in a page range. One pass, so
        // "&amp;" gives an ampersand that begins no further name.
        text = refChecker->sgmlToUnicodeEntities(text);
        int from = 0;
        for (QRegularExpressionMatch m = reference.match(text, from); m.hasMatch(); m = reference.match(text, from)) {
            const int code = m.captured(1).toInt();
            if (code > 62)
                text.replace(m.capturedStart(), m.capturedLength(), QChar(code));
            from = m.capturedStart() + 1;
        }
    }
    refChecker->processStringList(referenceList, runOptions, citationList);
}

void trovHtmlDoc::addFormattedReferences(const QString &formatted)
{
    const QString articlePath = fileFolder + QLatin1Char('/') + fileBaseName + QStringLiteral(".sgml");
    auto *checker = qobject_cast<trovRefs *>(sender());
    const trovRefs::Lookup lookup = checker ? checker->lookup() : trovRefs::Lookup::Answered;
    if (lookup == trovRefs::Lookup::Unreached) {
        // Nothing was checked: the list the checker made offline is not
        // the author's better, and the references stay as they were.
        if (colourDropped)
            rewriteArticle(articlePath, sgmlText);
        referenceCheckNote = QStringLiteral("The reference service could not be reached: the references were not "
                                            "checked, and the article keeps them as they were.");
        checker->reflogmsg(QStringLiteral("<p><b>") + referenceCheckNote + QStringLiteral("</b></p>"), 1);
    } else if (formatted.trimmed().isEmpty()) {
        referenceCheckNote = QStringLiteral("The check gave back no references: the article is left as it was.");
    } else {
        formattedReferences = QStringLiteral("<bibl>") + formatted + QStringLiteral("</bibl>");
        rewriteArticle(articlePath, postProcessSgml());
        referenceCheckNote = lookup == trovRefs::Lookup::Answered
                                 ? QStringLiteral("The references are checked online and the article rewritten.")
                                 : QStringLiteral("None of the references could be looked up online: they are "
                                                  "formatted offline and the article rewritten.");
        if (checker) {
            for (const QString &note : qAsConst(identifierNotes))
                checker->reflogmsg(QStringLiteral("<p>") + note.toHtmlEscaped() + QStringLiteral("</p>"), 1);
        }
    }
    emit referenceCheckFinished();
}
