/*
 * Turns the parsed references into two HTML texts. One pass gives a paragraph for each reference
 * with its ready-made citation forms; the other sorts the references into groups (not cited, cited
 * outside the preprint, cited in sections that may go unpublished) and puts a heading over each
 * group that has entries. The run's options decide which preprint the citing labels are tested
 * against. In Zuna E runs the references that need a citation also yield a suggested sentence,
 * handed back through a pointer. Both passes read the shared reference list without changing it
 * and take the year 9999 as the mark of a failed parse.
 */
#include "refs/trovrefs.h"

#include <QMultiMap>
#include <QRegExp>

#include <algorithm>

// How the references of the list are cited in the paper: the forms in
// which each may be cited, and the report of references not cited, or
// cited only where the journal's preprint leaves them out.

namespace
{

// Gives one citation in three clickable variants, each in an anchor of its own. For the authors A
// & B and the year 2004 they read "(A & B, 2004)", "A & B (2004)" and "A & B, 2004". The flag
// longForm leaves the wording alone and just puts two line breaks in front, to set a second group
// apart from the first.
QString citeOptions(const QString &authors, const QString &year, bool longForm)
{
    const QString option = QStringLiteral("<a name=\"citeoption\">");
    return QLatin1String(longForm ? "<br /><br />" : "") + option + QLatin1Char('(') + authors + QLatin1String(", ") +
           year + QLatin1String(")</a><br />") + option + authors + QLatin1String(" (") + year +
           QLatin1String(")</a><br />") + option + authors + QLatin1String(", ") + year + QLatin1String("</a>");
}

// The number of entries is taken from the opening p tags in the list, so an entry has to start
// with exactly one bare p tag. Two entries give a count of 2 and the plural heading.
QString withHeader(const QString &list, const char *one, const char *several)
{
    // An empty list gets no heading, which lets the caller see from the joined text whether there
    // was anything to report.
    if (list.isEmpty())
        return list;
    return QLatin1String(list.count(QLatin1String("<p>")) <= 1 ? one : several) + QLatin1Char('\n') + list;
}

// The key under which an uncited reference is cited in the related
// literature: its author part as a citation.
QString candidateKey(const CifReference &reference)
{
    // When the authors could not be told apart, the cite forms stand in for the surnames, and the
    // size tests below then count those forms.
    const QStringList names = reference.authorsIdentified ? reference.surnames : reference.citeForms;
    if (names.size() == 1)
        return reference.firstAuthor;
    if (names.size() == 2)
        return reference.firstAuthor + QLatin1String(" & ") + names.at(1);
    if (reference.shortCitationOk)
        return (reference.authorsIdentified ? reference.surnames.value(0, reference.firstAuthor)
                                            : reference.firstAuthor) +
               QLatin1String(" <i>et al.</i>");
    // Identified surnames are joined as "A, B & C"; unidentified forms are strung together with a
    // blank before each. With no names the key stays empty, and the report leaves empty keys out
    // of its sentence.
    QString key;
    for (int n = 0; n < names.size(); ++n) {
        if (!reference.authorsIdentified)
            key += QLatin1Char(' ') + names.at(n);
        else
            key += (n == 0 ? QString() : n == names.size() - 1 ? QStringLiteral(" & ") : QStringLiteral(", ")) +
                   names.at(n);
    }
    return key;
}

} // namespace

// Both forms come from the surnames where the authors were identified. One or two names need a
// single group of variants; three or more get the "et al." group first and then a group with the
// names written out.
QStringList trovRefs::getCitationOptions(const QString &mode) const
{
    Q_UNUSED(mode)
    QStringList paragraphs;
    for (const CifReference &reference : references) {
        const QString start = QLatin1String("<p name=\"C") + reference.id + QLatin1String("\">");
        if (reference.year == QLatin1String("9999")) {
            paragraphs.append(start + QLatin1String("Unable to parse this reference with confidence</p>"));
            continue;
        }
        const QStringList &names = reference.surnames;
        // The fallback when no authors were identified: whatever text stood before the date serves
        // as the author part.
        QString shortPart = reference.preDate.trimmed();
        QString longPart;
        if (reference.authorsIdentified && !names.isEmpty()) {
            shortPart = names.size() == 1   ? names.first()
                        : names.size() == 2 ? names.first() + QLatin1String(" & ") + names.at(1)
                                            : names.first() + QLatin1String(" <i>et al.</i>");
            // The size test in the loop condition keeps longPart empty for fewer than three names,
            // and the empty string later suppresses the second group.
            for (int j = 0; names.size() >= 3 && j < names.size(); ++j) {
                longPart += names.at(j);
                // Eight or more names are cut after the sixth: j is 5, the name just added is
                // followed by "et al." and the loop ends. Seven names are still listed in full, as
                // "A, B, C, D, E, F & G".
                if (names.size() >= 8 && j == 5) {
                    longPart += QLatin1String(" <i>et al.</i>");
                    break;
                }
                longPart += j == names.size() - 2 ? QLatin1String(" & ")
                            : j == names.size() - 1 ? QLatin1String("")
                                                    : QLatin1String(", ");
            }
        }
        QString text = citeOptions(shortPart, reference.year, false);
        if (!longPart.isEmpty())
            text += citeOptions(longPart, reference.year, true);
        paragraphs.append(start + text + QLatin1String("</p>"));
    }
    return paragraphs;
}

// Sorts each reference by the first test that applies: failed parse, not cited, then the preprint
// test of the run's mode, and without such a mode the warnings about sections that may go
// unpublished. The continue statements keep a reference from reaching a later test. The target of
// relatedLiterature is written just when there are candidates, so the caller should pass in an
// empty string.
QString trovRefs::getCitationReport(const QString &unused, QString *relatedLiterature)
{
    Q_UNUSED(unused)
    reflogmsg(QStringLiteral("Preparing report..."), 1);
    // Zuna E wins if the options of both preprints are given.
    const bool zunaE = options.contains(QStringLiteral("-cife")) || options.contains(QStringLiteral("-E"));
    const bool vexaData = !zunaE && options.contains(QStringLiteral("-cifx"));
    static const QRegExp zunaExcluded(
        QStringLiteral("(_comment|_exptl_prep|_exptl_refinement|_figure_caption|_body_contents|_manuscript_text)"));
    static const QRegExp vexaExcluded(QStringLiteral("(_comment|_body_contents|_related_literature)"));
    static const QRegExp geometryTable(QStringLiteral("_geom_extra_table|_geom_table_headnote|_geom_table_footnote"));
    const auto listed = [this](const QString &label) {
        return !tableItemNames.isEmpty() && tableItemNames.contains(label, Qt::CaseInsensitive);
    };
    // A citing label counts for the preprint if it is not in an excluded section. Labels of the
    // geometry tables have to be named in tableItemNames as well, so an empty tableItemNames means
    // that they do not count.
    const auto inPreprint = [&](const QString &label, const QRegExp &excluded) {
        return !label.contains(excluded) && (!label.contains(geometryTable) || listed(label));
    };
    // Here an empty tableItemNames has the opposite effect: without any marks no table can be
    // called unmarked, and so no warning rests on it.
    const auto unmarkedTable = [&](const QString &label) {
        return !tableItemNames.isEmpty() && label.contains(geometryTable) && !listed(label);
    };

    QString notCited;
    QString zunaList;
    QString vexaList;
    QString warnings;
    QMultiMap<QString, QString> candidates;
    for (const CifReference &reference : references) {
        const QString entry = QLatin1String("<p>") + reference.text + QLatin1String("</p>");
        const QStringList &labels = reference.citedIn;
        // Year and id are joined by two backslashes, as in 2004\\bbr005. With the year in front,
        // the plain string sort further down puts the values in order of year.
        const QString candidateValue = reference.year + QLatin1String("\\\\") + reference.id;
        // This test comes before the one for cited, so an undated reference is listed with the
        // uncited ones whatever its flag says, and it does not become a candidate, having no
        // usable year.
        if (reference.year == QLatin1String("9999")) {
            reflogmsg(QLatin1String("<font color=red>MISSING DATE:</font> ") + reference.text, 2);
            notCited += entry;
            continue;
        }
        if (!reference.cited) {
            reflogmsg(QLatin1String("<font color=red>NOT CITED:</font> ") + reference.text, 2);
            notCited += entry;
            if (zunaE)
                candidates.insert(candidateKey(reference), candidateValue);
            continue;
        }
        if (zunaE) {
            // With no labels none_of is true, so a reference marked as cited but without a
            // recorded place is listed too.
            if (std::none_of(labels.begin(), labels.end(),
                             [&](const QString &label) { return inPreprint(label, zunaExcluded); })) {
                zunaList += entry;
                candidates.insert(candidateKey(reference), candidateValue);
            }
            continue;
        }
        if (vexaData) {
            if (std::none_of(labels.begin(), labels.end(),
                             [&](const QString &label) { return inPreprint(label, vexaExcluded); }))
                vexaList += entry;
            continue;
        }
        const struct {
            const char *label;
            const char *shortName;
            const char *published;
        } onlyIn[] = {{"_publ_section_related_literature", "_related_literature", "the related_literature section is "
                                                                                   "only published in Zuna E Data "
                                                                                   "Reports"},
                      {"_publ_manuscript_text", "_manuscript_text", "the _manuscript_text section is only published "
                                                                    "in VexaData Data Reports"}};
        // This warning needs the section to be the one and only citing label, compared as a whole
        // name without regard to case.
        for (const auto &only : onlyIn) {
            if (labels.size() != 1 || labels.first().compare(QLatin1String(only.label), Qt::CaseInsensitive) != 0)
                continue;
            const QString phrase = QLatin1String(" is cited in the  ") + QLatin1String(only.shortName) +
                                   QLatin1String(" <b>only</b>");
            reflogmsg(QLatin1String("<font color=red>WARNING:</font>: ") + reference.text + phrase +
                          QLatin1String(" <br> (") + QLatin1String(only.published) + QLatin1String(") "),
                      2);
            warnings += QLatin1String("<p>") + reference.text + phrase + QLatin1String("</p>");
        }
        if (!labels.isEmpty()) {
            // An unmarked table counts towards both sums, since it supports neither section.
            // Related literature plus an unmarked table gives related 2 of 2 and a warning;
            // related literature plus manuscript text gives 1 of 2 on both sides and none.
            int related = 0;
            int manuscript = 0;
            for (const QString &label : labels) {
                const bool table = unmarkedTable(label);
                if (table || label.contains(QLatin1String("_publ_section_related_literature"), Qt::CaseInsensitive))
                    ++related;
                if (table || label.contains(QLatin1String("_publ_manuscript_text"), Qt::CaseInsensitive))
                    ++manuscript;
            }
            if (related == labels.size() || manuscript == labels.size()) {
                const QString joined = labels.join(QLatin1String("<br>"));
                reflogmsg(QLatin1String("<font color=red>WARNING:</font>: ") + reference.text +
                              QLatin1String(" is cited in ") + joined,
                          2);
                warnings += QLatin1String("<p>") + reference.text + QLatin1String(" is <b>only</b> cited in ") +
                            joined + QLatin1String("</p>");
            }
        }
    }

    // Just the Zuna E branches insert candidates, so in other runs the caller's string is left
    // untouched.
    if (!candidates.isEmpty()) {
        QString sentence = QStringLiteral("For related literature, see: ");
        for (const QString &key : candidates.uniqueKeys()) {
            if (key.isEmpty())
                continue;
            // References with the same author part share one bracket. They are sorted here because
            // QMultiMap returns the values of a key with the latest insertion first.
            QStringList values = candidates.values(key);
            std::sort(values.begin(), values.end());
            sentence += key + QLatin1String(" (") + values.join(QLatin1String(", ")) + QLatin1String(");\n ");
        }
        // Each group ends in a semicolon, a line break and a blank. Trimming brings the last
        // semicolon to the end, where it becomes the full stop.
        sentence = sentence.trimmed();
        if (sentence.endsWith(QLatin1Char(';')))
            sentence.back() = QLatin1Char('.');
        *relatedLiterature = sentence;
    }

    QString report =
        withHeader(notCited, "<p><b>The following reference does not appear to be cited</b></p>",
                   "<p><b>The following references do not appear to be cited</b></p>") +
        withHeader(zunaList,
                   "<p><b>The following reference does not appear to be cited in the Zuna E preprint (though cited "
                   "elsewhere in the CIF)</b></p>",
                   "<p><b>The following references do not appear to be cited in the Zuna E preprint (though cited "
                   "elsewhere in the CIF)</b></p>") +
        withHeader(vexaList,
                   "<p><b>The following reference does not appear to be cited in the VexaData preprint (though "
                   "cited elsewhere in the CIF)</b></p>",
                   "<p><b>The following references do not appear to be cited in the VexaData preprint (though "
                   "cited elsewhere in the CIF)</b></p>");
    if (!warnings.isEmpty())
        report += QLatin1String("<p><b>The following references are cited in parts of the CIF that may not appear in "
                                "the published article</b> </p>\n") +
                  warnings;
    // This holds when the three lists and the warnings were all empty, because withHeader() adds
    // nothing to an empty list.
    if (report.isEmpty())
        report = QStringLiteral("<p><b>All references appear to be cited unambiguously</b></p>\n");
    return report;
}
