#include "markup/cifsgml.h"

#include "common/textescape.h"
#include "common/cifencoding.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QTextCursor>
#include <QTextStream>

namespace
{

// The journal information used when the journal's file cannot be read.
const char journalInfoC[] =
    "<jnlinfo name=\"Zuna Crystallographica Section C\" yr=\"\" issue=\"1\" volume=\"\" "
    "subtitle=\"Structural Chemistry\" abbrtitle=\"Zuna Cryst. C\" coden=\"ZCSCX\" "
    "editor=\"A. Halvorsen and M. Teodoru\" issn=\"2053-0000\" fpage=\"0\" lpage=\"0\">";
const char journalInfoE[] =
    "<jnlinfo name=\"Zuna Crystallographica Section E\" yr=\"\" issue=\"1\" volume=\"\" "
    "subtitle=\"Crystallographic Communications\" abbrtitle=\"Zuna Cryst. E\" coden=\"ZCSEX\" "
    "editor=\"R. Okafor and L. Brandt\" issn=\"2056-0000\" fpage=\"0\" lpage=\"0\">";

QString programFile(const QString &relative)
{
    return QCoreApplication::applicationDirPath() + relative;
}

// The flag tells a file that could not be opened from an empty one, since both give an empty
// string; getSgmlHead falls back to its constants only in the first case.
QString readWholeFile(const QString &path, bool *opened)
{
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly);
    return *opened ? CifEncoding::decode(file.readAll()) : QString();
}

// The co-editor's edited-by element, found by the first two letters of the
// paper code; empty when the file or the line is missing.
QString editedBy(const QString &coeditorCode)
{
    QFile file(programFile(QStringLiteral("/py/editedby.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // The two letters are escaped, so they match literally, and case is ignored. Minimal matching
    // ends the element at its first end tag if a line holds more than one.
    QRegExp rx(QRegExp::escape(coeditorCode.left(2)) + QLatin1String("\\s+(<edited\\-by[^>]*>.*</edited\\-by>)"),
               Qt::CaseInsensitive);
    rx.setMinimal(true);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (rx.indexIn(line) != -1)
            return rx.cap(1);
    }
    return QString();
}

// Pads with a zero: 3 gives "03" and 12 stays "12".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// The result always holds a complete head, with placeholders where the CIF has no usable value.
// messages is written without a test, so it must not be null, and its earlier content is replaced.
// The last parameter is not used.
QString cifSgml::getSgmlHead(const QString &journal, const QString &cifPath, const QString &coeditorCode,
                             QString *messages, const QString &)
{
    // xsgmltextformat drops scheme references while this count is below one. A count left over
    // from an earlier article would make it keep them here.
    schemeCount = 0;
    const QString folder = QFileInfo(cifPath).path();
    const bool journalC = journal == QLatin1String("c");
    const bool journalE = journal == QLatin1String("e");
    const bool journalX = journal == QLatin1String("x");

    bool opened = false;
    // A journal other than "c" or "x" takes the file of section E.
    const QString infoFile = journalC ? QStringLiteral("/py/jnlinfo_c.sgml")
                                      : journalX ? QStringLiteral("/py/jnlinfo_x.sgml")
                                                 : QStringLiteral("/py/jnlinfo_e.sgml");
    QString journalInfo = readWholeFile(programFile(infoFile), &opened);
    // Journal "x" has no constant of its own and gets the text of section E, which has no dvn
    // attribute; the dvn replacement further down then changes nothing.
    if (!opened)
        journalInfo = QLatin1String(journalC ? journalInfoC : journalInfoE);
    const QString editedByElement = editedBy(coeditorCode);

    QString notes;
    const int access = checkCopyright(journal, cifPath, &notes);

    // Two dates are in play: the publication date is five days after today, while the journal year
    // moves on from 2 December. For 2 December 2024 the head says epubyr 2024, epubmo 12 and
    // epubday 07, but the journal year is 2025, so the volume is 2025 - 1944 = 81, or 2025 - 2015
    // = 10 for journal "x".
    const QDate today = articleDate.isValid() ? articleDate : QDate::currentDate();
    const QDate published = today.addDays(5);
    int journalYear = today.year();
    if (today.month() == 12 && today.day() >= 2)
        ++journalYear;
    const int volume = journalYear - (journalX ? 2015 : 1944);

    const auto value = [this](const char *dataName) {
        return getCifData(QStringLiteral("BRELK"), QLatin1String(dataName), QString(), QString(), 1, 1, 1).value;
    };
    QString doi = value("_journal_paper_doi");
    if (nullvalue(doi))
        doi.clear();

    // The placeholder, such as e000000, stays in the head when the CIF has no acceptable number. A
    // usable one has the journal's letter in either case and six digits, as in E123456, and is put
    // in lower case on output.
    QString production = journal + QLatin1String("000000");
    const QString techeditor = value("_journal_techeditor_code");
    const QRegExp productionPattern(QLatin1Char('[') + QRegExp::escape(journal) + QRegExp::escape(journal.toUpper())
                                    + QLatin1String("][0-9][0-9][0-9][0-9][0-9][0-9]"));
    if (!nullvalue(techeditor) && productionPattern.indexIn(techeditor) != -1)
        production = techeditor;
    else
        notes += QLatin1String("<p><!-- FATAL -->Production number (_journal_techeditor_code = ") + production
                 + QLatin1String(") in error.</p>");

    QString category = value("_journal_paper_category");
    // Built before the category can be rewritten below, so the message shows the value as the CIF
    // gives it.
    const QString categoryNote = QLatin1String("<p><!-- FATAL -->Paper category (_journal_paper_category = ")
                                 + textEscape::htmlText(category) + QLatin1String(") in error.</p>");
    if (journalX) {
        // Journal "x" takes just HI, HO and HM, in either case.
        if (nullvalue(category) || !QRegExp(QStringLiteral("^[Hh][IiOoMm]$")).exactMatch(category))
            notes += categoryNote;
    } else {
        // For "e" the first letter may be F, Q, G or H, and for the others F or the journal's own
        // letter, followed by A, O, M or I. AD and SC pass for both, so "FA" is accepted for "c"
        // and "QO" for "e".
        const QString letters = journalE ? QStringLiteral("QqGgHh")
                                         : QRegExp::escape(journal) + QRegExp::escape(journal.toUpper());
        const QRegExp accepted(QLatin1String("^([Ff") + letters + QLatin1String("][AaOoMmIi]|[Aa][Dd]|[Ss][Cc])$"));
        if (nullvalue(category) || accepted.indexIn(category) == -1) {
            if (journalE && QRegExp(QStringLiteral("^([Ee][OoMmIi])$")).indexIn(category) != -1) {
                // For journal "e" a leading E is turned into Q and written back to the CIF,
                // without a message: "EO" becomes "QO" in the document and "qo" in docsubty.
                category.replace(0, 1, QLatin1Char('Q'));
                QTextCursor cursor;
                replaceCifItem(QStringLiteral("BRELK"), QStringLiteral("_journal_paper_category"), category,
                               QString(), &cursor);
            } else {
                notes += categoryNote;
            }
        }
    }
    // Section C has a fixed subtype whatever its category says. The others use the category even
    // when it was reported above.
    const QString docsubty = journalC ? QStringLiteral("fa") : category.toLower();

    const bool openAccess = access == 0 || access == 3;
    QString stylehints;
    if (modeCE || modeEE)
        stylehints = QStringLiteral(" stylehints=\"numberedsections\"");
    else if (modeEX)
        stylehints = QStringLiteral(" stylehints=\"none\"");
    // All nine values go in through a single arg call. With chained calls, a value that contained
    // "%2" would itself be taken for a placeholder.
    QString head =
        QStringLiteral("<vexa-art jid=\"%1\" aid=\"%2\" docsubty=\"%3\" crt=\"%4\" access=\"%5\" "
                       "epubyr=\"%6\" epubmo=\"%7\" epubday=\"%8\" language=\"0\"%9>")
            .arg(textEscape::sgmlAttribute(production.toLower()), textEscape::sgmlAttribute(coeditorCode.toLower()),
                 textEscape::sgmlAttribute(docsubty), openAccess ? QStringLiteral("cc2uk") : QStringLiteral("Vexa"),
                 openAccess ? QStringLiteral("oa") : QStringLiteral("pay"), QString::number(published.year()),
                 twoDigits(published.month()), twoDigits(published.day()), stylehints);

    // Only empty attributes are filled, so a year or volume already written in the journal's file
    // is kept.
    journalInfo.replace(QLatin1String(" yr=\"\""), QStringLiteral(" yr=\"%1\"").arg(journalYear));
    journalInfo.replace(QLatin1String(" volume=\"\""), QStringLiteral(" volume=\"%1\"").arg(volume));
    if (journalX)
        journalInfo.replace(QLatin1String(" dvn=\"\""), QLatin1String(" dvn=\"") +
                                                            textEscape::sgmlAttribute(production.toLower()) +
                                                            QLatin1Char('"'));
    head += journalInfo;
    // The production number, the paper code and the DOI are CIF text: each
    // attribute value ends only where the head ends it.
    doi = textEscape::sgmlAttribute(doi);
    // An empty doi attribute is filled; without one, the DOI becomes the first attribute of
    // jnlinfo. getDatafilesAsHTML later reads it from there to build its links, so the attribute
    // name and the double quotes must stay.
    if (!doi.isEmpty()) {
        if (head.contains(QLatin1String(" doi=\"\"")))
            head.replace(QLatin1String(" doi=\"\""), QLatin1String(" doi=\"") + doi + QLatin1Char('"'));
        else
            head.replace(QLatin1String("<jnlinfo "), QLatin1String("<jnlinfo doi=\"") + doi + QLatin1String("\" "));
    }
    head += QStringLiteral("<?show \"^authorcopyrightquerytype\"%1>").arg(access);

    const QString layout = journalE && !modeEE
                               ? QStringLiteral("<?show [setzunaelocalmods schememag=0 exptrigger=2400000 preabs=0pt "
                                                "prerelated=0pt preexp=0pt pretable1=0pt pretable2=0pt "
                                                "presoftware=0pt preack=0pt predep=0pt prebibl=0pt]>")
                               : QString();
    // Must run before messages is set, because it can still add to notes.
    const QString frontMatter = sgmlFrontMatter(journal, cifPath, coeditorCode, folder, layout, editedByElement,
                                                &notes);
    *messages = notes;
    return QLatin1String("<!DOCTYPE VEXA-ART PUBLIC \"-//Vexa//DTD Vexa article dtd V1.1//EN\">") + head
           + frontMatter;
}
