#ifndef KESTROW_PRINT_PRINTDOCUMENT_H
#define KESTROW_PRINT_PRINTDOCUMENT_H

#include <QString>
#include <QTextDocument>

class QUrl;

// A document of the print: its pictures named by a relative name (the text
// of a paper, which may come from a CIF) are read from the paper's folder,
// and only when their real path stays inside it; any other shows the mark
// of a missing picture. A plain text document would read such a name from
// the program's working folder, wherever the program was started.
//
// Each such picture becomes one of the document's own resources, which its
// clones carry: a clone, a plain text document, never looks for it again.
class printDocument : public QTextDocument
{
    Q_OBJECT

public:
    // folder: the paper's folder; empty, and no relative picture is read.
    explicit printDocument(const QString &folder, QObject *parent = nullptr);

    // Reads every picture of the document's text that it names by a relative
    // name; done once its text is set, so that a clone made later holds them.
    void readPictures();

    // Whether name is a picture's relative name: no scheme, no absolute path.
    static bool relativeName(const QUrl &name);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString folder;
};

#endif
