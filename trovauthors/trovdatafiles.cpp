#include "trovauthors/trovdatafiles.h"

#include "common/fileread.h"
#include "convert/htmltokens.h"
#include "reader/zcifparser.h"
#include "trovauthors/trovarticlehead.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace trovDataFiles
{

namespace
{

// A record of the document's folder, with its line ends as "\n"; the
// folder is somebody else's, so the name is read only as a plain file of it.
QString readRecord(const QString &path, const QString &folder, bool *opened, QString *refused = nullptr)
{
    QString text;
    const QString reason = fileRead::text(path, &text, fileRead::recordLimit, folder);
    *opened = reason.isEmpty();
    if (refused)
        *refused = reason;
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The paragraph's text as the content of a code's element: tags dropped,
// quotes written as the names the article's later passes turn back into
// quotes.
QString captionText(const QString &elementText)
{
    QString caption = elementText;
    caption.remove(QRegularExpression(QStringLiteral("<[^>]+>")));
    caption.replace(QLatin1Char('"'), QLatin1String("&Quot;"));
    caption.replace(QLatin1Char('\''), QLatin1String("&quot;"));
    return caption;
}

// The longest caption an attribute is given, in characters of the
// document's text: well within what the article's parser takes of one
// value even where each character becomes a long entity.
constexpr int captionLimit = 2000;

// The paragraph's text as the value of a caption attribute: its tags
// dropped, then its characters as the article's body would read them (the
// names the later passes turn into quotes already quotes) and written with
// the escapes of any attribute value, so that no later pass reads a quote
// or a bracket of it as markup. The references of the text stay as written:
// the later passes read them as they do in the body. A longer text is cut
// at the limit, and *cut is set.
QString captionValue(const QString &elementText, bool *cut)
{
    QString text = elementText;
    text.remove(QRegularExpression(QStringLiteral("<[^>]+>")));
    text.replace(QLatin1String("&amp;quot;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;Quot;"), QLatin1String("\""));
    *cut = text.size() > captionLimit;
    if (*cut) {
        text.truncate(captionLimit);
        // Neither half of a reference nor of a surrogate pair is left.
        const int amp = text.lastIndexOf(QLatin1Char('&'));
        if (amp >= 0 && text.indexOf(QLatin1Char(';'), amp) < 0)
            text.truncate(amp);
        if (!text.isEmpty() && text.at(text.size() - 1).isHighSurrogate())
            text.chop(1);
    }
    static const QRegularExpression reference(
        QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9.\\-]*);"));
    QString value;
    int copied = 0;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        value += trovArticleHead::attributeValue(text.mid(copied, m.capturedStart() - copied)) + m.captured(0);
        copied = m.capturedEnd();
    }
    return value + trovArticleHead::attributeValue(text.mid(copied));
}

// The locators and kinds come from the document's paragraph classes, the
// names of its folder's files and the submission's information: values of
// the attributes, whatever quotes or references they hold.
QString pdbElement(const QString &code, const QString &content)
{
    return QStringLiteral("<datafile object-type=\"pdb\" locator-type=\"code\" locator=\"%1\">%2</datafile>")
        .arg(trovArticleHead::attributeValue(code), content);
}

QString fileElement(const QString &locator, const QString &caption, const QString &kind)
{
    return QStringLiteral(
               "<datafile locator=\"%1\" locator-type=\"file\" caption=\"%2\" object-type=\"%3\"></datafile>")
        .arg(trovArticleHead::attributeValue(locator), caption, trovArticleHead::attributeValue(kind));
}

// The supplementary files of the document's folder, with the deposition
// numbers of their CIFs (or of the paper's own CIF for the journal that
// keeps it beside the document), sorted.
QStringList folderElements(const QString &folder, const QString &baseName, const QString &journalCode,
                           QStringList *notes)
{
    QStringList elements;
    // The deposition elements already listed: a number that several blocks
    // or files carry is listed once, and asking the list for each of tens of
    // thousands of numbers would take a time that grows with their square.
    QSet<QString> deposited;
    bool noSupplementaryCif = true;
    // The base name is the document's own text: it names itself in the
    // pattern, so a name holding pattern characters still finds its files.
    const QRegularExpression supplementary(QLatin1Char('^') + QRegularExpression::escape(baseName) +
                                               QLatin1String("sup\\d+\\.([^_]+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = supplementary.match(name);
        // A data file is a plain file of the folder: no folder, device or
        // link out of it, whatever its name.
        if (!match.hasMatch() || !fileRead::isPlainFile(folder + QLatin1Char('/') + name, folder))
            continue;
        const QString extension = match.captured(1).toLower();
        const QString fragmentName = QLatin1Char('.') + name + QLatin1String("_frag");
        const QFileInfo fragment(folder + QLatin1Char('/') + fragmentName);
        QString element;
        if (fragment.exists() || fragment.isSymLink()) {
            bool opened = false;
            QString refused;
            const QString text = readRecord(fragment.filePath(), folder, &opened, &refused);
            if (opened)
                element = fragmentElement(text, name, extension, &refused);
            // The file itself is still the paper's: it is listed as one
            // without a fragment, whatever kept its fragment out.
            if (element.isEmpty())
                notes->append(QStringLiteral("The fragment file %1 beside the document was not used: %2. The "
                                             "article lists %3 without it.")
                                  .arg(fragmentName, refused, name));
        }
        elements.append(element.isEmpty() ? fileElement(name, QString(), extension) : element);
        if (extension == QLatin1String("cif")) {
            appendDepositionElements(folder + QLatin1Char('/') + name, folder, &elements, &deposited);
            noSupplementaryCif = false;
        }
    }
    const QString paperCif = folder + QLatin1Char('/') + baseName + QLatin1String(".cif");
    if (journalCode == QLatin1String("c") && noSupplementaryCif && QFileInfo::exists(paperCif))
        appendDepositionElements(paperCif, folder, &elements, &deposited);
    elements.sort(Qt::CaseSensitive);
    return elements;
}

// The attributes of the article's data-file element.
const char *const datafileAttributes[] = {"locator", "locator-type", "object-type", "caption", "refid"};

bool isBlank(const QString &text, const htmlTokens::Token &token)
{
    return token.kind == htmlTokens::Token::Text && text.midRef(token.from, token.to - token.from).trimmed().isEmpty();
}

bool isDatafileTag(const QString &text, const htmlTokens::Token &token, htmlTokens::Token::Kind kind)
{
    return token.kind == kind &&
           htmlTokens::normalName(text.midRef(token.nameFrom, token.nameTo - token.nameFrom)) == QLatin1String("datafile");
}

// A value of the fragment as the article's attribute value: its references
// as written, its quotes and angle brackets as references.
QString valueText(const QStringRef &value)
{
    QString written;
    for (const QChar c : value) {
        if (c == QLatin1Char('"'))
            written += QLatin1String("&#34;");
        else if (c == QLatin1Char('<'))
            written += QLatin1String("&#60;");
        else if (c == QLatin1Char('>'))
            written += QLatin1String("&#62;");
        else
            written += c;
    }
    return written;
}

} // namespace

QString fragmentElement(const QString &text, const QString &fileName, const QString &objectType, QString *refused)
{
    using htmlTokens::Token;
    const QVector<Token> tokens = htmlTokens::read(text);
    int k = 0;
    while (k < tokens.size() && isBlank(text, tokens.at(k)))
        ++k;
    if (k == tokens.size() || !isDatafileTag(text, tokens.at(k), Token::StartTag)) {
        *refused = QStringLiteral("it holds no data-file element");
        return QString();
    }
    const Token &start = tokens.at(k++);
    // Which file it is and its kind come from the file's own name, whatever
    // the fragment says; its caption and reference are the fragment's.
    QString element = QLatin1String("<datafile locator=\"") + trovArticleHead::attributeValue(fileName) +
                      QLatin1String("\" locator-type=\"file\"");
    QStringList names;
    for (const htmlTokens::Attribute &attribute : start.attributes) {
        const QString name =
            htmlTokens::normalName(text.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom));
        const bool known = std::any_of(std::begin(datafileAttributes), std::end(datafileAttributes),
                                       [&name](const char *each) { return name == QLatin1String(each); });
        const char *fault = !known                  ? "its data-file element has an attribute \"%1\", which the "
                                                      "article's does not take"
                            : names.contains(name)   ? "its data-file element names \"%1\" twice"
                            : attribute.valueFrom < 0 ? "its data-file element gives \"%1\" no value"
                                                      : nullptr;
        if (fault) {
            *refused = QString::fromLatin1(fault).arg(name.left(40));
            return QString();
        }
        names << name;
        if (name != QLatin1String("caption") && name != QLatin1String("refid"))
            continue;
        if (attribute.valueTo - attribute.valueFrom > captionLimit) {
            *refused = QStringLiteral("its data-file element's \"%1\" is longer than %2 characters").arg(name).arg(captionLimit);
            return QString();
        }
        element += QLatin1Char(' ') + name + QLatin1String("=\"") +
                   valueText(text.midRef(attribute.valueFrom, attribute.valueTo - attribute.valueFrom)) +
                   QLatin1Char('"');
    }
    element += QLatin1String(" object-type=\"") + trovArticleHead::attributeValue(objectType) + QLatin1String("\">");
    for (; k < tokens.size() && tokens.at(k).kind == Token::Text; ++k) {
        // Text, with no "<" that could begin markup.
        QString written = text.mid(tokens.at(k).from, tokens.at(k).to - tokens.at(k).from);
        element += written.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    }
    if (k == tokens.size() || !isDatafileTag(text, tokens.at(k), Token::EndTag)) {
        *refused = k == tokens.size() ? QStringLiteral("its data-file element does not end")
                                      : QStringLiteral("its data-file element holds markup");
        return QString();
    }
    for (++k; k < tokens.size() && isBlank(text, tokens.at(k)); ++k) {
    }
    if (k < tokens.size()) {
        *refused = QStringLiteral("it holds markup beside its data-file element");
        return QString();
    }
    return element + QLatin1String("</datafile>");
}

void addParagraph(const QString &elementClass, const QString &elementText, const QString &baseName, QStringList *files,
                  QString *pdbText, QStringList *notes)
{
    const QString kind = elementClass.mid(13);
    if (kind.startsWith(QLatin1String("pdbref"))) {
        *pdbText += QStringLiteral("<datafile locator=\"%1\" locator-type=\"code\" object-type=\"pdb\">%2</datafile>")
                        .arg(trovArticleHead::attributeValue(kind.mid(7)), captionText(elementText));
        return;
    }
    const QString locator =
        baseName + QLatin1String("sup") + QString::number(files->size() + 1) + QLatin1Char('.') + kind;
    bool cut = false;
    files->append(fileElement(locator, captionValue(elementText, &cut), kind.toLower()));
    if (cut && notes)
        notes->append(QStringLiteral("The caption of the data file %1 is longer than %2 characters: the article "
                                     "keeps its first %2.")
                          .arg(locator)
                          .arg(captionLimit));
}

QString submissionPdbElements(const QString &info)
{
    QString elements;
    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
    const QRegularExpressionMatch block =
        QRegularExpression(QStringLiteral("<pdbinfo>(.*?)</pdbinfo>"), options).match(info);
    if (block.hasMatch()) {
        const QRegularExpression entry(
            QStringLiteral("<pdbid>([^<]+?)</pdbid>\\s*?<pdbname>([^<]+?)</pdbname>\\s*?</pdbref>"), options);
        auto entries = entry.globalMatch(block.captured(1));
        while (entries.hasNext()) {
            const QRegularExpressionMatch match = entries.next();
            const QString code = match.captured(1).trimmed().toLower();
            if (!code.isEmpty())
                elements += pdbElement(code, match.captured(2).trimmed() + QLatin1String(", ") + code);
        }
    }
    if (!elements.isEmpty())
        return elements;
    const QRegularExpressionMatch list =
        QRegularExpression(QStringLiteral("<pdbids>([^<]+?)</pdbids>"), options).match(info);
    if (!list.hasMatch())
        return elements;
    for (const QString &part : list.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString code = part.trimmed().toLower();
        if (!code.isEmpty())
            elements += pdbElement(code, code);
    }
    return elements;
}

void appendDepositionElements(const QString &path, const QString &folder, QStringList *elements,
                              QSet<QString> *deposited)
{
    QByteArray bytes;
    if (!fileRead::whole(path, &bytes, fileRead::cifLimit, folder).isEmpty())
        return;
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    QString text = QString::fromUtf8(bytes);
    QTextStream stream(&text, QIODevice::ReadOnly);
    QList<zCifReport> reports;
    zCifParser reader(0, QString());
    reader.cifStreamToString(&stream, &reports, 1);
    const QRegularExpression number(QStringLiteral("CCDC\\s*(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    for (const zCifBlock &block : qAsConst(reader.blocks)) {
        const QList<zCifData> items = block.items.values(QStringLiteral("_database_code_depnum_ccdc_archive"));
        // The hash hands a name's entries back newest first.
        for (auto item = items.crbegin(); item != items.crend(); ++item) {
            const QRegularExpressionMatch match = number.match(item->value.trimmed());
            if (!match.hasMatch())
                continue;
            const QString element =
                QStringLiteral("<datafile locator=\"%1\" locator-type=\"code\" object-type=\"csd\">%1</datafile>")
                    .arg(match.captured(1));
            if (!deposited->contains(element)) {
                deposited->insert(element);
                elements->append(element);
            }
        }
    }
}

Elements collect(const QString &folder, const QString &baseName, const QString &journalCode, const QStringList &files,
                 const QString &pdbText)
{
    Elements result;
    result.datafiles = files.join(QString()) + pdbText;
    bool opened = false;
    const QString info = readRecord(folder + QLatin1String("/.submission_info_pdb"), folder, &opened);
    if (!info.isEmpty())
        result.submissionPdb = submissionPdbElements(info);
    if (result.datafiles.isEmpty()) {
        const QStringList found = folderElements(folder, baseName, journalCode, &result.notes);
        if (!found.isEmpty())
            result.datafiles = found.join(QString());
    }
    return result;
}

} // namespace trovDataFiles
