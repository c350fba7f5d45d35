/*
 * Keeps the values of a loop end to end in one character store and finds each again by summing
 * lengths. Appending writes the characters, notes the place of every 64th value, then adds the
 * length; reading starts from the nearest noted place. The value functions take an index from
 * which the size of head is already subtracted. What is filled is told by used and count, not by
 * the buffer sizes.
 */
#include "reader/zciflistform.h"

zCifListForm::zCifListForm(const QStringList &list) : head(list) {}

zCifListForm zCifListForm::withNames(const QStringList &names)
{
    zCifListForm form;
    form.head.reserve(1 + names.size());
    form.head.append(QString::number(names.size()));
    form.head += names;
    return form;
}

zCifListForm::operator QStringList() const
{
    return toStringList();
}

QStringList zCifListForm::toStringList() const
{
    return count == 0 ? head : mid(0);
}

QString zCifListForm::at(int index) const
{
    return index < head.size() ? head.at(index) : value(index - head.size());
}

QStringList zCifListForm::mid(int position, int length) const
{
    const int total = size();
    // A negative position uses up part of the length: mid(-2, 5) gives the first 3 entries, while
    // mid(-2) gives the whole list.
    if (position < 0) {
        if (length >= 0) {
            length += position;
            if (length <= 0)
                return QStringList();
        }
        position = 0;
    }
    const int end = length < 0 || length > total - position ? total : position + length;
    QStringList part;
    if (position >= end)
        return part;
    part.reserve(end - position);
    for (; position < qMin(end, head.size()); ++position)
        part.append(head.at(position));
    if (position >= end)
        return part;
    // The values one after another, each place from the one before.
    int index = position - head.size();
    Place place = placeOf(index);
    for (; index < end - head.size(); ++index) {
        const int valueLength = lengthAt(index, place.longIndex);
        part.append(valueAt(place.start, valueLength));
        place.start += valueLength;
        if (uchar(lengths.at(index)) == longMark)
            ++place.longIndex;
    }
    return part;
}

QString zCifListForm::value(int index) const
{
    const Place place = placeOf(index);
    return valueAt(place.start, lengthAt(index, place.longIndex));
}

zCifListForm::Place zCifListForm::placeOf(int index) const
{
    // Value 130 is found from the place noted for value 128 plus the lengths of values 128 and
    // 129.
    const int step = index / placeStep;
    Place place{places.at(2 * step), places.at(2 * step + 1)};
    for (int k = step * placeStep; k < index; ++k) {
        place.start += lengthAt(k, place.longIndex);
        if (uchar(lengths.at(k)) == longMark)
            ++place.longIndex;
    }
    return place;
}

// longIndex must be the number of long values before index; it matters only when the byte is
// longMark.
int zCifListForm::lengthAt(int index, int longIndex) const
{
    const uchar length = uchar(lengths.at(index));
    return length == longMark ? longLengths.at(longIndex) : length;
}

QString zCifListForm::valueAt(int start, int length) const
{
    return isWide ? wide.mid(start, length) : QString::fromLatin1(narrow.constData() + start, length);
}

void zCifListForm::appendValue(const QChar *characters, int length)
{
    const int start = used;
    if (!isWide) {
        // Room is made in steps, not for every value.
        if (start + length > narrow.size())
            narrow.resize(qMax(start + length, narrow.size() + narrow.size() / 2 + 1024));
        char *bytes = narrow.data() + start;
        int k = 0;
        for (; k < length && characters[k].unicode() < 0x100; ++k)
            bytes[k] = char(characters[k].unicode());
        // The bytes copied so far lie beyond used, so widen() leaves them out, and the whole value
        // is then appended to wide.
        if (k < length)
            widen();
    }
    if (isWide)
        wide.append(characters, length);
    // Noted before the length is appended, so that longLengths.size() counts only the long values
    // before this one.
    if (count % placeStep == 0)
        places << start << longLengths.size();
    appendLength(length);
    used = start + length;
}

void zCifListForm::appendLength(int length)
{
    if (count == lengths.size())
        lengths.resize(qMax(64, lengths.size() + lengths.size() / 2));
    // A length of 254 still fits the byte; 255 is the mark itself, so it goes to longLengths as
    // 300 does.
    if (length >= longMark) {
        lengths.data()[count] = char(longMark);
        longLengths.append(length);
    } else {
        lengths.data()[count] = char(length);
    }
    ++count;
}

void zCifListForm::squeeze()
{
    // The spare room counts towards the arrays' size, so they are cut to the filled part before
    // squeeze() can release it.
    narrow.resize(isWide ? 0 : used);
    narrow.squeeze();
    wide.squeeze();
    lengths.resize(count);
    lengths.squeeze();
    longLengths.squeeze();
    places.squeeze();
}

void zCifListForm::widen()
{
    wide = QString::fromLatin1(narrow.constData(), used);
    narrow = QByteArray();
    isWide = true;
}
