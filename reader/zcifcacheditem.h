#ifndef KESTROW_READER_ZCIFCACHEDITEM_H
#define KESTROW_READER_ZCIFCACHEDITEM_H

#include <QString>

// A bulky value (or a whole loop) that the reader took out of the text while
// reading and replaced by a placeholder identifier, so that large raw data
// does not travel through the model. Nothing is lost: the text holds the
// placeholder, this record holds what stood there.
struct zCifCachedItem
{
    QString dataName;      // single item: the name as written; loop: its first name in lower case
    QString text;          // what was taken out: the value with its delimiters, or the whole loop text
    QString placeholder;   // the braced UUID that stands in its place
    QString protectedName; // loop only: "_kestrow_protected" + first data name
    bool looped = false;
};

#endif
