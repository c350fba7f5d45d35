#ifndef KESTROW_CONVERT_STRUCTUREDOCUMENT_H
#define KESTROW_CONVERT_STRUCTUREDOCUMENT_H

#include <QTextDocument>

class QUrl;

// A document that Qt's reader makes of a page only to see how it reads it
// (where its paragraphs begin and end), never laid out nor shown. It takes
// no picture, and a style sheet the page links only from the program's own
// (pageStyleSheet::read): a plain text document would open any name, a
// relative one in the working folder.
class structureDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit structureDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

#endif
