// The paper's reference list through the reference checker.

#include "trovauthors/trovhtmldoc.h"

QString trovHtmlDoc::parseReferences(const QStringList &refs)
{
    referenceList = refs;
    return QString();
}

void trovHtmlDoc::fullReferenceParse(const QString &options)
{
    Q_UNUSED(options)
    emit referenceCheckFinished();
}

void trovHtmlDoc::addFormattedReferences(const QString &formatted)
{
    formattedReferences = formatted;
}
