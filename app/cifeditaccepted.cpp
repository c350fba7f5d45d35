// The accepted-article PDF: the static HTML preprint with a first-page foot
// (licence, the notice that this is the accepted, unedited version, the
// citation with its DOI), set and printed as PDF by the print-ready builder.
// The PDF is the printer's own: its fonts keep their Unicode maps, so a
// reader can search and copy the text, and its links are live as printed.
// A PostScript file distilled anew lost the maps, the page size, and most of
// the time of a long paper.
#include "app/cifedit.h"

#include "common/fileread.h"
#include "common/filewrite.h"
#include "common/textescape.h"
#include "dialogs/logform.h"
#include "print/trovhtm.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "services/windowwork.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegExp>
#include <QWhatsThis>

namespace
{

struct ProductionInfo {
    QString date;
    QString letter;
    QString doi;
};

// The production-info file of the CIF's folder: fields separated by ":".
// The folder may be a received one: the name is read as a record of a few
// lines, a plain file of the folder, or not at all; *refused says why one
// that stands there was not read.
ProductionInfo readProductionInfo(const QString &folder, QString *refused)
{
    ProductionInfo info;
    const QString path = folder + QLatin1String("/.production_info");
    QString text;
    const QString reason = fileRead::text(path, &text, fileRead::recordLimit, folder);
    if (!reason.isEmpty()) {
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            *refused = reason;
        return info;
    }
    const QStringList fields = text.split(QLatin1Char(':'));
    if (fields.size() > 2)
        info.date = fields.at(2).trimmed();
    if (fields.size() > 3)
        info.letter = fields.at(3).trimmed().toLower().left(1);
    if (fields.size() > 6)
        info.doi = fields.at(6).trimmed();
    return info;
}

// 2016-03-05 becomes 5 March 2016; other dates stay as written.
QString formatDate(const QString &date)
{
    QRegExp iso(QStringLiteral("(20\\d\\d)-(\\d\\d)-(\\d\\d)"));
    if (iso.indexIn(date) != 0)
        return date;
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    QString day = iso.cap(3);
    if (day.startsWith(QLatin1Char('0')))
        day.remove(0, 1);
    const int month = iso.cap(2).toInt();
    const QString monthText = month >= 1 && month <= 12 && iso.cap(2).size() == 2
                                  ? QLatin1Char(' ') + QLatin1String(months[month - 1]) + QLatin1Char(' ')
                                  : iso.cap(2);
    return day + monthText + iso.cap(1);
}

QString journalName(const QString &letter)
{
    if (letter == QLatin1String("e"))
        return QStringLiteral("<i>Zuna Cryst. E</i>");
    if (letter == QLatin1String("c"))
        return QStringLiteral("<i>Zuna Cryst. C</i>");
    if (letter == QLatin1String("x"))
        return QStringLiteral("<i>VexaData</i>");
    return QString();
}

const char *const openAccess =
    "This is an open-access article distributed under the terms of the Creative Commons Attribution (CC-BY) "
    "Licence, which permits unrestricted use, distribution, and reproduction in any medium, provided the "
    "original authors and source are cited.";

} // namespace

void cifedit::createProductionActions()
{
    acceptedDocAction = new QAction(tr("Make accepted doc"), this);
    acceptedDocAction->setWhatsThis(tr("Generate Accepted PostScript"));
    connect(acceptedDocAction, &QAction::triggered, this, &cifedit::makeAcceptedDoc);
    rurudiAction = new QAction(tr("Generate KDI"), this);
    connect(rurudiAction, &QAction::triggered, this, &cifedit::rurudiAction_activated);
    supTrovAction = new QAction(tr("Make SUP trov"), this);
    supTrovAction->setWhatsThis(tr("Generate SUP PostScript"));
    connect(supTrovAction, &QAction::triggered, this, &cifedit::makeZunaSupTrov);
    supProofAction = new QAction(tr("Make SUP proof"), this);
    supProofAction->setWhatsThis(tr("Generate SUP PostScript"));
    connect(supProofAction, &QAction::triggered, this, &cifedit::makeZunaSupProof);
    createArticleActions();
    createPreproductionActions();
    if (!inHouseMode)
        return;
    productionMenu = menuBar()->addMenu(tr("&Vexa"));
    productionMenu->addAction(ciftosgmlActionSup);
    productionMenu->addAction(ciftosgmlAction);
    productionMenu->addAction(acceptedDocAction);
    productionMenu->addAction(supTrovAction);
    productionMenu->addAction(supProofAction);
    productionMenu->addAction(rurudiAction);
}

void cifedit::makeAcceptedDoc()
{
    if (currentFile.isEmpty()) {
        QWhatsThis::showText(QCursor::pos(), tr("Generate Accepted PostScript"));
        return;
    }
    const QString letter = productionJournalLetter(QStringLiteral("cebx"));
    if (letter.isEmpty())
        return;
    prepareProductionRun();
    logWindow->raise();
    logWindow->show();
    logWindow->setMessage(QString());
    windowWork::letEventsRun();
    logmsg(QString(74, QLatin1Char('-')), 2);
    logmsg(QStringLiteral("<p>Creating accepted PDF ... this may take a few moments ...</p>"), 2);
    windowWork::letEventsRun();

    const QString basePath = currentFile.left(currentFile.size() - 4);
    const QString folder = QFileInfo(currentFile).canonicalPath();
    // The panes' handlers take the documents for being rebuilt, and symbols
    // are written as characters, until the page has its foot.
    preprintBusy = exportMode = true;
    QString page = getZunaCPreprintHtml(QStringLiteral("C-"), basePath + QLatin1String(".htm"),
                                        cifeditSettings::journalsite() + letter + QLatin1String("/styles/kestrow.css"));
    QString doi = getCifData(QStringLiteral("BRELK"), QStringLiteral("_journal_paper_doi"), QString(), QString(), 1, 1, 1).value;
    QString date;
    if (nullvalue(doi)) {
        QString refused;
        const ProductionInfo info = readProductionInfo(folder, &refused);
        if (!refused.isEmpty())
            logmsg(QStringLiteral("<p>The .production_info file beside the CIF was not read: ") +
                       textEscape::htmlText(refused) + QStringLiteral("</p>"),
                   2);
        doi = info.doi;
        date = info.date;
    }
    acceptedArticle(false, basePath, std::move(page), letter, doi, date);
}

void cifedit::acceptedPdfBatch(const QString &cifPath, QString page)
{
    const QFileInfo cif(cifPath);
    const QString canonical = cif.canonicalFilePath();
    QString refused;
    const ProductionInfo info = readProductionInfo(cif.canonicalPath(), &refused);
    // The journal and the DOI come from the production file alone: without
    // them there is no accepted article to make, and the job says so.
    if (!refused.isEmpty())
        return batchFail(QStringLiteral("-acceptedpdf: cannot read the .production_info file beside ") + cifPath +
                         QStringLiteral(": ") + refused);
    if (info.letter.isEmpty())
        return batchFail(QStringLiteral("-acceptedpdf: no .production_info file beside ") + cifPath +
                         QStringLiteral(" names the journal"));
    if (info.doi.isEmpty())
        return batchFail(QStringLiteral("-acceptedpdf: the .production_info file beside ") + cifPath +
                         QStringLiteral(" gives no DOI"));
    exportMode = true;
    acceptedArticle(true, canonical.left(canonical.size() - 4), std::move(page), info.letter, info.doi, info.date);
}

QString cifedit::acceptedLicence(const QString &letter, const QString &basePath)
{
    // A "c" paper whose author transferred the copyright (or signed no
    // agreement at all) is not open access; the agreement files lie beside
    // the CIF.
    if (letter == QLatin1String("c")) {
        QString notes;
        const int access = checkCopyright(letter, basePath + QLatin1String(".cif"), &notes);
        if (access != 0 && access != 3)
            return cifeditSettings::copyrightstatement();
    }
    return QLatin1String(openAccess);
}

void cifedit::acceptedArticle(bool batch, const QString &basePath, QString page, const QString &letter,
                              const QString &doi, QString date)
{
    const auto log = [this, batch](const QString &message) {
        if (!batch)
            logmsg(message, 2);
    };
    if (date.isEmpty()) {
        date = getCifData(QStringLiteral("BRELK"), QStringLiteral("_journal_date_accepted"), QString(), QString(), 1, 1, 1).value;
        if (nullvalue(date))
            date = QDate::currentDate().toString(Qt::ISODate);
    }
    date = formatDate(date);

    const QString licence = acceptedLicence(letter, basePath);

    QStringList affiliations;
    QStringList notes;
    QStringList cited;
    for (const Cifauthor &author : getAuthorsVexa(&affiliations, &notes, 0, QString())) {
        const QString initials = author.initials.trimmed();
        bool ok = true;
        cited << ciftohtmEnts(author.surname + (initials.isEmpty() ? QString() : QLatin1String(", ") + initials), appDir, &ok);
    }
    QString authorLine;
    if (cited.size() == 1)
        authorLine = cited.at(0);
    else if (cited.size() == 2)
        authorLine = cited.at(0) + QLatin1String(" &amp; ") + cited.at(1);
    else if (cited.size() > 2)
        authorLine = cited.at(0) + QLatin1String(" <i>et al.</i>");

    const QString name = journalName(letter);
    const QString address = cifeditSettings::doiresolver() + doi;
    const QString citation = name.isEmpty() ? QString()
                                            : authorLine + QLatin1String("&#160;&#160;") + name +
                                                  QLatin1String("&#160;&#160;") + address;
    const QString foot = QLatin1String("<html><body><p>") + licence +
                         QLatin1String("<br />This is an accepted, unedited version of this article. The edited and "
                                       "typeset version of record will appear in future.<br />This article may be "
                                       "cited using the DOI:<br />") +
                         citation + QLatin1String("</p></body></html>");
    page.replace(QLatin1String("</body>"), QLatin1String("<!-- vexafirstpagefoot\n") + textEscape::htmlComment(foot) +
                                               QLatin1String("\n--></body>"));
    preprintBusy = exportMode = false;
    windowWork::letEventsRun();
    log(QStringLiteral("<p>Creating PDF file...</p>"));
    windowWork::letEventsRun();

    const QString code = letter == QLatin1String("e") && modeEE ? QStringLiteral("ce") : letter;
    QStringList options{QString(), basePath + QLatin1String(".htm"), QStringLiteral("-pdf")};
    if (letter == QLatin1String("e"))
        options << QStringLiteral("-e");
    options << QLatin1Char('-') + code << QStringLiteral("-artsup") << QStringLiteral("-ssa")
            << QStringLiteral("py/printhtm.css") << QStringLiteral("-rh") << QStringLiteral("Accepted article")
            << QStringLiteral("-doi") << doi << QStringLiteral("-acc") << date;
    if (!name.isEmpty())
        options << QStringLiteral("-rf")
                << QLatin1String("<html><body><p><b>") + authorLine + QLatin1String("&#160;&#160;") + name +
                       QLatin1String("&#160;&#160;") + address + QLatin1String("</b></p></body></html>")
                << QStringLiteral("-rhx")
                << QLatin1String("<html><body><p><b>") + name + QLatin1String("&#160;&#160;") + address +
                       QLatin1String("</b></p></body></html>");
    const QString printed = basePath + QLatin1String("_papsup.pdf");
    // A printed paper that an earlier run left there (a print-ready run, or
    // an accepted run whose last step failed) is not this run's, and must
    // not become the accepted article when this run prints nothing.
    const QDateTime earlierPrint = QFileInfo(printed).lastModified();
    QStringList problems;
    {
        // The page is a long paper's largest text: the builder takes it over.
        trovHtm builder(std::move(page), options);
        problems = builder.problems();
        logBoundedPrint(builder.notes());
        for (const QString &problem : qAsConst(problems))
            log(QLatin1String("<p style=\"color:red;\">") + problem.toHtmlEscaped() + QLatin1String("</p>"));
    }

    const QFileInfo print(printed);
    const bool printedNow = print.exists() && print.lastModified() != earlierPrint;
    const QString pdf = basePath + QLatin1String("a.pdf");
    if (batch) {
        // A paper with a word-processor manuscript gets its accepted PDF
        // from that.
        if (QFileInfo::exists(basePath + QLatin1String(".doc")) || QFileInfo::exists(basePath + QLatin1String(".docx")))
            return;
        if (!printedNow)
            return batchFail(QStringLiteral("-acceptedpdf: the PDF of ") + basePath +
                             QStringLiteral(".cif could not be made") +
                             (problems.isEmpty() ? QString() : QStringLiteral(": ") + problems.join(QLatin1Char(' '))));
    } else {
        if (!printedNow) {
            log(QStringLiteral("<p style=\"color:red;\">Failed to create accepted file</p>"));
            log(QStringLiteral("<p><b>Finished</b></p>"));
            windowWork::letEventsRun();
            return;
        }
        log(QLatin1String("<p>Created PDF file ") + printed + QLatin1String("</p>"));
    }
    if (QFileInfo::exists(pdf))
        log(QLatin1String("<p>") + pdf + QLatin1String(" already exists - removing</p>"));
    // In one step: an earlier article stays until the new one takes its place.
    if (const QString error = fileWrite::replace(printed, pdf, fileWrite::Named::ByProgram); !error.isEmpty()) {
        if (batch)
            return batchFail(QStringLiteral("-acceptedpdf: cannot write ") + pdf + QStringLiteral(": ") + error);
        log(QLatin1String("<p style=\"color:red;\">Cannot write file ") + pdf + QLatin1String(": ") +
            error.toHtmlEscaped() + QLatin1String("</p>"));
        log(QStringLiteral("<p><b>Finished</b></p>"));
        return;
    }
    if (batch) {
        // A PostScript copy left by an earlier run would no longer match it.
        QFile::remove(basePath + QLatin1String("a.ps"));
        return;
    }
    log(QLatin1String("<p>Accepted PDF created: ") + pdf + QLatin1String("</p>"));
    log(QStringLiteral("<p><b>Finished</b></p>"));
    windowWork::letEventsRun();
}
