// The head of the macromolecular paper: title, authors, synopsis, abstract,
// keywords and the place of the contents list; for a submission also the
// front matter in article markup and the article and author records that
// the submission service reads as Perl source.
#include "preprint/cifpreprints.h"
#include "preprint/cifpreprintsmm.h"

#include "common/cifdataitem.h"
#include "convert/pagetidy.h"
#include "paper/cifauthor.h"

#include <QDate>
#include <QRegularExpression>

namespace
{

// The choice of the contact author among the paper's authors for the
// submitting user: positions in the author list.
struct ContactChoice {
    QList<int> chosen;
    QString mainReport;
    QString authorReport;
};

} // namespace

// Makes text fit for a single-quoted Perl string. Inside such quotes only the backslash and the
// quote are special, so C\D's becomes C\\D\'s, and line breaks and dollar signs may stay as they
// are.
QString mmPage::perlQuoted(const QString &text)
{
    QString quoted = text;
    // Backslashes are doubled before quotes are escaped. In the reverse order the backslash put
    // before a quote would itself be doubled, and the quote would end the Perl string.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return quoted;
}

// Builds one entry of a Perl hash, ending in a comma and a newline so that entries can simply be
// strung together. Key and value go in unchanged: a value taken from the CIF must have been
// through perlQuoted first, and exactly once.
QString mmPage::perlLine(const QString &key, const QString &value)
{
    return QLatin1Char('\'') + key + QStringLiteral("' => '") + value + QStringLiteral("',\n");
}

// Tells whether a lookup left nothing to print, which shows as a lone non-breaking space in either
// of two spellings. The whole string is compared, so a text that merely contains such a space
// counts as present, and so does an empty string.
bool mmPage::missingHtml(const QString &html)
{
    return html == QLatin1String("&#160;") || html == QLatin1String("&nbsp;");
}

QString mmPage::fixSymbolFont(QString html)
{
    html = pageTidy::withSymbolFont(html, QStringLiteral("font-family:'Nimbus Roman No9 L', 'Standard Symbols L', 'Standard Symbols l', Times"));
    return html;
}

// Returns the HTML of the head and, on the way, fills members that outlive the call: sgmlHead,
// articleDetails, problemReport and contentsList. The parts must stay in this order, because the
// title step assigns sgmlHead afresh and the later steps append to it.
QString cifPreprints::getMMCifPreprintHead(const QStringList &options)
{
    const QString format = options.value(0, QStringLiteral("fullformat"));
    // The records are written only for a submission, which starts them
    // before the page is built; the article markup alone writes none.
    const bool submission = !articleDetails.isEmpty();
    // A submission builds title and abstract markup even when sgmlOutput is off, since its records
    // need the same converted text. Authors, synopsis and keywords enter sgmlHead only with
    // sgmlOutput.
    const bool markup = submission || sgmlOutput;
    const QString all = QStringLiteral("BRELK");
    // One item serves all the lookups below. The page uses the HTML that a lookup returns, while
    // markup and records use the raw text in item.value, so that text must be read before the next
    // lookup is made.
    CifDataItem item;
    bool ok = true;
    const auto sgml = [&](const QString &raw) { return ciftosgml(raw, &ok, false, true); };

    // The footnote is fetched ahead of the title because the title shows its dagger marker only if
    // there is a footnote to point to.
    QString footnote = getCifDataHtml(&item, all, QStringLiteral("_publ.section_title_footnote"), QString(),
                                      QString(), format);
    QString footnotePart;
    if (!mmPage::missingHtml(footnote)) {
        // The footnote sits in a single paragraph element that also holds the dagger, so inner
        // paragraph breaks are turned into line breaks.
        footnote.replace(QLatin1String("</p><p>"), QLatin1String("<br>"));
        footnotePart = QStringLiteral("<div class=\"trovtitlefn\"><p class=\"trovtitlefn\">&#8224; ") + footnote +
                       QStringLiteral("</p></div><!-- endtrovtitlefndiv -->");
    }

    QString title =
        getCifDataHtml(&item, all, QStringLiteral("_publ.section_title"), QStringLiteral("_struct.title"), QString(), format);
    if (markup) {
        // A missing title is reported as fatal, but the work goes on. Empty title elements and an
        // empty title entry are written, so that both outputs keep their shape.
        if (nullvalue(item.value)) {
            problemReport += QStringLiteral("<p class=\"fatal\">There is no title</p>");
            if (submission)
                articleDetails += mmPage::perlLine(QStringLiteral("title"), QString());
            sgmlHead = QStringLiteral("<atl></atl><shortatl></shortatl>");
        } else {
            QString t = sgml(item.value);
            sgmlHead = QStringLiteral("<atl>") + t + QStringLiteral("</atl><shortatl></shortatl>");
            // Bold tags are dropped from the Perl record only. sgmlHead has taken its copy of the
            // converted title just before and keeps them.
            t.remove(QLatin1String("<b>"));
            t.remove(QLatin1String("</b>"));
            if (submission)
                articleDetails += mmPage::perlLine(QStringLiteral("title"), mmPage::perlQuoted(t));
        }
    }
    QString titleBlock;
    if (!mmPage::missingHtml(title)) {
        // Wraps a numeric character reference of two to five digits in a span whose class carries
        // the number, so that a style can pick a font for it: reference 945 gets the class
        // symbol945. The dagger marker is added after this step and therefore stays unwrapped.
        static const QRegularExpression reference(QStringLiteral("&#(\\d{2,5});"));
        title.replace(reference, QStringLiteral("<span class=\"symbol\\1\">&#\\1;</span>"));
        title.remove(QLatin1String("</p><p>"));
        const QString marker =
            footnotePart.isEmpty() ? QString() : QStringLiteral(" <span class=\"fnmarker\">&#8224;</span>");
        // The anchor named top is the target of the uplink in each table heading.
        titleBlock = QStringLiteral("<a name=\"top\"></a><div class=\"trovtitle\"><h1>") + title + marker +
                     QStringLiteral("</h1>") + footnotePart + QStringLiteral("</div><!-- endtrovtitlediv -->\n");
    }

    QString result;
    QStringList affiliations;
    QStringList notes;
    QList<Cifauthor> authors = getAuthorsVexa(&affiliations, &notes, 0, QString());
    if (authors.isEmpty()) {
        if (submission) {
            problemReport += QStringLiteral("<p class=\"fatal\">There are no authors</p>");
        } else {
            // Outside a submission an empty list is no error: the names come from getAuthorList
            // and getAuthors instead. The author markup and the two date elements are then not
            // written.
            bool looped = false;
            result = titleBlock + getAuthors(getAuthorList(&looped), 4);
        }
    } else {
        // Holds one title per author at the same position. The list is filled to full length here
        // because chooseContactAuthor assigns to its elements by index and writeAuthorRecords
        // reads them the same way.
        QStringList courtesyTitles;
        for (int i = 0; i < authors.size(); ++i)
            courtesyTitles.append(QString());
        if (submission) {
            // This must run before the names are listed and the author block is printed. It may
            // set the contact flag of an author and fill or extend an email address, and both the
            // asterisk below and the printed block work from the changed list.
            const QList<int> chosen = chooseContactAuthor(&authors, &courtesyTitles);
            writeAuthorRecords(authors, courtesyTitles, chosen);
            QString names;
            // Puts one author on each line of the auths entry. Surname Smith, forename Jane,
            // suffix Jr and contact flag Y give "Smith, Jane  Jr*", with two spaces before the
            // suffix.
            for (const Cifauthor &author : qAsConst(authors)) {
                QString name = author.surname;
                if (!author.forename.isEmpty())
                    name += QStringLiteral(", ") + author.forename;
                if (!author.suffix.isEmpty())
                    name += QStringLiteral("  ") + author.suffix;
                if (author.contactFlag.toLower() == QLatin1String("y"))
                    name += QLatin1Char('*');
                // Each name is converted and quoted here, so the joined text goes to perlLine
                // without a second quoting. The newline after the last name is trimmed off there.
                names += mmPage::perlQuoted(sgml(name)) + QLatin1Char('\n');
            }
            articleDetails += mmPage::perlLine(QStringLiteral("auths"), names.trimmed());
        }
        const QString block = printAuthors(authors, affiliations, notes, 0);
        if (sgmlOutput) {
            // The date is read once for both elements, so that they agree even if midnight passes
            // between them. In the format strings the single quotes mark literal text; without
            // them letters such as the d of "day" would be replaced by date parts. Day 5 of month
            // 3 is written as 05 and 03.
            const QDate today = QDate::currentDate();
            sgmlHead += printAuthorsSgml(authors, affiliations, notes, 0, QString());
            sgmlHead += today.toString(QStringLiteral("'<re day=\"'dd'\" mo=\"'MM'\" yr=\"'yyyy'\">'"));
            sgmlHead += today.toString(QStringLiteral("'<acc day=\"'dd'\" mo=\"'MM'\" yr=\"'yyyy'\">'"));
        }
        result = titleBlock + block;
    }

    QString synopsis =
        getCifDataHtml(&item, all, QStringLiteral("_publ.section_synopsis"), QString(), QString(), format);
    // A paper without a synopsis gets an empty element and no entry in the problem report, unlike
    // a missing title or abstract.
    if (sgmlOutput)
        sgmlHead += QStringLiteral("<synopsis><p>") + (nullvalue(item.value) ? QString() : sgml(item.value)) +
                    QStringLiteral("</p></synopsis>");
    if (!mmPage::missingHtml(synopsis)) {
        synopsis.remove(QLatin1String("</p><p>"));
        result += QStringLiteral("<div class=\"synopsis\"><a name=\"synopsis\"></a><span class=\"heading2\">Synopsis"
                                 "</span><!-- endheading2span --><p class=\"noindentp\">") +
                  synopsis + QStringLiteral("</p></div><!-- endsynopsisdiv -->\n\n");
    }

    QString abstract =
        getCifDataHtml(&item, all, QStringLiteral("_publ.section_abstract"), QString(), QString(), format);
    if (markup) {
        if (nullvalue(item.value)) {
            if (submission)
                articleDetails += mmPage::perlLine(QStringLiteral("abstract"), QString());
            problemReport += QStringLiteral("<p class=\"fatal\">There is no abstract</p>");
            sgmlHead += QStringLiteral("<abs><p></p></abs>");
        } else {
            const QString t = sgml(item.value);
            sgmlHead += QStringLiteral("<abs><p>") + t + QStringLiteral("</p></abs>");
            if (submission)
                articleDetails += mmPage::perlLine(QStringLiteral("abstract"), mmPage::perlQuoted(t));
        }
    }
    if (!mmPage::missingHtml(abstract)) {
        abstract.remove(QLatin1String("</p><p>"));
        result += QStringLiteral("<div class=\"abstract\"><a name=\"abstract\"></a><span class=\"heading2\">Abstract"
                                 "</span><!-- endheading2span --><p class=\"noindentp\">") +
                  abstract + QStringLiteral("</p></div><!-- endabstractdiv -->\n\n");
    }

    QString keywords =
        getCifDataHtml(&item, all, QStringLiteral("_struct_keywords.text"), QString(), QString(), format);
    if (sgmlOutput) {
        // Each keyword is converted alone, so that neither its markup nor
        // the semicolon of a reference it holds can end or open another.
        QStringList words;
        if (!nullvalue(item.value)) {
            // Splits at a comma or semicolon together with the white space around it: "lysozyme;
            // folding , NMR" gives three words. Without a value the list stays empty, and the join
            // below leaves one empty keyword element.
            static const QRegularExpression separator(QStringLiteral("\\s*[,;]\\s*"));
            for (const QString &word : keywordParts(item.value, separator))
                words << sgml(word);
        }
        sgmlHead += QStringLiteral("<kwdg><kwd>") + words.join(QStringLiteral("</kwd><kwd>")) +
                    QStringLiteral("</kwd></kwdg>");
    }
    if (!mmPage::missingHtml(keywords)) {
        keywords.remove(QLatin1String("</p><p>"));
        result += QStringLiteral("<div class=\"keywords\"><a name=\"keywords\"></a><span class=\"heading2\">Keywords: ") +
                  keywords + QStringLiteral("</span><!-- endheading2span --></div><!-- endkeywordsdiv -->\n\n");
    }

    // Opens the list that the body, tables and figures go on to fill; getMMCifPreprint closes it.
    // It has to be the first entry, so the caller clears contentsList before the head is built.
    contentsList.append(QStringLiteral("<ul>"));
    // The empty division marks where getMMCifPreprint later puts the finished list. Its search
    // wants at least one white-space character between the tags, so the newline inside must stay.
    result += QStringLiteral("\n<div id=\"contentslist\">\n</div>\n");
    return tidyHtml(mmPage::fixSymbolFont(result));
}

// Finds the submitting user among the authors and returns the positions of the possible contact
// authors. The list is never empty: a lone -1 means that nobody was found, and several positions
// mean that the user still has to pick one. Flags, email addresses and courtesy titles are changed
// in place.
QList<int> cifPreprints::chooseContactAuthor(QList<Cifauthor> *authors, QStringList *courtesyTitles)
{
    QList<int> matches;
    QList<int> contacts;
    for (int i = 0; i < authors->size(); ++i) {
        // Surnames must agree exactly, including case, whereas the contact flag is accepted as y
        // or Y.
        if (authors->at(i).surname == userSurname)
            matches.append(i);
        if (authors->at(i).contactFlag.toLower() == QLatin1String("y"))
            contacts.append(i);
    }
    // Narrowed by one field after another while more than one author
    // matches; a field that keeps none or several changes nothing.
    const QList<QPair<QString Cifauthor::*, QString>> fields = {{&Cifauthor::forename, userForename},
                                                                {&Cifauthor::email, userEmail},
                                                                {&Cifauthor::initials, userInitials},
                                                                {&Cifauthor::suffix, userDynasty}};
    for (const auto &field : fields) {
        if (matches.size() <= 1)
            break;
        QList<int> kept;
        for (int position : qAsConst(matches))
            if ((*authors)[position].*field.first == field.second)
                kept.append(position);
        // Suppose three authors match. If the forename keeps two of them, all three stay; if the
        // email then keeps one of the three, that one is the user and the loop stops at the next
        // field.
        if (kept.size() == 1)
            matches = kept;
    }

    QList<int> chosen{-1};
    if (matches.size() == 1) {
        const int m = matches.first();
        Cifauthor &self = (*authors)[m];
        // A user who is already flagged is the sole choice, even when other authors are flagged
        // too.
        if (contacts.contains(m)) {
            chosen = {m};
            (*courtesyTitles)[m] = userTitle;
        } else if (contacts.isEmpty()) {
            // With no flagged author the user takes the role. Setting the flag makes the name list
            // show the asterisk, and an email given in the paper is preferred to the one from the
            // user's account.
            chosen = {m};
            self.contactFlag = QStringLiteral("y");
            if (self.email.isEmpty())
                self.email = userEmail;
            authorReport += QStringLiteral("<p>NOTE: no correspondence author is indicated - defaulting to your details</p>");
            (*courtesyTitles)[m] = userTitle;
        } else {
            const int c = contacts.first();
            // The two references are never to the same author, because this branch is reached only
            // if the user's position is not among the contacts.
            Cifauthor &contact = (*authors)[c];
            authorReport += QStringLiteral("<p>NOTE: you are not listed as a correspondence author.</p><p>") +
                            (contact.forename + QLatin1Char(' ') + contact.surname).toHtmlEscaped() +
                            QStringLiteral(" will be used as the contact author for the purposes of this submission</p>");
            chosen = {c};
            (*courtesyTitles)[c] = userTitle;
            // The user's own address is completed first, since it is then copied to the contact. A
            // contact with address a and a user with address b end with "a,b"; a contact without
            // an address gets just b.
            if (self.email.isEmpty())
                self.email = userEmail;
            if (!contact.email.isEmpty()) {
                contact.email += QLatin1Char(',') + self.email;
                authorReport += QStringLiteral("<p>but your email address will also be used in correspondence</p>");
            } else {
                contact.email = self.email;
                authorReport += QStringLiteral("<p><b>BUT</b> with your email address (because ") +
                                contact.surname.toHtmlEscaped() +
                                QStringLiteral(" has no email address)</p>");
            }
        }
    } else if (matches.isEmpty()) {
        // The surname comes from the user's account and goes into an HTML report, so it is
        // escaped.
        problemReport += QStringLiteral("<p class=\"fatal\">You do not appear to be an author of this paper [your "
                                        "surname '") +
                         userSurname.toHtmlEscaped() + QStringLiteral("' was not found]</p>");
    }
    // Reached with -1 if no author matched or if several still did. The paper's own flags then
    // decide: one flagged author is taken, several are all returned for a selection, and with none
    // the -1 stays and a fatal problem is reported.
    if (chosen.first() == -1) {
        if (contacts.size() == 1) {
            chosen = contacts;
            (*courtesyTitles)[contacts.first()].clear();
        } else if (contacts.isEmpty()) {
            problemReport += QStringLiteral("<p class=\"fatal\">No correspondence author</p>");
        } else {
            chosen = contacts;
        }
    }
    return chosen;
}

// Appends one Perl hash for each chosen author to authorDetails. A single choice is named %author;
// several are numbered and also offered in a selection list in authorReport.
void cifPreprints::writeAuthorRecords(const QList<Cifauthor> &authors, const QStringList &courtesyTitles,
                                      const QList<int> &chosen)
{
    if (chosen.isEmpty() || chosen.first() == -1)
        return;
    bool ok = true;
    // Converts a field to article markup, then quotes it, so that perlLine can take the result as
    // it is.
    const auto value = [&](const QString &field) {
        return mmPage::perlQuoted(ciftosgml(field, &ok, false, true)).trimmed();
    };
    QString selector;
    for (int j = 0; j < chosen.size(); ++j) {
        const Cifauthor &a = authors.at(chosen.at(j));
        if (chosen.size() == 1) {
            authorDetails += QStringLiteral("%author = (\n");
        } else {
            // The number is the place within the choice, not within the author list: for chosen
            // positions 2 and 5 the records are %author0 and %author1. The option values use the
            // same numbers, which ties a selection to its record.
            authorDetails += QStringLiteral("%author") + QString::number(j) + QStringLiteral(" = (\n");
            selector += QStringLiteral("<option value=\"") + QString::number(j) + QStringLiteral("\" >") + a.name.toHtmlEscaped() +
                        QStringLiteral("</option>\n");
        }
        authorDetails += mmPage::perlLine(QStringLiteral("email"), value(a.email)) +
                         mmPage::perlLine(QStringLiteral("emailchk"), value(a.email)) +
                         mmPage::perlLine(QStringLiteral("title"), value(courtesyTitles.at(chosen.at(j)))) +
                         mmPage::perlLine(QStringLiteral("fname"), value(a.forename)) +
                         mmPage::perlLine(QStringLiteral("lname"), value(a.surname)) +
                         mmPage::perlLine(QStringLiteral("dynasty"), value(a.suffix)) +
                         mmPage::perlLine(QStringLiteral("initials"), value(a.initials));
        if (a.addressRecords.isEmpty()) {
            problemReport += QStringLiteral("<p class=\"fatal\">No correspondence address</p>");
        } else {
            // Only the first address record is written; further ones of the same author are passed
            // over.
            const Cifaddress &address = a.addressRecords.first();
            authorDetails += mmPage::perlLine(QStringLiteral("dept"), value(address.department)) +
                             mmPage::perlLine(QStringLiteral("org"), value(address.organization)) +
                             mmPage::perlLine(QStringLiteral("pobox"), value(address.street)) +
                             mmPage::perlLine(QStringLiteral("city"), value(address.city)) +
                             mmPage::perlLine(QStringLiteral("cnty"), value(address.province)) +
                             mmPage::perlLine(QStringLiteral("pcode"), value(address.code)) +
                             mmPage::perlLine(QStringLiteral("country"), value(address.countryCode));
        }
        // Every record is closed, with or without an address, so that the
        // records stay one valid Perl source.
        authorDetails += QStringLiteral("'pelloraUserId' => ''\n);\n");
    }
    if (!selector.isEmpty())
        authorReport += QStringLiteral("<p class=\"contactquery\">Please select a contact author: <select "
                                       "name=\"contactauidx\" id=\"contactauidx\">") +
                        selector + QStringLiteral("</select></p>");
}
