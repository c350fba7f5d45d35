#ifndef KESTROW_TESTS_PREPRINT_PREPRINTFIXTURE_H
#define KESTROW_TESTS_PREPRINT_PREPRINTFIXTURE_H

#include "dialogs/logform.h"
#include "preprint/cifpreprintsc.h"
#include "testjob.h"
#include "testrunner.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

// The preprint layers (the interactive one and the plain one it derives
// from) bound to a document of CIF text, as the main window binds them to
// the CIF pane, with the block list filled and a folder for the page's files.
struct PreprintFixture {
    explicit PreprintFixture(const QString &text = QString())
    {
        document.setPlainText(text);
        layer.setTextEdit(&document);
        layer.datablocks = layer.getDatablocks();
    }

    QString log() const { return layer.messageLog->logText(); }
    // The output name of a paper called stem in the fixture's folder.
    QString output(const QString &stem = QStringLiteral("paper")) const
    {
        return folder.path() + QLatin1Char('/') + stem + QStringLiteral(".htm");
    }

    QWidget owner;
    QTextDocument document;
    cifPreprintsC layer{&owner};
    QTemporaryDir folder;
};

// The text of one of the repository's own fixtures.
inline QString ownFixtureText(const QString &name)
{
    QFile file(testrunner::ownFixture(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Runs a reader over text on its standard input; its exit status, and its
// error output in *errors, with the note of a run that did not end by its
// own exit.
inline jobStatus readWith(const QString &program, const QStringList &arguments, const QByteArray &text, QString *errors)
{
    QProcess process;
    const jobStatus status = testJob::run(process, program, arguments, text);
    *errors = QString::fromLocal8Bit(process.readAllStandardError()) + status.note;
    return status;
}

// Debian's own interpreter, which has the html5lib of the set-up script.
inline const QString html5Python = QStringLiteral("/usr/bin/python3");
// html5lib reads the page (on its standard input) as HTML5 would; of what it
// reports, the XHTML document type and the end tags of column elements are
// the page's XHTML form, every other finding is a fault.
inline const QString html5Parse = QStringLiteral(
    "import sys, html5lib\n"
    "parser = html5lib.HTMLParser()\n"
    "parser.parse(sys.stdin.buffer.read())\n"
    "faults = [e for e in parser.errors if e[1] != 'unknown-doctype' and not (e[1] == 'no-end-tag' and "
    "e[2].get('name') == 'col')]\n"
    "for e in faults: print(e, file=sys.stderr)\n"
    "sys.exit(1 if faults else 0)\n");

// The RTF read by unrtf into HTML: its exit status, its output in *html and
// its error output in *errors; -1 when unrtf does not run.
inline jobStatus readRtf(const QString &rtf, QString *html, QString *errors)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/paper.rtf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return jobStatus{-1, QStringLiteral("cannot write ") + path};
    file.write(rtf.toLatin1());
    file.close();
    QProcess reader;
    // unrtf writes the RTF's pictures into its working folder.
    reader.setWorkingDirectory(folder.path());
    const jobStatus status = testJob::run(reader, QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
    *html = QString::fromUtf8(reader.readAllStandardOutput());
    *errors = QString::fromLocal8Bit(reader.readAllStandardError()) + status.note;
    return status;
}

#endif
