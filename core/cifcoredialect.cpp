// Which form of data names a CIF writes: the CIF 1 core names that the
// preprint reads (_cell_length_a), or the DDLm names of CIF 2.0
// (_cell.length_a), whose values the preprint's builders never find.
#include "core/cifcore.h"

#include <QStringList>

QString cifCore::ddlmDataName(const QString &cifText, const std::function<bool(const QString &)> &isCif1Name,
                              QString *cif1Name)
{
    if (cif1Name)
        cif1Name->clear();
    QString first;
    bool inTextField = false;
    for (const QStringRef &line : cifText.splitRef(QLatin1Char('\n'))) {
        // A line that begins with ";" opens or closes a text field, whose
        // lines are values, never data names.
        if (line.startsWith(QLatin1Char(';'))) {
            inTextField = !inTextField;
            continue;
        }
        if (inTextField)
            continue;
        const QStringRef start = line.trimmed();
        if (!start.startsWith(QLatin1Char('_')))
            continue;
        int end = 0;
        while (end < start.size() && !start.at(end).isSpace())
            ++end;
        const QString name = start.left(end).toString();
        // Our own names are dotted in CIF 1 files too; the author loop is
        // read in either form, and so is no example of what is missed.
        if (!name.contains(QLatin1Char('.')) || dictionaryException(name) ||
            name.startsWith(QLatin1String("_publ_author."), Qt::CaseInsensitive))
            continue;
        if (!isCif1Name)
            return name;
        // Many DDLm names have no CIF 1 form of that shape (_diffrn.id): the
        // example pairs one with a CIF 1 name that exists.
        const QString cif1 = QString(name).replace(QLatin1Char('.'), QLatin1Char('_'));
        if (isCif1Name(cif1)) {
            if (cif1Name)
                *cif1Name = cif1;
            return name;
        }
        if (first.isEmpty())
            first = name;
    }
    return first;
}
