#ifndef KESTROW_APP_CIFREADERREPORT_H
#define KESTROW_APP_CIFREADERREPORT_H

#include "reader/zcifreport.h"

#include <QList>
#include <QString>

// The reader's findings as the HTML report that loading writes into the log
// window: errors, warnings and automatic corrections under bold headings,
// each finding with links to its data item or block and to its line. The
// finding's own text is shown as text, never as markup.
class cifReaderReport
{
public:
    // The framed report; *errorsText receives the errors section alone (empty
    // when there is none) and *show whether any section was written.
    static QString build(const QList<zCifReport> &reports, QString *errorsText, bool *show);
};

#endif
