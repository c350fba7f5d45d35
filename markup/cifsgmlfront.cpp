/*
 * Builds the front matter element of an SGML article from the parsed CIF and the paper's folder.
 * sgmlFrontMatter drives the work and appends the parts in the order in which they stand in the
 * result. The block BRELK supplies the texts of the paper as a whole, while the blocks flagged as
 * structures supply formulas and supplementary files. Problems are appended to the caller's notes
 * with a FATAL or WARNING marker, and the text is still built to its end. Listing the data files
 * also changes the folder, since model files may be copied there under new names.
 */
#include "markup/cifsgml.h"

#include "common/fileread.h"
#include "common/filewrite.h"
#include "common/folderfile.h"
#include "common/procthread.h"
#include "common/textescape.h"
#include "common/cifdataitem.h"
#include "markup/sgmlsettings.h"
#include "services/windowwork.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegExp>
#include <QRegularExpression>

namespace
{

const char brelk[] = "BRELK";

// A record the paper's folder holds under a name made from the paper's
// names (key indicators, a file's note). The folder may be a received one:
// the record is read only as a plain file inside it.
bool readRecord(const QString &folder, const QString &name, QString *text)
{
    return fileRead::text(QDir(folder).filePath(name), text, fileRead::recordLimit, folder).isEmpty();
}

// A file name made from the paper code and a block name that names a file
// in the paper folder itself; empty when the names would lead elsewhere.
QString folderFileName(const QString &name)
{
    // A name that would be altered is refused, not used in its altered form, so a caller cannot
    // end up with another file than the one it asked for. Callers have to test for the empty
    // result, because joining an empty name to the folder gives the folder itself.
    return textEscape::pathComponent(name) == name ? name : QString();
}

QString depositionEntry(const QString &number)
{
    return QStringLiteral("<datafile locator=\"%1\" locator-type=\"code\" object-type=\"csd\">%1</datafile>")
        .arg(number);
}

} // namespace

QString cifSgml::sgmlFrontMatter(const QString &journal, const QString &cifPath, const QString &code,
                                 const QString &folder, const QString &layout, const QString &editedBy,
                                 QString *notes)
{
    const bool journalE = journal == QLatin1String("e");
    CifDataItem item;

    // Title and its footnote.
    QString footnote = getCifDataSgml(&item, QLatin1String(brelk), QStringLiteral("_publ_section_title_footnote"),
                                      QString(), QString(), QString(), true, true);
    // A lone non-breaking space entity is how an item without text shows up here. The footnote is
    // emptied so that the plain title form is chosen below, whereas a missing title keeps the
    // placeholder and adds a fatal note.
    if (footnote == QLatin1String("&nbsp;"))
        footnote.clear();
    const QString title = getCifDataSgml(&item, QLatin1String(brelk), QStringLiteral("_publ_section_title"),
                                         QString(), QString(), QStringLiteral("noesdsp"), false, true);
    if (title == QLatin1String("&nbsp;"))
        *notes += QLatin1String("<p><!-- FATAL -->There is no title</p>");
    QString fm = QStringLiteral("<fm>");
    if (footnote.isEmpty())
        fm += QLatin1String("<atl>") + title + QLatin1String("</atl>");
    else
        fm += QLatin1String("<?show \"^fnintitle\"1><atl>") + title
              + QLatin1String("<?print show [fnintitle]><fnr id=\"fn1\"><fn id=\"fn1\">") + footnote
              + QLatin1String("</fn></atl>");
    fm += layout;
    fm += sgmlShortTitle();

    QStringList affiliations;
    QStringList authorNotes;
    const QList<Cifauthor> authors = getAuthorsVexa(&affiliations, &authorNotes, 0, cifPath);
    if (authors.isEmpty())
        *notes += QLatin1String("<p><!-- FATAL -->There are no authors</p>");
    else
        fm += printAuthorsSgml(authors, affiliations, authorNotes, 0, cifPath);
    // Both results are members, so the statement of an earlier run is cleared before
    // getFundersSgml gets its address. The funders markup is made here but joins the front matter
    // only at the end, after the keywords.
    fundingStatement.clear();
    fundersSgml = getFundersSgml(cifPath, &fundingStatement);

    fm += sgmlDates(notes);
    fm += editedBy;
    fm += sgmlDataFiles(journal, code, folder, notes);

    if (!journalE || modeEE) {
        QString synopsis = getCifDataSgml(&item, QLatin1String(brelk), QStringLiteral("_publ_section_synopsis"),
                                          QString(), QString(), QString(), false, true);
        if (synopsis == QLatin1String("&nbsp;"))
            synopsis = QStringLiteral("<unl><b>Please provide a synopsis (of no more than two sentences) for "
                                      "inclusion in the <i>Contents</i> listing of the journal.</b></unl>");
        fm += QLatin1String("<synopsis><p>") + synopsis + QLatin1String("</p></synopsis>");
    }
    const QString keywords = sgmlKeywords();
    if (journalE && !modeE && !modeEE) {
        QString indicators;
        // For code ab1234 the record is ab1234.kdi. The empty-name test comes first so that a
        // refused name is not looked up, and a record without text gets the same warning as an
        // absent one.
        const QString name = folderFileName(code + QLatin1String(".kdi"));
        if (name.isEmpty() || !readRecord(folder, name, &indicators) || indicators.isEmpty())
            *notes += QLatin1String("<p><!-- WARNING -->No key indicators</p>");
        fm += indicators;
    }
    fm += sgmlAbstract(journal, code, folder);
    fm += keywords;
    fm += fundersSgml;
    fm += QLatin1String("</fm>");
    return fm;
}

// Joins the formulas of the structure blocks in block order, as "A, B and C" for three or "A and
// B" for two. A block without a usable formula keeps its place in the list with the words NOT
// FOUND, which makes the gap visible.
QString cifSgml::sgmlShortTitle()
{
    QStringList formulas;
    for (const Cifblock &block : datablocks) {
        if (!block.structure)
            continue;
        QString formula = QStringLiteral("NOT FOUND");
        // The first formula with a value: "?" or "." stands for none.
        for (const char *name : {"_chemical_formula_iupac", "_chemical_formula_moiety", "_chemical_formula_sum"}) {
            const CifDataItem found = getCifData(block.name, QLatin1String(name), QString(), QString(), 1, 1, 1);
            if (!nullvalue(found.value)) {
                formula = found.value;
                break;
            }
        }
        bool paired = true;
        formulas.append(ciftosgml(formula, &paired, false, true));
    }
    QString joined;
    for (int i = 0; i < formulas.size(); ++i) {
        if (i > 0)
            joined += i == formulas.size() - 1 ? QLatin1String(" and ") : QLatin1String(", ");
        joined += formulas.at(i);
    }
    return QLatin1String("<shortatl><chemform>") + joined + QLatin1String("</chemform></shortatl>");
}

// A received date of 2021-03-09 gives the element re with day 09, mo 03 and yr 2021. The match has
// to start at the first character and the year with 20, so 1999-12-31 or a missing date adds a
// fatal note and no element. Text after the day is not looked at.
QString cifSgml::sgmlDates(QString *notes)
{
    const QRegExp date(QStringLiteral("(20\\d\\d)-(\\d\\d)-(\\d\\d)"));
    QString result;
    const struct {
        const char *dataName;
        const char *element;
        const char *note;
    } dates[] = {
        {"_journal_date_recd_electronic", "re", "Received date (_journal_date_recd_electronic =  "},
        {"_journal_date_accepted", "acc", "Accepted date (_journal_date_accepted = "},
    };
    for (const auto &entry : dates) {
        const QString value =
            getCifData(QLatin1String(brelk), QLatin1String(entry.dataName), QString(), QString(), 1, 1, 1).value;
        QRegExp rx = date;
        if (rx.indexIn(value) == 0)
            result += QStringLiteral("<%1 day=\"%2\" mo=\"%3\" yr=\"%4\">")
                          .arg(QLatin1String(entry.element), rx.cap(3), rx.cap(2), rx.cap(1));
        else
            *notes += QLatin1String("<p><!-- FATAL -->") + QLatin1String(entry.note) + textEscape::htmlText(value)
                      + QLatin1String(") in error.</p>");
    }
    return result;
}

// The entries come out as deposition numbers, the paper's CIF, the supplementary page for journals
// e and x, the files of each structure, copied models and lastly figures. The CIF is listed
// whether or not the folder holds it; cifSeen affects only the count used in naming copies.
QString cifSgml::sgmlDataFiles(const QString &journal, const QString &code, const QString &folder, QString *notes)
{
    const bool journalE = journal == QLatin1String("e");
    // The paper code is CIF text, and so are the block names of the model files.
    const QString codeValue = textEscape::sgmlAttribute(code);
    QStringList entries{QStringLiteral("<datafile locator=\"%1sup1.cif\" locator-type=\"file\" "
                                       "object-type=\"cif\"></datafile>")
                            .arg(codeValue)};
    if (journalE || journal == QLatin1String("x"))
        entries.append(QStringLiteral("<datafile caption=\"Supplementary materials\" locator=\"%1sup0.html\" "
                                      "locator-type=\"file\" object-type=\"html\"></datafile>")
                           .arg(codeValue));
    // These point into datablocks, so that list must stay unchanged until the loop over the
    // structures has ended.
    QList<const Cifblock *> structures;
    for (const Cifblock &block : datablocks) {
        if (block.structure)
            structures.append(&block);
    }
    const QDir paperFolder(folder);
    const QString escapedCode = QRegExp::escape(code);
    int fileCount = 0;
    bool cifSeen = false;
    QStringList modelBlocks;
    for (const Cifblock *block : structures) {
        // Code and block name are matched as written, never as patterns.
        const QString blockName = QRegExp::escape(block->name);
        // With a single structure the block name is optional: for code ab1 and block I, both
        // ab1sup2.hkl and ab1Isup2.hkl belong to it. With several, the name is required, since a
        // file without it could not be assigned to one of them. The group must not capture,
        // because cap(1) further down has to be the file extension.
        const QString prefix = structures.size() == 1
                                   ? escapedCode + QLatin1String("(?:") + blockName + QLatin1String(")?")
                                   : escapedCode + blockName;
        const QRegExp cifPattern(escapedCode + QLatin1String("(?:") + blockName + QLatin1String(")?sup1\\.cif$"));
        QRegExp filePattern(QLatin1Char('^') + prefix + QLatin1String("sup\\d*[\\.]([A-Za-z]{2,4})$"),
                            Qt::CaseInsensitive);
        QStringList blockEntries;
        bool hasModel = false;
        for (const QFileInfo &info : paperFolder.entryInfoList()) {
            const QString name = info.fileName();
            // The CIF is already the first entry, and ab1Isup1.cif would fit filePattern too, so
            // it is skipped before that test; otherwise it would be listed twice.
            if (cifPattern.indexIn(name) != -1) {
                cifSeen = true;
                continue;
            }
            if (filePattern.indexIn(name) == -1)
                continue;
            const QString type = filePattern.cap(1).toLower();
            QString caption;
            // The note of ab1Isup2.hkl is looked for as .ab1Isup2.hkl_note. Its line breaks become
            // blanks because the text goes into one attribute value.
            if (readRecord(folder, QLatin1Char('.') + name + QLatin1String("_note"), &caption)) {
                caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
                // A quote would end the attribute value early.
                caption = cifStringF::findreplace(caption.trimmed(), QStringLiteral("\""), QStringLiteral("&quot;"));
            }
            blockEntries.append(QStringLiteral("<datafile locator=\"%1\" locator-type=\"file\" object-type=\"%2\"%3>"
                                               "</datafile>")
                                    .arg(name, type,
                                         caption.isEmpty() ? QString()
                                                           : QLatin1String(" caption=\"") + caption + QLatin1Char('"')));
            // A cml file that already has a sup name rules out the copying below. On a second run
            // the ab1Isup3.cml made by the first is found here, so no further copy is made.
            if (type == QLatin1String("cml"))
                hasModel = true;
        }
        blockEntries.sort();
        entries.append(blockEntries);
        fileCount += blockEntries.size();
        const QString model = folderFileName(code + QLatin1Char('_') + block->name + QLatin1String(".cml"));
        // A model that is a link out of the folder is no file of the paper's.
        if (!hasModel && !model.isEmpty() && !folderFile::inside(paperFolder.path(), model).isEmpty())
            modelBlocks.append(block->name);
    }
    if (!cifSeen)
        ++fileCount;
    for (const QString &block : modelBlocks) {
        // With fileCount at 2, ab1_I.cml is copied to ab1Isup3.cml and listed under that name. The
        // count moves on only after a successful copy, so a model that is passed over does not use
        // up a number.
        const int n = fileCount + 1;
        const QString target = folderFileName(QStringLiteral("%1%2sup%3.cml").arg(code, block).arg(n));
        // A copy there before is kept as it is, and not listed again.
        if (target.isEmpty() || QFileInfo::exists(paperFolder.filePath(target)) ||
            !fileWrite::copy(paperFolder.filePath(code + QLatin1Char('_') + block + QLatin1String(".cml")),
                             paperFolder.filePath(target), fileWrite::Named::ByProgram)
                 .isEmpty())
            continue;
        entries.append(QStringLiteral("<datafile locator=\"%1\" locator-type=\"file\" object-type=\"cml\"></datafile>")
                           .arg(textEscape::sgmlAttribute(target)));
        fileCount = n;
    }
    if (journalE && !modeEE) {
        const QString figures = getSgmlFigs(journal, code, folder, QString());
        // Errors and markup arrive in the same string, and the marker is what tells them apart. A
        // failed result goes to the notes and stays out of the document.
        if (figures.contains(QLatin1String("<!-- FATAL -->")))
            *notes += figures;
        else
            entries.append(figures);
    }
    // Putting each entry in front reverses the numbers: 1111111 and 2222222 come out as 2222222,
    // 1111111 and then the CIF.
    for (const QString &number : sgmlDepositionNumbers(code, notes))
        entries.prepend(depositionEntry(number));
    return entries.join(QString());
}

// Numbers written in the CIF win, and a single one in any block is enough for the outside program
// not to be run. Otherwise the program is asked with the paper code in lower case. The list may
// come back empty.
QStringList cifSgml::sgmlDepositionNumbers(const QString &code, QString *notes)
{
    QStringList numbers;
    const QRegExp fromCif(QStringLiteral("CCDC\\s*(\\d+)$"));
    for (const Cifblock &block : datablocks) {
        QRegExp rx = fromCif;
        const QString value = getCifData(block.name, QStringLiteral("_database_code_depnum_ccdc_archive"), QString(),
                                         QString(), 1, 0, 1)
                                  .value;
        if (rx.indexIn(value) != -1)
            numbers.append(rx.cap(1));
    }
    if (!numbers.isEmpty())
        return numbers;

    const QString program = sgmlSettings::depnoprogram();
    const QString scriptName = QFileInfo(program).fileName();
    logmsg(QStringLiteral("Looking for CCDC ids (running %1 %2)").arg(program, code.toLower()), 2);
    windowWork::letEventsRun();
    procThread runner(nullptr);
    runner.setPollWait(depnoPollWait);
    runner.startrun(program, {code.toLower()}, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                    QString());
    QString output;
    bool answered = false;
    // At most ten polls are made, with pending window events handled between them. Anything but
    // the still-running marker ends the loop, including the marker for a failed start, which is
    // sorted out below.
    for (int poll = 0; poll < 10 && !answered; ++poll) {
        output = runner.getOutput().trimmed();
        if (output == QLatin1String(procThread::stillRunning)) {
            logmsg(QStringLiteral("..."), 1);
            windowWork::letEventsRun();
        } else {
            answered = true;
        }
    }
    if (!answered) {
        // A look-up that hangs is ended; the proof must not go out with the
        // numbers silently missing.
        runner.stoprun();
        logmsg(QStringLiteral("<p><font color=red>%1 did not answer - no deposition numbers</font></p>")
                   .arg(scriptName),
               1);
        *notes += QStringLiteral("<p><!-- WARNING -->Deposition numbers are missing (%1 did not answer)</p>")
                      .arg(scriptName);
        return numbers;
    }
    // This has to come before the split at commas, which would take the failure marker for a
    // deposition number.
    if (output.left(15) == QLatin1String(procThread::failedToStart)) {
        logmsg(QStringLiteral("<p><font color=red>%1 failed to run</font></p>").arg(scriptName), 1);
        QApplication::restoreOverrideCursor();
        logmsg(QString(74, QLatin1Char('-')), 2);
        return numbers;
    }
    if (output.isEmpty() || output.toLower() == QLatin1String("unknown")) {
        logmsg(QStringLiteral("<p><font color=red>%1 returned nothing</font></p>").arg(scriptName), 1);
        return numbers;
    }
    for (const QString &part : output.split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers.append(part.trimmed());
    return numbers;
}

QString cifSgml::sgmlKeywords()
{
    const CifDataItem item =
        getCifData(QLatin1String(brelk), QStringLiteral("_publ_section_keywords"), QString(), QString(), 1, 0, 1);
    QString text = item.value;
    // A null value and the prompt text both count as no keywords, and a general term then stands
    // in.
    if (nullvalue(text) || text.trimmed() == QLatin1String("(type here to add)"))
        text = QStringLiteral("crystal structure");
    // Each keyword is converted alone, so that the CIF text writes none of
    // the group's markup.
    bool ok = true;
    QString group = QStringLiteral("<kwdg>");
    // White space has to follow the comma or semicolon, which keeps chemical names whole:
    // "2,2'-bipyridine; copper" has two keywords, as the comma inside 2,2' is followed by a digit.
    static const QRegularExpression separator(QStringLiteral("\\s*[,;]\\s+"));
    for (const QString &keyword : keywordParts(text, separator)) {
        if (keyword.trimmed().isEmpty())
            continue;
        bool paired = true;
        const QString markup = xsgmltextformat(&datablocks, cifToSgmlStr(keyword, QString(), &paired, false, true));
        // One unbalanced keyword is enough to clear ok. It is still added to the group, and the
        // mismatch is logged once for the whole item after the loop.
        ok = ok && paired;
        if (!markup.isEmpty())
            group += QLatin1String("<kwd>") + markup + QLatin1String("</kwd>");
    }
    if (!ok)
        logMismatchedTags(item.dataname);
    return group + QLatin1String("</kwdg>");
}

QString cifSgml::sgmlAbstract(const QString &journal, const QString &code, const QString &folder)
{
    CifDataItem item;
    QString abstract = getCifDataSgml(&item, QLatin1String(brelk), QStringLiteral("_publ_section_abstract"),
                                      QString(), QString(), QString(), false, true);
    if (journal == QLatin1String("x")) {
        // Scales are gathered scheme by scheme and frame by frame, and the loop below hands them
        // out by position alone, so this order has to agree with that of the images in the markup
        // from getSgmlSchemes. Fractions are cut off: 85.7 becomes 85.
        QList<int> scales;
        for (const CifGraphic &scheme : schemeList) {
            for (const CifHtmImageFrame &frame : scheme.frames)
                scales.append(int(frame.scale));
        }
        QString schemes = getSgmlSchemes(journal, code, folder, QString());
        QRegExp printmag(QStringLiteral("printmag=\"\\d+\""));
        int pos = 0;
        int k = 0;
        int last = 100;
        // With scales 80 and 60 and three printmag attributes, the values become 80, 60 and 60,
        // since the last scale is repeated once the list runs out. Without scales each attribute
        // gets 100.
        while ((pos = printmag.indexIn(schemes, pos)) != -1) {
            if (k < scales.size())
                last = scales.at(k);
            ++k;
            const int length = printmag.matchedLength();
            schemes.replace(pos, length, QStringLiteral("printmag=\"%1\"").arg(last));
            pos += length;
        }
        // Two more schemes are added for journal x in every case, after the loop so that their
        // printmag of 100 stays. For code ab1 the files are ab1scheme3D1.tif and
        // ab1scheme-3D1.tif, the latter being ab1scheme1-3D1.tif when other schemes came before.
        const QString second = schemes.isEmpty() ? QStringLiteral("scheme-3D1") : QStringLiteral("scheme1-3D1");
        schemes += QStringLiteral("<scheme id=\"scheme3D1\" loc=\"fixed\"><schmlnk file=\"%1scheme3D1.tif\" "
                                  "printmag=\"100\"></scheme><scheme id=\"%2\" loc=\"fixed\"><schmlnk "
                                  "file=\"%1%2.tif\" printmag=\"100\"></scheme>")
                       .arg(textEscape::sgmlAttribute(code), second);
        abstract += schemes;
    }
    return QLatin1String("<abs><p>") + abstract + QLatin1String("</p></abs>");
}
