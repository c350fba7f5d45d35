/*
 * Prepares the author data of a CIF for display: names are split and cut to initials, notes get
 * symbols, and emails and citation searches become HTML links. splitName fills a surname and
 * forename pair, and moveParticles takes such a pair and shifts particles like "van" behind the
 * forename, where initials leaves them whole. Template rows that were never filled in can be
 * dropped first. The last two functions find and read the records kept in a "source" folder beside
 * the CIF.
 */
#include "paper/authortext.h"

#include "common/cifstringf.h"
#include "common/fileread.h"
#include "common/qtpattern.h"
#include "common/textescape.h"
#include "services/cifeditsettings.h"

#include <QFileInfo>
#include <QRegExp>
#include <QTextDocumentFragment>

namespace
{

// A CIF accent code (a backslash and the accent character) may stand before
// the letter it marks.
const QString lowerLetter = QStringLiteral(R"((\\[`'^%\(\)<>,\.\"/;&\?])?[a-z])");

// Looks at the first character alone, unlike lowerLetter: a part that opens with an accent code
// does not count as lower case, nor does an empty one.
bool beginsLower(const QString &part)
{
    return !part.isEmpty() && part.at(0).isLower();
}

} // namespace

const QStringList &authorText::structuredAuthorNames()
{
    static const QStringList names = {QStringLiteral("_vexa_publ_author.id"),
                                      QStringLiteral("_vexa_publ_author.forename"),
                                      QStringLiteral("_vexa_publ_author.surname"),
                                      QStringLiteral("_vexa_publ_author.name_suffix"),
                                      QStringLiteral("_vexa_publ_author.name_prefix"),
                                      QStringLiteral("_vexa_publ_author.phone"),
                                      QStringLiteral("_vexa_publ_author.fax"),
                                      QStringLiteral("_vexa_publ_author.email"),
                                      QStringLiteral("_vexa_publ_author.note"),
                                      QStringLiteral("_vexa_publ_author.contact_author"),
                                      QStringLiteral("_vexa_publ_author.contact_author_primary"),
                                      QStringLiteral("_vexa_publ_author.vexaid")};
    return names;
}

void authorText::splitName(const QString &name, QString *surname, QString *forename, QLatin1String separator)
{
    // The copy is taken before anything is written, so name may be the same string as *surname or
    // *forename.
    const QString whole = name.trimmed();
    // "Surname, Forename": the comma marks the surname also without a blank
    // after it ("Ayed,Brahim"); the comma of a cedilla code is the name's.
    const int comma = cifStringF::nameComma(whole, separator);
    // Without a comma the last blank divides: "Anna Maria Ober" gives the surname "Ober" and the
    // forename "Anna Maria". A single word is all surname.
    const int blank = whole.lastIndexOf(QLatin1Char(' '));
    if (comma >= 1) {
        *surname = whole.left(comma);
        *forename = whole.mid(comma + 1);
    } else if (blank >= 1) {
        *surname = whole.mid(blank);
        *forename = whole.left(blank);
    } else {
        *surname = whole;
        forename->clear();
    }
    *surname = surname->trimmed();
    *forename = forename->trimmed();
}

// Changes both strings in place: "van der Berg" with "Jan" becomes "Berg" with "Jan van der".
void authorText::moveParticles(QString *surname, QString *forename)
{
    // "d'Arvelle" must read as the particle "d'" and the name "Arvelle".
    QString spaced = *surname;
    spaced.replace(QRegExp(QStringLiteral(R"(((?:^|\s)[a-z]+')((?:\\[`'^%\(\)<>,\.\"/;&\?])?[A-Z]))")),
                   QStringLiteral("\\1 \\2"));
    // A leading blank would make the first part empty and end the move at once, so the surname has
    // to come trimmed, as splitName leaves it.
    const QStringList parts = spaced.split(QRegExp(QStringLiteral("\\s+")));
    int first = 0;
    while (first < parts.size() && beginsLower(parts.at(first))) {
        *forename += QLatin1Char(' ') + parts.at(first);
        ++first;
    }
    if (first > 0 && first < parts.size()) {
        spaced.clear();
        for (int i = first; i < parts.size(); ++i)
            spaced += QLatin1Char(' ') + parts.at(i);
    }
    *surname = spaced.trimmed();
    *forename = forename->trimmed();
}

// Parts that begin with a lower-case letter, plain or accented by a code, are kept whole; the
// others lose their lower-case letters. "Jean-Pierre van" becomes "J.-P. van". With fullForm a
// hyphen followed by a lower-case letter goes as well, so "Xiao-ming" gives "X.".
QString authorText::initials(const QString &forenames, bool fullForm)
{
    const QRegExp letter(lowerLetter);
    // An entity reference is one character of the name: while the letters
    // are taken out, each stands as a character that no rule below matches
    // or removes, and comes back in its place afterwards.
    const QChar stand(0xe000);
    QStringList references;
    QString names = forenames;
    if (!names.contains(stand) && names.contains(QLatin1Char('&'))) {
        QRegExp reference(QStringLiteral("&[A-Za-z][A-Za-z0-9]*;"));
        QString standing;
        int copied = 0;
        for (int found = reference.indexIn(names); found >= 0;
             found = reference.indexIn(names, found + reference.matchedLength())) {
            references << reference.cap(0);
            standing.append(names.midRef(copied, found - copied)).append(stand);
            copied = found + reference.matchedLength();
        }
        names = standing.append(names.midRef(copied));
    }
    QString result;
    for (QString part : names.split(QRegExp(QStringLiteral("\\s+")))) {
        if (letter.indexIn(part) != 0) {
            if (fullForm)
                part.remove(QRegExp(QStringLiteral("\\-[a-z]")));
            // An accent code goes together with its lower-case letter, while the code of a capital
            // stays: "\'Etienne" is cut to "\'E".
            part.remove(QRegExp(lowerLetter));
            if (fullForm)
                part.remove(QRegExp(QStringLiteral(R"(([`'^%\(\)<>,\.\"/;&\?])?[a-z])")));
            // A full stop behind each capital A to Z, and every run of full
            // stops one.
            QString stopped;
            stopped.reserve(part.size() * 2);
            for (const QChar c : qAsConst(part)) {
                // For a name already written "J.", the stop added behind the J comes first and the
                // written one is skipped here.
                if (c == QLatin1Char('.') && stopped.endsWith(QLatin1Char('.')))
                    continue;
                stopped.append(c);
                if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                    stopped.append(QLatin1Char('.'));
            }
            part = stopped;
        }
        result += QLatin1Char(' ') + part;
    }
    // The full form keeps the blank set before each part and so begins with one.
    if (references.isEmpty())
        return fullForm ? result : result.trimmed();
    QString restored;
    int copied = 0;
    int next = 0;
    for (int at = result.indexOf(stand); at >= 0 && next < references.size();
         at = result.indexOf(stand, at + 1)) {
        restored.append(result.midRef(copied, at - copied)).append(references.at(next++));
        copied = at + 1;
    }
    result = restored.append(result.midRef(copied));
    return fullForm ? result : result.trimmed();
}

QString authorText::footnoteMarkers(const QString &line)
{
    QString marked = line;
    for (int n = 1; n <= 9; ++n) {
        const QString number = QStringLiteral("<b><sup>%1</sup></b>").arg(n);
        const QString symbol = notePrefix(n).trimmed();
        marked =
            cifStringF::findreplace(marked, number, QStringLiteral("<span class=\"fnmarker\">%1</span>").arg(symbol));
    }
    // Markers still numeric after the loop, such as 10, keep their number and only get the span.
    marked.replace(QRegExp(QStringLiteral("(<b><sup>[0-9]+</sup></b>)")),
                   QStringLiteral("<span class=\"fnmarker\">\\1</span>"));
    return marked;
}

// Three symbols take turns and are doubled, then tripled, as n grows: n = 5 picks index 4 % 3 = 1
// and repeats it 4 / 3 + 1 = 2 times, giving "&#182;&#182; ". Outside 1 to 9 the result is empty.
QString authorText::notePrefix(int n)
{
    static const char *const symbols[] = {"&#8225;", "&#182;", "&#167;"};
    if (n < 1 || n > 9)
        return QString();
    const QString symbol = QLatin1String(symbols[(n - 1) % 3]);
    return symbol.repeated((n - 1) / 3 + 1) + QLatin1Char(' ');
}

QString authorText::symbolSpans(const QString &html)
{
    QString spanned = html;
    qtPattern::replaceAll(spanned, QStringLiteral("&#(\\d{2,5});"),
                          QStringLiteral("<span class=\"symbol\\1\">&#\\1;</span>"));
    return spanned;
}

QString authorText::withoutMarkup(const QString &text)
{
    QString plain = text;
    for (const char *tag : {"<i>", "</i>", "<b>", "</b>", "<sub>", "</sub>", "<sup>", "</sup>", "*"})
        plain.remove(QLatin1String(tag));
    return cifStringF::findreplace(plain, QStringLiteral("\\&s"), QStringLiteral("ss"));
}

QString authorText::namePart(const QString &value, bool nullable)
{
    if (nullable && cifStringF::nullvalue(value))
        return QString();
    return QString(value).remove(QLatin1Char('*'));
}

bool authorText::templateNull(const QString &value)
{
    // Matches a null mark with a comment behind it on the same line, such as "? # phone number";
    // the blank before the "#" is required.
    static const QRegExp commented(QStringLiteral("\\s*[?.]\\s+#[^\\n]*"));
    return cifStringF::nullvalue(value) || commented.exactMatch(value.trimmed());
}

void authorText::dropTemplateRows(QList<QStringList> *rows)
{
    // Runs from the end, so that removing a row does not shift those still to be visited.
    for (int i = rows->size() - 1; i >= 0; --i) {
        QStringList &row = (*rows)[i];
        bool unfilled = true;
        for (QString &value : row) {
            // One filled value keeps the whole row; a commented null in it is cut to a plain "?",
            // so the template's comment does not pass for data.
            if (!templateNull(value))
                unfilled = false;
            else if (!cifStringF::nullvalue(value))
                value = QStringLiteral("?");
        }
        if (unfilled)
            rows->removeAt(i);
    }
}

QString authorText::tidyAffiliation(const QString &text)
{
    // The order matters, as the joins create the double commas removed next: a line ending in a
    // comma gives ",, " and an empty line ", , ", and both end as ", ".
    QString tidied = cifStringF::findreplace(text, QStringLiteral("\n"), QStringLiteral(", "));
    tidied = cifStringF::findreplace(tidied, QStringLiteral(",,"), QStringLiteral(","));
    return cifStringF::findreplace(tidied, QStringLiteral(", ,"), QStringLiteral(","));
}

QString authorText::emailParagraph(const QStringList &addresses)
{
    QString written;
    for (const QString &address : addresses) {
        if (cifStringF::nullvalue(address))
            continue;
        if (!written.isEmpty())
            written += QLatin1String(", ");
        const QString escaped = textEscape::htmlAttribute(address);
        written += QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(escaped);
    }
    // With no usable address there is no paragraph at all, not an empty one with its heading.
    if (written.isEmpty())
        return QString();
    return QStringLiteral("<div class=\"auemail\"><p class=\"auemail\">Correspondence email: ") + written +
           QStringLiteral("</p></div><!-- endauemaildiv -->");
}

QString authorText::citationSearchLink(const QString &key, const QString &display)
{
    // The key is HTML text: its references (an accented letter as "&#233;")
    // mean characters, which the query carries in UTF-8; an ampersand or a
    // "#" of the name itself must not start another parameter. The comma
    // between surname and initials stays, as the search page's links write it.
    QString value = QTextDocumentFragment::fromHtml(key).toPlainText();
    value.replace(QRegExp(QStringLiteral("\\s+")), QStringLiteral(" "));
    const QString address = cifeditSettings::citedinsite() + QStringLiteral("/cgi-bin/citedin?search_on=name&author=") +
                            textEscape::urlQueryValue(value, QByteArrayLiteral(","));
    // Escaping for the attribute comes last and covers the whole address, because the "&" between
    // the parameters needs it too. display goes in as written and has to be HTML already.
    return QStringLiteral("<a href=\"") + textEscape::htmlAttribute(address) + QStringLiteral("\">") + display +
           QStringLiteral("</a>");
}

QString authorText::submissionFolder(const QString &cifPath)
{
    const QFileInfo file(cifPath);
    const QString canonical = file.canonicalPath();
    // The canonical folder counts only if it leads back to cifPath exactly. Through a symbolic
    // link it does not, so "/w/link/a.cif" gives "/w/link/source" and not a folder beside the
    // link's target. For a file that does not exist the canonical path is empty.
    const bool reproduces = !canonical.isEmpty() && canonical + QLatin1Char('/') + file.fileName() == cifPath;
    return (reproduces ? canonical : file.absolutePath()) + QLatin1String("/source");
}

QString authorText::submissionRecord(const QString &cifPath, const QString &name)
{
    const QString source = submissionFolder(cifPath);
    QString text;
    // The last argument is the folder that holds "source", which is the CIF's own.
    fileRead::text(source + QLatin1Char('/') + name, &text, fileRead::recordLimit, QFileInfo(source).path());
    return text;
}
