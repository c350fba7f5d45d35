// bench_loopeditor: the loop editor on a large atom-site loop.
//
//   bench_loopeditor
//
// It builds the list form of an atom-site loop of 5 000 rows and ten
// columns (labels, type symbols, coordinates with s.u.'s, displacement
// parameters, occupancies and the enumerated flags), with definitions shaped
// like the core dictionary's (numbers with ranges, enumerations), opens the
// loop editor on it and writes the loop back, every value checked against
// its definition. Target: opening and writing back together under 0.5 s.
// The loop written back must hold every row as it was given, and a value
// out of its range in the last row must stop the writing and be named.
#include "dialogs/ciftablewidget.h"
#include "dialogs/loopform.h"

#include "benchreport.h"
#include "benchtiming.h"

#include <QApplication>

#include <cstdio>

namespace
{

const double targetSeconds = 0.5;
const int rows = 5000;

struct column {
    const char *name;
    const char *type;
    const char *enumeration;
    const char *range;
};

const column columns[] = {
    {"_atom_site_label", "char", "null", "null"},
    {"_atom_site_type_symbol", "char", "null", "null"},
    {"_atom_site_fract_x", "numb", "null", "null"},
    {"_atom_site_fract_y", "numb", "null", "null"},
    {"_atom_site_fract_z", "numb", "null", "null"},
    {"_atom_site_U_iso_or_equiv", "numb", "null", "0.0:10.0"},
    {"_atom_site_adp_type", "char", "Uani,\tUiso,\tUovl,\tUmpe,\tBani,\tBiso,\tBovl", "null"},
    {"_atom_site_occupancy", "numb", "null", "0.0:1.0"},
    {"_atom_site_calc_flag", "char", "d,\tcalc,\tc,\tdum", "null"},
    {"_atom_site_refinement_flags", "char", "S,\tG,\tR,\tD,\tT,\tU,\tP,\t.", "null"},
};

QStringList atomSiteLoop()
{
    QStringList list{QString::number(std::size(columns))};
    for (const column &entry : columns)
        list << QLatin1String(entry.name);
    const char *const elements[] = {"C", "N", "O", "H"};
    for (int row = 0; row < rows; ++row) {
        const QString element = QLatin1String(elements[row % 4]);
        const QString fraction = QStringLiteral("0.%1(%2)").arg(10000 + row * 7 % 89999).arg(row % 9 + 1);
        list << element + QString::number(row + 1) << element << fraction << fraction << fraction
             << QStringLiteral("0.0%1(2)").arg(row % 90 + 10) << (element == QLatin1String("H") ? "Uiso" : "Uani")
             << "1" << (element == QLatin1String("H") ? "calc" : "d") << (element == QLatin1String("H") ? "R" : ".");
    }
    return list;
}

// The value rows of a loop written as CIF text: every line after its names.
QStringList writtenRows(const QString &text)
{
    QStringList rows;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString row = line.simplified();
        if (!row.isEmpty() && row != QLatin1String("loop_") && !row.startsWith(QLatin1Char('_')))
            rows << row;
    }
    return rows;
}

QList<dicDataItem> definitions()
{
    QList<dicDataItem> items;
    for (const column &entry : columns) {
        dicDataItem item;
        item.dataName = QLatin1String(entry.name);
        item.type = QLatin1String(entry.type);
        item.enumeration = QLatin1String(entry.enumeration);
        item.enumerationRange = QLatin1String(entry.range);
        items << item;
    }
    return items;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    const QStringList loop = atomSiteLoop();
    QList<dicDataItem> items = definitions();
    QString written;
    bool ok = true;
    const double milliseconds = medianMilliseconds(5, [&]() {
        loopForm editor(nullptr, QStringLiteral("_atom_site_label"), QStringLiteral("b"), loop, items);
        written = editor.writeCifData(&ok);
    });
    const int width = int(std::size(columns));
    QStringList given;
    for (int row = 0; row < rows; ++row)
        given << loop.mid(1 + width + row * width, width).join(QLatin1Char(' '));
    const QStringList back = writtenRows(written);
    int same = 0;
    for (int row = 0; row < qMin(back.size(), given.size()); ++row)
        same += back.at(row) == given.at(row);
    report.check(QStringLiteral("the loop written back holds every row as given"),
                 ok && same == rows && back.size() == rows,
                 QStringLiteral("%1 of %2 rows the same, %3 written").arg(same).arg(rows).arg(back.size()));

    // An occupancy out of its range in the last row.
    QStringList faulty = loop;
    faulty[faulty.size() - 3] = QStringLiteral("1.5");
    bool faultyOk = true;
    loopForm editor(nullptr, QStringLiteral("_atom_site_label"), QStringLiteral("b"), faulty, items);
    const QString message = editor.writeCifData(&faultyOk);
    // The table's row 0 holds the data names; the editor selects the cell.
    const int row = editor.grid()->currentRow();
    const int column = editor.grid()->currentColumn();
    report.check(QStringLiteral("an occupancy of 1.5 in the last row stops the writing at its cell"),
                 !faultyOk && message.contains(QLatin1String("above maximum (1)")) && row == rows && column == 7,
                 QStringLiteral("%1 at row %2, column %3").arg(message, QString::number(row), QString::number(column)));
    report.atMost(QStringLiteral("loop editor on %1 atom sites, opened and written back, %2 characters (median of 5)")
                      .arg(rows)
                      .arg(written.size()),
                  milliseconds, targetSeconds * 1000, "ms");
    return report.exitCode();
}
