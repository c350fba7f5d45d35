// The macromolecular jobs of the batch window: the preprint as RTF
// ("-htmm"), the entry-form page ("-htmmf…"), the preprint in the helper
// programs' template pages ("-htmmo4" to "-htmmo8") and the production run
// for the preprint service ("-htmmo" with any other mode), which leaves
// the submission records beside the submission folder.
#include "app/cifedit.h"

#include "app/batchrecords.h"
#include "common/textescape.h"
#include "mmcif/sascif.h"
#include "print/htmltortf.h"
#include "services/cifeditsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QTime>
#include <QTextDocument>
#include <QTextStream>

#include <cstdlib>

namespace
{

// The stem of the CIF's file name (less its last four characters) and the
// name of the folder above the CIF's folder, the submitting account.
QString cifStem(const QString &cifPath)
{
    const QString name = QFileInfo(cifPath).fileName();
    return name.size() < 4 ? name : name.left(name.size() - 4);
}

QString accountName(const QString &cifPath)
{
    return QFileInfo(QFileInfo(cifPath).absolutePath()).dir().dirName();
}

// The figures' addresses on the preview host: each figure's name from the
// CIF as a path inside folder, percent-encoded, so that a name that begins
// with "/" or a scheme is a path below the folder too. A name that climbs
// out of the folder or holds a backslash gives its figure no address at
// all: neither the page nor the RTF shows a picture from elsewhere.
QString figuresInFolder(const QString &page, const QString &opening, const QString &folder)
{
    QString out;
    int copied = 0;
    for (int at = 0; (at = page.indexOf(opening, at)) >= 0;) {
        at += opening.size();
        const int end = page.indexOf(QLatin1Char('"'), at);
        if (end < 0)
            break;
        const QString name = textEscape::attributeText(page.mid(at, end - at));
        const bool inside = !name.isEmpty() && textEscape::staysInFolder(name, false);
        out += page.midRef(copied, at - copied);
        if (inside)
            out += folder + textEscape::urlQueryValue(name, "/");
        copied = at = end;
    }
    out += page.midRef(copied);
    return out;
}

} // namespace

QString cifedit::batchMmPreprint(const QStringList &options, batchRecords::production *run)
{
    // The builder reads the run from its shared members and leaves its
    // records, reports and article pieces there; a run without a
    // submission folder starts them all empty.
    const bool submission = run && run->submission;
    sgmlOutput = submission;
    submissionFolder = submission ? run->folder : QString();
    journalCode = run ? run->journal : QString();
    articleDetails = run ? run->articleRecord : QString();
    authorDetails = run ? run->authorRecord : QString();
    const batchRecords::userRecord user = run ? run->user : batchRecords::userRecord();
    userTitle = user.title;
    userForename = user.firstName;
    userInitials = user.initials;
    userSurname = user.surname;
    userDynasty = user.dynasty;
    userEmail = user.email;
    problemReport.clear();
    authorReport.clear();
    sgmlHead.clear();
    sgmlBody.clear();
    sgmlTables.clear();
    sgmlFigures.clear();
    sgmlBack.clear();

    const QString page = getMMCifPreprint(options);

    if (run) {
        run->articleRecord = articleDetails;
        run->authorRecord = authorDetails;
        run->mainReport = problemReport;
        run->authorReport = authorReport;
        run->front = sgmlHead;
        run->body = sgmlBody;
        run->tables = sgmlTables;
        run->figures = sgmlFigures;
        run->back = sgmlBack;
    }
    return page;
}

QString cifedit::batchMmFormPage(const QString &templatePath, int formSet)
{
    return getHtmMMCifForms(templatePath, formSet);
}

void cifedit::batchMacromolecular(const QStringList &options)
{
    const QString first = options.value(0);
    if (first.startsWith(QLatin1String("cifforms"))) {
        batchMmForms(options);
    } else if (first.startsWith(QLatin1String("htmrtf"))) {
        batchMmOutput(options);
    } else {
        // The plain run: the preprint as RTF on standard output. The RTF is
        // to stand beside the paper, and links each figure that lies in the
        // paper's folder by its name there. On the stream it holds no markup
        // character of CIF text.
        exportMode = true;
        exportSymbolImages = false;
        const QString page = batchMmPreprint(options, nullptr);
        if (batchExitStatus == 0)
            batchWrite(htmlToRtf::forStream(rtfWithEquations(page, QString(), htmlToRtf::Source::Preprint,
                                                             QStringList(), {QFileInfo(batchCifPath).absolutePath()})));
    }
}

void cifedit::batchMmForms(const QStringList &options)
{
    const QString first = options.value(0);
    const QChar mode = first.isEmpty() ? QChar() : first.at(first.size() - 1);
    const int formSet = mode.isDigit() && mode != QLatin1Char('0') ? mode.digitValue() : 1;
    const QString given = options.value(1);
    const QString templatePath =
        given.right(3).toUpper() == QLatin1String("HTM") ? given : appDir + QStringLiteral("mmtempl.htm");
    QString page = batchMmFormPage(templatePath, formSet);
    if (batchExitStatus != 0)
        return;
    page.replace(QLatin1String("<input type=\"hidden\" name=\"ciffileid\" value=\"\" />"),
                 QStringLiteral("<input type=\"hidden\" name=\"ciffileid\" value=\"") +
                     textEscape::htmlAttribute(cifStem(batchCifPath)) + QStringLiteral("\" />"));
    batchWrite(guardedPage(page, pageGuard::Exit::Page));
}

void cifedit::batchMmOutput(const QStringList &options)
{
    exportMode = true;
    exportSymbolImages = false;
    const QString digit = options.value(0).right(1);
    // A submission folder asks the builder for the records, the reports and
    // the article pieces, with the submitting user's details.
    QString userRecordXml;
    if (options.value(3).indexOf(QLatin1String("/submit/")) > 0) {
        QFile record(QStringLiteral("../trovusers/") + accountName(batchCifPath) + QStringLiteral("/userrec.xml"));
        if (record.open(QIODevice::ReadOnly | QIODevice::Text))
            userRecordXml = QString::fromUtf8(record.readAll());
    }
    batchRecords::production run = batchRecords::startProduction(options.value(3), options.value(4), userRecordXml);
    // The records, the report and the article go into and beside the
    // submission folder: without it the run would leave none of them.
    if (run.submission && !QFileInfo(run.folder).isDir()) {
        batchFail(QStringLiteral("the submission folder ") + run.folder + QStringLiteral(" does not exist"));
        return;
    }
    QString page = batchMmPreprint({digit}, &run);
    if (batchExitStatus != 0)
        return;
    if (!QStringList({"4", "5", "6", "7", "8"}).contains(digit)) {
        batchMmProduction(options, page, run);
        return;
    }
    // The helper programs' template pages, with the small-angle tables of
    // a scattering CIF.
    const bool scattering = (options.size() > 1 && options.at(1) == QLatin1String("-sas")) ||
                            cifDocument->toPlainText().contains(QRegExp(QStringLiteral("\\b_sas_results\\.id")));
    if (scattering) {
        sascif tables{QString(), QString()};
        if (digit == QLatin1String("4")) {
            page.replace(QLatin1String("<!-- table5 -->"),
                         tables.getTables(batchReaderDocument, QStringLiteral("pellora")));
        } else {
            const QString word = tables.getTables(batchReaderDocument, QStringLiteral("word"));
            if (page.contains(QLatin1String("<!-- sastable -->")))
                page.replace(QLatin1String("<!-- sastable -->"), word);
            else
                page += word;
        }
    }
    batchWrite(guardedPage(page, pageGuard::Exit::Page));
}

void cifedit::batchMmProduction(const QStringList &options, QString page, const batchRecords::production &run)
{
    const QString stem = cifStem(batchCifPath);
    const QString account = accountName(batchCifPath);
    const QString previewAddress = QStringLiteral("http://") + previewHost;
    const bool submission = run.submission;
    const QString folder = run.folder;

    const QString figureOpening = QStringLiteral("<img class=\"figurelink\" border=\"0\" src=\"");
    const QString equationOpening =
        QStringLiteral("<img class=\"equationobject\" border=\"0\" align=\"middle\" src=\"");
    const QString figureFolder = QStringLiteral("/trovusers/") + account + QLatin1Char('/') + stem + QLatin1Char('/');
    // The RTF links the figures on the preview host, by the addresses built
    // here (no address that CIF text wrote is linked), and carries the
    // equations the program rendered as pictures of its own. A submission's
    // RTF carries no figures.
    QString rtfPage = page;
    if (submission) {
        rtfPage.remove(QRegExp(QStringLiteral("<img class=\"figurelink\"[^>]+>")));
        page = figuresInFolder(page, figureOpening, previewAddress + figureFolder);
    } else {
        rtfPage = figuresInFolder(rtfPage, figureOpening, previewAddress + figureFolder);
        page = figuresInFolder(page, figureOpening, QStringLiteral("..") + figureFolder);
        // One number for the whole page, so that a browser loads the
        // figures of this run and not those it kept from an earlier one.
        std::srand(uint(QTime(0, 0).secsTo(QTime::currentTime())));
        page.replace(QRegExp(QStringLiteral("(<img class=\"figurelink\" border=\"0\" src=\"[^\"]+)\"")),
                     QStringLiteral("\\1?nocache=") + QString::number(std::rand()) + QLatin1Char('"'));
    }
    const QString equationFolder = previewAddress + QStringLiteral("/pellora/");
    page.replace(equationOpening, equationOpening + equationFolder);
    const QString rtf =
        rtfWithEquations(rtfPage, QString(), htmlToRtf::Source::Preprint, QStringList(), {previewAddress + figureFolder});

    // A production file that cannot be written fails the run; the others
    // are still written. Their names are the program's, in the author's
    // folder: a link found there is replaced, never written through.
    const auto writeProduction = [this](const QString &path, const QString &text) {
        batchWriteFile(path, text.toUtf8(), fileWrite::Named::ByProgram);
    };
    if (submission && !run.articleRecord.isEmpty())
        writeProduction(batchRecords::besideSubmission(folder, QStringLiteral("articledetails.pl")),
                        batchRecords::finishedArticleRecord(run.articleRecord, run.journal, folder));
    if (submission && !run.authorRecord.isEmpty())
        writeProduction(batchRecords::besideSubmission(folder, QStringLiteral("authordetails.pl")),
                        batchRecords::finishedAuthorRecord(run.authorRecord, run.user.memberId, folder));
    if (submission) {
        writeProduction(batchRecords::besideSubmission(folder, QStringLiteral("kestrowreport.htm")),
                        batchRecords::reportPage(run.mainReport, run.authorReport));
        writeProduction(folder + QStringLiteral("xx0000.sgml"),
                        batchRecords::articleSkeleton(
                            {run.front, run.body, run.tables, run.figures, run.back, cifeditSettings::skeletoncoden(),
                             cifeditSettings::skeletoneditor(), cifeditSettings::skeletonissn()}));
    }

    // The output step: a named web page and RTF file, else standard output,
    // where the RTF follows the page and holds no markup character of CIF
    // text. The page names the figures in the account's folder on the
    // preview host.
    page = guardedPage(page, pageGuard::Exit::Page, {QStringLiteral("..") + figureFolder});
    QString htmlFile, rtfFile;
    for (int position : {1, 2}) {
        const QString name = options.value(position);
        if (name.right(4).toUpper() == QLatin1String("HTML"))
            htmlFile = name;
        else if (name.right(3).toUpper() == QLatin1String("RTF"))
            rtfFile = name;
    }
    QString toOutput;
    if (htmlFile.isEmpty()) {
        toOutput = page;
    } else {
        const QString wrapped =
            batchRecords::previewPage(page, previewAddress + QStringLiteral("/pellora/css/preview.css"));
        if (!batchWriteFile(htmlFile, wrapped.toUtf8()))
            toOutput = wrapped;
    }
    if (rtfFile.isEmpty() || rtf.isEmpty() || !batchWriteFile(rtfFile, rtf.toUtf8()))
        toOutput += htmlToRtf::forStream(rtf);
    batchWrite(toOutput);
}
