#ifndef KESTROW_REFS_TROVREFS_H
#define KESTROW_REFS_TROVREFS_H

#include "refs/cifrefs.h"

#include <QString>
#include <QStringList>

// The reference-list checker that the main window's reference layer owns.
// For now it holds the signal through which a finished check reaches the
// main window; the check itself, and the loading of the journal table, come
// in place.
class trovRefs : public cifRefs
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
