/*
 * Writes the HTML of the author line, the affiliations and the notes. printAuthors first makes one
 * entry per author, with a citation search link in the modes up to 9, then joins the entries with
 * separators and markers, and appends what affiliationParagraph and notesParagraph return. The
 * letters and numbers in the author line are counted from 1 and must agree with the order of the
 * texts passed along. Each of the three returns an empty string when it has nothing to show.
 */
#include "paper/cifzunaau.h"

#include "common/qtpattern.h"
#include "paper/authortext.h"

#include <QRegExp>

namespace
{

// The key of the author-citation search: markup and parentheses out,
// accented letters as their base letters, blanks as "%20".
QString searchKey(const QString &key)
{
    return authorText::withoutMarkup(key).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
}

} // namespace

QString cifZunaAu::affiliationParagraph(const QStringList &texts)
{
    QString paragraph;
    // A single text is printed without a letter, as the author line then has no letters either.
    if (texts.size() == 1) {
        const QString tidied = authorText::tidyAffiliation(texts.first());
        if (!cifStringF::nullvalue(tidied))
            paragraph = tidied;
    } else {
        int letter = 0;
        for (const QString &text : texts) {
            const QString tidied = authorText::tidyAffiliation(text);
            // A text that is null after tidying takes no letter and the next text gets it, so the
            // authors' indexes must be counted without such texts.
            if (cifStringF::nullvalue(tidied))
                continue;
            // The carets are CIF superscript codes, so the letter has to be added before the
            // conversion below.
            paragraph += QStringLiteral("<b>^") + QChar('a' + letter) + QStringLiteral("^</b>") + tidied;
            if (letter + 1 < texts.size())
                paragraph += QLatin1String(", ");
            if (letter + 2 == texts.size())
                paragraph += QLatin1String(" and ");
            ++letter;
        }
    }
    if (paragraph.isEmpty())
        return QString();
    bool ok = true;
    // The ampersands are escaped first; after the conversion, this would also escape those of any
    // entity it had written.
    paragraph =
        cifToHtmStr(cifStringF::findreplace(paragraph, QStringLiteral("&"), QStringLiteral("&amp;")), QString(), &ok);
    return QStringLiteral("<div class=\"trovaffiliations\"><p class=\"trovaffiliations\">") +
           authorText::symbolSpans(paragraph) + QStringLiteral("</p></div><!-- endtrovaffiliationsdiv -->\n");
}

QString cifZunaAu::notesParagraph(const QStringList &notes)
{
    if (notes.isEmpty())
        return QString();
    QString text;
    // No note is skipped, so its number here stays equal to the noteIndex printed after a name.
    for (int k = 1; k <= notes.size(); ++k)
        text += authorText::notePrefix(k) +
                cifStringF::findreplace(notes.at(k - 1), QStringLiteral("&"), QStringLiteral("&amp;")) +
                QStringLiteral("<br>");
    bool ok = true;
    return QStringLiteral("<div class=\"trovaunote\"><p class=\"trovaunote\">") + cifToHtmStr(text, QString(), &ok) +
           QStringLiteral("</p></div><!-- endtrovaunotediv -->\n");
}

QString cifZunaAu::printAuthors(const QList<Cifauthor> &authors, const QStringList &affiliationTexts,
                                const QStringList &noteTexts, const int &mode)
{
    bool ok = true;
    // Each author adds one entry, even an empty one, so that entries and authors share their index
    // below.
    QStringList entries;
    for (const Cifauthor &author : authors) {
        QString key;
        // Above 9 the key stays empty, and the name is shown without a link.
        if (mode <= 9) {
            key = author.initials.isEmpty() ? author.surname : author.surname + QLatin1String(", ") + author.initials;
            key = searchKey(ciftohtmEnts(key, appDir, &ok));
        }
        const QString display = authorText::symbolSpans(ciftohtmEnts(author.name, appDir, &ok));
        if (key.isEmpty()) {
            entries << display;
            continue;
        }
        key = htmtosgmlEnts(key);
        // Reduces an accented letter to its base for the search: the entity name "uuml" leaves
        // "u", and "aelig" leaves "ae".
        qtPattern::replaceAll(key,
                              QStringLiteral("&([A-Za-z]{1,2})(acute|cedil|circ|grave|lig|orn|ring|slash|th|tilde|uml|"
                                             "dot|bar|ogon|macr|strok|nodot|dblac);"),
                              QStringLiteral("\\1"));
        entries << authorText::citationSearchLink(key, display);
    }

    QString line;
    QStringList correspondence;
    const int count = authors.size();
    if (count == 1) {
        line = entries.first();
        if (line.isEmpty())
            return QString();
        if (authors.first().noteIndex >= 1) {
            line += QStringLiteral("<b><sup>%1</sup></b>").arg(authors.first().noteIndex);
            correspondence << authors.first().email;
        }
    } else {
        const bool letters = affiliationTexts.size() != 1;
        for (int i = 0; i < count; ++i) {
            const Cifauthor &author = authors.at(i);
            if (entries.at(i).isEmpty())
                continue;
            // Three authors give "A, B and C": the comma stops two places before the end, and the
            // last name gets the "and".
            if (i == count - 1)
                line += QLatin1String(" and ");
            line += entries.at(i);
            if (i < count - 2)
                line += QLatin1Char(',');
            // An author can have several affiliations and then shows a letter for each; index 1
            // gives "a".
            if (letters)
                for (int index : author.affiliationIndexes)
                    line += QStringLiteral("<span class=\"affmarker\"><b><sup>") + QChar(index + 96) +
                            QStringLiteral("</sup></b></span>");
            if (author.contactFlag.toLower() == QLatin1String("y")) {
                line += QLatin1Char('*');
                correspondence << author.email;
            }
            if (author.noteIndex > 0)
                line += QStringLiteral("<b><sup>%1</sup></b>").arg(author.noteIndex);
            if (i < count - 2)
                line += QLatin1Char(' ');
        }
    }
    if (line.isEmpty())
        return QString();
    line = authorText::footnoteMarkers(line);

    QString division;
    if (mode == 1 || mode == 10) {
        division =
            QStringLiteral("<div class=\"trovauthors\">") + line + QStringLiteral("</div><!-- endtrovauthorsdiv -->\n");
        // Mode 1 has made search links above. Only their tags go, and the names inside them stay.
        // The pattern wants white space after the letter, so other tags that begin with "a" are
        // kept.
        division.remove(QRegExp(QStringLiteral("<[Aa]\\s+[^>]*>")));
        division.remove(QRegExp(QStringLiteral("</[Aa]>")));
    } else {
        division = QStringLiteral("<div class=\"trovauthors\"><h2>") + line +
                   QStringLiteral("</h2></div><!-- endtrovauthorsdiv -->\n");
    }
    // getAuthors passes 10 and so gets no correspondence paragraph.
    const QString email = mode <= 9 ? authorText::emailParagraph(correspondence) : QString();
    return division + affiliationParagraph(affiliationTexts) + email + notesParagraph(noteTexts);
}
