#ifndef KESTROW_PAPER_SYMMETRYCODE_H
#define KESTROW_PAPER_SYMMETRYCODE_H

#include <QList>
#include <QString>
#include <QStringList>

// One symmetry operation of any dimension: three coordinates, or more for a
// superspace operation (x1, x2, x3, x4, ...). terms, rotations and
// translations hold one entry per coordinate, in the same order.
struct SymmetryCode {
    QString operation; // lower case, no blanks, coordinates separated by bare commas
    QStringList terms;
    QStringList rotations;
    QStringList translations;
    QString id;
};

// Site-symmetry codes ("n_klm": an operation's id and one lattice-shift
// digit per coordinate, 5 meaning no shift) turned into operator text. The
// preprint's geometry tables and the table editors' checker share them, so a
// code reads the same in both.
namespace symmetryCodes
{

// The lattice shift of a translation digit: the digit minus 5 (0 is -5);
// 0 for a character that is not a digit.
int digitShift(QChar digit);
// A rotation part without a leading "+".
QString rotationPart(const QString &rotation);
// The translation of one coordinate moved by a whole number of cells.
QString translationTerm(const QString &translation, int shift);

// The operator of the code, coordinates joined by ", " ("-x+1/2, y+1,
// -z+1/2"); a code without digits gives the operation's own text. Empty when
// there are no operations, the code is empty, "?" or ".", or no operation has
// its id. Notes, when given, receive "unknown" for an id no operation has and
// "digits" for each coordinate that the code's digits do not reach.
QString transform(const QString &code, const QList<SymmetryCode> &operations, QStringList *notes = nullptr);

} // namespace symmetryCodes

#endif
