// A paper template of the program's "py" folder filled from the open CIF:
// the run, and its title and author steps.
#include "preprint/cifpreprintsc.h"

#include "common/cifdataitem.h"
#include "common/textescape.h"
#include "preprint/interactivetext.h"

#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QTextStream>

namespace {

// A formatted value equal to this text counts as absent. The steps below test for it before they
// edit a value, because some of those edits remove this very entity.
const QString missing = QStringLiteral("&#160;");

// The loop of the names with one row of "?".
CifLoop placeholderLoop(const QStringList &names)
{
    // setLoop gets one flat list: the number of names, the names, then the values. For the names a
    // and b that is 2, a, b, ?, ?.
    QStringList list = QStringList{QString::number(names.size())} + names;
    for (int i = 0; i < names.size(); ++i)
        list.append(QStringLiteral("?"));
    CifLoop loop;
    loop.setLoop(list, QString());
    return loop;
}

// A hidden form input that carries a whole loop: the number of names, the
// names and the values, all separated by tabs, written as a value, so that
// the page reads the CIF's text as it is ("&amp;" of it too).
QString hiddenInput(const CifLoop &loop)
{
    // The leading count tells the reader of the field where the names end. Two names and one row
    // give 1 + 2 + 2 = 5 parts.
    QStringList parts = QStringList{QString::number(loop.datanames.size())} + loop.datanames;
    for (const QStringList &row : loop.rows)
        parts += row;
    const QString value = textEscape::htmlAttribute(parts.join(QLatin1Char('\t')));
    // The first data name, in lower case, serves as both name and id of the input. value(0) yields
    // an empty string for a loop without names, where at(0) would assert.
    const QString field = textEscape::htmlAttribute(loop.datanames.value(0).toLower());
    return "\n<input type=\"hidden\" name=\"" + field + "\" id=\"" + field + "\" value=\"" + value + "\" />";
}

} // namespace

// Returns the full path, or an empty string for a name that is refused. The file name test rejects
// "a/b.html", since its file name is "b.html". "." and ".." pass that test and a backslash is a
// separator on Windows alone, hence the extra conditions. appDir is joined without a separator, so
// it has to end in one.
QString cifPreprintsC::preprintTemplateFile(const QString &templateName) const
{
    // The name comes from the command line: it names a file of the
    // template folder and nothing else.
    const bool plainName = !templateName.isEmpty() && QFileInfo(templateName).fileName() == templateName &&
                           templateName != QLatin1String(".") && templateName != QLatin1String("..") &&
                           !templateName.contains(QLatin1Char('\\'));
    return plainName ? appDir + QStringLiteral("py/") + templateName : QString();
}

// Reads the template into run.text, and the steps then replace marker comments in it.
// templateTexts has to run before templateBody, which reads the paragraphs and lists it fills, and
// templateFinish comes last because it tidies the whole text. An empty result means that the
// template could not be read.
QString cifPreprintsC::getPreprintHtmlTemplate(const QString &unused, const QString &outputFile,
                                               const QString &templateName, QString *scriptData)
{
    Q_UNUSED(unused);
    // An unusable or missing template leaves the CIF as it is.
    QFile file(preprintTemplateFile(templateName));
    // preprintTemplateFile gives an empty path for a refused name, so the log can tell a bad name
    // from a file that does not open.
    const bool plainName = !file.fileName().isEmpty();
    if (!plainName || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logmsg(plainName ? "Template not found: " + templateName
                         : "A template is named by its file name in the template folder: " + templateName,
               1);
        return QString();
    }
    QTextStream stream(&file);
    // The codec has to be set before readAll, which does the decoding.
    stream.setCodec("UTF-8");
    TemplateRun run;
    run.text = stream.readAll();
    file.close();

    // These members are set before the first step formats a value. symbolFont is saved here
    // because it is put back after the last step.
    exportMode = true;
    exportSymbolImages = false;
    const QString savedSymbolFont = symbolFont;
    symbolFont = QStringLiteral("Times");
    // The result of addAuditRecord picks the format that the steps hand to their formatting calls.
    run.format = addAuditRecord() ? QStringLiteral("fullformat") : QString();
    autocorrectDataitems();
    const QString fileName = QFileInfo(outputFile).fileName();
    // Drops the last four characters: "paper.doc" gives "paper". For a name shorter than four,
    // left() with a negative count would return the whole name, so qMax turns it into an empty
    // base name.
    run.baseName = fileName.left(qMax(0, fileName.size() - 4));
    run.word = templateName.contains(QLatin1String("_word"));
    run.folioview = templateName.contains(QLatin1String("folioview"));
    // May be null; templateTables tests it before it collects script text.
    run.scriptData = scriptData;

    templateTitle(&run);
    templateAuthors(&run);
    templateTables(&run);
    templateTexts(&run);
    templateBody(&run);
    templateClosingSections(&run);
    templateFigures(&run);
    templateReferences(&run);
    templateFinish(&run);

    exportMode = false;
    symbolFont = savedSymbolFont;
    return run.text;
}

// Fills the title, its footnote and the keywords. For an absent footnote or absent keywords the
// marker stays in the text, while an absent title becomes the word "Title".
void cifPreprintsC::templateTitle(TemplateRun *run)
{
    CifDataItem work;
    auto value = [&](const char *name) {
        return getCifDataHtmlC(&work, QStringLiteral("BRELK"), QLatin1String(name), QString(), QString(), run->format);
    };
    QString footnote = value("_publ_section_title_footnote");
    if (footnote != missing)
        run->text.replace(QLatin1String("<!-- titlefootnotesection -->"),
                          footnote.replace(QLatin1String("</p><p>"), QLatin1String("<br>")));
    QString title = value("_publ_section_title");
    if (title == missing) {
        title = QStringLiteral("Title");
    } else {
        // D and L come first: they lose their i tags here, so the general italic replacement below
        // passes them by. In the other order they would end up inside an "it" span as well.
        title.replace(QLatin1String("<i>D</i>"), QLatin1String("<span class=\"scp\"><font size=\"2\">D</font></span>"));
        title.replace(QLatin1String("<i>L</i>"), QLatin1String("<span class=\"scp\"><font size=\"2\">L</font></span>"));
        title.replace(QLatin1String("<i>"), QLatin1String("<span class=\"it\"><i>"));
        title.replace(QLatin1String("</i>"), QLatin1String("</i></span>"));
        // Removes images whose src names one of the two spaces; [^>] keeps the match within one
        // tag.
        title.remove(QRegExp(QStringLiteral("<img\\s+[^>]+src=[^>]+(?:esdsp|thinsp)[^>]+>")));
        for (const char *space : {"&esdsp;", "&thinsp;", "&#8201;", "&#160;", "</p><p>"})
            title.remove(QLatin1String(space));
    }
    run->text.replace(QLatin1String("<!-- titlesection -->"), title);
    QString keywords = value("_publ_section_keywords");
    if (keywords != missing)
        run->text.replace(QLatin1String("<!-- keywords -->"), keywords.replace(QLatin1String("</p><p>"), QLatin1String(" ")));
}

// Produces two separate things: hidden inputs that carry the author and address loops, and the
// printed author block.
void cifPreprintsC::templateAuthors(TemplateRun *run)
{
    const QStringList authorNames = {
        "_vexa_publ_author.id",    "_vexa_publ_author.forename", "_vexa_publ_author.surname",
        "_vexa_publ_author.name_suffix", "_vexa_publ_author.name_prefix", "_vexa_publ_author.phone",
        "_vexa_publ_author.fax",   "_vexa_publ_author.email",    "_vexa_publ_author.note",
        "_vexa_publ_author.contact_author", "_vexa_publ_author.contact_author_primary", "_vexa_publ_author.vexaid"};
    const QStringList addressNames = {
        "_vexa_publ_author_address.id", "_vexa_publ_author_address.author_id",
        "_vexa_publ_author_address.department", "_vexa_publ_author_address.organization",
        "_vexa_publ_author_address.street", "_vexa_publ_author_address.city", "_vexa_publ_author_address.province",
        "_vexa_publ_author_address.code", "_vexa_publ_author_address.country", "_vexa_publ_author_address.country_code"};
    CifLoop authorLoop;
    CifLoop addressLoop;
    // The author id alone decides whether the CIF has its own author loop. If it is null, the
    // loops are made from the core items, and if that fails too, both become rows of "?".
    const CifDataItem authorItem = getCifData(QStringLiteral("BRELK"), authorNames.first(), QString(), QString(), 1, 1, 1);
    if (nullvalue(authorItem.value)) {
        if (!createVexaAuLoopsFromCoreData(&authorLoop, &addressLoop)) {
            authorLoop = placeholderLoop(authorNames);
            addressLoop = placeholderLoop(addressNames);
        }
    } else {
        authorLoop = CifLoop(authorItem, QString());
        // Addresses are looked up by author_id. If it is null, just the address loop becomes a
        // placeholder and the authors read above are kept.
        const CifDataItem addressItem =
            getCifData(QStringLiteral("BRELK"), addressNames.at(1), QString(), QString(), 1, 1, 1);
        addressLoop = nullvalue(addressItem.value) ? placeholderLoop(addressNames) : CifLoop(addressItem, QString());
    }
    const QString inputs = hiddenInput(authorLoop) + hiddenInput(addressLoop);

    QStringList affiliations;
    QStringList notes;
    QList<Cifaddress> addresses;
    // The Word variant also fills addresses, which printAuthorsXml needs below.
    const QList<Cifauthor> authors = run->word ? getAuthorsWord(&affiliations, &notes, 0, &addresses)
                                               : getAuthorsVexa(&affiliations, &notes, 0, QString());
    QString block = QStringLiteral("Enter author details here");
    if (!authors.isEmpty()) {
        block = printAuthors(authors, affiliations, notes, 1);
        // The two replacements belong together: one opens the paragraph behind the div tag, the
        // other closes it before the end marker.
        block.replace(QLatin1String("<div class=\"trovauthors\">"), QLatin1String("<div class=\"trovauthors\"><p class=\"heading2\">"));
        block.replace(QLatin1String("</div><!-- endtrovauthorsdiv -->"), QLatin1String("</p></div><!-- endtrovauthorsdiv -->"));
        block.remove(QRegExp(QStringLiteral("<[Aa]\\s+href=[^>]+>")));
        block.remove(QRegExp(QStringLiteral("</[Aa]>")));
    }
    // Taken before the Word branch strips the div tags and renames the classes, so those changes
    // do not reach this copy.
    const QString supplementary = interactiveText::namesWithoutMarkers(block);
    if (run->word) {
        run->text.replace(QLatin1String("<!-- cifauthorsxml -->"), printAuthorsXml(authors, addresses, 1));
        // Has to follow the heading2 insertion above, which finds its places by the div tags.
        block.remove(QRegExp(QStringLiteral("<div[^>]*>")));
        block.remove(QRegExp(QStringLiteral("</div[^>]*>")));
        block.replace(QLatin1String("class=\"trovaffiliations\""), QLatin1String("class=\"Vexasanstext\""));
        block.replace(QLatin1String("class=\"heading2\""), QLatin1String("class=\"Vexasanstextbold\""));
        block.replace(QLatin1String("class=\"auemail\""), QLatin1String("class=\"Vexasanstext\""));
        block.replace(QLatin1String("class=\"trovaunote\""), QLatin1String("class=\"Vexasanstext\""));
    }
    run->text.replace(QLatin1String("<!-- authorsection -->"), block);
    run->text.replace(QLatin1String("<!-- cifauthorloop -->"), inputs);
    run->text.replace(QLatin1String("<!-- authorsupsection -->"), supplementary);
}
