// The print-ready builder's entry, options, inputs and sections.
#include "print/trovhtm.h"

#include "common/filewrite.h"
#include "common/articleentities.h"
#include "common/htmlcontent.h"
#include "common/textescape.h"
#include "convert/replacementrows.h"
#include "print/hyphenator.h"
#include "print/trovhtmjob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkReply>
#include <QTextCodec>
#include <QUrl>

#include <stdexcept>

using namespace trovHtmRx;

// Only the pattern text, case sensitivity and minimal flag of rx are carried over into the row
// that does the work, so any other setting of rx has no effect here. The row is built anew on
// every call, while replaceUntilStable builds it once for all its passes.
void trovHtmRx::replace(QString &text, const QRegExp &rx, const QString &replacement)
{
    PatternRow(rx.pattern(), rx.caseSensitivity(), rx.isMinimal()).replaceAll(text, replacement);
}

namespace
{

// Where the division whose content begins at from ends: after its own
// "</div>", found by pairing the division tags behind it, comments passed
// over; -1 when they do not pair.
int divisionEnd(const QString &html, int from)
{
    // A tag name counts only when ">" or white space follows it, so a longer name that merely
    // begins with div is not paired. A position past the end of the page counts as no tag end.
    const auto isTagEnd = [&html](int i) {
        return i < html.size() && (html.at(i) == QLatin1Char('>') || html.at(i).isSpace());
    };
    // The depth starts at 1 because from lies behind the opening tag. An inner division raises it
    // to 2, its end tag brings it back to 1, and the next end tag brings it to 0, which is the
    // division's own.
    int depth = 1;
    for (int i = html.indexOf(QLatin1Char('<'), from); i >= 0; i = html.indexOf(QLatin1Char('<'), i + 1)) {
        if (html.midRef(i, 4) == QLatin1String("<!--")) {
            // i moves to the comment's end mark and the search resumes behind it, so division tags
            // written inside a comment do not upset the count. A comment that never ends gives up
            // the pairing.
            i = html.indexOf(QLatin1String("-->"), i + 4);
            if (i < 0)
                return -1;
            continue;
        }
        if (html.midRef(i + 1, 3).compare(QLatin1String("div"), Qt::CaseInsensitive) == 0 && isTagEnd(i + 4)) {
            ++depth;
        } else if (html.midRef(i + 1, 4).compare(QLatin1String("/div"), Qt::CaseInsensitive) == 0 && isTagEnd(i + 5)) {
            if (--depth == 0) {
                // White space may stand between the name and the ">", so the end of the tag is
                // searched for rather than assumed.
                const int close = html.indexOf(QLatin1Char('>'), i);
                return close < 0 ? -1 : close + 1;
            }
        }
    }
    return -1;
}

// Where the comment "<!-- endName -->" that stands at at, behind white
// space, ends; -1 when none stands there.
int endCommentBehind(const QString &html, int at, const QString &endName)
{
    // This lets divisionAt pass on the result of divisionEnd unchecked, -1 included.
    if (at < 0)
        return -1;
    while (at < html.size() && html.at(at).isSpace())
        ++at;
    if (html.midRef(at, 4) != QLatin1String("<!--"))
        return -1;
    at += 4;
    while (at < html.size() && html.at(at).isSpace())
        ++at;
    if (html.midRef(at, endName.size()).compare(endName, Qt::CaseInsensitive) != 0)
        return -1;
    at += endName.size();
    while (at < html.size() && html.at(at).isSpace())
        ++at;
    // After the name only white space and the end mark are accepted, so a comment whose name
    // merely begins with endName is refused.
    return html.midRef(at, 3) == QLatin1String("-->") ? at + 3 : -1;
}

} // namespace

// Returns where the opening tag stands and sets length to the span through the end comment; length
// is left untouched when -1 is returned. classPattern is a piece of a regular expression, and its
// first group may be used in endName as \1: with "heading(\d)" and "endheading\1div", a division
// of class heading2 is ended by endheading2div.
int trovHtmRx::divisionAt(const QString &html, int from, const QString &classPattern, QString endName, int *length)
{
    QRegExp opening(QLatin1String("^(?:<div\\s+[^>]*class=\"") + classPattern + QLatin1String("\"[^>]*>)"),
                    Qt::CaseInsensitive, QRegExp::RegExp);
    opening.setMinimal(true);
    int at = -1;
    // Tags are found by their "<": a case-blind search for "<div" itself
    // is slow over a long page.
    for (int div = html.indexOf(QLatin1Char('<'), from); div >= 0; div = html.indexOf(QLatin1Char('<'), div + 1)) {
        if (html.midRef(div + 1, 3).compare(QLatin1String("div"), Qt::CaseInsensitive) != 0)
            continue;
        // With CaretAtOffset the "^" of the pattern matches at div itself, so a tag of another
        // class fails there instead of the search running on through the page.
        if (opening.indexIn(html, div, QRegExp::CaretAtOffset) == div) {
            at = div;
            break;
        }
    }
    if (at < 0)
        return -1;
    // The captures are still those of the tag just found, because the loop stops at its first
    // match. A pattern without a group gives an empty text here.
    endName.replace(QLatin1String("\\1"), opening.cap(1));
    // No ">" can stand inside the opening tag, so it ends at the first one.
    const int body = html.indexOf(QLatin1Char('>'), at) + 1;
    // The program writes a division's end comment right behind the
    // division's own end tag: there it is taken, never a comment of the
    // same words inside (CIF text may write one). Only a division whose
    // tags do not pair is ended, as before, by the first such comment.
    const int ownEnd = endCommentBehind(html, divisionEnd(html, body), endName);
    if (ownEnd >= 0) {
        *length = ownEnd - at;
        return at;
    }
    // The fallback finds the name first and then checks the comment marks around it. Unlike
    // endCommentBehind it demands at least one white space on each side of the name, and the
    // comment must begin behind the opening tag.
    for (int name = html.indexOf(endName, body, Qt::CaseInsensitive); name >= 0;
         name = html.indexOf(endName, name + 1, Qt::CaseInsensitive)) {
        int open = name;
        while (open > body && html.at(open - 1).isSpace())
            --open;
        if (open == name || open - 4 < body || html.midRef(open - 4, 4) != QLatin1String("<!--"))
            continue;
        int close = name + endName.size();
        while (close < html.size() && html.at(close).isSpace())
            ++close;
        if (close == name + endName.size() || html.midRef(close, 3) != QLatin1String("-->"))
            continue;
        *length = close + 3 - at;
        return at;
    }
    // The opening tag was found but no end comment. Later divisions of the same class are not
    // tried.
    return -1;
}

// Runs the replacement again for matches that an earlier pass has brought about, until a pass
// changes nothing. The replacement must therefore settle: one that alters the text on every pass
// would never return.
void trovHtmRx::replaceUntilStable(QString &text, const QRegExp &rx, const QString &replacement)
{
    const PatternRow row(rx.pattern(), rx.caseSensitivity(), rx.isMinimal());
    for (;;) {
        const QString before = text;
        row.replaceAll(text, replacement);
        if (text == before)
            return;
    }
}

namespace
{

QString appFolder()
{
    return QCoreApplication::applicationDirPath();
}

// The folder the builder's resources lie in: "py" beside the program when it
// holds the file, else the program folder itself.
QString resourceFolder(const QString &file)
{
    // file may also name a folder, as "en" does for the hyphenator. The path returned ends in a
    // slash, so callers append the name directly.
    const QString py = appFolder() + QLatin1String("/py/");
    return QFileInfo::exists(py + file) ? py : appFolder() + QLatin1Char('/');
}

// The element after option, when there is one.
bool nextOf(const QStringList &options, const char *option, QString *next)
{
    // Returns true for an option that stands last as well, leaving next unchanged, so a caller
    // that needs the value must check for it. Only the first occurrence of the option counts.
    const int at = options.indexOf(QLatin1String(option));
    if (at < 0)
        return false;
    if (next && at + 1 < options.size())
        *next = options.at(at + 1);
    return true;
}

// A document option: its flag and an optional name after it.
bool documentOption(const QStringList &options, const char *option, QString *name)
{
    QString next;
    if (!nextOf(options, option, &next))
        return false;
    // A following element that begins with "-" is the next option, not a name, and leaves name as
    // it was. In "-sup -art paper" the supplement is asked for without a name and the article is
    // named paper.
    next = next.trimmed();
    if (!next.isEmpty() && !next.startsWith(QLatin1Char('-')))
        *name = next;
    return true;
}

QString firstGroup(const QString &text, const QRegExp &constRx, int *at = nullptr)
{
    // The search runs on a copy, so the captures of the caller's expression stay as they are.
    QRegExp rx = constRx;
    const int position = rx.indexIn(text);
    if (at)
        *at = position;
    // No match and an empty group both give an empty text; at tells them apart, being -1 only for
    // no match.
    return position < 0 ? QString() : rx.cap(1);
}

// A section's division up to its end comment, and where it begins (-1:
// nowhere): what the minimal pattern
// "(<div\s+[^>]*class="NAME"[^>]*>.*<!--\s+endNAMEdiv\s+-->)" finds.
QString sectionDivision(const QString &html, const QString &name, int *at)
{
    int length = 0;
    *at = divisionAt(html, 0, name, QLatin1String("end") + name + QLatin1String("div"), &length);
    return *at < 0 ? QString() : html.mid(*at, length);
}

// A section's text without its heading divisions.
QString withoutHeadings(QString section)
{
    // The result serves only to judge whether a section has anything besides headings. The section
    // that is kept still has them.
    replace(section, lazy(QStringLiteral("<div\\s[^>]*class=\"heading\\d\"[^>]*>.*<\\!\\-\\-\\s*endheading\\d+div\\s*\\-\\->")),
            QString());
    return section;
}

} // namespace

trovHtm::trovHtm(QWidget *parent) : QDialog(parent) {}

// The whole job runs inside the constructor. options is laid out like a command line, with the
// input path as its second element, so a shorter list does nothing.
trovHtm::trovHtm(QString html, const QStringList &options, QWidget *parent) : QDialog(parent)
{
    if (options.size() < 2)
        return;
    hyphenator = makeHyphenator(&jobProblems);
    processHtml(std::move(html), options);
}

// Returns null when the patterns cannot be loaded, with the reason added to problems where a list
// is given. Only std::domain_error is caught; any other exception reaches the caller.
std::unique_ptr<Hyphenate::Hyphenator> trovHtm::makeHyphenator(QStringList *problems)
{
    try {
        return std::make_unique<Hyphenate::Hyphenator>(
            RFC_3066::Language("en"), resourceFolder(QStringLiteral("en")).toLocal8Bit().toStdString());
    } catch (const std::domain_error &error) {
        // Without patterns long words simply stay whole.
        if (problems)
            *problems << QString::fromStdString(error.what());
        return nullptr;
    }
}

trovHtm::~trovHtm() = default;

// The steps depend on their order. The options decide how links in the data file listing are
// styled and give the folder the older title markup is converted with, and the sections must be
// cut before the page text is dropped.
void trovHtm::processHtml(QString html, const QStringList &options)
{
    if (options.size() < 2)
        return;
    Job job;
    job.html = std::move(html);
    readOptions(job, options);
    readDataFiles(job);
    cutSections(job);
    prepareTables(job);
    // Everything later works on the sections and blocks cut from the page.
    job.html.clear();
    formatText(job);
    writeDocuments(job);
}

void trovHtm::run()
{
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        QCoreApplication::quit();
        return;
    }
    // Appended last on purpose of order: nextOf takes the first occurrence, so a "-ssa" given on
    // the command line wins over this default.
    arguments << QStringLiteral("-ssa") << QStringLiteral("printhtm.css");
    QFile file(arguments.at(1));
    QString html;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The encoding the page itself declares is used, and UTF-8 only where it declares none.
        html = QTextCodec::codecForHtml(bytes, QTextCodec::codecForName("UTF-8"))->toUnicode(bytes);
    }
    hyphenator = makeHyphenator(nullptr);
    processHtml(std::move(html), arguments);
    ::exit(0);
}

QString trovHtm::sgmlToUnicode(const QString &text)
{
    return articleEntities::sgmlToUnicode(text);
}

void trovHtm::readOptions(Job &job, const QStringList &options)
{
    job.inputPath = options.at(1);
    QString next;
    // The second test is needed because nextOf also succeeds for a "-ssa" that stands last, when
    // next is still empty and there is no style sheet to name.
    if (nextOf(options, "-ssa", &next) && options.indexOf(QLatin1String("-ssa")) + 1 < options.size())
        job.styleSheetMarker = QLatin1String("<!-- vexastylesheet: ") +
                               textEscape::htmlComment(resourceFolder(next) + next) +
                               QLatin1String(" /vexastylesheet -->\n");
    job.makeSupplement = documentOption(options, "-sup", &job.supplementName);
    job.makeArticle = documentOption(options, "-art", &job.articleName);
    job.makeCombined = documentOption(options, "-artsup", &job.combinedName);
    // Without a request for the article or the supplement the combined document is made. With
    // "-art" alone it is not, unless "-artsup" is given too; whole elements are compared, so
    // "-artsup" does not count as "-art".
    if (!job.makeArticle && !job.makeSupplement)
        job.makeCombined = true;
    // Later options override earlier ones in the order of these tests, not of the command line.
    // "-c" with "-ce" keeps the code c but takes the section name of "-ce"; "-c" with "-x" ends
    // with the code x, data reports and cJournal off.
    if (options.contains(QLatin1String("-c"))) {
        job.journalCode = QStringLiteral("c");
        job.sectionName = QStringLiteral("research papers");
        job.cJournal = true;
    }
    if (options.contains(QLatin1String("-ce"))) {
        job.sectionName = QStringLiteral("research communications");
        job.cJournal = true;
    }
    if (options.contains(QLatin1String("-x"))) {
        job.journalCode = QStringLiteral("x");
        job.sectionName = QStringLiteral("data reports");
        job.xJournal = true;
        job.cJournal = false;
    }
    if (options.contains(QLatin1String("-e")))
        job.journalCode = QStringLiteral("e");
    job.lineNumbers = options.contains(QLatin1String("-ln"));
    job.wantPdf = options.contains(QLatin1String("-pdf"));
    // PostScript is the default: no option gives PostScript, "-pdf" alone gives only PDF, and
    // "-pdf" with "-ps" gives both.
    job.wantPostScript = options.contains(QLatin1String("-ps")) || !job.wantPdf;
    next.clear();
    const int head = options.indexOf(QLatin1String("-rh"));
    if (head >= 0 && head + 1 < options.size() && !options.at(head + 1).startsWith(QLatin1Char('-')))
        job.runningHead = options.at(head + 1);
    // This must follow the journal options above, which may change the section name.
    if (job.runningHead.isEmpty())
        job.runningHead = job.sectionName;
    // The foot has no fallback here. For a page of the older layout that has a bibline division,
    // cutSections replaces even a foot given by option.
    const int foot = options.indexOf(QLatin1String("-rf"));
    if (foot >= 0 && foot + 1 < options.size() && !options.at(foot + 1).startsWith(QLatin1Char('-')))
        job.runningFoot = options.at(foot + 1);

    const QFileInfo input(job.inputPath);
    const QString canonical = QFileInfo(input.absolutePath()).canonicalFilePath();
    // The canonical folder is used only if the input path is already written through it. A
    // relative path, or one that leads through a link, keeps its absolute form with the link
    // unresolved.
    job.inputFolder =
        canonical + QLatin1Char('/') + input.fileName() == job.inputPath ? canonical : input.absolutePath();
    job.baseName = input.fileName();
    // The match is case-sensitive and takes only the last suffix: paper.v2.html becomes paper.v2,
    // while paper.HTM stays whole.
    job.baseName.remove(QRegExp(QStringLiteral("\\.html?$")));
}

// Writes the comment that readDataFiles looks for, so the two must agree on its opening words and
// on the escaping. A page without a closing body tag comes back unchanged.
QString trovHtm::withDataFiles(QString page, const QString &listing)
{
    return page.replace(QLatin1String("</body>"), QLatin1String("<!-- vexadatafiles\n") +
                                                      textEscape::htmlComment(listing) +
                                                      QLatin1String("\n--></body>"));
}

void trovHtm::readDataFiles(Job &job)
{
    // The listing stands in a comment, written so that nothing ends it early.
    job.dataFilesText = textEscape::commentText(
        firstGroup(job.html, lazy(QStringLiteral("<\\!\\-\\-\\svexadatafiles\\s(.*)\\-\\->"), Qt::CaseSensitive)));
    const QString pdfStyle = pdfLinkStyle(job.journalCode);
    // Without PostScript and without a link style for the journal the links stay as they are.
    if (!job.wantPostScript && pdfStyle.isEmpty())
        return;
    // The groups split the tag around its target: the attributes up to the opening quote of href,
    // the target, and the rest. The style can so be put in front without touching the others.
    QRegExp link = lazy(QStringLiteral("<a(\\s[^>]*href=\")([^\"]+)(\"[^>]*>)"), Qt::CaseSensitive);
    QString &text = job.dataFilesText;
    int from = 0;
    // For PostScript at most 256 links are numbered; those behind them get neither a colour nor an
    // entry in linkTargets. For PDF alone there is no limit.
    for (int number = 1; number <= 256 || !job.wantPostScript; ++number) {
        const int at = link.indexIn(text, from);
        if (at < 0)
            break;
        QString style = pdfStyle;
        if (job.wantPostScript) {
            // The target of the link coloured with number n is stored at index n - 1, so the
            // colour identifies the target. Where both outputs are wanted, this colour takes the
            // place of the PDF style.
            job.linkTargets << link.cap(2);
            style = QLatin1String("style=\"") + linkColour(number) + QLatin1String("\" ");
        }
        const QString replacement = QLatin1String("<a ") + style + link.cap(1) + link.cap(2) + link.cap(3);
        text.replace(at, link.matchedLength(), replacement);
        // The rewritten tag still matches the pattern, so the search must go on behind it, or the
        // same link would be taken again.
        from = at + replacement.size();
    }
}

void trovHtm::cutSections(Job &job)
{
    static const char *const classes[] = {
        "trovtitle",      "trovauthors",     "trovaffiliations", "auemail",     "trovaunote",
        "synopsis",       "abstract",        "keywords",         "comment",     "relatedliterature",
        "manuscripttext", "experimental",    "refinement",       "computingdetails", "trovschemes",
        "trovfigs",       "acknowledgements", "funding",         "trovreferences", "trovbody"};
    for (const char *name : classes) {
        const QString n = QLatin1String(name);
        // These two sections stand inside a comment on the page. They are found by that comment
        // rather than by an end comment, and their text is unescaped before it is stored.
        const bool commented = n == QLatin1String("trovschemes") || n == QLatin1String("trovfigs");
        int at = -1;
        const QString found =
            commented ? firstGroup(job.html,
                                   lazy(QLatin1String("<\\!\\-\\-\\s+(<div\\s+[^>]*class=\"") + n +
                                        QLatin1String("\"[^>]*>.*</div>)\\s+\\-\\->")),
                                   &at)
                      : sectionDivision(job.html, n, &at);
        // A heading without content (the preprint writes one for an
        // abstract the CIF lacks) is not printed.
        if (at >= 0 && htmlContent::showsContent(withoutHeadings(found)))
            job.sections.insert(n, commented ? textEscape::commentText(found) : found);
    }
    // Both must be present. If either is missing, the older layout is tried, and where it is found
    // its title and authors replace whichever section was stored above.
    if (job.sections.contains(QStringLiteral("trovtitle")) && job.sections.contains(QStringLiteral("trovauthors")))
        return;

    // The older layout: title and authors are the h3 elements of the head.
    int at = -1;
    // The head ends at the opening tag of the abstract, so h3 elements further down are not
    // mistaken for title or authors. A page without such a head keeps the sections found so far.
    const QString head =
        firstGroup(job.html, lazy(QStringLiteral("(<body[^>]*>.*<div\\s+[^>]*class=\"abstract\"[^>]*>)")), &at);
    if (at < 0)
        return;
    QString bibline = firstGroup(head, lazy(QStringLiteral("(<div\\s+[^>]*class=\"bibline\"[^>]*>.*</div>)")));
    const QString enDash = QStringLiteral("\\1&#8211;\\2");
    if (!bibline.isEmpty()) {
        replace(bibline, "<font[^>]*>", QString());
        replace(bibline, "</font[^>]*>", QString());
        replace(bibline, "\\s*\\]", QStringLiteral("]"));
        replace(bibline, "\\[\\s*", QStringLiteral("["));
        // Only a hyphen between a digit and a letter followed by a digit becomes an en dash, as in
        // the page range m12-m15. Other hyphens stay.
        replace(bibline, "(\\d)\\-([a-z]\\d)", enDash);
        QString foot = bibline;
        replace(foot, "<div\\s+[^>]*>", QString());
        foot.remove(QLatin1String("</div>"));
        // The running foot leaves out the bracketed part, which the bibline above the title keeps.
        replace(foot, "\\[.+\\]", QString());
        replace(foot, "(\\d)\\-([a-z]\\d)", enDash);
        job.runningFoot = QLatin1String("<html>") + foot + QLatin1String("</html>");
    }
    QRegExp h3 = lazy(QStringLiteral("(<h3>.*</h3>)"));
    QString title;
    QString authors;
    const int first = h3.indexIn(head);
    if (first >= 0) {
        // The title is read before the next search, which overwrites the captures. The second h3
        // holds the authors; without one the authors section is stored empty.
        title = h3.cap(1);
        if (h3.indexIn(head, first + h3.matchedLength()) >= 0)
            authors = QLatin1String("<div class=\"trovauthors\">") + h3.cap(1) + QLatin1String("</div>");
    }
    title = convertTitleMarkup(title, job.inputFolder);
    for (QString *text : {&title, &authors}) {
        replace(*text, "<a[^>]*>", QString());
        replace(*text, "</a[^>]*>", QString());
        *text = sgmlToUnicode(*text);
        // Soft hyphens must go before the next step, which would otherwise wrap them as symbols
        // like any other numeric reference.
        text->remove(QLatin1String("&#173;"));
        // Each numeric reference left is set in Times within a span whose class carries its
        // number: &#945; gets the class symbol945.
        replace(*text, "&#(\\d+);",
                QStringLiteral("<span style=\"font-family:Times\"><span class=\"symbol\\1\">&#\\1;</span></span>"));
        text->replace(QLatin1String("<it>"), QLatin1String("<i>"));
        text->replace(QLatin1String("</it>"), QLatin1String("</i>"));
    }
    // The bibline, where there is one, is printed as part of the title section, in front of the
    // heading.
    job.sections.insert(QStringLiteral("trovtitle"),
                        bibline + QLatin1String("<div class=\"trovtitle\"><h3>") + title + QLatin1String("</h3></div>"));
    job.sections.insert(QStringLiteral("trovauthors"), authors);
}

void trovHtm::netReplyFinished(QNetworkReply *reply)
{
    if (reply->error() == QNetworkReply::NoError) {
        QImage image;
        // A reply whose data cannot be read as an image is dropped without a cache entry.
        if (image.loadFromData(reply->readAll())) {
            // Only the last path segment names the file, so a reply's address
            // never reaches outside the cache folder.
            const QString segment = reply->url().toString().replace(QRegExp(QStringLiteral("^.*/([^/]+)$")),
                                                                    QStringLiteral("\\1"));
            // An address that ends in a slash does not match the pattern and stays whole, so the
            // test for a slash refuses it.
            if (!segment.isEmpty() && !segment.contains(QLatin1Char('/')) && segment != QLatin1String("..") &&
                segment != QLatin1String("."))
                fileWrite::image(appFolder() + QLatin1String("/py/imagecache/") + segment, image);
        }
    }
    // Reached for failed replies too, so none is left behind. The deletion waits for the event
    // loop because the reply may still be emitting the signal that led here.
    reply->deleteLater();
}
