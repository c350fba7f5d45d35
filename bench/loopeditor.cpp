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
#include "dialogs/loopform.h"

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
    QApplication app(argc, argv);
    const QStringList loop = atomSiteLoop();
    QList<dicDataItem> items = definitions();
    int written = 0;
    bool ok = true;
    const double milliseconds = medianMilliseconds(5, [&]() {
        loopForm editor(nullptr, QStringLiteral("_atom_site_label"), QStringLiteral("b"), loop, items);
        const QString text = editor.writeCifData(&ok);
        written = text.size();
    });
    const bool met = ok && written > 0 && milliseconds / 1000.0 < targetSeconds;
    std::printf("loop editor on %d atom sites, opened and written back: %7.3f s, %d characters (target %.1f s: %s)\n",
                rows, milliseconds / 1000.0, written, targetSeconds, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
