// The batch forms of the main window: each does one conversion job inside
// its constructor, without a window. The jobs themselves come with the batch
// conversion modes; until then each constructor says so on standard error
// and leaves a non-zero exit status for main.
#include "app/cifedit.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

cifedit::cifedit(const QString &cif, const QStringList &options) : QMainWindow(nullptr), cifSgml(this)
{
    Q_UNUSED(cif);
    batchNotBuilt(options.value(0, QStringLiteral("-htmm")));
}

cifedit::cifedit(const QString &cif) : QMainWindow(nullptr), cifSgml(this)
{
    Q_UNUSED(cif);
    batchNotBuilt(QCoreApplication::arguments().value(1));
}

cifedit::cifedit(const QString &cif, const QString &second, const QString &mode)
    : QMainWindow(nullptr), cifSgml(this)
{
    Q_UNUSED(cif);
    Q_UNUSED(second);
    batchNotBuilt(QCoreApplication::arguments().value(1, mode));
}

void cifedit::batchNotBuilt(const QString &mode)
{
    modeE = false;
    modeCPlus = false;
    QTextStream err(stderr);
    err << "kestrow: the batch mode " << mode << " is not built yet\n";
    batchExitStatus = 2;
}
