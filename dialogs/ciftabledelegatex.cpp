/*
 * Answers what editor a data name needs and whether a value or a whole loop fits its definition.
 * Names are looked up by scanning the definitions in order, ignoring case. checkInput strips the
 * quotes, settles empty and null values itself and passes the rest to checkNumber or checkText,
 * which report through ok and a message. checkLoop works on the columns of a loop and does not
 * look at single values' types.
 */
#include "dialogs/ciftabledelegatex.h"

#include "common/cifloop.h"
#include "dialogs/valuecheck.h"

#include <QRegExp>
#include <QSet>

namespace
{

// Only a comma followed by a tab separates entries, so a comma inside a value survives: "x,y",
// comma, tab, "z" splits into "x,y" and "z".
const QString enumerationSeparator = QStringLiteral(",\t");

bool isNull(const QString &value)
{
    return value == QLatin1String("?") || value == QLatin1String(".");
}

QString paragraph(const QString &text)
{
    return QStringLiteral("<p>") + text + QStringLiteral("</p>");
}

QString mandatoryMessage(const QString &name)
{
    return paragraph(QStringLiteral("Mandatory item (") + name.toHtmlEscaped() + QStringLiteral(") with no value?"));
}

} // namespace

cifTableDelegateX::cifTableDelegateX(QObject *parent) : QObject(parent) {}

cifTableDelegateX::cifTableDelegateX(QObject *parent, QList<dicDataItem> &definitions,
                                     QList<SymmetryCode> *symmetryOperations)
    : QObject(parent), definitions(definitions)
{
    if (symmetryOperations)
        this->symmetryOperations = *symmetryOperations;
}

QStringList cifTableDelegateX::getDatanameList() const
{
    QStringList names;
    for (const dicDataItem &item : definitions)
        names.append(item.dataName);
    return names;
}

// The list is cleared first, so a caller may reuse it and finds it empty when the answer is 0 or
// -1.
int cifTableDelegateX::getEditorType(const QString &dataName, QStringList *values) const
{
    values->clear();
    if (definitions.isEmpty())
        return -1;
    for (const dicDataItem &item : definitions) {
        if (item.dataName.compare(dataName, Qt::CaseInsensitive) != 0)
            continue;
        if (item.enumeration == QLatin1String("null")) {
            if (item.extraValues.isEmpty())
                continue; // this definition decides nothing; a later one may
            *values = item.extraValues;
            return 1;
        }
        // Two entries "yes" and "no" give the list yes, no, "."; a text without the separator is a
        // single part and leaves only ".".
        const QStringList parts = item.enumeration.split(enumerationSeparator);
        if (parts.size() >= 2)
            *values = parts;
        values->append(QStringLiteral("."));
        return 1;
    }
    return 0;
}

// The first match wins when a name is defined twice. The pointer leads into the checker's own
// list, so it must not outlive the checker.
const dicDataItem *cifTableDelegateX::definition(const QString &dataName) const
{
    for (const dicDataItem &item : definitions) {
        if (item.dataName.compare(dataName, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

QString cifTableDelegateX::undelimited(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (valueCheck::delimiter(trimmed).isNull())
        return trimmed;
    // One character goes from each end: 'a b' with its quotes is 5 long, and mid(1, 3) leaves a b.
    // Spaces just inside the quotes stay.
    return trimmed.mid(1, trimmed.size() - 2);
}

QString cifTableDelegateX::checkInput(const QString &dataName, const QString &value, bool *ok,
                                      QString *converted) const
{
    *ok = true;
    if (definitions.isEmpty()) {
        *ok = false;
        return QStringLiteral("Unable to check data (missing dictionary items)");
    }
    const dicDataItem *item = definition(dataName);
    if (!item) {
        *ok = false;
        return QStringLiteral("Unable to check data (missing dictionary item)");
    }
    // The quotes are looked through but kept: the value goes back as typed.
    const QString trimmed = value.trimmed();
    const QString inner = undelimited(trimmed);
    // The lower-case name serves the case-sensitive site-symmetry pattern in checkText as well as
    // the messages.
    const QString name = dataName.toLower();
    const QString type = item->type.toUpper();
    const bool numeric = type == QLatin1String("NUMB") || type == QLatin1String("INT") || type == QLatin1String("FLOAT");

    // This comes before the type checks because "?" and "." are neither numbers nor listed values.
    // For an optional item " ? " comes back as "?"; for a mandatory one it fails.
    if (inner.isEmpty() || isNull(inner)) {
        if (item->mandatory) {
            *ok = false;
            return mandatoryMessage(name);
        }
        return inner.isEmpty() ? QStringLiteral(".") : trimmed;
    }
    // The helpers leave ok alone on success, so it keeps the true set at the top, and their text
    // is used only on failure.
    const QString messages = numeric ? checkNumber(*item, name, inner, ok) : checkText(*item, name, inner, ok, converted);
    return *ok ? trimmed : messages;
}

QString cifTableDelegateX::checkNumber(const dicDataItem &item, const QString &name, const QString &value,
                                       bool *ok) const
{
    return valueCheck::number(name.toHtmlEscaped(), value, item.enumerationRange, ok);
}

QString cifTableDelegateX::checkText(const dicDataItem &item, const QString &name, const QString &value, bool *ok,
                                     QString *converted) const
{
    const QString &enumeration = item.enumeration;
    // The word "null" marks a definition without an enumeration. Such text passes as it is, unless
    // the name ends like _geom_bond_site_symmetry_2, whose value must give a symmetry operator.
    if (enumeration == QLatin1String("null")) {
        static const QRegExp siteSymmetry(QStringLiteral("_site_symmetry_[dha1234]$"));
        // A QRegExp stores its last match in itself, so each call searches with a copy and leaves
        // the shared pattern unchanged.
        if (QRegExp(siteSymmetry).indexIn(name) < 0)
            return QString();
        const QString symmetryOperator = transformSymmetryCode(value);
        if (symmetryOperator.isEmpty()) {
            *ok = false;
            return paragraph(QStringLiteral("Unable to interpret site symmetry code ") + value.toHtmlEscaped());
        }
        if (converted)
            *converted = symmetryOperator;
        return QString();
    }

    if (valueCheck::permitted(name, value, enumeration))
        return QString();
    *ok = false;
    return paragraph(value.toHtmlEscaped() + QStringLiteral(" not a permitted value (") + enumeration.toHtmlEscaped() +
                     QLatin1Char(')'));
}

QString cifTableDelegateX::checkLoop(const CifLoop &loop, bool *ok) const
{
    *ok = true;
    QString result;
    // Columns of one category name the same keys. Keys already dealt with are kept here, so that a
    // missing key is warned about once and not again for each further column.
    QStringList handled;
    for (const QString &name : loop.datanames) {
        const dicDataItem *item = definition(name);
        if (!item)
            continue;
        QStringList found;
        for (const QString &key : item->categoryKeys) {
            if (handled.contains(key, Qt::CaseInsensitive))
                continue;
            if (loop.datanames.contains(key, Qt::CaseInsensitive)) {
                found.append(key);
                continue;
            }
            result += paragraph(QStringLiteral("Warning: category key '") + key.toHtmlEscaped() +
                                QStringLiteral("' not in loop with '") + name.toHtmlEscaped() + QLatin1Char('\''));
            *ok = false;
        }
        // Rows are compared on the keys that are present, even if another key of the same
        // definition was missing. When an earlier column has handled all the keys, found is empty
        // and the rows are not read again.
        if (!found.isEmpty()) {
            QSet<QString> seen;
            for (const QStringList &row : loop.getRows(found, QStringList(), 0)) {
                const QString joined = row.join(QLatin1Char(','));
                // The comparison ignores case: rows with the keys C1, H1 and c1, h1 count as the
                // same.
                if (seen.contains(joined.toLower())) {
                    result += paragraph(QStringLiteral("Duplicate keys: ") + found.join(QStringLiteral(", ")).toHtmlEscaped() +
                                        QStringLiteral(" (") + joined.toHtmlEscaped() + QLatin1Char(')'));
                    *ok = false;
                    // One repeated combination per set of keys is enough to warn; further
                    // duplicates are not listed.
                    break;
                }
                seen.insert(joined.toLower());
            }
        }
        handled += item->categoryKeys;
    }
    return result;
}

QString cifTableDelegateX::transformSymmetryCode(const QString &code) const
{
    return symmetryCodes::transform(code, symmetryOperations);
}
