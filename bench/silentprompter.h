#ifndef KESTROW_BENCH_SILENTPROMPTER_H
#define KESTROW_BENCH_SILENTPROMPTER_H

#include "services/prompter.h"

#include <QDialog>

// Nobody answers: every question takes its escape button, every dialog is
// rejected and no progress is shown, so that a benchmark never waits for a
// person.
class silentPrompter : public prompter
{
public:
    int ask(QWidget *, QMessageBox::Icon, const QString &, const QString &, const QStringList &, int,
            int escapeIndex) override
    {
        return escapeIndex;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return QString(); }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return QString(); }
    int exec(QDialog *) override { return QDialog::Rejected; }
    void showProgress(QProgressDialog *) override {}
};

#endif
