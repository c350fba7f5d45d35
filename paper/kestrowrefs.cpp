#include "paper/kestrowrefs.h"

#include "services/prompter.h"
#include "refs/trovrefs.h"

#include <QRegExp>
#include <QTextDocument>
#include <QTextStream>

// The paper's reference list read from the CIF, and the start of a full
// reference check.

namespace
{

const QString noYear = QStringLiteral("9999");

// The identifier of the n-th dated reference: at least three digits.
QString numberedId(int n)
{
    return QLatin1String("bbr") + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// A citation of the program's own paper that was written before the paper
// was out: it names the program, the maker's site or the state of the paper.
bool placeholderOfOwnPaper(const QString &text, const QString &webDomain)
{
    QStringList marks{QStringLiteral("kestrow"), QStringLiteral("in\\s+prep"), QStringLiteral("in\\s+the\\s+press")};
    if (!webDomain.isEmpty())
        marks.append(QRegExp::escape(webDomain));
    for (const QString &mark : qAsConst(marks)) {
        if (QRegExp(mark, Qt::CaseInsensitive).indexIn(text) != -1)
            return true;
    }
    return false;
}

} // namespace

kestrowRefs::kestrowRefs(QWidget *parent)
    : cifCore(parent), refChecker(new trovRefs(QStringLiteral("/data"), nullptr))
{
    // The built-in citations are our own stand-ins, in the form the parser
    // reads: one author, the year in brackets, the journal in italics, the
    // volume in bold and a CIF page range.
    ownPaperCitation = {QStringLiteral("Halven, K. (2019). <i>Zuna Cryst. Sect. C</i> <b>75</b>, 1210--1216."),
                        QStringLiteral("halven"),
                        QStringLiteral("Halven, K. (2019). <i>Zuna Cryst. Sect. C</i> <b>75</b>, 1210-1216")};
    refinementCitation = {QStringLiteral("Orsvik, G. M. (2015). <i>Zuna Cryst. Sect. C</i> <b>71</b>, 3--8."),
                          QStringLiteral("orsvik"),
                          QStringLiteral("Orsvik, G. M. (2015). <i>Zuna Cryst. Sect. C</i> <b>71</b>, 3-8")};
    makerWebDomain = QStringLiteral("vexa.org");
}

kestrowRefs::~kestrowRefs()
{
    delete refChecker;
}

QString kestrowRefs::referenceListText(QString *dataName)
{
    const CifDataItem item = getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_references"),
                                        QStringLiteral("_publ.section_references"), QString(), 0, 0, 1);
    *dataName = item.dataname;
    QString text = item.value;
    text.replace(QRegExp(QStringLiteral("\\n\\s+\\n")), QStringLiteral("\n\n"));
    text = findreplace(text, QStringLiteral("\n "), QStringLiteral("\n"));
    for (int run = 6; run >= 3; --run)
        text = findreplace(text, QString(run, QLatin1Char('\n')), QStringLiteral("\n\n"));
    return text;
}

bool kestrowRefs::singleAuthor(const CifReference &reference, const QString &surname)
{
    return reference.year != noYear && reference.citeForms.size() == 1 &&
           reference.citeForms.first().toLower() == surname;
}

void kestrowRefs::replaceText(CifReference *reference, const QString &text) const
{
    reference->text = text;
    reference->markedText = text;
    reference->queryText = text;
}

void kestrowRefs::getReferences(const int &mode, const QStringList &options)
{
    paperRefs.clear();
    QString dataName;
    const QString text = referenceListText(&dataName);
    if (text == QLatin1String("NOT FOUND") || nullvalue(text.trimmed()) || text.trimmed().isEmpty())
        return;

    bool ownPaperCited = false;
    // The entries as the checker reads the list, so that the paper lists
    // the references the checker checks.
    for (const QString &referenceText : refChecker->referenceEntries(text)) {
        CifReference reference = refChecker->parseRef(referenceText);
        if (reference.year == noYear) {
            reference.id = QStringLiteral("bbr000");
            logmsg(QStringLiteral("Reference year not found:") + reference.text, 2);
        } else if (singleAuthor(reference, ownPaperCitation.surname)) {
            ownPaperCited = true;
        }
        paperRefs.append(reference);
    }

    const bool addOwnPaper = options.contains(QStringLiteral("addHalven"));
    if (addOwnPaper && !ownPaperCited)
        paperRefs.append(refChecker->parseRef(ownPaperCitation.text));

    if (mode == 1) {
        logmsg(QStringLiteral("Sorting references..."), 2);
        refChecker->sortReferences(&paperRefs);
    }

    const bool correctOwnPaper = options.contains(QStringLiteral("correctHalven")) && !addOwnPaper;
    const QRegExp refinementProgram(QStringLiteral("(shelx)"), Qt::CaseInsensitive);
    QList<int> candidates;
    int counter = 0;
    for (int index = 0; index < paperRefs.size(); ++index) {
        CifReference &reference = paperRefs[index];
        reference.cited = false;
        if (reference.year == noYear)
            continue;
        reference.id = numberedId(++counter);
        if (correctOwnPaper && singleAuthor(reference, ownPaperCitation.surname) &&
            placeholderOfOwnPaper(reference.text, makerWebDomain))
            replaceText(&reference, ownPaperCitation.text);
        if (singleAuthor(reference, refinementCitation.surname) && refinementProgram.indexIn(reference.text) != -1)
            candidates.append(index);
    }

    // Only a single candidate is offered: with more, which one is meant is
    // the author's call.
    if (!options.contains(QStringLiteral("correctOrsvik")) || candidates.size() != 1)
        return;
    CifReference &candidate = paperRefs[candidates.first()];
    if (prompter::instance()->yesNo(nullptr, QMessageBox::Information, QStringLiteral("Kestrow"),
                                    QStringLiteral("Replace ") + candidate.text + QStringLiteral("<br />with ") +
                                        refinementCitation.displayForm + QStringLiteral("?")))
        replaceText(&candidate, refinementCitation.text);
}

void kestrowRefs::fullReferenceCheck(const QStringList &options)
{
    QStringList runOptions(QStringLiteral("-kestrow"));
    runOptions += options;
    QString text = fileText(cifDocument);
    QTextStream stream(&text, QIODevice::ReadWrite);
    refChecker->processCifStream(&stream, runOptions);
}
