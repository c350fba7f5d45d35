/*
 * Feeds argument lists to commandLine::parse and checks the kind of run it picks and the fields it
 * fills for that kind. The rows cover opening the window, the batch options and the arguments that
 * are refused. A row gives the expected value of each field, and dispatch compares them one by
 * one, stopping after the kind when that is Unknown.
 */
#include "app/commandline.h"

#include "testrunner.h"

#include <QDir>
#include <QTest>

// Needed for the kind to serve as a test column.
Q_DECLARE_METATYPE(commandLine::Kind)

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void dispatch_data();
    void dispatch();
};

void CommandLineTest::dispatch_data()
{
    // The arguments start after the program's own name: the first is the option or the file.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<commandLine::Kind>("kind");
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("mode");
    using L = QStringList;
    const QString none;
    QTest::newRow("no argument") << L{} << commandLine::Interactive << none << L{} << none << none;
    // The window moves to the folder the user last worked in before it opens
    // the file, so a file named from where the program was started is taken
    // from there at once.
    QTest::newRow("a CIF to open") << L{"paper.cif"} << commandLine::Interactive
                                   << QDir::current().absoluteFilePath(QStringLiteral("paper.cif")) << L{} << none
                                   << none;
    // A path that is already absolute passes through unchanged.
    QTest::newRow("a CIF by its whole path") << L{"/data/paper.cif"} << commandLine::Interactive << "/data/paper.cif"
                                             << L{} << none << none;
    // A known option without a file falls back to the window, and the option is not taken for a
    // file name.
    QTest::newRow("lone batch option is no file") << L{"-htmx"} << commandLine::Interactive << none << L{} << none
                                                  << none;
    QTest::newRow("lone unknown option") << L{"-bogus"} << commandLine::Unknown << none << L{} << none << none;
    QTest::newRow("unknown option with a file") << L{"-foo", "paper.cif"} << commandLine::Unknown << none << L{}
                                                << none << none;
    // Two arguments need an option in front; a second file is not dropped silently but makes the
    // whole line unknown.
    QTest::newRow("two files") << L{"a.cif", "b.cif"} << commandLine::Unknown << none << L{} << none << none;
    // In batch runs the file name stays as it was given, not made absolute as for the window.
    QTest::newRow("-htmm with the file only") << L{"-htmm", "paper.cif"} << commandLine::BatchList << "paper.cif"
                                              << L{} << none << none;
    QTest::newRow("-htmm with a list") << L{"-htmm", "paper.cif", "a", "b", "c"} << commandLine::BatchList
                                       << "paper.cif" << L{"a", "b", "c"} << none << none;
    // The list starts with a name built from the option's ending: f gives cifformsf, while f2
    // below gives cifforms2. The absent third argument becomes an empty entry.
    QTest::newRow("-htmmf") << L{"-htmmf", "paper.cif"} << commandLine::BatchList << "paper.cif"
                            << L{"cifformsf", ""} << none << none;
    QTest::newRow("-htmmf2 with a third argument") << L{"-htmmf2", "paper.cif", "out"} << commandLine::BatchList
                                                   << "paper.cif" << L{"cifforms2", "out"} << none << none;
    // The list has five entries here, the name and four arguments, with empty strings for those
    // not given.
    QTest::newRow("-htmmo3") << L{"-htmmo3", "paper.cif", "x"} << commandLine::BatchList << "paper.cif"
                             << L{"htmrtf3", "x", "", "", ""} << none << none;
    QTest::newRow("-htmmo ignores arguments past the sixth")
        << L{"-htmmo1", "p.cif", "a", "b", "c", "d", "e"} << commandLine::BatchList << "p.cif"
        << L{"htmrtf1", "a", "b", "c", "d"} << none << none;
    // It begins like the list option but is of another kind: the arguments after the file go to
    // second and mode instead of the list.
    QTest::newRow("-htmmz is no list option") << L{"-htmmz", "paper.cif", "a", "b"} << commandLine::BatchThreeString
                                              << "paper.cif" << L{} << "a" << "b";
    QTest::newRow("-htmboGeomEdit") << L{"-htmboGeomEdit", "paper.cif"} << commandLine::BatchOneFile << "paper.cif"
                                    << L{} << none << none;
    QTest::newRow("-htmPXb") << L{"-htmPXb", "paper.cif"} << commandLine::BatchOneFile << "paper.cif" << L{}
                             << none << none;
    QTest::newRow("-htmcoPdf") << L{"-htmcoPdf", "paper.cif"} << commandLine::BatchOneFile << "paper.cif" << L{}
                               << none << none;
    // The extra argument appears in none of the fields checked.
    QTest::newRow("-htmPP") << L{"-htmPP", "paper.cif", "-nolookup"} << commandLine::BatchOneFile << "paper.cif"
                            << L{} << none << none;
    // Here the mode is set by the option itself: "a" becomes second, and "b" does not replace
    // "C---".
    QTest::newRow("-htmSup") << L{"-htmSup", "paper.cif", "a", "b"} << commandLine::BatchThreeString << "paper.cif"
                             << L{} << "a" << "C---";
    QTest::newRow("-htmx") << L{"-htmx", "paper.cif"} << commandLine::BatchThreeString << "paper.cif" << L{}
                           << "" << "C-";
    // Unlike -htmSup, this option does not pass its extra argument on as second.
    QTest::newRow("-acceptedpdf with an extra argument")
        << L{"-acceptedpdf", "paper.cif", "extra"} << commandLine::BatchThreeString << "paper.cif" << L{} << ""
        << "C-";
}

void CommandLineTest::dispatch()
{
    QFETCH(QStringList, arguments);
    QFETCH(commandLine::Kind, kind);
    QFETCH(QString, cif);
    QFETCH(QStringList, list);
    QFETCH(QString, second);
    QFETCH(QString, mode);
    const commandLine line = commandLine::parse(arguments);
    QCOMPARE(line.kind, kind);
    // For an unknown line only the kind is promised, so the other columns of those rows are not
    // compared.
    if (kind == commandLine::Unknown)
        return;
    QCOMPARE(line.cif, cif);
    QCOMPARE(line.list, list);
    QCOMPARE(line.second, second);
    QCOMPARE(line.mode, mode);
}

KESTROW_TEST(CommandLineTest)
#include "commandlinetest.moc"
