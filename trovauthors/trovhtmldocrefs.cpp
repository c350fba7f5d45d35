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
    bool changed = false;
    if (!options.contains(QStringLiteral("-tagcolor"))) {
        sgmlText = withoutColour(sgmlText);
        changed = true;
    }
    if (options.contains(QStringLiteral("-noparserefs"))) {
        if (changed)
            rewriteArticle(articlePath, sgmlText);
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
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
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
    if (!formatted.trimmed().isEmpty()) {
        formattedReferences = QStringLiteral("<bibl>") + formatted + QStringLiteral("</bibl>");
        rewriteArticle(fileFolder + QLatin1Char('/') + fileBaseName + QStringLiteral(".sgml"), postProcessSgml());
    }
    emit referenceCheckFinished();
}
