#ifndef KESTROW_PRINT_PRINTDOCUMENT_H
#define KESTROW_PRINT_PRINTDOCUMENT_H

#include <QString>
#include <QTextDocument>

class QUrl;

// A document of the print: its pictures come only from where
// pagePicture::read takes them (a relative name from the paper's folder,
// whole paths from the paper's, the program's and the user folder, the
// built-in pictures and the rendered equations); any other shows the mark
// of a missing picture. A plain text document would read any name, a
// relative one from the program's working folder, wherever the program was
// started.
//
// Each picture becomes one of the document's own resources, which its
// clones carry: a clone, a plain text document, never looks for it again.
// A style sheet the text links is one of the program's own
// (pagestylesheet.h), read from the program's folder only; nothing else is
// read. Qt's own loader is never asked: it would open a relative name in
// the working folder, where a FIFO would keep the print waiting for ever.
class printDocument : public QTextDocument
{
    Q_OBJECT

public:
    // folder: the paper's folder; empty, and no relative picture is read.
    explicit printDocument(const QString &folder, QObject *parent = nullptr);

    // Reads every picture the document's text names; done once its text is
    // set, so that a clone made later holds them.
    void readPictures();

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString folder;
};

#endif
