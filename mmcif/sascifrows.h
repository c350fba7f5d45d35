#ifndef KESTROW_MMCIF_SASCIFROWS_H
#define KESTROW_MMCIF_SASCIFROWS_H

#include "mmcif/sascif.h"

#include <QList>
#include <QString>
#include <QStringList>

class cif;

// What the scattering table gathers from a document, one list per
// category, each record keyed by the id that ties it to its owner (a scan
// by its result, a buffer by its sample, a model by its fit). Owns the
// records.
struct SasCategories {
    SasCategories() = default;
    SasCategories(const SasCategories &) = delete;
    SasCategories &operator=(const SasCategories &) = delete;
    ~SasCategories();

    QList<cifCatObj *> results, scans, beams, detectors, samples, buffers, entities, sequences, engineered, natural,
        references, fits, models;
};

// The cells and rows of the table's sections, shared by its builders.
namespace sasRows
{

// "<td>" + the CIF value escaped for HTML + "</td>".
QString cell(const QString &value);
// A value cell of the record's item (lower-case data name).
QString cell(const cifCatObj *record, const char *name);
// A value of the record's item, escaped for HTML.
QString html(const cifCatObj *record, const char *name);
inline const QString emptyCell = QStringLiteral("<td></td>");
// Left for the author to fill in.
inline const QString blankCell = QStringLiteral("<td> </td>");

// A number written in other units: the text times factor, with at most six
// significant digits; a text that is not a number stays as it is rather
// than becoming 0.
QString scaled(const QString &text, double factor);

// The records of a list whose key is id, in list order.
QList<const cifCatObj *> withKey(const QList<cifCatObj *> &records, const QString &id);

// Sample details (section a): the row headings and one result's cells.
QStringList sampleRows(const QString &nuBar, const QString &deltaRhoBar);
void addSampleCells(cif *doc, const SasCategories &lists, const cifCatObj &scan, QStringList *rows);

// Data collection (section b).
QStringList collectionRows();
void addCollectionCells(const SasCategories &lists, const cifCatObj &scan, QStringList *rows);

} // namespace sasRows

#endif
