#ifndef KESTROW_CONVERT_CHTHREAD_H
#define KESTROW_CONVERT_CHTHREAD_H

#include <QTextDocumentFragment>
#include <QThread>

// The single fragment worker of the main window that reports an index into
// the preprint's frame list. Nothing starts it: frame updates go through the
// three chThreadm workers. It stays so the main window's wiring of its
// signal to writeFragment holds.
class chThread : public QThread
{
    Q_OBJECT

public:
    explicit chThread(QObject *parent);
    ~chThread() override;

    QTextDocumentFragment builtFragment;

signals:
    void itsdone(const int index);
};

#endif
