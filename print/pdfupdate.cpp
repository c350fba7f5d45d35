/*
 * Reads a PDF whole, follows its cross-reference sections from the newest back to the oldest and
 * keeps the byte offset of each object in use. Replacements and new objects wait in a map that
 * object() consults before the file's bytes, so a caller reads back what it has set. Writing puts
 * them after the original bytes and links the new section to the one that was newest. The
 * constructor does all the parsing, and write() refuses when that failed.
 */
#include "print/pdfupdate.h"

#include "common/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

QByteArray pdfUpdate::captured(const QByteArray &text, const char *pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(QLatin1String(pattern)).match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

pdfUpdate::pdfUpdate(const QString &path) : path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    data = file.readAll();
    // Each earlier update leaves a startxref of its own; the last one belongs to the newest
    // section.
    const int startAt = data.lastIndexOf("startxref");
    if (startAt < 0)
        return;
    previous = captured(data.mid(startAt), "startxref\\s+(\\d+)");
    // The order matters: readCrossReferences() fills root and nextNumber, which are tested after
    // it.
    valid = !previous.isEmpty() && readCrossReferences(previous.toLongLong()) && !root.isEmpty() && nextNumber > 0;
}

// Reads the cross-reference section at and, through /Prev, the older ones:
// an entry of a newer section hides the older entries of its number.
bool pdfUpdate::readCrossReferences(qint64 at)
{
    QSet<qint64> sections;
    QSet<int> decided;
    bool newest = true;
    while (at >= 0) {
        // A /Prev that leads back to a section already read would otherwise loop for ever.
        if (sections.contains(at) || at >= data.size() || !data.mid(at, 4).startsWith("xref"))
            return false;
        sections.insert(at);
        const int trailerAt = data.indexOf("trailer", at);
        if (trailerAt < 0)
            return false;
        int number = 0;
        int remaining = 0;
        for (const QByteArray &text : data.mid(at + 4, trailerAt - at - 4).split('\n')) {
            // Two fields open a subsection (first number, count) and three make an entry. After "4
            // 2" the next two entries belong to objects 4 and 5, and then a new subsection header
            // is expected.
            const QList<QByteArray> fields = text.simplified().split(' ');
            if (fields.first().isEmpty())
                continue;
            if (remaining == 0) {
                if (fields.size() != 2)
                    return false;
                number = fields.at(0).toInt();
                remaining = fields.at(1).toInt();
                continue;
            }
            if (fields.size() != 3)
                return false;
            // Free entries are decided too, though they get no offset: an object freed by a newer
            // section must not come back through an older one.
            if (!decided.contains(number)) {
                decided.insert(number);
                if (fields.at(2) == "n")
                    offsets.insert(number, fields.at(0).toLongLong());
            }
            ++number;
            --remaining;
        }
        const int end = data.indexOf("startxref", trailerAt);
        const QByteArray trailer = data.mid(trailerAt, end < 0 ? -1 : end - trailerAt);
        // The newest trailer alone speaks for the document; older ones give only their /Prev.
        if (newest) {
            root = captured(trailer, "/Root\\s+(\\d+\\s+\\d+\\s+R)");
            info = captured(trailer, "/Info\\s+(\\d+\\s+\\d+\\s+R)");
            nextNumber = captured(trailer, "/Size\\s+(\\d+)").toInt();
            newest = false;
        }
        const QByteArray older = captured(trailer, "/Prev\\s+(\\d+)");
        at = older.isEmpty() ? -1 : older.toLongLong();
    }
    return true;
}

QByteArray pdfUpdate::object(int number) const
{
    if (changed.contains(number))
        return changed.value(number);
    const qint64 at = offsets.value(number, -1);
    // Compared in place: a copy of the rest of the file for each object
    // made the pages of a long paper take the square of its size.
    const QByteArray head = QByteArray::number(number) + ' ';
    // The offset must land exactly on the object's number. The blank in head keeps object 1 from
    // matching at the start of object 12.
    if (at < 0 || data.mid(at, head.size()) != head)
        return QByteArray();
    const int start = data.indexOf("obj", at);
    const int end = start < 0 ? -1 : data.indexOf("endobj", start);
    return end < 0 ? QByteArray() : data.mid(start + 3, end - start - 3);
}

void pdfUpdate::setObject(int number, const QByteArray &body)
{
    changed.insert(number, body);
    // Keeps nextNumber above every number set, so addObject() never hands out a taken one and
    // /Size covers them all.
    nextNumber = qMax(nextNumber, number + 1);
}

int pdfUpdate::addObject(const QByteArray &body)
{
    const int number = nextNumber;
    setObject(number, body);
    return number;
}

bool pdfUpdate::write()
{
    if (!valid)
        return false;
    if (changed.isEmpty())
        return true;
    // The first appended object has to start on a line of its own.
    QByteArray update = data.endsWith('\n') ? QByteArray() : QByteArray("\n");
    QMap<int, qint64> written;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        // Offsets count from the start of the file, hence the size of the old bytes plus what is
        // appended so far.
        written.insert(it.key(), data.size() + update.size());
        update += QByteArray::number(it.key()) + " 0 obj\n" + it.value().trimmed() + "\nendobj\n";
    }
    const qint64 xrefAt = data.size() + update.size();
    update += "xref\n0 1\n0000000000 65535 f \n";
    // One subsection for each run of consecutive numbers; each entry is
    // exactly 20 bytes, line end included.
    for (auto it = written.cbegin(); it != written.cend();) {
        // The keys come in ascending order, so a run ends at the first gap: 4, 5 and 9 give the
        // subsections "4 2" and "9 1".
        auto runEnd = it;
        int count = 0;
        while (runEnd != written.cend() && runEnd.key() == it.key() + count) {
            ++runEnd;
            ++count;
        }
        update += QByteArray::number(it.key()) + ' ' + QByteArray::number(count) + '\n';
        for (; it != runEnd; ++it)
            update += QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n \n";
    }
    update += "trailer\n<<\n/Size " + QByteArray::number(nextNumber) + "\n/Root " + root;
    if (!info.isEmpty())
        update += "\n/Info " + info;
    // /Prev is where the old newest section starts; through it readers still find every object not
    // replaced here.
    update += "\n/Prev " + previous + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";

    // The whole file written anew with its update: one that cannot be
    // written keeps the PDF it was.
    return QFileInfo::exists(path) && fileWrite::whole(path, data + update).isEmpty();
}
