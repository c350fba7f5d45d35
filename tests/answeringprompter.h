#ifndef KESTROW_TESTS_ANSWERINGPROMPTER_H
#define KESTROW_TESTS_ANSWERINGPROMPTER_H

#include "services/prompter.h"

#include <QDialog>
#include <QList>
#include <QProgressDialog>
#include <QStringList>

#include <functional>

// A prompter that answers from a script, so that no test waits for a
// person: it installs itself for its lifetime, records every question, and
// answers message boxes with the queued button indexes (the escape button
// when none is queued), file dialogs with the queued names (empty when none
// is queued) and modal dialogs with onDialog (reject when it is not set);
// progress dialogs run unseen.
class answeringPrompter : public prompter
{
public:
    struct Question {
        QString title;
        QString text;
        QStringList buttons;
    };

    answeringPrompter() { prompter::install(this); }
    ~answeringPrompter() override { prompter::install(nullptr); }

    int ask(QWidget *, QMessageBox::Icon, const QString &title, const QString &text, const QStringList &buttons,
            int, int escapeIndex) override
    {
        asked.append({title, text, buttons});
        if (onAsk)
            onAsk(asked.last());
        return answers.isEmpty() ? escapeIndex : answers.takeFirst();
    }
    QString openFileName(QWidget *, const QString &caption, const QString &folder, const QString &filter) override
    {
        fileDialogs.append(caption + QLatin1Char('|') + folder);
        filters.append(filter);
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &start, const QString &filter) override
    {
        fileDialogs.append(caption + QLatin1Char('|') + start);
        filters.append(filter);
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    int exec(QDialog *dialog) override
    {
        dialogsRun.append(QString::fromLatin1(dialog->metaObject()->className()));
        return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
    }
    // A progress dialog is not shown: its label is recorded, and onProgress
    // may cancel it (a 0 ms timer that cancels does so once the work first
    // lets events run).
    void showProgress(QProgressDialog *dialog) override
    {
        progressShown.append(dialog->labelText());
        if (onProgress)
            onProgress(dialog);
    }

    // The texts of all questions asked so far.
    QStringList texts() const
    {
        QStringList all;
        for (const Question &question : asked)
            all.append(question.text);
        return all;
    }

    QList<Question> asked;
    QList<int> answers;
    QStringList files;
    QStringList fileDialogs;
    QStringList filters; // the file dialogs' filters, in the same order
    QStringList dialogsRun;
    std::function<int(QDialog *)> onDialog;
    QStringList progressShown;
    std::function<void(QProgressDialog *)> onProgress;
    // Called with each question as it is asked, before it is answered.
    std::function<void(const Question &)> onAsk;
};

#endif
