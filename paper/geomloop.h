#ifndef KESTROW_PAPER_GEOMLOOP_H
#define KESTROW_PAPER_GEOMLOOP_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The structure tables read loops in list form (the number of data names,
// the names, then the values row by row). This reads such a list into rows
// of fields, the part every table reader shares.
namespace geomLoop
{

struct Rows {
    QList<QStringList> rows; // complete rows only; one trimmed value per field
    QVector<bool> present;   // per field: the loop has a column for it
};

// How a row's values are given: trimmed, or as the list holds them with an
// empty value read as "." (as CifLoop reads a loop).
enum class Values { Trimmed, AsListed };

// fieldOf maps a trimmed data name to the index of its field, or -1 for a
// column nobody reads; a later column of the same field replaces an earlier
// one. Fields without a column stay empty. A last row that stops short is
// dropped. A count that is not a positive number gives no rows at all, so a
// malformed list is never split into columns.
Rows read(const QStringList &loop, int fieldCount, const std::function<int(const QString &)> &fieldOf,
          Values values = Values::Trimmed);

// fieldOf for names compared exactly with the given list (field = position).
std::function<int(const QString &)> exactNames(const QStringList &names);
// fieldOf for names compared in any case, as CifLoop looks them up.
std::function<int(const QString &)> namesInAnyCase(const QStringList &names);

// A site-symmetry code as read: white space runs reduced to one blank, each
// blank turned into "_", so "2 655" and "2_655" are one code.
QString symmetryCodeAsRead(const QString &value);

// A row of a geometry list is published when its flag begins with "y" in
// either case; the supplementary listing ("sup") lists every row.
bool published(const QString &flag, const QString &mode);
// In the supplementary listing the flagged rows ("y", "yes") are shaded.
bool shaded(const QString &flag, const QString &mode);

} // namespace geomLoop

#endif
