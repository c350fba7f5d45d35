#include "paper/cifzunaau.h"

#include "common/articleentities.h"
#include "common/textescape.h"
#include "services/cifeditsettings.h"
#include "paper/authortext.h"

#include <QFileInfo>
#include <QRegExp>

namespace
{

// The e-mail an author may be looked up by: trimmed, with an at sign.
QString usableEmail(const QString &email)
{
    const QString trimmed = email.trimmed();
    return trimmed.contains(QLatin1Char('@')) ? trimmed : QString();
}

// A JSON string value: quotes, backslashes and control characters escaped.
QString jsonText(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20)
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

QString coeditorCode(const QString &paperPath)
{
    if (paperPath.isEmpty())
        return QStringLiteral("qd0000");
    const QString base = QFileInfo(paperPath).baseName();
    if (QRegExp(QStringLiteral("[A-Za-z][A-Za-z]\\d\\d\\d\\d")).indexIn(base) == 0)
        return base.left(6);
    return base;
}

// Article markup as the text of an attribute value: its tags and
// instructions taken out (an attribute holds none, and the article's later
// steps would rewrite them there), its entity references kept, the double
// quote as a reference. The attributes index a name, which the element
// beside them holds whole: a text longer than any real name is cut (never
// inside a reference), so that the value stays far within the length the
// article lets an attribute hold, also when the article's later steps
// lengthen it. The length counts the characters as the article will hold
// them, in ASCII.
QString attributeText(QString markup)
{
    const int longest = 240;
    markup.remove(QRegExp(QStringLiteral("<[^>]*>")));
    QString text =
        cifStringF::findreplace(articleEntities::asciiMarkup(markup), QStringLiteral("\""), QStringLiteral("&quot;"));
    if (text.size() > longest) {
        int cut = longest;
        const int reference = text.lastIndexOf(QLatin1Char('&'), cut - 1);
        if (reference >= 0 && text.indexOf(QLatin1Char(';'), reference) >= cut)
            cut = reference;
        text.truncate(cut);
    }
    return text;
}

} // namespace

QString cifZunaAu::printAuthorsSgml(const QList<Cifauthor> &authors, const QStringList &affiliationTexts,
                                    const QStringList &noteTexts, const int &mode, const QString &paperPath)
{
    Q_UNUSED(noteTexts);
    Q_UNUSED(mode);
    bool ok = true;
    QString output;
    QStringList requests;
    for (int i = 0; i < authors.size(); ++i) {
        const Cifauthor &author = authors.at(i);
        QString forename = authorText::namePart(author.forename);
        QString initials = authorText::namePart(author.initials);
        QString suffix = authorText::namePart(author.suffix);
        QString surname = authorText::namePart(author.surname, false);
        initials.replace(QRegExp(QStringLiteral("\\.\\s+([A-Z])")), QStringLiteral(".\\1"));
        forename = ciftosgml(forename, &ok, false, true);
        surname = ciftosgml(surname, &ok, false, true);
        initials = ciftosgml(initials, &ok, false, true);
        suffix = ciftosgml(suffix, &ok, false, true);

        QString index = surname;
        if (!cifStringF::nullvalue(initials))
            index += QLatin1String(", ") + initials;
        if (!cifStringF::nullvalue(suffix))
            index += QLatin1Char(' ') + suffix;
        index = authorText::withoutMarkup(index);

        const QString email = usableEmail(author.email);
        if (!email.isEmpty()) {
            output += QStringLiteral("<au orcid=\"orc%1\" >").arg(i);
            QString family = author.surname;
            family.remove(QRegExp(QStringLiteral("[\\[\\]{}]")));
            requests << QStringLiteral("{\"id\":\"orc%1\",\"email\":\"%2\",\"familyname\":\"%3\"}")
                            .arg(i)
                            .arg(jsonText(email), jsonText(family));
        } else {
            output += QStringLiteral("<au>");
        }
        output += QStringLiteral("<fnm inits=\"") + attributeText(initials) + QStringLiteral("\">") + forename +
                  QStringLiteral("</fnm><snm index=\"") + attributeText(index) + QStringLiteral("\">") + surname +
                  QStringLiteral("</snm></au>");
        for (int value : author.affiliationIndexes)
            output += QStringLiteral("<orf id=\"") + QChar(value + 96) + QStringLiteral("\">");

        // The contact element says what the CIF gives: the address, when
        // there is one, and whether this is the contact author. An author
        // the CIF gives neither for gets none; an empty address would read
        // as an author who has no e-mail.
        const bool contact = author.contactFlag.toLower() == QLatin1String("y");
        QString address = contact ? author.email.trimmed() : email;
        address.replace(QLatin1Char(' '), QLatin1Char('_'));
        address =
            textEscape::xmlAttribute(cifStringF::findreplace(address, QStringLiteral(",_"), QStringLiteral(", ")));
        if (contact || !address.isEmpty())
            output += QStringLiteral("<cor ") +
                      (address.isEmpty() ? QString() : QStringLiteral("email=\"") + address + QStringLiteral("\" ")) +
                      (contact ? QStringLiteral("contact=\"yes\" correspondence=\"yes\"></cor>")
                               : QStringLiteral("contact=\"no\" correspondence=\"no\"></cor>"));
        if (author.noteIndex > 0)
            output +=
                QStringLiteral("<au-note>") + ciftosgml(author.note, &ok, false, true) + QStringLiteral("</au-note>");
    }

    if (!requests.isEmpty()) {
        const QString request = QStringLiteral("{\"coedid\":\"") + jsonText(coeditorCode(paperPath)) +
                                QStringLiteral("\",\"authors\":[") + requests.join(QLatin1Char(',')) +
                                QStringLiteral("]}");
        for (const auto &found : lookUpOrcids(request))
            output =
                cifStringF::findreplace(output, QLatin1Char('"') + found.first + QLatin1Char('"'),
                                        QLatin1Char('"') + textEscape::xmlAttribute(found.second) + QLatin1Char('"'));
    }
    output.remove(QRegExp(QStringLiteral("orcid=\"orc\\d+\"")));

    if (countryNames.isEmpty())
        getCountries();
    int letter = 0;
    QString affiliations;
    for (const QString &text : affiliationTexts) {
        const QString tidied = authorText::tidyAffiliation(text);
        if (cifStringF::nullvalue(tidied))
            continue;
        QString markup = ciftosgml(tidied, &ok, false, true);
        for (int k = 0; k < countryNames.size(); ++k) {
            const QRegExp country(QStringLiteral("(,\\s+[^,]*)\\b(") + countryNames.at(k) +
                                  QStringLiteral(")\\b([^,]*$)"));
            if (country.indexIn(markup) >= 0) {
                markup.replace(country, QStringLiteral("\\1<cny cny-code=\"") + countryCodes.at(k) +
                                            QStringLiteral("\">\\2</cny>\\3"));
                break;
            }
        }
        affiliations += QStringLiteral("<aff><oid id=\"") + QChar('a' + letter) + QStringLiteral("\">") + markup +
                        QStringLiteral("</aff>");
        ++letter;
    }
    output = QStringLiteral("<aug>") + output + affiliations + QStringLiteral("</aug>");

    QString shortGroup;
    if (authors.size() == 1)
        shortGroup = authors.first().name;
    else if (authors.size() == 2)
        shortGroup = authors.at(0).surname + QLatin1String(" and ") + authors.at(1).surname;
    else if (authors.size() > 2)
        shortGroup = authors.first().surname + QLatin1String(" <i>et al.</i>");
    shortGroup = QStringLiteral("<shortaug>") + ciftosgml(shortGroup, &ok, false, true) + QStringLiteral("</shortaug>");
    return output + shortGroup.remove(QLatin1Char('*'));
}
