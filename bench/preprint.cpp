// bench_preprint: building the preprint of a three-block CIF of about 1 MB
// in the main window, in journal styles C and E.
//
//   bench_preprint [FILE]
//
// Without a file it writes a CIF of a publication block and three structure
// blocks of a 60-atom structure each (cell items, atom sites, anisotropic
// displacement parameters, bonds, angles and torsion angles) into a
// temporary folder. Each style is built five times; the median is printed.
// Targets: under 320 ms per build, under 100 ms for an edit to reach the
// other pane, under 2 ms for a key typed. Each build must show the paper's title,
// abstract and sections and the structures' tables, and each edit must
// reach the other pane: the frame shows the CIF's new value, the CIF the
// frame's new text.

#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "silentprompter.h"
#include "windowbenchhome.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QTextDocument>
#include <QTextFrame>

#include "benchreport.h"
#include "benchtiming.h"
#include "preprintcif.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// The text of a frame of the preprint.
QString frameText(cifedit &window, QTextFrame *frame)
{
    if (!frame)
        return QString();
    QTextCursor range(window.textEditV->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    return range.selectedText();
}

// A CIF edit of the second structure reaching its tables: an item of the
// experimental table replaced in place, and a bond whose block's geometry
// tables are built again and written by the fragment threads.
void tableTimings(BenchReport &report, cifedit &window)
{
    QTextDocument *cif = window.textEdit->document();
    const int block = cif->find(QStringLiteral("data_s2")).position();
    QString cell = QStringLiteral("_cell_length_a 7.1234(3)");
    int round = 0;
    const double item = medianMilliseconds(9, [&]() {
        QTextCursor cursor = cif->find(cell, block, QTextDocument::FindCaseSensitively);
        cell = QStringLiteral("_cell_length_a 7.12") + QString::number(10 + ++round) + QStringLiteral("(3)");
        cursor.insertText(cell);
        window.textEdit->setTextCursor(cursor);
        window.updatePreprintC(1);
    });
    const QString shownCell = QStringLiteral("7.12%1 (3)").arg(10 + round);
    report.holds(QStringLiteral("CIF edit of an experimental-table item: the table shows the new value"),
                 window.textEditV->toPlainText(), {shownCell});
    report.atMost(QStringLiteral("CIF edit of an experimental-table item to its table (median of 9)"), item, 100, "ms");

    QTextFrame *bonds = window.datablocks.at(2).bondFrame;
    QString bond = QStringLiteral("C2 C3 1.391(2)");
    int shownRounds = 0;
    const double geometry = medianMilliseconds(9, [&]() {
        QTextCursor cursor = cif->find(bond, block, QTextDocument::FindCaseSensitively);
        const QString shown = QStringLiteral("1.4") + QString::number(10 + ++round);
        bond = QStringLiteral("C2 C3 ") + shown + QStringLiteral("(2)");
        cursor.insertText(bond);
        window.textEdit->setTextCursor(cursor);
        window.updatePreprintC(1);
        // Until the fragment thread's table stands in the frame; a table that
        // never comes is a failed check, not a benchmark that waits for ever.
        QElapsedTimer patience;
        patience.start();
        while (patience.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (frameText(window, bonds).contains(shown)) {
                ++shownRounds;
                break;
            }
        }
    });
    report.check(QStringLiteral("CIF edit of a bond: its geometry table shows the new distance"), shownRounds == 9,
                 QStringLiteral("%1 of 9 edits shown").arg(shownRounds));
    report.atMost(QStringLiteral("CIF edit of a bond to its geometry tables (median of 9)"), geometry, 100, "ms");
}

// The two panes following each other on the built preprint: a CIF edit
// reaching its frame, a frame edit converted and written into the CIF, and
// the cost of one typed key in a frame.
void syncTimings(BenchReport &report, cifedit &window)
{
    window.buildCPreprint(QStringLiteral("C"), QString());
    QTextDocument *cif = window.textEdit->document();
    int round = 0;
    const double cifToFrame = medianMilliseconds(9, [&]() {
        QTextCursor cursor = cif->find(QStringLiteral("The abstract"), 0, QTextDocument::FindCaseSensitively);
        cursor.insertText(QStringLiteral("The abstract") + QString::number(++round));
        window.textEdit->setTextCursor(cursor);
        window.updatePreprintC(1);
    });
    report.holds(QStringLiteral("CIF edit: the abstract's frame shows it"), frameText(window, window.abstractFrame),
                 {QStringLiteral("The abstract987654321.")});
    report.atMost(QStringLiteral("CIF edit to its frame (median of 9)"), cifToFrame, 100, "ms");
    tableTimings(report, window);

    const double frameToCif = medianMilliseconds(9, [&]() {
        QTextCursor cursor(window.textEditV->document());
        cursor.setPosition(window.abstractFrame->lastPosition());
        cursor.insertText(QStringLiteral(" more"));
        window.textEditV->setTextCursor(cursor);
        const QString text =
            window.htmToCifTranslation(window.getTextFromFrame(window.abstractFrame), window.symbolFont);
        window.updateCif(text, QStringLiteral("BRELK"), QStringLiteral("_publ_section_abstract"));
    });
    const QString nineMore = QStringLiteral("The abstract987654321.") + QString(QStringLiteral(" more")).repeated(9);
    report.holds(QStringLiteral("frame edit: the CIF holds the frame's new text"), cif->toPlainText(), {nineMore});
    report.atMost(QStringLiteral("frame edit converted and written into the CIF (median of 9)"), frameToCif, 100, "ms");

    // A key: the character goes in and the changed frame is handed to the
    // converter thread, as on every cursor move after typing.
    window.forcePreprintSync = true;
    QTextCursor typing(window.textEditV->document());
    typing.setPosition(window.abstractFrame->lastPosition());
    const double key = medianMilliseconds(51, [&]() {
        typing.insertText(QStringLiteral("x"));
        window.textEditV->setTextCursor(typing);
    });
    report.atMost(QStringLiteral("one key typed in a frame (median of 51)"), key, 2, "ms");

    // A key the key hook puts into the CIF at once: typing goes on where the
    // last write of the frame left the CIF cursor.
    QTextCursor end(window.textEditV->document());
    end.setPosition(window.abstractFrame->lastPosition());
    window.textEditV->setTextCursor(end);
    window.updateCif(window.htmToCifTranslation(window.getTextFromFrame(window.abstractFrame), window.symbolFont),
                     QStringLiteral("BRELK"), QStringLiteral("_publ_section_abstract"));
    window.lastPreprintPosition = window.textEditV->textCursor().position();
    const int before = cif->characterCount();
    const double hookKey = medianMilliseconds(51, [&]() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
        QApplication::sendEvent(window.textEditV, &press);
    });
    window.forcePreprintSync = false;
    const int copied = cif->characterCount() - before;
    report.check(QStringLiteral("keys typed in a frame: the key hook copies each into the CIF"),
                 copied == 51 && cif->toPlainText().contains(QString(QLatin1Char('x')).repeated(51) +
                                                             QString(QLatin1Char('y')).repeated(51)),
                 QStringLiteral("%1 of 51 keys copied").arg(copied));
    report.atMost(QStringLiteral("one key typed in a frame and copied into the CIF by the key hook (median of 51)"),
                  hookKey, 2, "ms");
}

// The paper body following the CIF in style CE: a key typed inside one
// body value rewrites its frame; a move to another value rewrites every
// row; and the write-back of every edited section that ends "View preprint
// only".
void bodyTimings(BenchReport &report, cifedit &window)
{
    window.buildCPreprint(QStringLiteral("CE"), QString());
    QTextDocument *cif = window.textEdit->document();
    const auto at = [&](const QString &text) {
        QTextCursor cursor = cif->find(text, 0, QTextDocument::FindCaseSensitively);
        cursor.clearSelection();
        window.textEdit->setTextCursor(cursor);
        return cursor;
    };
    at(QStringLiteral("The text of section 7"));
    window.updatePreprintC(1);
    const double typed = medianMilliseconds(9, [&]() {
        QTextCursor cursor = at(QStringLiteral("The text of section 7"));
        cursor.insertText(QStringLiteral("x"));
        window.textEdit->setTextCursor(cursor);
        window.updatePreprintC(1);
    });
    report.holds(QStringLiteral("body value edit in the CIF: its frame shows it"), window.textEditV->toPlainText(),
                 {QStringLiteral("The text of section 7xxxxxxxxx, with")});
    report.atMost(QStringLiteral("body value edit in the CIF to its frame (median of 9)"), typed, 100, "ms");
    int round = 0;
    const double moved = medianMilliseconds(9, [&]() {
        at(++round % 2 ? QStringLiteral("The text of section 3") : QStringLiteral("The text of section 15"));
        window.updatePreprintC(1);
    });
    report.holds(QStringLiteral("CIF cursor moved between body values: every section still shown"),
                 window.textEditV->toPlainText(),
                 {QStringLiteral("The text of section 1, with"), QStringLiteral("The text of section 20, with")});
    report.atMost(QStringLiteral("CIF cursor to another body value, every row rewritten (median of 9)"), moved, 100,
                  "ms");

    window.setMode(window.modeSixAction);
    int rounds = 0;
    const double writeBack = medianMilliseconds(5, [&]() {
        for (QTextFrame *frame : {window.abstractFrame, window.commentFrame}) {
            if (!frame)
                continue;
            QTextCursor cursor(window.textEditV->document());
            cursor.setPosition(frame->lastPosition());
            cursor.insertText(QStringLiteral(" more"));
        }
        ++rounds;
        window.updateAllTrov();
    });
    window.setMode(window.modeOneAction);
    report.holds(QStringLiteral("sections edited in View preprint only: the CIF holds their new text"),
                 cif->toPlainText(),
                 {QStringLiteral("The comment.") + QString(QStringLiteral(" more")).repeated(rounds)});
    report.atMost(QStringLiteral("edited sections written back on leaving View preprint only (median of 5)"), writeBack,
                  100, "ms");
}

} // namespace

int main(int argc, char *argv[])
{
    const windowBenchHome home;
    QApplication application(argc, argv);
    silentPrompter silent;
    prompter::install(&silent);
    home.settleWindowSettings();
    QTemporaryDir folder;
    QString path = application.arguments().value(1);
    if (path.isEmpty()) {
        path = folder.path() + QLatin1String("/bench.cif");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(preprintCif::benchCif());
    }
    cifedit window(QCoreApplication::applicationFilePath(), path);
    window.quitApplicationOnClose = false;
    BenchReport report;
    std::printf("CIF: %s, %lld bytes, %d blocks\n", qPrintable(path),
                static_cast<long long>(QFile(path).size()), window.datablocks.size());
    // Styles C and E have no paper body; every structure shows its cell.
    const QStringList built{QStringLiteral("Three structures"), QStringLiteral("The abstract."),
                            QStringLiteral("a = 7.1234 (3) \u00c5"), QStringLiteral("O1\u2014C2\n1.390 (2)")};
    for (const char *mode : {"C", "E"}) {
        const double milliseconds =
            medianMilliseconds(5, [&]() { window.buildCPreprint(QLatin1String(mode), QString()); });
        if (application.arguments().size() < 2) {
            const QString text = window.textEditV->toPlainText();
            report.holds(QStringLiteral("preprint in style %1: the paper and the structures' tables").arg(mode), text,
                         built);
            report.check(
                QStringLiteral("preprint in style %1: the crystal data of each of the three structures").arg(mode),
                text.count(QStringLiteral("a = 7.1234 (3) \u00c5")) == 3,
                QStringLiteral("%1 cells").arg(text.count(QStringLiteral("a = 7.1234 (3) \u00c5"))));
        }
        report.check(QStringLiteral("preprint in style %1: its table frames").arg(mode), !window.tableFrames.isEmpty(),
                     QStringLiteral("%1 table frames, %2 characters")
                         .arg(window.tableFrames.size())
                         .arg(window.textEditV->document()->characterCount()));
        report.atMost(QStringLiteral("preprint in style %1 (median of 5)").arg(mode), milliseconds, 320, "ms");
    }
    // The edits look for the text of the generated CIF.
    if (application.arguments().size() < 2) {
        syncTimings(report, window);
        bodyTimings(report, window);
    }
    if (qEnvironmentVariableIsSet("BENCH_PREPRINT_DUMP"))
        std::printf("%s\n", qPrintable(window.textEditV->toPlainText()));
    prompter::install(nullptr);
    return report.exitCode();
}
