#include "trovauthors/trovproductioninfo.h"

#include "common/fileread.h"

#include <QRegularExpression>
#include <QStringList>

namespace trovProductionInfo
{

namespace
{

// "2013-01-02" at the start of the field as the element's date attributes.
QString dateElement(const char *name, const QString &field)
{
    static const QRegularExpression date(QStringLiteral("^(20\\d\\d)-(\\d\\d)-(\\d\\d)"));
    const QRegularExpressionMatch match = date.match(field);
    if (!match.hasMatch())
        return QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>');
    return QStringLiteral("<%1 day=\"%2\" mo=\"%3\" yr=\"%4\">")
        .arg(QLatin1String(name), match.captured(3), match.captured(2), match.captured(1));
}

} // namespace

Values parse(const QString &text, const QString &baseName, const QString &doiPrefix)
{
    Values values;
    const QStringList fields = text.split(QLatin1Char(':'));
    const auto field = [&fields](int i) { return i < fields.size() ? fields.at(i).trimmed() : QString(); };
    values.paperCode = field(0);
    values.journalId = field(3).toLower();
    values.categoryText = field(4).toLower();
    values.subjectArea = field(5);
    values.doiText = field(6);
    if (fields.size() > 6) {
        values.doiSuffix = values.doiText;
        if (!doiPrefix.isEmpty())
            values.doiSuffix.remove(doiPrefix);
    }
    values.received = dateElement("re", field(1));
    values.accepted = dateElement("acc", field(2));
    if (values.paperCode.size() != 6)
        values.paperCode = baseName;
    // Every journal the helper has journal information for, section E's
    // among them.
    values.journalCode = values.journalId.left(1);
    if (!QRegularExpression(QStringLiteral("[abcdefjsm]")).match(values.journalCode).hasMatch())
        values.journalCode.clear();
    return values;
}

Values read(const QString &folder, const QString &baseName, const QString &doiPrefix)
{
    // The document's folder is somebody else's: a name there is read as
    // a record of a few lines, a plain file of the folder, or not at all.
    QString text;
    if (!fileRead::text(folder + QLatin1String("/.production_info"), &text, fileRead::recordLimit, folder).isEmpty()) {
        Values values;
        values.paperCode = baseName;
        return values;
    }
    return parse(text, baseName, doiPrefix);
}

} // namespace trovProductionInfo
