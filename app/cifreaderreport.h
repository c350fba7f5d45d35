#ifndef KESTROW_APP_CIFREADERREPORT_H
#define KESTROW_APP_CIFREADERREPORT_H

#include "reader/zcifreport.h"

#include <QList>
#include <QString>

// The reader's findings as the HTML report that loading writes into the log
// window: errors, warnings and automatic corrections under bold headings,
// each finding with links to its data item or block and to its line as the
// CIF pane shows it, the file's line beside it where that differs. The
// finding's own text is shown as text, never as markup.
class cifReaderReport
{
public:
    // The framed report; *errorsText receives the errors section alone (empty
    // when there is none) and *show whether any section was written.
    static QString build(const QList<zCifReport> &reports, QString *errorsText, bool *show);

    // What the CIF 2.0 forms of a CIF read as CIF 1.1 make the reader say,
    // each said once: the first error on a value that begins with "[" is
    // followed by the line that only a file that declares CIF 2.0 reads
    // such a value as a list; with ddlmNames, two or more warnings that a
    // DDLm data name (one with a dot) is in no loaded dictionary become one,
    // where the first stood, that counts the names and names the first few.
    static void tellCif2FormsOnce(QList<zCifReport> *reports, bool ddlmNames);

    // The errors in one line of plain text, for a job without a log window:
    // their count and the first of them in reading order with its line in
    // the file ("2 errors; line 31: Duplicate data name _cell_length_a"); an error of
    // the whole text stands first only when none has a line. Empty when
    // there is no error: warnings and corrections are not counted.
    static QString errorsLine(const QList<zCifReport> &reports);
};

#endif
