/*
 * Drives the main window of the editor through Qt Test and checks its menus, tool bars, shortcuts,
 * layouts, zoom, status line, log and clipboard. Each test builds its own windowFixture and asks
 * it for a cifedit window, empty or loaded with a small CIF text, then triggers actions or calls
 * members directly and compares the resulting state. Two tests take their rows from a companion
 * _data slot. Tests that depend on keyboard focus, the active window or a timer first show the
 * window and wait in the event loop before they compare.
 */
#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "services/commandicons.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QActionGroup>
#include <QComboBox>
#include <QSpinBox>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QWidgetAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace
{

// Reads QObject's protected connection count of a signal.
class connectionCount : public QObject
{
public:
    // The signal has to be written with SIGNAL(), because receivers() expects the code character
    // which that macro puts in front of the signature. receivers() can be reached here because
    // connectionCount derives from QObject.
    static int of(QObject *sender, const char *signal)
    {
        return static_cast<connectionCount *>(sender)->receivers(signal);
    }
};

// Works for menus, menu bars and tool bars alike, since actions() belongs to QWidget. A separator
// becomes "-", so one list comparison covers texts, order and grouping. Hidden and disabled
// actions are listed too, and a submenu appears under its title.
QStringList entryTexts(const QWidget *menuOrBar)
{
    QStringList texts;
    for (const QAction *action : menuOrBar->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data is not a test itself
// but fills the table for the slot of the same name without that ending.
class CifeditShellTest : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandReachesASlot();
    void menuBar();
    void menusAndToolbars();
    void standardActionsTakeTheIconTheme_data();
    void standardActionsTakeTheIconTheme();
    void toolBarIconsArePictures();
    void recentFileEntries();
    void splitCyclesFourLayouts();
    void zoomStaysWithinBounds();
    void statusLine();
    void statusOfAValuePutRight();
    void wrongValueLoggedOnce();
    void infoLinkAdvice();
    void fileOpenEvent();
    void commandsWithoutACifExplainThemselves();
    void copyKeyCopiesTheActiveWindowsSelection_data();
    void copyKeyCopiesTheActiveWindowsSelection();
};

void CifeditShellTest::everyCommandReachesASlot()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    const QList<QAction *> commands = window->findChildren<QAction *>();
    int checked = 0;
    for (QAction *action : commands) {
        // Left out are separators, submenu titles and actions without text. The zoom percentages
        // and the mode actions are left out as well, because they are handled through one signal
        // of their menu or group, which is checked after the loop.
        if (action->isSeparator() || action->menu() || action->text().isEmpty() ||
            action->parent() == window->scaleMenu || action->actionGroup() == window->modeGroup ||
            action->objectName() == QLatin1String("_q_qtoolbarext"))
            continue;
        // The recent file entries are recognised by pointer. They skip the check in this loop and
        // are tested one by one further down.
        const bool recent = std::find(std::begin(window->recentCifActions), std::end(window->recentCifActions),
                                      action) != std::end(window->recentCifActions);
        // The highlighting command is watched through toggled(bool), so looking for a receiver of
        // triggered(bool) would fail although the command works.
        const char *signal = action == window->highlightAction ? SIGNAL(toggled(bool)) : SIGNAL(triggered(bool));
        if (!recent && action->parent() == window)
            QVERIFY2(connectionCount::of(action, signal) > 0, qPrintable(action->text()));
        // Counts what passed the filter above, including the recent entries and actions owned by
        // another object than the window, for which no connection was tested here.
        ++checked;
    }
    // The lower bound keeps the loop from passing with little or nothing to look at, for example
    // if the filter came to drop too much. New commands may raise the count freely.
    QVERIFY(checked >= 55);
    QCOMPARE(window->modeGroup->actions().size(), 6);
    QVERIFY(window->modeGroup->isExclusive());
    QVERIFY(connectionCount::of(window->modeGroup, SIGNAL(triggered(QAction *))) > 0);
    QVERIFY(connectionCount::of(window->scaleMenu, SIGNAL(triggered(QAction *))) > 0);
    QVERIFY(connectionCount::of(window->permittedMenu, SIGNAL(triggered(QAction *))) > 0);
    QVERIFY(connectionCount::of(window->blockComboBox, SIGNAL(textActivated(QString))) > 0);
    QVERIFY(connectionCount::of(window->lineSpinBox, SIGNAL(valueChanged(int))) > 0);
    for (QAction *recent : window->recentCifActions)
        QVERIFY(connectionCount::of(recent, SIGNAL(triggered(bool))) > 0);
    QCOMPARE(window->superscriptA->shortcut(), QKeySequence(Qt::SHIFT + Qt::Key_F2));
    QCOMPARE(window->editRedoAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QVERIFY(!window->modeTwoAction->isVisible());
    QVERIFY(!window->modeThreeAction->isVisible());
}

void CifeditShellTest::menuBar()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    // The texts are compared with their "&" markers, so moving a keyboard mnemonic to another
    // letter breaks these checks just as renaming an entry does.
    QCOMPARE(entryTexts(window->menuBar()), (QStringList{"&CIF", "&Edit", "&Preprint", "&Tools", "&Help"}));
    QCOMPARE(entryTexts(window->cifMenu),
             (QStringList{"&Open CIF", "Open recent CIF", "-", "&Save CIF", "Save &As...", "-", "Import CIF...",
                          "CIF blocks...", "-", "Print CIF", "-", "CIF highlighting options...", "-", "&Close",
                          "E&xit"}));
    QCOMPARE(entryTexts(window->editMenu),
             (QStringList{"Cu&t", "&Copy", "&Paste", "-", "&Undo", "&Redo", "-", "&Find"}));
    // Separators count towards the 20, since entryTexts() returns them as "-".
    QCOMPARE(entryTexts(window->toolsMenu).size(), 20);
    QCOMPARE(entryTexts(window->helpMenu), (QStringList{"Help document", "&About Kestrow"}));
    QCOMPARE(entryTexts(window->generateMenu),
             (QStringList{"Zuna C preprint", "Zuna E preprint", "VexaData", "Zuna B preprint", "General preprint"}));
    QCOMPARE(entryTexts(window->cifPopupMenu),
             (QStringList{"Check CIF", "CIF dictionary", "Check citations", "Standard references", "&Find",
                          "Dictionary definition", "Permitted values", "Table wizard"}));
    QVERIFY(!window->permittedMenu->isEnabled());
    // Compares pointers: the pane must hand out the very menu object the window built, not another
    // one with equal entries.
    QCOMPARE(window->textEdit->cifMenu(), window->cifPopupMenu);
    QCOMPARE(window->textEditV->htmMenu(), window->htmPopupMenu);
    QCOMPARE(entryTexts(window->scaleMenu), (QStringList{"200%", "175%", "150%", "140%", "130%", "120%", "110%",
                                                         "90%", "80%", "70%", "60%", "50%", "25%"}));
}

void CifeditShellTest::menusAndToolbars()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    const QList<QToolBar *> bars = window->findChildren<QToolBar *>();
    QCOMPARE(bars.size(), 5);
    for (const QToolBar *bar : bars) {
        QCOMPARE(bar->iconSize(), QSize(22, 22));
        // The cast is there for Qt versions in which toolBarArea() takes a non-const pointer; the
        // bar is not changed.
        QCOMPARE(window->toolBarArea(const_cast<QToolBar *>(bar)), Qt::TopToolBarArea);
    }
    QVERIFY(window->toolBarBreak(window->editToolBar));
    QCOMPARE(entryTexts(window->cifToolBar), (QStringList{"&Open CIF", "&Save CIF"}));
    QCOMPARE(window->lineSpinBox->minimum(), 1);
    QCOMPARE(window->lineSpinBox->maximum(), 60000);
    QCOMPARE(window->blockComboBox->itemText(0), QStringLiteral("List of data blocks"));
    QVERIFY(window->blockComboBox->isEditable());
    QCOMPARE(window->generateButton->menu(), window->generateMenu);
    // In this mode the arrow opens the menu while the button itself stays a separate command. With
    // no default action set, a new window has no preprint kind tied to the button yet.
    QCOMPARE(window->generateButton->popupMode(), QToolButton::MenuButtonPopup);
    QVERIFY(!window->generateButton->defaultAction());
    QCOMPARE(window->highlightButton->defaultAction(), window->highlightAction);
    QCOMPARE(entryTexts(window->highlightMenu), QStringList{"CIF highlighting options..."});
    // These three actions exist but must have no place in a menu or on a tool bar.
    // associatedWidgets() lists the widgets an action was added to; the window itself may be among
    // them, as it is neither a QMenu nor a QToolBar.
    for (QAction *hidden : {window->lookupRefAction, window->zunaEAction, window->zunaCAction}) {
        for (QWidget *place : hidden->associatedWidgets())
            QVERIFY2(!qobject_cast<QMenu *>(place) && !qobject_cast<QToolBar *>(place), qPrintable(hidden->text()));
    }
}

void CifeditShellTest::standardActionsTakeTheIconTheme_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("themeIcon");
    QTest::newRow("open") << "openAction" << "document-open";
    QTest::newRow("save") << "saveAction" << "document-save";
    QTest::newRow("cut") << "editCutAction" << "edit-cut";
    QTest::newRow("paste") << "editPasteAction" << "edit-paste";
    QTest::newRow("undo") << "editUndoAction" << "edit-undo";
    QTest::newRow("redo") << "editRedoAction" << "edit-redo";
    QTest::newRow("print") << "printPreprintAction" << "document-print";
    QTest::newRow("find") << "findAction" << "edit-find";
    QTest::newRow("bold") << "boldAction" << "format-text-bold";
}

// The standard actions show the desktop's icons; where the machine has no
// theme with them, the built-in pictures.
void CifeditShellTest::standardActionsTakeTheIconTheme()
{
    QFETCH(QString, action);
    QFETCH(QString, themeIcon);
    windowFixture fixture;
    cifedit *window = fixture.open();
    // Translates the action name of a data row into the window's member. A new row needs an entry
    // here as well: for an unknown name value() gives a null pointer, which the next statement
    // dereferences.
    const QMap<QString, QAction *> actions{
        {"openAction", window->openAction},         {"saveAction", window->saveAction},
        {"editCutAction", window->editCutAction},   {"editPasteAction", window->editPasteAction},
        {"editUndoAction", window->editUndoAction}, {"editRedoAction", window->editRedoAction},
        {"printPreprintAction", window->printPreprintAction}, {"findAction", window->findAction},
        {"boldAction", window->boldAction}};
    const QIcon icon = actions.value(action)->icon();
    QVERIFY(!icon.isNull());
    // With a theme icon available the action must carry its name, so the row "open" expects
    // "document-open". Without one the test accepts the built-in picture, provided the Adwaita
    // theme is not installed; if it is, the failed lookup counts as an error.
    if (QIcon::hasThemeIcon(themeIcon))
        QCOMPARE(icon.name(), themeIcon);
    else
        QVERIFY(QFileInfo::exists(QStringLiteral("/usr/share/icons/Adwaita/index.theme")) == false);
}

// Every command on the tool bars shows a picture of its own, not a tile of
// letters shared with another, and names itself in its tool tip.
void CifeditShellTest::toolBarIconsArePictures()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    // The button's default action may be null, as it is in a new window, so nulls are removed
    // before the list is used.
    QList<QAction *> shown{window->generateButton->defaultAction()};
    shown.removeAll(nullptr);
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        for (QAction *action : bar->actions()) {
            // A command without a picture (adding refinement details) shows its name.
            if (!action->isSeparator() && action->isVisible() && !qobject_cast<QWidgetAction *>(action) &&
                !action->icon().isNull())
                shown.append(action);
        }
    }
    QVERIFY(shown.size() >= 20);
    QHash<QByteArray, QString> pictures;
    for (QAction *action : qAsConst(shown)) {
        // Reduces the menu text to the plain name: "&Open CIF" becomes "Open CIF" and "Save
        // &As..." becomes "Save As". Qt derives a tool tip in the same way when none is set, so a
        // tool tip set by hand has to match this form.
        const QString name = action->text().remove(QLatin1Char('&')).remove(QLatin1String("...")).trimmed();
        QCOMPARE(action->toolTip(), name);
        // One common format makes the raw bytes comparable. ARGB32 takes four bytes a pixel, so
        // the rows have no padding whose content could differ between equal pictures.
        const QImage image = action->icon().pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
        // Counts the pixels that are more than half opaque. A picture of 22 by 22 has 484 of them,
        // and at least 26 must be inked, which rules out an empty or nearly empty icon.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        }
        QVERIFY2(inked > 25, qPrintable(name));
        // The byte array copies the pixels, so the key stays valid in the hash after the image is
        // gone.
        const QByteArray bits(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
        // The picture is the key and the command's name the value, so that a failure can name both
        // commands that look the same.
        QVERIFY2(!pictures.contains(bits), qPrintable(name + QLatin1String(" looks like ") + pictures.value(bits)));
        pictures.insert(bits, name);
    }
    QVERIFY(commandIcons::drawn(QStringLiteral("authors.png")));
    QVERIFY(commandIcons::drawn(QStringLiteral("ausave.png")));
}

void CifeditShellTest::recentFileEntries()
{
    windowFixture fixture;
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("/papers/p%1.cif").arg(i);
    // Stored before the window is opened, so that the list is already in the settings when the
    // menu is built.
    cifeditSettings::setRecentcifs(twelve);
    cifedit *window = fixture.open();
    // Twelve files are stored but the menu has ten places: p0.cif to p9.cif appear in their stored
    // order, p10.cif and p11.cif do not.
    QCOMPARE(entryTexts(window->recentMenu).size(), 10);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(window->recentCifActions[i]->text(), twelve.at(i));
        QVERIFY(window->recentCifActions[i]->isVisible());
    }
}

void CifeditShellTest::splitCyclesFourLayouts()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    // The layouts in the order the split command must produce them, one for each trigger. A
    // horizontal splitter puts its panes side by side, a vertical one above each other; widget 0
    // is the left or upper pane.
    const struct {
        QWidget *first;
        Qt::Orientation orientation;
    } expected[] = {{window->textEditV, Qt::Horizontal},
                    {window->textEditV, Qt::Vertical},
                    {window->cifSide, Qt::Vertical},
                    {window->cifSide, Qt::Horizontal}};
    for (const auto &layout : expected) {
        window->splitAction->trigger();
        QCOMPARE(window->splitter->widget(0), layout.first);
        QCOMPARE(window->splitter->orientation(), layout.orientation);
    }
    QCOMPARE(window->splitState, 1);
}

void CifeditShellTest::zoomStaysWithinBounds()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("z.cif"), "data_z\n_cell_length_a 5\n# Formatted by Kestrow\n"));
    window->show();
    QApplication::setActiveWindow(window);
    // Activation and focus arrive through the event loop, so both are awaited before the zoom
    // commands are triggered.
    QVERIFY(QTest::qWaitForWindowActive(window, testwaits::guardMs));
    window->textEdit->setFocus();
    QTRY_VERIFY(window->textEdit->hasFocus());
    // Thirty steps are more than needed: the limits 24 and 7 lie 17 points apart, so even
    // single-point steps run into them, and the further triggers must leave the size alone.
    for (int i = 0; i < 30; ++i)
        window->zoomInAction->trigger();
    QCOMPARE(window->cifFontSize, 24);
    for (int i = 0; i < 30; ++i)
        window->zoomOutAction->trigger();
    QCOMPARE(window->cifFontSize, 7);
    // Changing the font size must not count as an edit of the CIF.
    QVERIFY(!window->textEdit->document()->isModified());
}

void CifeditShellTest::statusLine()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("s.cif"), "data_s\n_cell_length_a 5\n"));
    // Shortened before the first message, so that the message expires well within the time
    // QTRY_VERIFY waits below.
    window->statusInterval = 100;
    window->logmsg(QStringLiteral("first <a href=\"12\">position</a>"), 1);
    QCOMPARE(window->statusLabel->text(), QStringLiteral("first <a href=\"12\">position</a>"));
    // The link target is a character position. In the file's text "data_s" and its line break take
    // positions 0 to 6 and the item starts at 7, so 12 is the underscore before "length". The
    // click has to come before the message expires.
    window->statusClicked();
    QCOMPARE(window->textEdit->textCursor().selectionStart(), 12);
    QTRY_VERIFY(window->statusLabel->text().isEmpty());
    window->logmsg(QStringLiteral("a message of level 2"), 2);
    // A level 1 message shows at once; one of level 2 leaves the label empty, while the timer is
    // running.
    QVERIFY(window->statusLabel->text().isEmpty());
    QVERIFY(window->statusTimer->isActive());
}

// A value's message in the status line goes once the value is put right;
// a message about another item stays.
void CifeditShellTest::statusOfAValuePutRight()
{
    windowFixture fixture;
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("s.cif"), "data_s\n_cell_length_a abc\n_cell_length_b xyz\n# Formatted by Kestrow\n"));
    // Asks for the item directly, so the label can be read right after the call without waiting
    // for an update.
    const auto check = [window](const char *dataName) {
        window->getCifData(QStringLiteral("BRELK"), QLatin1String(dataName), QString(), QString(), 1, 0, 0);
    };
    // find() returns a cursor with the match selected, so insertText() replaces the wrong value. A
    // failing QVERIFY leaves the lambda but not the test around it, which runs on and is still
    // reported as failed.
    const auto putRight = [window](const char *wrong) {
        QTextCursor found = window->textEdit->document()->find(QLatin1String(wrong));
        QVERIFY(!found.isNull());
        found.insertText(QStringLiteral("5.01"));
    };
    check("_cell_length_a");
    QVERIFY2(window->statusLabel->text().startsWith(QLatin1String("_cell_length_a abc should be a number")),
             qPrintable(window->statusLabel->text()));
    check("_cell_length_b");
    const QString aboutB = window->statusLabel->text();
    QVERIFY2(aboutB.startsWith(QLatin1String("_cell_length_b xyz should be a number")), qPrintable(aboutB));
    // The label now speaks of _cell_length_b. Finding _cell_length_a in order must not clear it,
    // hence the comparison with the complete earlier text.
    putRight("abc");
    check("_cell_length_a");
    QCOMPARE(window->statusLabel->text(), aboutB);
    putRight("xyz");
    check("_cell_length_b");
    QCOMPARE(window->statusLabel->text(), QString());
}

// A wrong value is logged once for its item and value: not again when the
// cursor comes back to it, and not once a keystroke while it is typed, when
// the line about the item follows the value to its last form.
void CifeditShellTest::wrongValueLoggedOnce()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("k.cif"),
        "data_k\n_cell_length_a abc\n_cell_length_b 5.0\n# Formatted by Kestrow\n" + shortCommunication));
    window->show();
    QApplication::setActiveWindow(window);
    window->textEdit->setFocus();
    QTRY_VERIFY(window->textEdit->hasFocus());
    // The cursor put after text, and each key typed there, as the author
    // does it: the preprint update runs after each.
    const auto typeAfter = [window](const QString &text, const QString &typed) {
        // The match is selected with the cursor at its end, so clearing the selection leaves the
        // cursor just behind the text. An empty second argument therefore moves the cursor without
        // typing.
        QTextCursor cursor = window->textEdit->document()->find(text);
        QVERIFY(!cursor.isNull());
        cursor.clearSelection();
        window->textEdit->setTextCursor(cursor);
        QTRY_VERIFY(!window->preprintUpdateTimer->isActive());
        // Waiting after each key gives the intermediate forms their own update. Typing "de" after
        // "abc" passes through "abcd" before "abcde"; without the wait, one update could cover
        // both keys and the test would prove less.
        for (const QChar c : typed) {
            QTest::keyClicks(window->textEdit, QString(c));
            QTRY_VERIFY(!window->preprintUpdateTimer->isActive());
        }
    };
    // The text behind the value is part of the search, so "abc" does not also match a line about
    // "abcde".
    const auto logged = [window](const char *value) {
        return window->logWindow->logText().count(QStringLiteral("_cell_length_a %1 should be a number").arg(
            QLatin1String(value)));
    };
    typeAfter(QStringLiteral("abc"), QString());
    QCOMPARE(logged("abc"), 1);
    // Moves away to the other item and back, with the value unchanged: the count must stay at one.
    typeAfter(QStringLiteral("5.0"), QString());
    typeAfter(QStringLiteral("abc"), QString());
    QCOMPARE(logged("abc"), 1);
    typeAfter(QStringLiteral("abc"), QStringLiteral("de"));
    QCOMPARE(logged("abcde"), 1);
    QCOMPARE(logged("abcd"), 0);
    QCOMPARE(logged("abc"), 0);
    // Here the search stops after "abc", so it also matches the line that now reads "abcde". One
    // match means the old line was changed, not joined by a second.
    QCOMPARE(window->logWindow->view()->toPlainText().count(QLatin1String("_cell_length_a abc")), 1);
}

void CifeditShellTest::infoLinkAdvice()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    QVERIFY(window->helpInfo.isEmpty());
    // The advice is filled in by the first click on an info link; until then helpInfo is empty.
    window->textEditV_anchorClicked(QPoint(10, 10), QStringLiteral("zunaCifINFO _funding"));
    QCOMPARE(window->helpInfo.size(), 15);
    QVERIFY(window->helpInfo.value(QStringLiteral("_publ_body_")).startsWith(QLatin1String("<p>Recommended")));
    QVERIFY(window->helpInfo.value(QStringLiteral("_publ_body_e")).contains(
        QLatin1String("literature ranges.<br /><b>Synthesis")));
    // Emptied first, so that entries left from the first click cannot hide what the second does.
    // The link word must match exactly: with one more letter it loads nothing.
    window->helpInfo.clear();
    window->textEditV_anchorClicked(QPoint(10, 10), QStringLiteral("zunaCifINFOX _funding"));
    QVERIFY(window->helpInfo.isEmpty());
}

void CifeditShellTest::fileOpenEvent()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    const QString path = fixture.file(QStringLiteral("desk.cif"), "data_d\n_cell_length_a 5\n");
    QFileOpenEvent event(path);
    // The event goes to the application object, not to the window, and must still open the file
    // there. sendEvent() returns after delivery, so the result can be read at once, and the event
    // may live on the stack.
    QCoreApplication::sendEvent(qApp, &event);
    QCOMPARE(window->currentFile, path);
}

void CifeditShellTest::commandsWithoutACifExplainThemselves()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    // With no CIF open the results differ: saveAs() and maybeSave() report true, save() reports
    // false.
    QVERIFY(window->saveAs());
    QVERIFY(!window->save());
    QVERIFY(window->maybeSave());
    window->zoomInAction->trigger();
    QCOMPARE(window->cifFontSize, 10);
    // None of the calls above may have put a question or opened a file dialog.
    QVERIFY(fixture.answers.asked.isEmpty());
    QVERIFY(fixture.answers.fileDialogs.isEmpty());
}

void CifeditShellTest::copyKeyCopiesTheActiveWindowsSelection_data()
{
    QTest::addColumn<bool>("inLog");
    QTest::addColumn<bool>("onButton"); // the key typed on a button of the window
    // The button is looked up in the log window, so onButton makes sense together with inLog. The
    // log window is open in the last row too, as the test shows it whatever the row says.
    QTest::newRow("log window") << true << false;
    QTest::newRow("log window, on one of its buttons") << true << true;
    QTest::newRow("CIF pane of the main window, the log window open") << false << false;
}

// Both windows bind Ctrl+C to their own copy; the key copies the selection
// of the window the user is in, whichever else is open.
void CifeditShellTest::copyKeyCopiesTheActiveWindowsSelection()
{
    QFETCH(bool, inLog);
    QFETCH(bool, onButton);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("k.cif"), "data_k\n_cell_length_a 5.123\n"));
    window->show();
    window->logWindow->addMessage(QStringLiteral("<p>Line 7: Duplicate data name _cell_length_a</p>"));
    window->logWindow->showLog();
    // The cast gives both branches of the conditional one type, as the two windows are of
    // different classes.
    QWidget *target = inLog ? static_cast<QWidget *>(window->logWindow) : window;
    QTextEdit *pane = inLog ? window->logWindow->view() : window->textEdit;
    QApplication::setActiveWindow(target);
    QVERIFY(QTest::qWaitForWindowActive(target, testwaits::guardMs));
    const QString wanted = inLog ? QStringLiteral("Duplicate data name") : QStringLiteral("5.123");
    QTextCursor cursor = pane->document()->find(wanted);
    QVERIFY(!cursor.isNull());
    pane->setTextCursor(cursor);
    // With the key typed on a button the pane has no focus but keeps its selection, and that
    // selection must still be copied.
    QWidget *typedOn = onButton ? static_cast<QWidget *>(window->logWindow->findChild<QPushButton *>()) : pane;
    QVERIFY(typedOn);
    typedOn->setFocus();
    // Known other text goes in first; otherwise a copy that did nothing could pass on what an
    // earlier row had left in the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("what the clipboard held"));
    QTest::keyClick(typedOn, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), wanted);
}

// The class has Q_OBJECT and is declared in a .cpp, so its moc output is included at the end,
// after the declaration it depends on.
KESTROW_TEST(CifeditShellTest)
#include "cifeditshelltest.moc"
