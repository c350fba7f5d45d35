// Not built yet: the merge of section tables onto one grid, the
// word-processor template and the figures of the macromolecular paper. Until
// they are, the sections of a table follow one another and the template and
// the figures are empty.
#include "preprint/cifpreprints.h"

QString cifPreprints::htmTablesToSingleHtmlTable(QStringList tables)
{
    return tables.join(QString());
}

QString cifPreprints::getMMCifPreprintTemplate(const QStringList &) { return QString(); }

QString cifPreprints::getMMCifPreprintFigs(const QStringList &) { return QString(); }
