#ifndef KESTROW_READER_ZCIFLISTFORM_H
#define KESTROW_READER_ZCIFLISTFORM_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The list form of a loop (entry 0 the number of data names in decimal, then
// the names, then every value row by row), held compactly. The leading
// entries are strings; the values appended after them lie one after another
// in one character store (a byte a character while they all fit Latin-1),
// each with its length in a byte. A loop of a million values so costs a few
// allocations and little more than its characters, where a string a value
// cost a million allocations and about sixty bytes each; a value becomes a
// string only when someone asks for it.
//
// It reads like a const QStringList and turns into one wherever one is
// wanted, so code written for the list form keeps working. A value type:
// copies share their storage until one side appends.
class zCifListForm
{
public:
    zCifListForm() = default;
    // The list as it is, entry by entry; nothing in it is read as a count.
    zCifListForm(const QStringList &list); // NOLINT(google-explicit-constructor): a list form is a list

    // The number of names and the names, to which the values are appended.
    static zCifListForm withNames(const QStringList &names);

    operator QStringList() const; // NOLINT(google-explicit-constructor)
    QStringList toStringList() const;
    bool operator==(const QStringList &list) const { return toStringList() == list; }
    bool operator!=(const QStringList &list) const { return !(*this == list); }

    int size() const { return head.size() + count; }
    bool isEmpty() const { return size() == 0; }
    QString at(int index) const;
    QString first() const { return at(0); }
    // Entries from position on, counted as QStringList::mid counts them.
    QStringList mid(int position, int length = -1) const;

    // The appended values: their number, one of them, and more of them.
    int valueCount() const { return count; }
    QString value(int index) const;
    void appendValue(const QChar *characters, int length);
    void appendValue(const QString &text) { appendValue(text.constData(), text.size()); }
    // Gives back the room kept for further values.
    void squeeze();

private:
    // Where a value starts in the store, and the index of its entry in
    // longLengths when it has one.
    struct Place
    {
        int start;
        int longIndex;
    };
    Place placeOf(int index) const;
    int lengthAt(int index, int longIndex) const;
    QString valueAt(int start, int length) const;
    void appendLength(int length);
    // From the first value with a character beyond Latin-1 on, the store
    // holds UTF-16.
    void widen();

    // Every 64th value's place is kept, so that a value is found by adding
    // at most 63 lengths.
    static constexpr int placeStep = 64;
    static constexpr uchar longMark = 255;

    QStringList head;
    QByteArray narrow; // the values, a byte a character, while they all fit; room beyond used
    QString wide;      // the values once one does not fit
    bool isWide = false;
    int used = 0;        // characters stored
    int count = 0;       // values stored
    QByteArray lengths;  // a value's length, or longMark; room beyond count
    QVector<int> longLengths; // the lengths of longMark values, in order
    QVector<int> places;      // start and long index of every 64th value
};

#endif
