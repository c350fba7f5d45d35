// bench_preprint: building the preprint of a three-block CIF of about 1 MB
// in the main window, in journal styles C and E.
//
//   bench_preprint [FILE]
//
// Without a file it writes a CIF of a publication block and three structure
// blocks of a 60-atom structure each (cell items, atom sites, anisotropic
// displacement parameters, bonds, angles and torsion angles) into a
// temporary folder. Each style is built five times; the median is printed.
// Target: under 1 s per build.

#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "silentprompter.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QTextDocument>
#include <QTextFrame>

#include "benchtiming.h"
#include "preprintcif.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// Targets missed, and results that show a measure measured nothing; either
// fails the benchmark.
int missed = 0;

const char *verdict(bool met)
{
    missed += met ? 0 : 1;
    return met ? "met" : "MISSED";
}

// A CIF edit of the second structure reaching its tables: an item of the
// experimental table replaced in place, and a bond whose block's geometry
// tables are built again and written by the fragment threads.
void tableTimings(cifedit &window)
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
    std::printf("CIF edit of an experimental-table item to its table: %.1f ms (target under 100 ms: %s)\n", item,
                verdict(item < 100));

    QTextFrame *bonds = window.datablocks.at(2).bondFrame;
    QString bond = QStringLiteral("C2 C3 1.391(2)");
    const double geometry = medianMilliseconds(9, [&]() {
        QTextCursor cursor = cif->find(bond, block, QTextDocument::FindCaseSensitively);
        const QString shown = QStringLiteral("1.4") + QString::number(10 + ++round);
        bond = QStringLiteral("C2 C3 ") + shown + QStringLiteral("(2)");
        cursor.insertText(bond);
        window.textEdit->setTextCursor(cursor);
        window.updatePreprintC(1);
        // Until the fragment thread's table stands in the frame.
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QTextCursor range(window.textEditV->document());
            range.setPosition(bonds->firstPosition());
            range.setPosition(bonds->lastPosition(), QTextCursor::KeepAnchor);
            if (range.selectedText().contains(shown))
                break;
        }
    });
    std::printf("CIF edit of a bond to its geometry tables: %.1f ms (target under 100 ms: %s)\n", geometry,
                verdict(geometry < 100));
}

// The two panes following each other on the built preprint: a CIF edit
// reaching its frame, a frame edit converted and written into the CIF, and
// the cost of one typed key in a frame.
void syncTimings(cifedit &window)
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
    std::printf("CIF edit to its frame: %.1f ms (target under 100 ms: %s)\n", cifToFrame, verdict(cifToFrame < 100));
    tableTimings(window);

    const double frameToCif = medianMilliseconds(9, [&]() {
        QTextCursor cursor(window.textEditV->document());
        cursor.setPosition(window.abstractFrame->lastPosition());
        cursor.insertText(QStringLiteral(" more"));
        window.textEditV->setTextCursor(cursor);
        const QString text =
            window.htmToCifTranslation(window.getTextFromFrame(window.abstractFrame), window.symbolFont);
        window.updateCif(text, QStringLiteral("BRELK"), QStringLiteral("_publ_section_abstract"));
    });
    std::printf("frame edit converted and written into the CIF: %.1f ms (target under 100 ms: %s)\n", frameToCif,
                verdict(frameToCif < 100));

    // A key: the character goes in and the changed frame is handed to the
    // converter thread, as on every cursor move after typing.
    window.forcePreprintSync = true;
    QTextCursor typing(window.textEditV->document());
    typing.setPosition(window.abstractFrame->lastPosition());
    const double key = medianMilliseconds(51, [&]() {
        typing.insertText(QStringLiteral("x"));
        window.textEditV->setTextCursor(typing);
    });
    std::printf("one key typed in a frame: %.2f ms (target under 5 ms: %s)\n", key, verdict(key < 5));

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
    std::printf("one key typed in a frame and copied into the CIF by the key hook: %.2f ms (target under 5 ms; "
                "%d of 51 keys copied: %s)\n",
                hookKey, copied, verdict(hookKey < 5 && copied == 51));
}

// The paper body following the CIF in style CE: a key typed inside one
// body value rewrites its frame; a move to another value rewrites every
// row; and the write-back of every edited section that ends "View preprint
// only".
void bodyTimings(cifedit &window)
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
    std::printf("body value edit in the CIF to its frame: %.1f ms (target under 100 ms: %s)\n", typed,
                verdict(typed < 100));
    int round = 0;
    const double moved = medianMilliseconds(9, [&]() {
        at(++round % 2 ? QStringLiteral("The text of section 3") : QStringLiteral("The text of section 15"));
        window.updatePreprintC(1);
    });
    std::printf("CIF cursor to another body value, every row rewritten: %.1f ms (target under 100 ms: %s)\n", moved,
                verdict(moved < 100));

    window.setMode(window.modeSixAction);
    const double writeBack = medianMilliseconds(5, [&]() {
        for (QTextFrame *frame : {window.abstractFrame, window.commentFrame}) {
            if (!frame)
                continue;
            QTextCursor cursor(window.textEditV->document());
            cursor.setPosition(frame->lastPosition());
            cursor.insertText(QStringLiteral(" more"));
        }
        window.updateAllTrov();
    });
    window.setMode(window.modeOneAction);
    std::printf("edited sections written back on leaving View preprint only: %.1f ms (target under 100 ms: %s)\n",
                writeBack, verdict(writeBack < 100));
}

} // namespace

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    silentPrompter silent;
    prompter::install(&silent);
    QTemporaryDir folder;
    QString path = application.arguments().value(1);
    if (path.isEmpty()) {
        path = folder.path() + QLatin1String("/bench.cif");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(preprintCif::benchCif());
    }
    cifeditSettings::setAppdir(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    cifeditSettings::setUsrfilepath(folder.path() + QLatin1String("/user/"));
    cifeditSettings::setCheckversion(QDate::currentDate().month() + 1);
    cifedit window(QCoreApplication::applicationFilePath(), path);
    window.quitApplicationOnClose = false;
    std::printf("CIF: %s, %lld bytes, %d blocks\n", qPrintable(path),
                static_cast<long long>(QFile(path).size()), window.datablocks.size());
    for (const char *mode : {"C", "E"}) {
        const double milliseconds =
            medianMilliseconds(5, [&]() { window.buildCPreprint(QLatin1String(mode), QString()); });
        std::printf("preprint in style %s: %.0f ms (target under 1000 ms: %s); %d table frames, %d characters\n", mode,
                    milliseconds,
                    verdict(milliseconds < 1000 && !window.tableFrames.isEmpty() &&
                            window.textEditV->document()->characterCount() > 1000),
                    window.tableFrames.size(), window.textEditV->document()->characterCount());
    }
    syncTimings(window);
    bodyTimings(window);
    if (qEnvironmentVariableIsSet("BENCH_PREPRINT_DUMP"))
        std::printf("%s\n", qPrintable(window.textEditV->toPlainText()));
    prompter::install(nullptr);
    return missed == 0 ? 0 : 1;
}
