#include "refs/trovrefs.h"

#include "common/fileread.h"
#include "common/procthread.h"
#include "refs/fundingreader.h"
#include "refs/refsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QTextStream>

// The article-markup entries: the reference list of a paper's article, with
// the article's keywords and its copyright and access marks completed.

namespace
{

// A side file of the submission in the article's folder, which may be a
// received one: read only as a plain file inside it, line ends as "\n".
QString sideFile(const QString &path, const QString &folder)
{
    QString text;
    fileRead::text(path, &text, fileRead::recordLimit, folder);
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The keywords of the submission's side file as keyword elements.
QString keywordMarkup(const QString &text)
{
    QString markup;
    for (QString part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part.remove(QLatin1String("<b>"));
        part.remove(QLatin1String("</b>"));
        part.remove(QLatin1String("keywords"), Qt::CaseInsensitive);
        part = part.trimmed();
        const QString element = QLatin1String("<kwd>") + part + QLatin1String("</kwd>");
        if (!part.isEmpty() && !markup.contains(element))
            markup += element;
    }
    return markup;
}

// The funders of the submission's funding HTML as the article's funding
// markup; empty when it names no funder.
QString funderMarkup(QString html)
{
    html.remove(QRegExp(QStringLiteral("<script>.*</script>")));
    QString statement = html;
    const QStringList groups = FundingReader(refSettings::doiresolver() + QLatin1Char('/')).groups(html);
    if (groups.isEmpty())
        return QString();
    if (!statement.isEmpty()) {
        for (const char *tag : {"</?span\\b[^>]*>", "</?div\\b[^>]*>", "</?p\\b[^>]*>"})
            statement.remove(QRegExp(QLatin1String(tag)));
        statement.prepend(QLatin1String("Funding for this research was provided by: "));
    }
    QString markup = QLatin1String("<fundref>") + groups.join(QString()) + QLatin1String("<funding-statement>") +
                     statement + QLatin1String("</funding-statement></fundref>");
    return markup.remove(QRegExp(QStringLiteral("<award-recipient>\\s*</award-recipient>")));
}

} // namespace

void trovRefs::processSgmlFile(const QString &path, const QStringList &runOptions)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        endUnreadableInput(QStringLiteral("<p><b>Error opening SGML</b></p>"), runOptions);
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    const QFileInfo info(path);
    const QString canonical = info.dir().canonicalPath();
    articleFolder = canonical + QLatin1Char('/') + info.fileName() == path ? canonical : info.dir().absolutePath();
    runSubmissionScript(articleFolder + QLatin1String("/source"));
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    stream.setCodec("UTF-8");
    QString note;
    const int code = checkCopyrightSgml(path, &note);
    processSgmlStream(&stream, runOptions + QStringList{QStringLiteral("-copyright"), QString::number(code)});
}

void trovRefs::runSubmissionScript(const QString &source)
{
    const QDir folder(source);
    if (folder.exists(QStringLiteral(".submission_info_funders")) ||
        !(folder.exists(QStringLiteral("article_details")) || folder.exists(QStringLiteral(".article_details"))))
        return;
    QString perl = QStringLiteral("perl");
    for (const char *path : {"/usr/local/bin/perl", "/usr/bin/perl"}) {
        if (QFile::exists(QLatin1String(path))) {
            perl = QLatin1String(path);
            break;
        }
    }
    // The script's failure or a run past the polls is not fatal: the side
    // files are read as they then stand.
    auto *runner = new procThread(this);
    runner->startrun(perl, {refSettings::subinfoscript(), source}, source, QString());
    for (int poll = 0; poll < 20; ++poll) {
        if (runner->getOutput().trimmed() != QLatin1String("STILL_RUNNING"))
            break;
        QCoreApplication::processEvents();
    }
}

void trovRefs::processSgmlStream(QTextStream *stream, const QStringList &runOptions)
{
    options = runOptions;
    if (!options.contains(QStringLiteral("-nosort")))
        options.append(QStringLiteral("-sort"));
    sgmlText = stream->readAll();
    if (!articleFolder.isEmpty() && !sgmlText.contains(QRegExp(QStringLiteral("<kwd>.+</kwd>")))) {
        const QString keywords =
            keywordMarkup(sideFile(articleFolder + QLatin1String("/source/.submission_info_keywords"), articleFolder));
        if (!keywords.trimmed().isEmpty())
            sgmlText.replace(QLatin1String("</fm>"), QLatin1String("<kwdg>") + keywords + QLatin1String("</kwdg></fm>"));
    }
    if (!articleFolder.isEmpty() && !sgmlText.contains(QLatin1String("<fundgroup>"))) {
        const QString funders =
            funderMarkup(sideFile(articleFolder + QLatin1String("/source/.submission_info_funders"), articleFolder));
        if (!funders.isEmpty())
            sgmlText.replace(QLatin1String("</fm>"), unicodeToSgmlEntities(funders) + QLatin1String("</fm>"));
    }
    QRegExp bibl(QStringLiteral("<bibl>(.*)</bibl>"));
    if (bibl.indexIn(sgmlText) == -1) {
        finished(sgmlText);
        return;
    }
    const QString list = bibl.cap(1);
    if (runOptions.size() >= 2 && runOptions.at(runOptions.size() - 2) == QLatin1String("-copyright")) {
        const int code = runOptions.last().toInt();
        const QString copyright = code == 0 ? QStringLiteral("cc2uk") : QStringLiteral("Vexa");
        const QString access = code == 0 ? QStringLiteral("oa") : QStringLiteral("pay");
        sgmlText.replace(QRegExp(QStringLiteral("(<vexa-art[^>]+crt=\")[^\"]*\"")),
                         QLatin1String("\\1") + copyright + QLatin1Char('"'));
        sgmlText.replace(QRegExp(QStringLiteral("(<vexa-art[^>]+access=\")[^\"]*\"")),
                         QLatin1String("\\1") + access + QLatin1Char('"'));
        sgmlText.replace(QRegExp(QStringLiteral("(<vexa-art[^>]+>)")),
                         QLatin1String("\\1<?show \"^authorcopyrightquerytype\"") + QString::number(code) +
                             QLatin1Char('>'));
    }
    references = getReferenceListS(list);
    checkRefs();
}
