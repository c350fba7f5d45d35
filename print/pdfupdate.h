#ifndef KESTROW_PRINT_PDFUPDATE_H
#define KESTROW_PRINT_PDFUPDATE_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// An incremental update of a PDF as Qt's printer writes it (a classic
// cross-reference table and trailer, no object streams): the objects set or
// added are appended after the file's own bytes, with a cross-reference
// section and a trailer that every PDF reader takes in place of the old
// ones. The file's own bytes stay as they are, so a failed update loses
// nothing.
class pdfUpdate
{
public:
    // Reads the file; isValid() is false when it cannot be read or holds no
    // trailer of that form.
    explicit pdfUpdate(const QString &path);

    bool isValid() const { return valid; }
    // The whole file as read.
    const QByteArray &bytes() const { return data; }
    // The numbers of the objects in use, by the newest cross-reference
    // entries, in ascending order.
    QList<int> objectNumbers() const { return offsets.keys(); }
    // The text of an object between "obj" and "endobj" (a dictionary object
    // holds no stream that could contain "endobj"); empty when unknown.
    QByteArray object(int number) const;

    // The object gets body in place of its own.
    void setObject(int number, const QByteArray &body);
    // A new object with body; its number.
    int addObject(const QByteArray &body);
    // The document information dictionary becomes object number.
    void setInfo(int number) { info = QByteArray::number(number) + " 0 R"; }

    // Appends the update; false, with the file as it was, when the file
    // cannot be written. Nothing set or added: nothing written, true.
    bool write();

    // Group 1 of the first match of pattern in text, or an empty array.
    static QByteArray captured(const QByteArray &text, const char *pattern);

private:
    bool readCrossReferences(qint64 at);

    QString path;
    QByteArray data;
    bool valid = false;
    QMap<int, qint64> offsets;
    int nextNumber = 0;
    QByteArray root;
    QByteArray info;
    QByteArray previous;
    QMap<int, QByteArray> changed;
};

#endif
