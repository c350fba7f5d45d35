#ifndef KESTROW_BENCH_BENCHFILES_H
#define KESTROW_BENCH_BENCHFILES_H

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

// The files of the benchmarks that run whole jobs: the CIFs written for
// them and the PDFs they make, read back.
namespace benchFiles
{

// Writes bytes as the whole file at path; false when they could not all be
// written.
inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The text of a PDF as pdftotext reads it; empty when it cannot be read.
inline QString pdfText(const QString &pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(300000))
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace benchFiles

#endif
