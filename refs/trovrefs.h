#ifndef KESTROW_REFS_TROVREFS_H
#define KESTROW_REFS_TROVREFS_H

#include "common/cifrefutil.h"

#include <QString>
#include <QStringList>

// The reference-list checker that the main window's reference layer owns.
// For now it stands directly on the reference base class, with the signal
// through which a finished check reaches the main window; the journal-title
// and reference-parser layers between them, and the check itself, come in
// place.
class trovRefs : public cifRefUtil
{
    Q_OBJECT

public:
    // dataFolder "/data" stands for the folder "data" beside the program.
    trovRefs(const QString &dataFolder, QObject *parent);

signals:
    void kestrowRefsDone(const QString report, const QString sgml, const QStringList references,
                         const QStringList queries, const QString options);
};

#endif
