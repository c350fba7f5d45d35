#ifndef KESTROW_CONVERT_FORMATTAGS_H
#define KESTROW_CONVERT_FORMATTAGS_H

#include <QString>
#include <QVector>

// Where the italic and bold tags "<i>", "</i>", "<b>" and "</b>" stand in a
// text, each list in ascending order. They are found in two scans for the
// "i>" and "b>" that all of them end in, which stand seldom anywhere else in
// a long page, where "<" and "</" stand at every tag.
struct FormatTagPlaces {
    enum Tag { ItalicStart, ItalicEnd, BoldStart, BoldEnd };

    explicit FormatTagPlaces(const QString &html);

    QVector<int> places[4]; // by Tag
};

#endif
