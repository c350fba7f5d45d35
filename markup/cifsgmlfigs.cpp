/*
 * Builds the SGML for a paper's figures and schemes from the image files in a folder and, for
 * figures, the captions in the CIF. getSgmlSchemes and getSgmlFigs both list the folder, match
 * names with imagePattern, keep one element per number in a map and let byKey put them in numeric
 * order. Figures are then paired with captions by number, and the outcome depends on how the two
 * counts compare. Journal "e" gets its own markup, and a mismatch is reported in the returned text
 * or through sgmlWarning.
 */
#include "markup/cifsgml.h"

#include "common/cifdataitem.h"
#include "common/textescape.h"
#include "services/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegExp>

namespace
{

// The order of figure and scheme numbers: the digits times 100, plus the
// character code of a letter in upper case (1 gives 100, 1a 165, 2 200).
int sortKey(const QString &numberText)
{
    QString digits = numberText;
    digits.remove(QRegExp(QStringLiteral("[A-Za-z]")));
    int key = digits.toInt() * 100;
    const QRegExp letter(QStringLiteral("[A-Za-z]"));
    if (letter.indexIn(numberText) != -1)
        key += letter.cap(0).toUpper().at(0).unicode();
    return key;
}

// The elements of the first map in ascending sort key; equal keys come out
// with the later-inserted first, and a key of 0 is dropped.
QList<QPair<int, QString>> byKey(const QMap<QString, QString> &elements)
{
    // The incoming map is sorted as text, with "10" before "2"; the integer keys 1000 and 200 put
    // them right. "01" and "1" both give 100, and a multimap keeps both elements.
    QMultiMap<int, QString> sorted;
    for (auto it = elements.constBegin(); it != elements.constEnd(); ++it) {
        const int key = sortKey(it.key());
        if (key > 0)
            sorted.insert(key, it.value());
    }
    QList<QPair<int, QString>> result;
    for (auto it = sorted.constBegin(); it != sorted.constEnd(); ++it)
        result.append({it.key(), it.value()});
    return result;
}

// A figure or scheme file of the paper: the paper code (taken literally),
// the kind, the number and the extension "tif" in any letter case, which a
// case-sensitive file system keeps apart. The code is escaped: a code
// holding pattern characters must not match other files.
QRegExp imagePattern(const QString &prefix, const QString &kind, const QString &number)
{
    // Callers read capture 1 as the number and capture 2 as the extension as spelled on disk, so
    // kind and number must bring no groups of their own.
    return QRegExp(QRegExp::escape(prefix) + kind + QLatin1Char('(') + number
                   + QLatin1String(")[\\.]([Tt][Ii][Ff])$"));
}

// A caption without a leading figure label, stray punctuation or bold end tags.
QString cleanCaption(QString caption)
{
    // The patterns run in this order, each on what the one before left. A caption made of "Fig.
    // 1", a figr link and ". The cell" loses the label to the first pattern, the link to the
    // fourth and the full stop to the fifth, leaving "The cell". So the punctuation pattern is
    // needed again after the link pattern.
    static const QStringList patterns{
        QStringLiteral("^\\s*(<b>)?fig\\.?u?r?e?\\.?\\s*[0-9]+\\s*(</b>)?\\s*[:\\.]?(</b>)?\\s*(</b>)?"),
        QStringLiteral("^\\s*fig\\.?u?r?e?\\.?\\s*[0-9]+\\s*[:\\.]?"),
        QStringLiteral("^[\\s\\.,:]*(</b>)?"),
        QStringLiteral("^(<figr[^>]+>)?"),
        QStringLiteral("^[\\s\\.,:]*(</b>)?"),
    };
    for (const QString &pattern : patterns) {
        caption.remove(QRegExp(pattern, Qt::CaseInsensitive));
        caption = caption.trimmed();
    }
    return caption;
}

} // namespace

void cifSgml::sgmlWarning(const QString &text)
{
    if (sgmlNoDialogs)
        logmsg(text, 2);
    else
        prompter::instance()->warning(nullptr, QStringLiteral("Kestrow"), text);
}

QString cifSgml::getSgmlSchemes(const QString &journal, const QString &prefix, const QString &folder,
                                const QString &)
{
    // Reset before the folder is read, so that a paper without schemes leaves 0 and not an earlier
    // count.
    schemeCount = 0;
    const bool journalE = journal == QLatin1String("e");
    QRegExp pattern = imagePattern(prefix, QStringLiteral("scheme"), QStringLiteral("[0-9]+[a-z]?"));
    QMap<QString, QString> elements;
    for (const QFileInfo &info : QDir(folder).entryInfoList()) {
        if (pattern.indexIn(info.fileName()) == -1 || elements.contains(pattern.cap(1)))
            continue;
        const QString id = pattern.cap(1);
        // The link names the file as it is on disk, whatever the case of
        // its extension.
        const QString element = QStringLiteral("<scheme id=\"scheme%1\" loc=\"fixed\"><schmlnk file=\"%2\" "
                                               "printmag=\"%3\"></scheme>")
                                    .arg(id,
                                         textEscape::sgmlAttribute(prefix + QLatin1String("scheme") + id +
                                                                   QLatin1Char('.') + pattern.cap(2)),
                                         journalE ? QStringLiteral("70") : QStringLiteral("100"));
        elements.insert(id, journalE ? QLatin1String("<?print show [softreturn]>") + element : element);
    }
    if (elements.isEmpty())
        return QString();
    QString result;
    // schemeCount follows the elements written, not the files found: a scheme0 file has key 0, is
    // dropped by byKey and does not count.
    for (const auto &entry : byKey(elements)) {
        result += entry.second;
        ++schemeCount;
    }
    if (journalE)
        result.prepend(QLatin1String("<?print show [softreturn]>"));
    return result;
}

QString cifSgml::getSgmlFigs(const QString &journal, const QString &prefix, const QString &folder,
                             const QString &options)
{
    const bool journalE = journal == QLatin1String("e");
    CifDataItem item;
    const QString captionText = getCifDataSgml(&item, QStringLiteral("BRELK"),
                                               QStringLiteral("_publ_section_figure_captions"), QString(),
                                               QString(), options, true, true);
    QStringList captions = captionText.split(QStringLiteral("</p><p>"), Qt::SkipEmptyParts);
    for (QString &caption : captions) {
        caption.remove(QLatin1String("<p>"));
        caption.remove(QLatin1String("</p>"));
    }
    const int captionCount = captions.size();
    // The blank entry in front makes captions.at(n) the caption of figure n. captionCount was
    // taken before it and so is also the highest valid index.
    captions.prepend(QString());
    // A text of &nbsp; still splits into one entry and gives captionCount 1, so absence has to be
    // tested on the text itself.
    const bool captionsAbsent = captionText.isEmpty() || captionText == QLatin1String("&nbsp;");

    QRegExp pattern = imagePattern(prefix, QStringLiteral("fig"), QStringLiteral("[0-9]+"));
    QMap<QString, QString> links;
    for (const QFileInfo &info : QDir(folder).entryInfoList()) {
        if (pattern.indexIn(info.fileName()) == -1 || links.contains(pattern.cap(1)))
            continue;
        const QString n = pattern.cap(1);
        // The paper code is CIF text.
        const QString file =
            textEscape::sgmlAttribute(prefix + QLatin1String("fig") + n + QLatin1Char('.') + pattern.cap(2));
        links.insert(n, journalE ? QStringLiteral("<datafile object-type=\"tif\" locator=\"%1\" "
                                                  "locator-type=\"file\" refid=\"fig%2\">")
                                       .arg(file, n)
                                 : QStringLiteral("<figlnk file=\"%1\">").arg(file));
    }
    const int fileCount = links.size();
    const QString missingFiles = QStringLiteral("<p><!-- FATAL -->Figure captions but no tifs found</p>");
    // With captions but no files, journal "e" returns the message as its text. The other journals
    // warn and go on to the last branch below, which writes figures from the captions alone.
    if (fileCount == 0) {
        if (captionsAbsent)
            return QString();
        if (journalE)
            return missingFiles;
        sgmlWarning(missingFiles);
    }
    const QList<QPair<int, QString>> sorted = byKey(links);
    QString result;
    if (fileCount == captionCount) {
        for (const auto &entry : sorted) {
            // The figure pattern allows no letter, so the key is the number times 100 and 300
            // gives 3. byKey drops 0, so idx is at least 1 and at() stays in range. With two
            // captions and the files fig1 and fig3, figure 3 is past the last caption and is
            // written without one.
            const int idx = entry.first / 100;
            const QString &link = entry.second;
            if (idx <= captionCount) {
                QString caption = cleanCaption(captions.at(idx));
                if (journalE) {
                    caption.remove(QRegExp(QStringLiteral("<(figr|schemer|tabler|bbr) [^>]+>")));
                    caption.remove(QRegExp(QStringLiteral("^\\s*\\.\\s*")));
                    result += link + caption + QLatin1String("</datafile>");
                } else {
                    // The three-argument arg fills its places in one pass, so a caption that holds
                    // %3 is left as it is.
                    result += QStringLiteral("<fig id=\"fig%1\" loc=\"float\"><caption><p>%2</p></caption>%3</fig>")
                                  .arg(QString::number(idx), caption, link);
                }
            } else if (journalE) {
                result += link + QLatin1String("Supplementary figure</datafile>");
            } else {
                result += QStringLiteral("<fig id=\"fig%1\" loc=\"float\"><caption><p></p></caption>%2</fig>")
                              .arg(QString::number(idx), link);
            }
        }
        return result;
    }
    if (captionCount == 0)
        return QString();
    if (journalE && fileCount < captionCount)
        return QStringLiteral("<p><!-- FATAL -->There are more figure captions than tifs</p>");
    if (journalE) {
        for (const auto &entry : sorted)
            result += entry.second + QLatin1String("Supplementary figure</datafile>");
    } else {
        // Here the captions decide: three captions with two files still give three figures, each
        // naming a file built from the paper code and the number, not one read from the folder.
        for (int j = 1; j <= captionCount; ++j)
            result += QStringLiteral("<fig id=\"fig%1\" loc=\"float\"><caption><p>%2</p></caption>"
                                     "<figlnk file=\"%3fig%1.tif\"></fig>")
                          .arg(QString::number(j), cleanCaption(captions.at(j)), textEscape::sgmlAttribute(prefix));
    }
    sgmlWarning(QStringLiteral("<p>The number of figure captions does not match the number of tifs</p>"));
    return result;
}
