// The whole paper as one plain HTML page with an inline style sheet: the
// page head and the front matter, up to the comment (or, for a short
// communication, the related literature).
#include "preprint/cifpreprints.h"

#include "common/textescape.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

namespace
{

bool missingValue(const QString &value)
{
    return value == QLatin1String("NOT FOUND") || value == QLatin1String("?") || value == QLatin1String(".") ||
           value.trimmed().isEmpty();
}

} // namespace

bool cifPreprints::plainPageMissing(const QString &value)
{
    return missingValue(value);
}

QString cifPreprints::plainPageSection(const QString &text, const QString &options, const QString &warning)
{
    bool ok = true;
    const QString source = options == QLatin1String("fullformat") ? formatBonds(text) : text;
    const QString html = cifToHtmStr(source, options, &ok);
    if (!ok)
        logmsg(QStringLiteral("Warning: mismatched formatting tags in ") + warning, 2);
    return html;
}

QString cifPreprints::plainPageItem(const QString &dataName, bool useHtml, const QString &options,
                                    const QString &sectionName)
{
    const CifDataItem item = getCifData(QStringLiteral("BRELK"), dataName, QString(), QString(), 1, 0, 1);
    if (missingValue(item.value))
        return plainPageSection(QStringLiteral("&nbsp;"), options, sectionName);
    return plainPageSection(useHtml ? item.html : item.value, options, sectionName);
}

QString cifPreprints::plainPageImage(const CifHtmImageFrame &image)
{
    double height = 0;
    double width = 0;
    if (image.format.isImageFormat() && !image.format.toImageFormat().name().isEmpty()) {
        height = image.format.toImageFormat().height();
        width = image.format.toImageFormat().width();
    }
    QString size = QStringLiteral(" ");
    if (height > 0 && width > 0)
        size = QStringLiteral(" height=\"") + QString::number(height, 'g', 6) + QStringLiteral("\" width=\"") +
               QString::number(width, 'g', 6) + QStringLiteral("\" ");
    return QStringLiteral("<p><img") + size + QStringLiteral("src=\"") + textEscape::htmlAttribute(image.file) +
           QStringLiteral("\" /></p>");
}

QString cifPreprints::plainPageAuthors()
{
    // The structured author loops, as the preprint's author block reads them.
    getAuthors(QStringList(), 2);
    if (paperAuthors.isEmpty())
        return QStringLiteral("?");
    QStringList names;
    QStringList addresses;
    for (const Cifauthor &author : qAsConst(paperAuthors)) {
        names.append(textEscape::htmlText(author.name));
        const QString address = author.addressText.simplified();
        if (!address.isEmpty() && !addresses.contains(textEscape::htmlText(address)))
            addresses.append(textEscape::htmlText(address));
    }
    return (QStringList(names.join(QStringLiteral(", "))) + addresses).join(QStringLiteral("</p><p>"));
}

QString cifPreprints::plainPageHead() const
{
    const QString font = previewFontFamily.isEmpty() ? QString() : previewFontFamily + QStringLiteral(", ");
    return QStringLiteral("<html>\n<head>\n<title>html exported by Kestrow</title>\n<style type=\"text/css\">\n<!--\n") +
           QStringLiteral("P { FONT-FAMILY: ") + font + QStringLiteral("Times New Roman, Times, Serif; FONT-SIZE: 10pt }\n") +
           QStringLiteral("P.title { FONT-FAMILY: Sans, Arial, Helvetica; FONT-SIZE: 14pt; FONT-WEIGHT:600 }\n"
                          "P.authors { FONT-FAMILY: Sans, Arial, Helvetica; FONT-SIZE: 12pt; FONT-WEIGHT:600 }\n"
                          "P.addresses { FONT-FAMILY: Sans, Arial, Helvetica; FONT-SIZE: 9pt }\n"
                          "P.heading { FONT-FAMILY: Sans, Arial, Helvetica; FONT-SIZE: 10pt; FONT-WEIGHT:600 }\n"
                          "SPAN.tablenum { FONT-FAMILY: Sans, Arial, Helvetica; FONT-SIZE: 10pt; FONT-WEIGHT:600 }\n") +
           QStringLiteral("TD {FONT-FAMILY: ") + font + QStringLiteral("Times New Roman, Times, Serif; FONT-SIZE: 10pt}\n") +
           QStringLiteral("CIF {FONT-FAMILY: ") + font +
           QStringLiteral("Times New Roman, Times, Serif; FONT-SIZE: 10pt; }\n//-->\n</style>\n</head>\n<body>\n");
}

QString cifPreprints::plainPageValidationReplies(const QString &options)
{
    QString page;
    if (!cifDocument)
        return page;
    for (const Cifblock &block : qAsConst(datablocks)) {
        QTextCursor found = cifDocument->find(QStringLiteral("_vrf_"), 0);
        while (!found.isNull()) {
            const QString line = found.block().text().trimmed();
            if (line.startsWith(QLatin1String("_vrf_"))) {
                const QString dataName = line.section(QRegExp(QStringLiteral("\\s+")), 0, 0);
                if (findCurrentDatablock(found.block().position()) == block.name) {
                    const CifDataItem item = getCifData(block.name, dataName, QString(), QString(), 1, 0, 1);
                    QString text = QStringLiteral("&nbsp;");
                    if (!missingValue(item.value)) {
                        bool ok = true;
                        text = cifToHtmStr(item.value, options, &ok);
                        if (!text.contains(QLatin1String("<p>RESPONSE:")))
                            text.replace(QLatin1String("RESPONSE:"), QLatin1String("</p><p>RESPONSE:"));
                        if (!ok)
                            logmsg(QStringLiteral("Warning: mismatched formatting tags in ") + item.dataname, 2);
                    }
                    if (text != QLatin1String("&nbsp;"))
                        page += QStringLiteral("<p><b>") + textEscape::htmlText(item.dataname) +
                                QStringLiteral("</b></p><p>") + text + QStringLiteral("</p>");
                }
            }
            found = cifDocument->find(QStringLiteral("_vrf_"), found.selectionEnd() + 5);
        }
    }
    return page;
}

QString cifPreprints::getZunaCPreprintAsString(const QString &mode, const QString &options)
{
    const QList<Cifblock> blocksOnEntry = datablocks;
    QString page = plainPageHead();
    if (mode == QLatin1String("C+") && !datablocks.isEmpty())
        page += plainPageValidationReplies(options);

    QString footnote;
    const CifDataItem footnoteItem =
        getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_title_footnote"), QString(), QString(), 1, 0, 1);
    if (!missingValue(footnoteItem.value))
        footnote = QStringLiteral("&#8224; ") + plainPageSection(footnoteItem.html, options, QStringLiteral("title_footnote"));
    QString title = plainPageItem(QStringLiteral("_publ_section_title"), false, options, QStringLiteral("title"));
    if (!footnote.isEmpty())
        title += QStringLiteral(" &#8224;");
    page += QStringLiteral("<p class=title>") + title + QStringLiteral("</p>");

    QString authors = plainPageAuthors();
    if (authors == QLatin1String("?"))
        authors.clear();
    authors.replace(QLatin1String("</p><p>"), QLatin1String("</p><p class=addresses>"));
    page += QStringLiteral("<p class=authors>") + authors;

    QString email =
        getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_contact_author_email"), QString(), QString(), 1, 0, 1)
            .value;
    if (missingValue(email))
        email.clear();
    bool ok = true;
    email = cifToHtmStr(email, QString(), &ok);
    if (!ok)
        logmsg(QStringLiteral("Warning: mismatched formatting tags in email address"), 2);
    page += QStringLiteral(" <br>Correspondence e-mail: ") + email + QStringLiteral("</p>");
    if (!footnote.isEmpty())
        page += QStringLiteral("<p class=addresses>") + footnote + QStringLiteral("</p>");

    const CifDataItem synopsis =
        getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_synopsis"), QString(), QString(), 1, 0, 1);
    page += QStringLiteral("<p>") +
            (missingValue(synopsis.value) ? QString() : plainPageSection(synopsis.html, options, QStringLiteral("synopsis"))) +
            QStringLiteral("</p>");
    page += QStringLiteral("<p>") +
            plainPageItem(QStringLiteral("_publ_section_abstract"), false, options, QStringLiteral("abstract")) +
            QStringLiteral("</p>");

    QString images;
    for (const CifGraphic &scheme : qAsConst(schemeList)) {
        for (const CifHtmImageFrame &image : scheme.frames)
            images += plainPageImage(image);
    }
    page += QStringLiteral("<p>") + images + QStringLiteral("</p>");

    if (mode == QLatin1String("E")) {
        page += QStringLiteral("<p class=heading>Related literature</p><p>") +
                plainPageItem(QStringLiteral("_publ_section_related_literature"), false, options,
                              QStringLiteral("related literature")) +
                QStringLiteral("</p><p class=heading>Experimental</p>");
    } else {
        page += QStringLiteral("<p class=heading>Comment</p><p>") +
                plainPageItem(QStringLiteral("_publ_section_comment"), false, options, QStringLiteral("comment")) +
                QStringLiteral("</p>");
        page += QStringLiteral("<p class=heading>Experimental</p><p>") +
                plainPageItem(QStringLiteral("_publ_section_exptl_prep"), false, options,
                              QStringLiteral("preparation details")) +
                QStringLiteral("</p>");
    }
    page = numberPlainPageTables(page + plainPageBody(mode, options));
    datablocks = blocksOnEntry;
    return page;
}
