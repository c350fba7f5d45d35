/*
 * Makes the HTML page by matching patterns in the article's text, without parsing it as SGML.
 * getDatafilesAsHTML walks the datafile elements in order: file locators become paragraphs at
 * once, while code locators are gathered in three lists that are written after them. With form 0
 * the files are linked and the database paragraphs are added; form 1 shows plain file names under
 * a notice. supPageForCif starts from a CIF instead, finds the article beside it through
 * supArticlePath and asks for form 0.
 */
#include "markup/cifsgml.h"

#include "common/textescape.h"
#include "common/fileread.h"
#include "reader/cif.h"
#include "services/cifeditsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegExp>

#include <cstdio>

// The supporting-files page of a paper: one paragraph for each supporting
// file that the article's datafile elements name, then the paper's records
// in the structure databases. Everything taken from the article is escaped
// where it meets the page, and a locator is only ever opened inside the
// paper's folder.

namespace
{

// The description of a kind of file; the four kinds the page reads itself
// have none here.
QString fileKind(const QString &key)
{
    static const QStringList ownCases{"cif", "hkl", "fcf", "rtv"};
    return ownCases.contains(key) ? QString() : cifPreprints::supportingFileKind(key);
}

// The pattern must hold one capture group, the value. No match gives an empty string, which
// callers treat as a missing attribute.
QString attribute(const QString &tag, const QString &pattern)
{
    QRegExp find(pattern);
    return find.indexIn(tag) >= 0 ? find.cap(1) : QString();
}

// A caption keeps bold, italics, subscripts and superscripts, without any
// attribute; every other "<" and ">" shows as text.
QString safeCaption(QString caption)
{
    // The order matters: attributes are stripped from the four allowed tags, then every angle
    // bracket is escaped, and last the bare allowed tags are turned back. A b tag with a class
    // thus ends as a plain b, while a u tag shows as text.
    caption.replace(QRegExp(QStringLiteral("<(/?)(b|i|sub|sup)\\s[^>]*>")), QStringLiteral("<\\1\\2>"));
    caption.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    caption.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    caption.replace(QRegExp(QStringLiteral("&lt;(/?)(b|i|sub|sup)&gt;")), QStringLiteral("<\\1\\2>"));
    return caption;
}

// The caption made of the element's content: article formatting as HTML,
// every other tag left out.
QString contentCaption(const QString &content)
{
    QString caption = content.trimmed();
    caption.remove(QStringLiteral("</datafile>"));
    if (caption.isEmpty())
        return caption;
    // Attributes go first, because the renaming below replaces literal tags and would miss an inf
    // that still carried one.
    caption.replace(QRegExp(QStringLiteral("<inf\\s[^>]*>")), QStringLiteral("<inf>"));
    caption.replace(QRegExp(QStringLiteral("<sup\\s[^>]*>")), QStringLiteral("<sup>"));
    // Has to come before the renaming: sub and i are not on the list of kept tags, so tags already
    // renamed would be removed here. An fi element loses its tags and keeps its text.
    caption.remove(QRegExp(QStringLiteral("<(?!(b|it|/b|/it|inf|sup|/inf|/sup)\\b)[^>]*>")));
    caption.replace(QStringLiteral("<inf>"), QStringLiteral("<sub>"));
    caption.replace(QStringLiteral("</inf>"), QStringLiteral("</sub>"));
    caption.replace(QStringLiteral("<it>"), QStringLiteral("<i>"));
    caption.replace(QStringLiteral("</it>"), QStringLiteral("</i>"));
    return caption;
}

// The folder joined with the locator, or "" when the locator would lead
// out of the folder.
QString pathInFolder(const QString &folder, const QString &locator)
{
    // cleanPath resolves the ".." steps before the comparison. With folder /p/ab, the locator
    // ../cd/x.cif becomes /p/cd/x.cif and is refused. The slash added to the base matters too:
    // without it, /p/ab2/x.cif would pass as inside /p/ab.
    const QString base = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + locator);
    return path.startsWith(base + QLatin1Char('/')) ? path : QString();
}

// The codes of the data blocks of a CIF, in file order.
QStringList blockCodes(const QString &path)
{
    QStringList codes;
    // A locator refused by pathInFolder arrives here as an empty path and gives no codes, so its
    // paragraph falls back to the plain description.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return codes;
    cif document(QString(), 10, QString(), true);
    document.loadCif(path, -1, true);
    // The first five characters are cut off, the length of "data_": data_I gives I.
    for (const zCifBlock &block : document.blocks)
        codes.append(block.name.mid(5));
    return codes;
}

QString description(const QString &kind, const QStringList &codes, const QString &plain)
{
    if (codes.isEmpty())
        return plain;
    return kind + QStringLiteral(": contains datablock") + (codes.size() >= 2 ? QStringLiteral("s") : QString()) +
           QLatin1Char(' ') + codes.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// Escapes both arguments itself, so callers pass the raw text and encode just the values they
// place in the address.
QString link(const QString &address, const QString &text)
{
    return QStringLiteral("<a href=\"") + textEscape::htmlAttribute(address) + QStringLiteral("\">") +
           textEscape::htmlText(text) + QStringLiteral("</a>");
}

QString query(const QString &text)
{
    return textEscape::urlQueryValue(text);
}

// An empty list gives no paragraph at all, so a database without entries leaves no heading on the
// page.
QString databaseParagraph(const QString &name, const QStringList &links)
{
    if (links.isEmpty())
        return QString();
    return QStringLiteral("\n<p>") + name + (links.size() == 1 ? QStringLiteral(" reference: ")
                                                               : QStringLiteral(" references: ")) +
           links.join(QStringLiteral("; ")) + QStringLiteral("</p>");
}

} // namespace

// Returns an empty string when no element leads to a paragraph; the heading never stands alone.
// For form 1 that includes an article that has nothing but database codes.
QString cifSgml::getDatafilesAsHTML(const QString &article, const QString &folder, const int &form)
{
    const QString articleId = attribute(article, QStringLiteral("<vexa\\-art\\s[^>]*\\said=\"([^\"]+)\""));
    const QString doi = attribute(article, QStringLiteral("<jnlinfo\\s[^>]*doi=\"([^\"]+)\""));
    const QString host = cifeditSettings::scripthost();
    const QString resolver = cifeditSettings::doiresolver();
    QStringList ccdc;
    QStringList bisdb;
    QStringList pdb;
    QString page;

    QRegExp startTag(QStringLiteral("<datafile\\s[^>]+>"));
    int at = 0;
    while ((at = startTag.indexIn(article, at)) >= 0) {
        const QString tag = startTag.cap(0);
        const int contentStart = at + startTag.matchedLength();
        // An element runs to its end tag; a start tag without one before the
        // next element has no content, and the next element is read as usual.
        const int end = article.indexOf(QStringLiteral("</datafile>"), contentStart);
        const int next = article.indexOf(QRegExp(QStringLiteral("<datafile\\s")), contentStart);
        QString content;
        if (end >= 0 && (next < 0 || end < next)) {
            content = article.mid(contentStart, end - contentStart);
            // 11 is the length of the end tag. Both branches move past the current start tag,
            // which is what ends the loop.
            at = end + 11;
        } else {
            at = contentStart;
        }

        const QString objectType = attribute(tag, QStringLiteral("object\\-type=\"([^\"]+)\""));
        const QString locatorType = attribute(tag, QStringLiteral("locator\\-type=\"([^\"]+)\""));
        // The equals sign must follow the name directly, so locator-type is not mistaken for
        // locator.
        const QString locator = attribute(tag, QStringLiteral("locator=\"([^\"]+)\""));
        QString caption = attribute(tag, QStringLiteral("caption=\"([^\"]+)\""));
        // The caption attribute wins; the element's content is used when the attribute is missing
        // or empty.
        if (caption.isEmpty())
            caption = contentCaption(content);
        if (objectType.isEmpty() || locatorType.isEmpty() || locator.isEmpty())
            continue;
        // For the article id ab1234 this leaves out the entry ab1234sup0.html.
        if (locator == articleId + QStringLiteral("sup0.html"))
            continue;

        // A code names a database entry, not a file. An object type other than these three adds
        // nothing, and the element is finished either way.
        if (locatorType == QLatin1String("code")) {
            if (objectType == QLatin1String("csd"))
                ccdc.append(link(host + QStringLiteral("cgi-bin/cr.cgi?rm=csd&csdid=") + query(locator), locator));
            else if (objectType == QLatin1String("pdb"))
                pdb.append(link(host + QStringLiteral("cgi-bin/cr.cgi?rm=pdb&pdbId=") + query(locator), locator));
            else if (objectType == QLatin1String("bisdb"))
                bisdb.append(
                    link(host + QStringLiteral("cgi-bin/cr.cgi?rm=bisdb&bisdbId=") + query(locator), locator));
            continue;
        }
        if (locatorType != QLatin1String("file"))
            continue;

        QString text;
        QString address;
        const bool cifFile = objectType == QLatin1String("cif");
        const bool factors = objectType == QLatin1String("hkl") || objectType == QLatin1String("fcf");
        const bool powder = objectType == QLatin1String("rtv");
        if (cifFile) {
            const QString written = folder + QLatin1Char('/') + locator;
            // The path is printed as the article gives it, before pathInFolder has judged it.
            // Characters outside Latin-1 are lost in the conversion, and the flush sends the line
            // out at once even when stdout is buffered.
            std::fputs((written + QLatin1Char('\n')).toLatin1().constData(), stdout);
            std::fflush(stdout);
            QString path = pathInFolder(folder, locator);
            // For form 1, a CIF that is missing under its locator is looked for under the article
            // id. This changes just the file that is read for block codes; the name shown is still
            // the locator.
            if (!QFileInfo(path).isFile() && form == 1)
                path = pathInFolder(folder, articleId + QStringLiteral(".cif"));
            text = description(QStringLiteral("Crystal structure"), blockCodes(path),
                               QStringLiteral("Crystal structure. "));
            address = host + QStringLiteral("cgi-bin/sendcif?") + query(locator);
        } else if (factors || powder) {
            const QString kind = factors ? QStringLiteral("Structure factors") : QStringLiteral("Rietveld powder data");
            text = description(kind, blockCodes(pathInFolder(folder, locator)), kind + QStringLiteral(". "));
            address = host + QStringLiteral("cgi-bin/sendsupfiles?") + query(articleId) + QStringLiteral("&file=") +
                      query(locator) + QStringLiteral("&mime=text/plain");
        } else {
            text = QStringLiteral("Supporting information file. ");
            const QString byType = fileKind(objectType.toLower());
            // The object type is tried before the file's suffix. If neither has a description, the
            // general text stays; a .cif suffix always ends there, because fileKind gives nothing
            // for it.
            const QString bySuffix = fileKind(QFileInfo(locator).suffix().toLower());
            if (!byType.isEmpty())
                text = byType + QStringLiteral(". ");
            else if (!bySuffix.isEmpty())
                text = bySuffix + QStringLiteral(". ");
            address = host + QStringLiteral("cgi-bin/sendsupfiles?") + query(articleId) + QStringLiteral("&file=") +
                      query(locator);
        }

        // The default is the escaped name without a link, which form 1 keeps. With a DOI, form 0
        // links through the resolver and the address built above is not used.
        QString place = textEscape::htmlText(locator);
        if (form == 0) {
            if (doi.isEmpty())
                place = link(address, locator);
            else
                place = QStringLiteral("DOI: ") +
                        link(resolver + textEscape::urlQueryValue(doi, "/") + QLatin1Char('/') + query(locator),
                             doi + QLatin1Char('/') + locator);
        }
        if (!caption.isEmpty()) {
            if (!caption.endsWith(QLatin1Char('.')))
                caption += QLatin1Char('.');
            // A caption replaces the description, including any list of data blocks. The full stop
            // is added beforehand, so "Fig. 1" is shown as "Fig. 1." and a caption that already
            // ends in one is unchanged.
            text = sgmlToUnicode(safeCaption(caption));
        }
        page += QStringLiteral("\n<p>") + text + QLatin1Char(' ') + place + QStringLiteral("</p>");
    }

    if (form == 0) {
        page += databaseParagraph(QStringLiteral("CCDC"), ccdc);
        page += databaseParagraph(QStringLiteral("B-IncStrDB"), bisdb);
        page += databaseParagraph(QStringLiteral("PDB"), pdb);
    }
    if (page.isEmpty())
        return page;
    QString head = QStringLiteral("<p style=\"margin-top:720px;font-family:Optima,Cosmetica;font-size:20pt;"
                                  "color:#666;\"><b>other supporting information</b><br /></p>");
    if (form == 1)
        head += QStringLiteral("<p>The following files will be made available to readers when your article is "
                               "published. Unless otherwise stated, these files will be the same as those "
                               "submitted during the review process.<br /></p>");
    return head + page;
}

// Strips a trailing "sup" and its digits from the name: ab1234sup1.cif leads to ab1234.sgml. The
// folder is resolved through links when it exists, and otherwise taken as an absolute path.
QString cifSgml::supArticlePath(const QString &cifPath)
{
    const QFileInfo info(cifPath);
    const QString folder = info.canonicalPath().isEmpty() ? info.absolutePath() : info.canonicalPath();
    QString code = info.completeBaseName();
    QRegExp supName(QStringLiteral("^(.+)sup\\d*$"));
    if (supName.exactMatch(code))
        code = supName.cap(1);
    const QString full = folder + QLatin1Char('/') + code + QStringLiteral(".sgml");
    // Second choice, the first six characters of the file name: ab1234_new.cif can lead to
    // ab1234.sgml. It is taken only if that file exists and the full name does not. When neither
    // exists the full name is returned, so the caller must be ready for a path that cannot be
    // read.
    const QString six = folder + QLatin1Char('/') + info.fileName().left(6) + QStringLiteral(".sgml");
    return QFileInfo(full).isFile() || !QFileInfo(six).isFile() ? full : six;
}

// A non-empty result from the read counts as failure and gives an empty page, the same answer as
// for an article without supporting files.
QString cifSgml::supPageForCif(const QString &cifPath)
{
    // The article beside the CIF, in a folder that may be a received one.
    QString article;
    const QString path = supArticlePath(cifPath);
    if (!fileRead::text(path, &article, fileRead::listLimit, QFileInfo(path).absolutePath()).isEmpty())
        return QString();
    return getDatafilesAsHTML(article, QFileInfo(cifPath).canonicalPath(), 0);
}
