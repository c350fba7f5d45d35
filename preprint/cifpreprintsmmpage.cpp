// The macromolecular paper as one HTML page: the head, body, foot, tables
// and figures in order, the contents list closed into its place and the
// paper's TeX objects shown as equation images.
#include "preprint/cifpreprints.h"
#include "preprint/cifpreprintsmm.h"

#include "common/cifloop.h"
#include "common/cifdataitem.h"

#include <QRegularExpression>
#include <QUrl>

// Builds the page from its parts in order, then works on the joined text: first the contents list,
// then the equations. The first option picks the kind of run: "4" to "8" go to the template
// builder, "3" gives the tables alone, and anything else gives the full page.
QString cifPreprints::getMMCifPreprint(const QStringList &options)
{
    const QString first = options.value(0);
    static const QStringList templateModes{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                           QStringLiteral("7"), QStringLiteral("8")};
    // This return comes before any member is changed, so a template run leaves the contents list
    // and the article record as they were.
    if (!options.isEmpty() && templateModes.contains(first))
        return getMMCifPreprintTemplate(options);

    // The list is a member that the parts append to. Without clearing, a second run would repeat
    // the entries of the first.
    contentsList.clear();
    const QString category =
        getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ.requested_category"), QString(), QString(), 0, 1, 1)
            .value.toLower();
    // The category written to the record depends on the journal as well. A request for xc gives fa
    // in journal d and xc elsewhere; any other request gives sc in journal f and fa elsewhere.
    const bool crystallization = category == QLatin1String("xc");
    QString paperCategory;
    if (crystallization)
        paperCategory = journalCode == QLatin1String("d") ? QStringLiteral("fa") : QStringLiteral("xc");
    else
        paperCategory = journalCode == QLatin1String("f") ? QStringLiteral("sc") : QStringLiteral("fa");
    // Text in articleDetails is the sign of a submission here, as it is in the head. Both values
    // are fixed words, so they need no Perl quoting.
    if (!articleDetails.isEmpty())
        articleDetails += QStringLiteral("'cat' => '") + paperCategory + QStringLiteral("',\n'struct' => '") +
                          (crystallization ? QStringLiteral("no") : QStringLiteral("yes")) + QStringLiteral("',\n");
    preprintBusy = true;

    // A list that does not begin with a digit names no formatting; it is
    // taken as no options at all, so that text from a command line never
    // replaces the phasing methods that the CIF names.
    QStringList partOptions;
    bool tablesOnly = false;
    if (options.isEmpty()) {
        partOptions = QStringList{QStringLiteral("0")};
    } else {
        // isDigit also accepts digits of other scripts, so the second test narrows it to 0 to 9.
        // "0" passes the options on, while "MAD" leaves partOptions empty.
        if (!first.isEmpty() && first.at(0).isDigit() && first.at(0).unicode() < 128)
            partOptions = options;
        tablesOnly = first == QLatin1String("3");
    }

    // Reads a word list only while it is empty, so later runs reuse it. The file name is joined to
    // appDir without a separator, so appDir has to end with one.
    const auto load = [this](QStringList &list, void (cifToHtm::*reader)(const QString &), const char *file) {
        if (list.isEmpty())
            (this->*reader)(appDir + QLatin1String(file));
    };
    load(ucAbbreviations, &cifToHtm::getUcAbbreviations, "py/ucabbs.txt");
    load(properNames, &cifToHtm::getProperNames, "py/propernames.txt");
    load(italicNames, &cifToHtm::getItalicNames, "py/italicnames.txt");
    load(genera, &cifToHtm::getGenera, "py/genus.txt");

    datablocks = getDatablocks();
    QString page;
    // One part after the other: each adds its contents entries in turn.
    if (!tablesOnly) {
        page += getMMCifPreprintHead(partOptions);
        page += getMMCifPreprintBody(partOptions);
        page += getMMCifPreprintFoot(partOptions);
    }
    // The tables are built in every mode of this page. With tablesOnly there is no head, hence no
    // place for a contents list, and the list is not put in.
    page += getMMCifPreprintTables(
        QStringList{crystallization ? QStringLiteral("xtlize") : QString()});
    if (!tablesOnly) {
        page += getMMCifPreprintFigs(partOptions);
        // The list can be closed only after the figures, the last part that is built. The search
        // then allows for any white space in the empty division, as tidying may have changed it.
        contentsList.append(QStringLiteral("</ul>"));
        static const QRegularExpression placeholder(QStringLiteral("<div id=\"contentslist\">\\s+</div>"));
        page.replace(placeholder, QStringLiteral("<div class=\"contentslist\">") + contentsList.join(QLatin1Char('\n')) +
                                      QStringLiteral("</div><!-- endcontentslistdiv -->"));
    }
    // The equations need the name of the first data block, so an empty list must not get this far.
    // Coming after the contents list, the step also reaches equations named in its entries.
    if (!datablocks.isEmpty())
        page = mmEquationObjects(page);
    preprintBusy = false;
    return page;
}

// Replaces both forms in which a text can refer to a TeX object, a backslash name and an already
// rendered image, by an image that opentex.php draws from the source. The page is returned; the
// article body in sgmlBody is changed in place.
QString cifPreprints::mmEquationObjects(QString page)
{
    // Every equation, however long the loop.
    const CifDataItem objects = getCifData(datablocks.first().name, QStringLiteral("_vexa_publ_object.id"), QString(),
                                           QString(), 1, 1, 2);
    if (nullvalue(objects.value))
        return page;
    const CifLoop loop(objects, QStringLiteral("nodots"));
    const QList<QStringList> rows = loop.getRows(
        {QStringLiteral("_vexa_publ_object.id"), QStringLiteral("_vexa_publ_object.content")}, QStringList(), 0);
    for (const QStringList &row : rows) {
        // The id becomes part of a pattern, so its special characters are escaped. Otherwise the
        // dot in an id such as eq.1 would also match eq_1.
        const QString id = QRegularExpression::escape(row.value(0));
        const QString tex = row.value(1);
        const QString image = QStringLiteral("<img class=\"equationobject\" border=\"0\" align=\"middle\" "
                                             "src=\"opentex.php?tex=") +
                              QString::fromLatin1(QUrl::toPercentEncoding(tex)) +
                              QStringLiteral("&type=.png\" />");
        const QString placeholder = QStringLiteral("(\\\\|&#92;)object_") + id + QStringLiteral("_tex");
        const QString rendered = QStringLiteral("<img[^>]+src=[^>]+object_") + id + QStringLiteral("_tex\\.[^>]+>");
        const QRegularExpression placeholderExpression(placeholder);
        const QRegularExpression renderedExpression(rendered);
        // The image is put in literally: a TeX source may hold backslashes.
        const auto replaceAll = [](QString &text, const QRegularExpression &expression, const QString &with) {
            text = mmPage::replaceLiteral(text, expression, with);
        };
        replaceAll(page, placeholderExpression, image);
        replaceAll(page, renderedExpression, image);
        if (sgmlOutput) {
            const QString display = QStringLiteral("<fd type=\"tex\">") + tex + QStringLiteral("</fd>");
            const QString inlined = QStringLiteral("<fi type=\"tex\">") + tex + QStringLiteral("</fi>");
            // A paragraph that holds nothing but the object becomes a displayed formula. This must
            // come before the inline replacement, which would match the same object inside its
            // paragraph and leave nothing to display.
            replaceAll(sgmlBody,
                       QRegularExpression(QStringLiteral("<p>\\s*") + placeholder + QStringLiteral("\\s*</p>")),
                       display);
            replaceAll(sgmlBody, placeholderExpression, inlined);
            replaceAll(sgmlBody,
                       QRegularExpression(QStringLiteral("<p>\\s*") + rendered + QStringLiteral("\\s*</p>")),
                       QStringLiteral("<p>") + display + QStringLiteral("</p>"));
            replaceAll(sgmlBody, renderedExpression, inlined);
        }
    }
    return page;
}
