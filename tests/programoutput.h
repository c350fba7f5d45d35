#ifndef KESTROW_TESTS_PROGRAMOUTPUT_H
#define KESTROW_TESTS_PROGRAMOUTPUT_H

#include <QProcess>
#include <QString>
#include <QStringList>

// What a program (pdftotext, pdfinfo, unrtf ...) writes to its standard
// output, as UTF-8; "" when it cannot be run or takes more than a minute.
inline QString programOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

#endif
