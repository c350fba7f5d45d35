/*
 * Turns site-symmetry codes into operations for 230 space groups and compares each result with the
 * listed one as twelve numbers, so spelling and term order do not matter. The data file is read
 * into one record per group. For each group its operations are loaded into a single shared
 * geometry object first, because its codes are looked up in whatever list was loaded last.
 * Mismatches are gathered over the whole run and reported together at the end.
 */
#include "geomfixture.h"

#include <QRegExp>
#include <QTest>
#include <QVector>

#include <cmath>

namespace
{

// An operation as numbers: for each coordinate the coefficients of x, y
// and z and the translation, so that "-x+3/2" and "-x+1.5" compare equal.
using Operation = QVector<double>;

// Row c of the result starts at index c * 4. "-x+3/2,y,z" gives -1 0 0 1.5, then 0 1 0 0, then 0 0
// 1 0. Blanks are dropped first, and anything but three coordinates is refused.
bool parseOperation(const QString &text, Operation *operation)
{
    const QStringList coordinates = QString(text).remove(QLatin1Char(' ')).split(QLatin1Char(','));
    if (coordinates.size() != 3)
        return false;
    operation->fill(0.0, 12);
    QRegExp term(QStringLiteral("([+-]?)([0-9./]*)([xyz]?)"));
    for (int c = 0; c < 3; ++c) {
        const QString &coordinate = coordinates.at(c);
        int position = 0;
        while (position < coordinate.size()) {
            // Every part of the expression is optional, so it can match nothing at all. Refusing
            // an empty match ends the loop on a foreign character, and comparing the position
            // stops indexIn from skipping ahead over one.
            if (term.indexIn(coordinate, position) != position || term.matchedLength() == 0)
                return false;
            const double sign = term.cap(1) == QLatin1String("-") ? -1 : 1;
            const QString number = term.cap(2);
            double value = 1;
            if (number.contains(QLatin1Char('/')))
                value = number.section('/', 0, 0).toDouble() / number.section('/', 1, 1).toDouble();
            else if (!number.isEmpty())
                value = number.toDouble();
            const QString variable = term.cap(3);
            // x, y and z fall on columns 0 to 2, a bare number on the translation column 3. Adding
            // rather than assigning lets several terms share a coordinate, as in "x-y+1/3".
            const int column = variable.isEmpty() ? 3 : variable.at(0).unicode() - 'x';
            (*operation)[c * 4 + column] += sign * value;
            position += term.matchedLength();
        }
    }
    return true;
}

struct SpaceGroup {
    QString name;
    QStringList operations;
    QList<QPair<QString, QString>> codes; // code, the operation it denotes
};

// A file that cannot be opened gives an empty list, which the test then rejects by its count of
// groups. Lines with another beginning are skipped.
QList<SpaceGroup> readGroups(const QString &fileName)
{
    QList<SpaceGroup> groups;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("group "))) {
            groups << SpaceGroup{line.mid(6), {}, {}};
        } else if (line.startsWith(QLatin1String("op ")) && !groups.isEmpty()) {
            groups.last().operations << line.mid(3);
        } else if (line.startsWith(QLatin1String("code ")) && !groups.isEmpty()) {
            // Fields are cut at single blanks, so the operation on a code line must be written
            // without any.
            groups.last().codes << qMakePair(line.section(' ', 1, 1), line.section(' ', 2, 2));
        }
    }
    return groups;
}

} // namespace

// The operations that site-symmetry codes denote, checked against those that
// a well-kept crystallographic library gives for every space group (the data
// file is written by tools/symcodedata.py).
class GeomSymcodePeerTest : public QObject
{
    Q_OBJECT

private slots:
    void allSpaceGroups();
};

void GeomSymcodePeerTest::allSpaceGroups()
{
    const QList<SpaceGroup> groups = readGroups(testrunner::ownFixture("paper/symcodes.txt"));
    QCOMPARE(groups.size(), 230);

    GeomFixture f;
    int checked = 0;
    QStringList faults;
    for (const SpaceGroup &group : groups) {
        QStringList values;
        // The number before the underscore in a code refers to these positions, counted from 1.
        for (int i = 0; i < group.operations.size(); ++i)
            values << QString::number(i + 1) << group.operations.at(i);
        f.geom.getSymCodes(listForm({"_space_group_symop_id", "_space_group_symop_operation_xyz"}, values));
        for (const auto &code : group.codes) {
            const QString ours = f.geom.transformSymcode(code.first);
            Operation actual;
            Operation expected;
            QVERIFY2(parseOperation(code.second, &expected), qPrintable(code.second));
            bool same = parseOperation(ours, &actual);
            // A result that does not parse counts as a mismatch too. The tolerance absorbs
            // rounding, since 2/3 and a decimal near it need not be the same double.
            for (int i = 0; same && i < 12; ++i)
                same = std::fabs(actual.at(i) - expected.at(i)) < 1e-9;
            if (!same)
                faults << group.name + " " + code.first + ": " + ours + " (expected " + code.second + ")";
            ++checked;
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join("\n")));
    // Without a lower limit, a data file with all its groups but hardly any codes would pass.
    QVERIFY(checked > 4000);
}

KESTROW_TEST(GeomSymcodePeerTest)
#include "geomsymcodepeertest.moc"
