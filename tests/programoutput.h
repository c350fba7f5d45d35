#ifndef KESTROW_TESTS_PROGRAMOUTPUT_H
#define KESTROW_TESTS_PROGRAMOUTPUT_H

#include "testjob.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What a program (pdftotext, pdfinfo, unrtf ...) writes to its standard
// output, as UTF-8, given input on its standard input where there is one;
// "" when it does not end by its own exit, which the test's log then
// tells, since a check sees only the text.
inline QString programOutput(const QString &program, const QStringList &arguments,
                             const QByteArray *input = nullptr)
{
    QProcess process;
    const jobStatus status = input ? testJob::run(process, program, arguments, *input)
                                   : testJob::run(process, program, arguments);
    if (!status.note.isEmpty()) {
        qWarning("%s %s", qPrintable(program), qPrintable(status.note));
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

#endif
