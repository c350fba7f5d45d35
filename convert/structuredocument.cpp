/*
 * Supplies a text document's style sheets through pageStyleSheet::read.
 */
#include "convert/structuredocument.h"

#include "common/pagestylesheet.h"

#include <QUrl>
#include <QVariant>

structureDocument::structureDocument(QObject *parent) : QTextDocument(parent) {}

QVariant structureDocument::loadResource(int type, const QUrl &name)
{
    if (type == StyleSheetResource)
        return pageStyleSheet::read(name);
    // Images also end here, because QTextDocument's own loading is not called.
    return QVariant();
}
