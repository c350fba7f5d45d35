// The mmCIF entry-form page: a page template whose hidden inputs receive
// the form categories of the CIF as serialised loops and whose hidden text
// area receives the CIF itself, marked once as formatted.
#include "preprint/cifpreprints.h"
#include "preprint/cifpreprintsmm.h"
#include "paper/authortext.h"

#include "common/cifloop.h"
#include "common/cifdataitem.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextStream>

namespace
{

// getHtmMMCifForms searches the document for this text, case-sensitively, writes it into
// _audit.update_record when it is missing, and tells getHtmFormLoopData whether the free texts
// still need formatting. If a character of it changes, CIFs marked earlier no longer match and are
// formatted and marked again.
const QString formattedMarker = QStringLiteral("# Formatted by pellora system");

// The seven parts of an address of one line each: department,
// organization, street, city, province, code and country. The last line
// is the country; lines past the province go to the code. The line breaks
// that open and close a text field are no lines of the address.
QStringList addressParts(const QString &address)
{
    // The seven empty strings let a caller index parts 0 to 6 whatever the address holds. Four
    // lines, Chemistry, A University, B Road and UK, fill parts 0, 1, 2 and 6 and leave 3, 4 and 5
    // empty. An empty address splits into one empty line, so all seven stay empty.
    QStringList parts;
    for (int i = 0; i < 7; ++i)
        parts.append(QString());
    const QStringList lines = address.trimmed().split(QLatin1Char('\n'));
    // Without this branch the single line would be taken for the last one and end up as the
    // country instead of the department.
    if (lines.size() == 1) {
        parts[0] = lines.first();
        return parts;
    }
    parts[6] = lines.last();
    // The last line is left out because it is already the country. With eight lines a to h, parts
    // 0 to 4 take a to e, part 5 collects f and g, and part 6 is h.
    for (int i = 0; i < lines.size() - 1; ++i) {
        if (i < 5)
            parts[i] = lines.at(i);
        else
            parts[5] += QLatin1Char(' ') + lines.at(i);
    }
    return parts;
}

bool allNull(const CifLoop &loop)
{
    // A loop without rows runs through neither level and so counts as null, which lets merged()
    // put the new rows in its place.
    for (const QStringList &row : loop.rows)
        for (const QString &value : row)
            if (!cifStringF::nullvalue(value))
                return false;
    return true;
}

// The new rows in front of a loop that holds anything, else in its place.
CifLoop merged(const CifLoop &added, const CifLoop &form)
{
    return allNull(form) ? added : added.addLoop(form);
}

// One loop as the text of a hidden input: the number of names, the names
// and the values, tab-separated, escaped for the attribute value.
QString serialised(const CifLoop &loop)
{
    // The count tells a reader where the names end and the values begin: names _a.x and _a.y with
    // one row 1 and 2 give 2, _a.x, _a.y, 1, 2 with a tab between each.
    QStringList parts{QString::number(loop.datanames.size())};
    parts += loop.datanames;
    QString text = parts.join(QLatin1Char('\t')) + QLatin1Char('\t');
    for (const QString &value : loop.values)
        text += value + QLatin1Char('\t');
    // Only the tab behind the last value goes. Without values the last tab is the one that closes
    // the names, and it stays.
    if (!loop.values.isEmpty())
        text.chop(1);
    return text.toHtmlEscaped();
}

} // namespace

QString mmPage::replaceLiteral(const QString &text, const QRegularExpression &expression, const QString &with)
{
    // QString::replace would read a backslash and digit in the replacement as a reference to a
    // captured group, and CIF text uses backslashes for its own codes. The pieces between matches
    // are therefore copied and joined by hand. Text without a match comes back unchanged.
    QString out;
    int last = 0;
    QRegularExpressionMatchIterator matches = expression.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += text.midRef(last, match.capturedStart() - last) + with;
        last = match.capturedEnd();
    }
    return out + text.midRef(last);
}

// The steps depend on their order: the document is marked, the form loops are read and filled, and
// only then are the two regions of the template replaced. The document itself is changed on the
// way, not just the returned page.
QString cifPreprints::getHtmMMCifForms(const QString &templatePath, int form)
{
    Q_UNUSED(form);
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    // The state is taken before the mark is written below, because getHtmFormLoopData has to know
    // whether the CIF was already formatted when this call began.
    const bool marked = !cifDocument->find(formattedMarker, 0, QTextDocument::FindCaseSensitively).isNull();
    if (!marked) {
        if (datablocks.isEmpty())
            datablocks = getDatablocks();
        // A value of -1 covers both a document without blocks and a block that is not found; the
        // new record then goes to the end of the text.
        const int blockStart = datablocks.isEmpty() ? -1 : findDatablock(datablocks.first().name);
        if (findDataname(QStringLiteral("BRELK"), QStringLiteral("_audit.update_record")) == -1) {
            QTextCursor cursor(cifDocument);
            // Each semicolon stands first on its line, as a CIF text field requires. Inside such a
            // field the hash sign is ordinary text, so the marker is part of the value and not a
            // CIF comment.
            QString record = QStringLiteral("\n_audit.update_record\n;\n") + date + QLatin1Char(' ') + formattedMarker +
                             QStringLiteral("\n;\n");
            if (blockStart == -1) {
                cursor.movePosition(QTextCursor::End);
            } else {
                cursor.setPosition(blockStart);
                // A data_ line that ends the text gets its line break first.
                if (!cursor.movePosition(QTextCursor::NextBlock)) {
                    cursor.movePosition(QTextCursor::EndOfBlock);
                    record.prepend(QLatin1Char('\n'));
                }
            }
            cursor.insertFragment(QTextDocumentFragment::fromPlainText(record));
        } else {
            // The earlier value is read first and written back in front of the new line, so the
            // history of updates already in the record is kept.
            const QString previous =
                getCifData(QStringLiteral("BRELK"), QStringLiteral("_audit.update_record"), QString(), QString(), 0, 1, 1)
                    .value;
            QTextCursor written;
            replaceCifItem(QStringLiteral("BRELK"), QStringLiteral("_audit.update_record"),
                           previous + QStringLiteral("\n\n") + date + QLatin1Char(' ') + formattedMarker +
                               QLatin1Char('\n'),
                           QStringLiteral(";"), &written);
        }
    }

    QFile file(templatePath);
    // A template that cannot be opened gives a null string. The document has already been marked
    // by then.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString result = QTextStream(&file).readAll();
    file.close();

    const QString block = datablocks.isEmpty() ? QString() : datablocks.first().name;
    const auto value = [&](const QString &name) { return getCifData(block, name, QString(), QString(), 1, 1, 1).value; };
    const QString entryId = value(QStringLiteral("_entry.id"));
    const QString structTitle = value(QStringLiteral("_struct.title"));
    const QString title = nullvalue(structTitle) ? QString() : structTitle;
    QString ncs;
    // The text of _refine_ls_restr_ncs is only a fallback: it is used when the _refine item has no
    // value of its own, and ncs stays empty when neither has one.
    if (nullvalue(value(QStringLiteral("_refine.vexa_ls_restr_ncs_model_details")))) {
        const QString details = value(QStringLiteral("_refine_ls_restr_ncs.ncs_model_details"));
        if (!nullvalue(details))
            ncs = details;
    }

    QList<CifLoop> loops = getHtmFormLoopData(marked ? 1 : 0);
    int authors = -1;
    int addresses = -1;
    // The loops are found by the category of their first name, not by position. The dot in the
    // prefix matters: without it _vexa_publ_author would match _vexa_publ_author_address as well.
    // An index left at -1 means that the loop is absent, and the authors are then not filled.
    for (int i = 0; i < loops.size() && (authors < 0 || addresses < 0); ++i) {
        const QString first = loops.at(i).datanames.value(0).toLower();
        if (authors < 0 && first.startsWith(QLatin1String("_vexa_publ_author.")))
            authors = i;
        else if (addresses < 0 && first.startsWith(QLatin1String("_vexa_publ_author_address.")))
            addresses = i;
    }
    if (authors >= 0 && addresses >= 0)
        fillFormAuthors(&loops[authors], &loops[addresses]);

    QString srcdata = QStringLiteral("<div name=\"srcdata\">\n<input type=\"hidden\" id=\"_entry.id\" value=\"") +
                      entryId.toHtmlEscaped() + QStringLiteral("\" />");
    bool changed = false;
    for (CifLoop &loop : loops) {
        const QString first = loop.datanames.value(0).toLower();
        // Only an item without values, or whose first distinct value is null, is filled, so a
        // title or NCS text already in the form stays.
        const auto fill = [&](const QString &name, const QString &text) {
            const QStringList unique = loop.getUniqueValues(name);
            if (unique.isEmpty() || nullvalue(unique.first()))
                loop = loop.replaceInRows({name}, {QStringLiteral("?")}, {name}, {text}, &changed, 1);
        };
        if (first.startsWith(QLatin1String("_publ.")) && !title.isEmpty())
            fill(QStringLiteral("_publ.section_title"), title);
        if (first.startsWith(QLatin1String("_refine.")) && !ncs.isEmpty())
            fill(QStringLiteral("_refine.vexa_ls_restr_ncs_model_details"), ncs);
        // The lower-case first name of the loop identifies its input, so a loop starting with
        // _cell.entry_id is found in the page under that id.
        srcdata += QStringLiteral("\n<input type=\"hidden\" name=\"") + first + QStringLiteral("\" id=\"") + first +
                   QStringLiteral("\" value=\"") + serialised(loop) + QStringLiteral("\" />");
    }
    srcdata += QStringLiteral("</div>");
    // The match stops at the first closing div, so the block must hold no inner div. Escaped
    // values cannot contain one, and the closing tag added above lets a filled page be matched
    // again.
    static const QRegularExpression srcdataBlock(QStringLiteral("<div name=\"srcdata\">.*?</div>"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    result = mmPage::replaceLiteral(result, srcdataBlock, srcdata);

    // The text area is written with its attributes in the order that the
    // pattern finds, so that a page filled once is refilled in place, and
    // the CIF is escaped so that no text of it can end the text area.
    static const QRegularExpression textArea(
        QStringLiteral("<textarea\\s+class=\"mceNoEditor\"\\s+name=\"cif\"\\s+id=\"cif\"\\s+style=\"display:none\"\\s*>"
                       ".*?</textarea>"),
        QRegularExpression::DotMatchesEverythingOption);
    // The document is read only here, so the text area includes the update record written above.
    result = mmPage::replaceLiteral(
        result, textArea,
        QStringLiteral("<textarea class=\"mceNoEditor\" name=\"cif\" id=\"cif\" style=\"display:none\"  >") +
            fileText(cifDocument).toHtmlEscaped() + QStringLiteral("</textarea>"));
    return result;
}

void cifPreprints::fillFormAuthors(CifLoop *authorLoop, CifLoop *addressLoop)
{
    // Authors already in the form win: the method goes on only when there is no surname at all or
    // the one distinct surname is null.
    const QStringList surnames = authorLoop->getUniqueValues(QStringLiteral("_vexa_publ_author.surname"));
    if (!(surnames.isEmpty() || (surnames.size() == 1 && nullvalue(surnames.first()))))
        return;
    const QString block = datablocks.isEmpty() ? QString() : datablocks.first().name;
    const CifDataItem core = getCifData(block, QStringLiteral("_publ_author.name"), QString(), QString(), 1, 1, 1);
    const CifDataItem audit = getCifData(block, QStringLiteral("_audit_author.name"), QString(), QString(), 1, 1, 1);
    // _publ_author is preferred because it can also supply addresses and footnotes. _audit_author
    // gives names only, so its rows get a question mark for id and note and add no addresses.
    const bool fromCore = !nullvalue(core.value);
    if (!fromCore && nullvalue(audit.value))
        return;
    const CifLoop source(fromCore ? core : audit, QStringLiteral("nodots"));
    const QList<QStringList> rows =
        fromCore ? source.getRows({QStringLiteral("_publ_author.name"), QStringLiteral("_publ_author.address"),
                                   QStringLiteral("_publ_author.footnote")},
                                  QStringList(), 0)
                 : source.getRows({QStringLiteral("_audit_author.name")}, QStringList(), 0);

    // setLoop receives the count, the names and then the values row by row. Each row must
    // therefore add exactly one value per name, in the order of datanames, or the following
    // columns shift.
    QStringList authorList{QString::number(authorLoop->datanames.size())};
    authorList += authorLoop->datanames;
    QStringList addressList{QString::number(addressLoop->datanames.size())};
    addressList += addressLoop->datanames;
    // The order must equal that of addressParts, because the index found here selects the part:
    // city is 3 in both. Names outside the list, such as country_code, get a question mark.
    static const QStringList addressNames{
        QStringLiteral("_vexa_publ_author_address.department"), QStringLiteral("_vexa_publ_author_address.organization"),
        QStringLiteral("_vexa_publ_author_address.street"),     QStringLiteral("_vexa_publ_author_address.city"),
        QStringLiteral("_vexa_publ_author_address.province"),   QStringLiteral("_vexa_publ_author_address.code"),
        QStringLiteral("_vexa_publ_author_address.country")};
    int number = 0;
    for (const QStringList &row : rows) {
        // Numbering starts at 1, and the same number goes into the author's id and the address's
        // author_id, which links the two rows.
        const QString id = QString::number(++number);
        QString surname;
        QString forename;
        authorText::splitName(row.value(0), &surname, &forename);
        for (const QString &name : qAsConst(authorLoop->datanames)) {
            if (name == QLatin1String("_vexa_publ_author.surname"))
                authorList.append(surname);
            else if (name == QLatin1String("_vexa_publ_author.forename"))
                authorList.append(forename);
            else if (fromCore && name == QLatin1String("_vexa_publ_author.id"))
                authorList.append(id);
            else if (fromCore && name == QLatin1String("_vexa_publ_author.note"))
                authorList.append(row.value(2));
            else
                authorList.append(QStringLiteral("?"));
        }
        if (!fromCore)
            continue;
        const QStringList parts = addressParts(row.value(1));
        for (const QString &name : qAsConst(addressLoop->datanames)) {
            const int part = addressNames.indexOf(name);
            if (name == QLatin1String("_vexa_publ_author_address.author_id"))
                addressList.append(id);
            else
                addressList.append(part >= 0 ? parts.at(part) : QStringLiteral("?"));
        }
    }
    // Old rows holding anything, such as an e-mail without a surname, stay behind the new ones.
    CifLoop newAuthors;
    newAuthors.setLoop(authorList, QString());
    *authorLoop = merged(newAuthors, *authorLoop);
    if (fromCore) {
        CifLoop newAddresses;
        newAddresses.setLoop(addressList, QString());
        *addressLoop = merged(newAddresses, *addressLoop);
    }
}
