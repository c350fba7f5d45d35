/*
 * Fills an HTML page template by replacing comment markers with the title, authors, keywords,
 * tables, methods paragraphs, references and equation images of the data. The mode selects the
 * template file and, with it, whether the word-processor classes are applied. Each step works on
 * the page text left by the one before. The tables come before the methods text because they tell
 * whether a program sentence and its reference are needed, and the equations come last because
 * their placeholders may stand in text inserted earlier.
 */
#include "preprint/cifpreprints.h"
#include "preprint/mmtablecells.h"

#include "common/cifloop.h"
#include "common/textescape.h"

#include <QFile>
#include <QMultiMap>
#include <QRegExp>
#include <QTextStream>

namespace
{

const QStringList authorNames{
    QStringLiteral("_vexa_publ_author.id"),           QStringLiteral("_vexa_publ_author.forename"),
    QStringLiteral("_vexa_publ_author.surname"),      QStringLiteral("_vexa_publ_author.name_suffix"),
    QStringLiteral("_vexa_publ_author.name_prefix"),  QStringLiteral("_vexa_publ_author.phone"),
    QStringLiteral("_vexa_publ_author.fax"),          QStringLiteral("_vexa_publ_author.email"),
    QStringLiteral("_vexa_publ_author.note"),         QStringLiteral("_vexa_publ_author.contact_author"),
    QStringLiteral("_vexa_publ_author.contact_author_primary"), QStringLiteral("_vexa_publ_author.vexaid")};

const QStringList addressNames{
    QStringLiteral("_vexa_publ_author_address.id"),         QStringLiteral("_vexa_publ_author_address.author_id"),
    QStringLiteral("_vexa_publ_author_address.department"), QStringLiteral("_vexa_publ_author_address.organization"),
    QStringLiteral("_vexa_publ_author_address.street"),     QStringLiteral("_vexa_publ_author_address.city"),
    QStringLiteral("_vexa_publ_author_address.province"),   QStringLiteral("_vexa_publ_author_address.code"),
    QStringLiteral("_vexa_publ_author_address.country"),    QStringLiteral("_vexa_publ_author_address.country_code")};

// The program of the Ramachandran analysis, named in the methods paragraph
// whenever the refinement table reports one, and its reference-list entry.
const QString molProbitySentence =
    QStringLiteral(" The Ramachandran analysis was carried out with <i>MolProbity</i> (<i>MolProbity</i>, 2010).");
const QString molProbityReference = QStringLiteral("<i>MolProbity</i> (2010). Computer program.");

const QString boldUnderlined = QStringLiteral("<span style=\"text-decoration:underline;\"><b>bold-underlined</b></span>");

// Lays out one row of question marks in the form setLoop is given here: the number of names, the
// names, then the values. The 12 author names give a list of 1 + 12 + 12 = 25 strings.
CifLoop placeholderLoop(const QStringList &names)
{
    QStringList list{QString::number(names.size())};
    list << names;
    for (int i = 0; i < names.size(); ++i)
        list << QStringLiteral("?");
    CifLoop loop;
    loop.setLoop(list, QString());
    return loop;
}

// The hidden form field that hands a loop to the page's scripts: the number
// of names, the names and the values, joined by tabs.
QString hiddenLoopField(const CifLoop &loop)
{
    const QStringList names = loop.datanames;
    QString value = QString::number(names.size()) + QLatin1Char('\t') + names.join(QLatin1Char('\t')) +
                    QLatin1Char('\t') + loop.values.join(QLatin1Char('\t'));
    const QString name = names.value(0);
    return QStringLiteral("\n<input type=\"hidden\" name=\"") + name + QStringLiteral("\" id=\"") + name +
           QStringLiteral("\" value=\"") + textEscape::htmlAttribute(value) + QStringLiteral("\" />");
}

// Replaces the whole opening tag, so any attributes it had are lost: a footnote paragraph with an
// inline font size ends up with the class alone.
void replaceParagraphTags(QString *text, const QString &paragraphClass)
{
    text->replace(QRegExp(QStringLiteral("<p[^>]*>")), QStringLiteral("<p class=\"") + paragraphClass +
                                                           QStringLiteral("\">"));
}

// One note that a marker in a table can call for. The text ends with the closing paragraph tag but
// has no opening one, since mmTableFootnotes writes that together with the symbol; a new entry
// must keep to this.
struct TableNote {
    const char *marker;
    const char *before; // the marker's replacement: before + symbol + after
    const char *after;
    const char *text;
};

// The order sets the order of the footnotes and their symbols. KJZRrimCALC must stay ahead of
// KJZRrimMISSING, because finding the first suppresses the second.
const TableNote tableNotes[] = {
    {"<!-- KJZCompletenessPROBLEM -->", " #KJZ: see note below ", "//#",
     " If completeness &#60;93% or completeness in outer shell &#60;70%, please provide an explanation [as a "
     "footnote here].</p>"},
    {"<!-- KJZSigmaiProblem -->", " (#KJZ: see note below ", "//#)",
     " If mean <i>I</i>/&#963;(<i>I</i>) in outer shell is &#60;2.0, please provide an explanation [as a footnote "
     "here] and provide resolution at which it falls below 2.0.</p>"},
    {"<!-- KJZRrimCALC -->", "", "",
     " Estimated <i>R</i><sub>r.i.m.</sub> = <i>R</i><sub>merge</sub>[<i>N</i>/(<i>N</i> &#8722; 1)]<sup>1/2</sup>, "
     "where <i>N</i> = data multiplicity.</p>"},
    {"<!-- KJZRrimMISSING -->", " #KJZ: see note below ", "//#",
     " Only the redundancy-independent merging <i>R</i> factor <i>R</i><sub>r.i.m.</sub> or <i>R</i><sub>meas</sub> "
     "should be reported. If these values are not available, they may be estimated by multiplying the conventional "
     "<i>R</i><sub>merge</sub> value by the factor [<i>N</i>/(<i>N</i> &#8722; 1)]<sup>1/2</sup>, where <i>N</i> is "
     "the data multiplicity [in such cases, provide a footnote here].</p>"},
    {"<!-- KJZWilsonNote -->", " #KJZ: see note below ", "//#",
     " State here if there are any anomalies in the Wilson plot, such as spikes arising from ice rings, "
     "<i>etc.</i></p>"},
};

} // namespace

QString cifPreprints::getMMCifPreprintTemplate(const QStringList &request)
{
    const QString mode = request.value(0);
    QString fileName = QStringLiteral("dvtemplate.html");
    if (mode == QLatin1String("5"))
        fileName = QStringLiteral("dvtemplate_word_xtl.html");
    else if (mode == QLatin1String("6"))
        fileName = QStringLiteral("dvtemplate_word_str.html");
    else if (mode == QLatin1String("7"))
        fileName = QStringLiteral("dvtemplate_word_tables_mm.html");
    else if (mode == QLatin1String("8"))
        fileName = QStringLiteral("dvtemplate_word_str_d.html");
    // A missing or unlisted mode keeps the default page, so word is true for modes 5 to 8 alone.
    const bool word = fileName != QLatin1String("dvtemplate.html");

    QFile file(appDir + QStringLiteral("py/") + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString page = stream.readAll();
    file.close();

    // Set after the template has been read, so a file that can't be opened returns without
    // touching the flag. Every return from here on has to clear it again, as the one for an empty
    // block list does.
    preprintBusy = true;
    datablocks = getDatablocks();
    if (datablocks.isEmpty()) {
        preprintBusy = false;
        return QString();
    }
    const QString firstBlock = datablocks.first().name;
    // The word lists are members and are loaded when still empty, so later calls reuse them. They
    // are filled before the first upperToLower call below.
    if (ucAbbreviations.isEmpty())
        getUcAbbreviations(appDir + QStringLiteral("py/ucabbs.txt"));
    if (properNames.isEmpty())
        getProperNames(appDir + QStringLiteral("py/propernames.txt"));
    if (italicNames.isEmpty())
        getItalicNames(appDir + QStringLiteral("py/italicnames.txt"));
    if (genera.isEmpty())
        getGenera(appDir + QStringLiteral("py/genus.txt"));

    // Title.
    CifDataItem item;
    QString title = getCifDataHtml(&item, QStringLiteral("BRELK"), QStringLiteral("_publ.section_title"),
                                   QStringLiteral("_struct.title"), QString(), QStringLiteral("fullformat"));
    // A lone non-breaking space is taken as no title and replaced by a prompt.
    if (title == QLatin1String("&#160;")) {
        title = QStringLiteral("Title");
    } else {
        // Gives each decimal character reference of two to five digits a class of its own: number
        // 945 is wrapped in a span of class symbol945. Hexadecimal references don't match and stay
        // as they are.
        title.replace(QRegExp(QStringLiteral("&#(\\d{2,5});")), QStringLiteral("<span class=\"symbol\\1\">&#\\1;</span>"));
        title.remove(QLatin1String("</p><p>"));
        title = upperToLower(title, QStringLiteral("forganism"));
    }
    page.replace(QLatin1String("<!-- titlesection -->"), title);

    page = fillMMCifTemplateAuthors(page, word);

    // Keywords.
    QString keywords = getCifDataHtml(&item, QStringLiteral("BRELK"), QStringLiteral("_struct_keywords.text"),
                                      QString(), QString(), QStringLiteral("fullformat"));
    if (keywords == QLatin1String("&#160;"))
        keywords.clear();
    keywords.remove(QLatin1String("</p><p>"));
    keywords = upperToLower(keywords, QStringLiteral("forganism"));
    if (!word)
        keywords.prepend(QStringLiteral("<b>Keywords:</b> "));
    page.replace(QLatin1String("<!-- keywordssection -->"), keywords);

    // The structure's entry in the data bank, and its descriptor hidden
    // beside it for the page's scripts.
    const QString entryId = getCifData(firstBlock, QStringLiteral("_entry.id"), QString(), QString(), 1, 1, 1).value.toLower();
    const QString descriptor = upperToLower(
        textEscape::htmlText(
            getCifData(firstBlock, QStringLiteral("_struct.pdbx_descriptor"), QString(), QString(), 1, 1, 1).value),
        QStringLiteral("forganism"));
    page.replace(QLatin1String("<!-- pdbreference -->"), textEscape::htmlText(entryId));
    // The marker is written back in front of the hidden division, so it is still in the page after
    // the replacement.
    page.replace(QLatin1String("<!-- pdbrefdiv -->"),
                 QStringLiteral("<!-- pdbrefdiv -->\n<div id=\"") + textEscape::htmlAttribute(entryId) +
                     QStringLiteral(" _struct.pdbx_descriptor\" style=\"display:none;\" >") + descriptor +
                     QStringLiteral("</div>"));

    // Must start as false, since fillMMCifTemplateTables sets it to true but doesn't reset it. The
    // call has to precede the methods text and the sorting of the references, which both depend on
    // the result.
    bool molProbity = false;
    page = fillMMCifTemplateTables(page, word, mode == QLatin1String("5"), &molProbity);

    // Computing and methods paragraphs.
    QStringList references;
    QString computing = getComputerProgs(1, 11, QStringList(), &references);
    computing.remove(QRegExp(QStringLiteral("<[Aa]\\s+[^>]*>")));
    computing.remove(QRegExp(QStringLiteral("</[Aa]>")));
    QString methods;
    // The text from the solrefsec marker on, marker included, becomes the methods paragraph and
    // the part before it the computing paragraph. Without the marker everything stays in
    // computing, and methods holds at most the MolProbity sentence.
    const int methodsAt = computing.indexOf(QLatin1String("<!-- solrefsec -->"));
    if (methodsAt >= 0) {
        methods = computing.mid(methodsAt).trimmed();
        computing = computing.left(methodsAt).trimmed();
    }
    if (molProbity) {
        methods += molProbitySentence;
        if (!references.contains(molProbityReference))
            references << molProbityReference;
    }
    // An empty text leaves its marker in the page, where it is an invisible HTML comment, instead
    // of producing an empty paragraph.
    const auto paragraph = [word](const QString &text, const char *marker, QString *target) {
        if (text.isEmpty())
            return;
        QString html = QStringLiteral("<p>") + text + QStringLiteral("</p>");
        if (word)
            replaceParagraphTags(&html, QStringLiteral("Vexabodytext"));
        target->replace(QLatin1String(marker), html);
    };
    paragraph(computing, "<!-- materialssection -->", &page);
    paragraph(methods, "<!-- materialssectionb -->", &page);

    // References, sorted by their letters and digits (a comma counting as
    // the letter a, so that "Ab, C." comes before "Abc").
    if (!references.isEmpty()) {
        // A multimap, because two references may reduce to the same key and a plain map would keep
        // just one of them. The ampersand counts as an a too: "Smith & Jones" gives the key
        // "smithajones". The values come back in ascending key order.
        QMultiMap<QString, QString> sorted;
        for (const QString &reference : qAsConst(references)) {
            QString key = reference;
            key.replace(QLatin1Char(','), QLatin1Char('a'));
            key.replace(QLatin1Char('&'), QLatin1Char('a'));
            key.remove(QRegExp(QStringLiteral("\\W")));
            sorted.insert(key.toLower(), reference);
        }
        references = sorted.values();
        QString text;
        for (const QString &reference : qAsConst(references))
            text += QStringLiteral("<p>") + reference + QStringLiteral("</p>");
        bool ok = true;
        text = cifToHtmStr(text, QString(), &ok);
        // The class is set after the conversion, so it also covers paragraph tags that are in the
        // converted text.
        if (word)
            replaceParagraphTags(&text, QStringLiteral("Vexareferences"));
        page.replace(QLatin1String("<!-- referencessection -->"), text);
    }

    // Equation images, rendered by the page's TeX-image service: every
    // equation, however long the loop.
    const CifDataItem objects = getCifData(firstBlock, QStringLiteral("_vexa_publ_object.id"), QString(), QString(), 1, 1, 2);
    if (!nullvalue(objects.value)) {
        const QStringList columns{QStringLiteral("_vexa_publ_object.id"), QStringLiteral("_vexa_publ_object.content")};
        for (const QStringList &row : CifLoop(objects, QStringLiteral("nodots")).getRows(columns, QStringList(), 0)) {
            const QString image = QStringLiteral("<img class=\"equationobject\" border=\"0\" align=\"middle\" "
                                                 "src=\"opentex.php?tex=") +
                                  textEscape::urlQueryValue(row.at(1)) + QStringLiteral("&type=.png\" />");
            // The identifier comes from the data and is escaped, so that a dot or bracket in it is
            // matched literally. The closing _tex keeps identifiers apart: the pattern for 1
            // doesn't match object_10_tex.
            const QString object = QStringLiteral("object_") + QRegExp::escape(row.at(0)) + QStringLiteral("_tex");
            // Equations are referred to in two ways. This replaces the textual form, introduced by
            // a backslash or its character reference; the next replacement takes whole image tags
            // whose source names the object followed by a dot and an extension.
            page.replace(QRegExp(QStringLiteral("(\\\\|&#92;)") + object), image);
            page.replace(QRegExp(QStringLiteral("<img\\s[^>]*src=\"[^\"]*") + object + QStringLiteral("\\.[^\"]*\"[^>]*>")),
                         image);
        }
    }
    preprintBusy = false;
    return page;
}

QString cifPreprints::fillMMCifTemplateAuthors(QString page, bool word)
{
    CifLoop authorLoop;
    CifLoop addressLoop;
    const CifDataItem authorId =
        getCifData(QStringLiteral("BRELK"), authorNames.at(0), QString(), QString(), 1, 1, 1);
    // Without an author identifier the loops are derived, first from the core data and, if that
    // fails, from the macromolecular data. If both fail, both loops are overwritten with
    // placeholders, so the page's scripts still receive the names of all columns.
    if (nullvalue(authorId.value)) {
        if (!createVexaAuLoopsFromCoreData(&authorLoop, &addressLoop) &&
            !createVexaAuLoopsFromMMData(&authorLoop, &addressLoop)) {
            authorLoop = placeholderLoop(authorNames);
            addressLoop = placeholderLoop(addressNames);
        }
    } else {
        authorLoop = CifLoop(authorId, QString());
        // The address loop is looked up by its author_id column. Authors without addresses keep
        // their own loop and get a placeholder row for the addresses.
        const CifDataItem addressId =
            getCifData(QStringLiteral("BRELK"), addressNames.at(1), QString(), QString(), 1, 1, 1);
        addressLoop = nullvalue(addressId.value) ? placeholderLoop(addressNames) : CifLoop(addressId, QString());
    }
    const QString loops = hiddenLoopField(authorLoop) + hiddenLoopField(addressLoop);

    QStringList affiliations;
    QStringList notes;
    QList<Cifaddress> addresses;
    // Just the word variant fills addresses, which printAuthorsXml needs below. With no authors
    // the prompt stays as the author block, and the marker for the author XML isn't replaced.
    const QList<Cifauthor> authors = word ? getAuthorsWord(&affiliations, &notes, 0, &addresses)
                                          : getAuthorsVexa(&affiliations, &notes, 0, QString());
    QString authorBlock = QStringLiteral("Enter author details here");
    if (!authors.isEmpty()) {
        authorBlock = printAuthors(authors, affiliations, notes, 1);
        if (word) {
            page.replace(QLatin1String("<!-- cifauthorsxml -->"), printAuthorsXml(authors, addresses, 1));
            // The division tags go first, together with their classes; the renaming below then
            // acts on the classes of the elements that remain.
            authorBlock.remove(QRegExp(QStringLiteral("<div[^>]*>")));
            authorBlock.remove(QRegExp(QStringLiteral("</div[^>]*>")));
            authorBlock.replace(QLatin1String("class=\"trovaffiliations\""), QLatin1String("class=\"Vexasanstext\""));
            authorBlock.replace(QLatin1String("class=\"heading2\""), QLatin1String("class=\"Vexasanstextbold\""));
            authorBlock.replace(QLatin1String("class=\"auemail\""), QLatin1String("class=\"Vexasanstext\""));
            authorBlock.replace(QLatin1String("class=\"trovaunote\""), QLatin1String("class=\"Vexasanstext\""));
        }
    }
    page.replace(QLatin1String("<!-- authorsection -->"), authorBlock);
    page.replace(QLatin1String("<!-- cifauthorloop -->"), loops);
    return page;
}

// Changes the table in place and returns the matching footnotes. Every occurrence of a marker gets
// the same symbol, and its footnote is written once. A table with just the KJZSigmaiProblem and
// KJZWilsonNote markers gets # for the first and a dagger for the second. A table without markers
// gives an empty string.
QString cifPreprints::mmTableFootnotes(QString *table)
{
    const char *symbols[] = {"#", "#", "&#8224;", "&#8225;", "&#167;"};
    QString footnote;
    int counter = 0;
    bool calculatedRrim = false;
    for (const TableNote &tableNote : tableNotes) {
        const QString marker = QLatin1String(tableNote.marker);
        if (!table->contains(marker))
            continue;
        // Skipping the second note happens before the counter moves, so no symbol is lost, and its
        // marker stays in the table as an HTML comment.
        if (marker == QLatin1String("<!-- KJZRrimCALC -->"))
            calculatedRrim = true;
        else if (marker == QLatin1String("<!-- KJZRrimMISSING -->") && calculatedRrim)
            continue;
        ++counter;
        // The counter is at least 1 here, so the first array element merely fills index 0. Since
        // the two KJZRrim notes exclude each other, at most four symbols are needed; qMin guards
        // the array if notes are added.
        const QString symbol = QLatin1String(symbols[qMin(counter, 4)]);
        table->replace(marker, QLatin1String(tableNote.before) + symbol + QLatin1String(tableNote.after));
        footnote += QStringLiteral("<p style=\"font-size:8pt;\" >") + symbol + QLatin1String(tableNote.text);
    }
    return footnote;
}

// Puts table i into the page at the markers numbered i + 1, with its headnote and footnotes. Notes
// that turn out empty still replace their markers, which then vanish from the page.
QString cifPreprints::fillMMCifTemplateTables(QString page, bool word, bool crystallization, bool *molProbity)
{
    const QStringList tables =
        getMMCifPreprintTablesS(QStringList(crystallization ? QStringLiteral("xtlize") : QString()));
    for (int i = 0; i < tables.size(); ++i) {
        QString table = tables.at(i);
        const QString number = QString::number(i + 1);
        if (word) {
            table.replace(QRegExp(QStringLiteral("<table[^>]*>")),
                          QStringLiteral("<table class=MsoNormalTable cellspacing=0 cellpadding=0 "
                                         "style=\"margin-left:8.5pt;border-collapse:collapse;border:none;mso-border-"
                                         "top-alt: solid windowtext .5pt;mso-border-bottom-alt:solid windowtext "
                                         ".5pt;\">"));
            table.replace(QLatin1String("<td><div class=\"editableTableCell\">"),
                          QLatin1String("<td><p class=\"Vexatabletext\">"));
            table.replace(QLatin1String("</div></td>"), QLatin1String("</p></td>"));
        }
        QString headnote;
        QString footnote;
        if (table.contains(QLatin1String("<!-- KJZMolProbity -->")))
            *molProbity = true;
        // Comes before authorNotesShown, so that the notes written in place of the markers are
        // already in the text it works on, and a change it makes to them counts in the comparison
        // below.
        footnote += mmTableFootnotes(&table);
        const QString notesShown = mmTableCells::authorNotesShown(table);
        if (notesShown != table) {
            table = notesShown;
            QString advice;
            // Index 2 is the collection table and 3 the refinement table, by the order of the list
            // from getMMCifPreprintTablesS. The other tables get no advice even when their text
            // has changed.
            if (i == 2)
                advice = QStringLiteral("Please use the footnotes section beneath this table to address any issues "
                                        "highlighted in ") +
                         boldUnderlined + QStringLiteral(" text if applicable");
            else if (i == 3)
                advice = QStringLiteral("Please check ") + boldUnderlined +
                         QStringLiteral(" values (these may have been derived because they are not explicitly "
                                        "defined in the CIF)");
            // The word variant needs a paragraph here, because replaceParagraphTags below can put
            // the headnote class on nothing else.
            if (!advice.isEmpty())
                headnote += word ? QStringLiteral("<p style=\"font-size:8pt;\" >") + advice + QStringLiteral("</p>")
                                 : advice;
        }
        if (word) {
            replaceParagraphTags(&headnote, QStringLiteral("Vexatableheadnote"));
            replaceParagraphTags(&footnote, QStringLiteral("Vexatablefootnote"));
        }
        page.replace(QStringLiteral("<!-- table") + number + QStringLiteral(" -->"), table);
        page.replace(QStringLiteral("<!-- table") + number + QStringLiteral("footnote -->"), footnote);
        page.replace(QStringLiteral("<!-- table") + number + QStringLiteral("headnote -->"), headnote);
    }
    return page;
}
