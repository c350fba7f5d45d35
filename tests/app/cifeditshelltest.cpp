#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QSpinBox>
#include <QFileOpenEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace
{

// Reads QObject's protected connection count of a signal.
class connectionCount : public QObject
{
public:
    static int of(QObject *sender, const char *signal)
    {
        return static_cast<connectionCount *>(sender)->receivers(signal);
    }
};

QStringList entryTexts(const QWidget *menuOrBar)
{
    QStringList texts;
    for (const QAction *action : menuOrBar->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class CifeditShellTest : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandReachesASlot();
    void menuBar();
    void menusAndToolbars();
    void recentFileEntries();
    void splitCyclesFourLayouts();
    void zoomStaysWithinBounds();
    void statusLine();
    void infoLinkAdvice();
    void fileOpenEvent();
    void commandsWithoutACifExplainThemselves();
};

void CifeditShellTest::everyCommandReachesASlot()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    const QList<QAction *> commands = window->findChildren<QAction *>();
    int checked = 0;
    for (QAction *action : commands) {
        if (action->isSeparator() || action->menu() || action->text().isEmpty() ||
            action->parent() == window->scaleMenu || action->actionGroup() == window->modeGroup ||
            action->objectName() == QLatin1String("_q_qtoolbarext"))
            continue;
        const bool recent = std::find(std::begin(window->recentCifActions), std::end(window->recentCifActions),
                                      action) != std::end(window->recentCifActions);
        const char *signal = action == window->highlightAction ? SIGNAL(toggled(bool)) : SIGNAL(triggered(bool));
        if (!recent && action->parent() == window)
            QVERIFY2(connectionCount::of(action, signal) > 0, qPrintable(action->text()));
        ++checked;
    }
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
    QCOMPARE(entryTexts(window->menuBar()), (QStringList{"&CIF", "&Edit", "&Preprint", "&Tools", "&Help"}));
    QCOMPARE(entryTexts(window->cifMenu),
             (QStringList{"&Open CIF", "Open recent CIF", "-", "&Save CIF", "Save &As...", "-", "Import CIF...",
                          "CIF blocks...", "-", "Print CIF", "-", "CIF highlighting options...", "-", "&Close",
                          "E&xit"}));
    QCOMPARE(entryTexts(window->editMenu),
             (QStringList{"Cu&t", "&Copy", "&Paste", "-", "&Undo", "&Redo", "-", "&Find"}));
    QCOMPARE(entryTexts(window->toolsMenu).size(), 20);
    QCOMPARE(entryTexts(window->helpMenu), (QStringList{"Help document", "&About Kestrow"}));
    QCOMPARE(entryTexts(window->generateMenu),
             (QStringList{"Zuna C preprint", "Zuna E preprint", "VexaData", "Zuna B preprint", "General preprint"}));
    QCOMPARE(entryTexts(window->cifPopupMenu),
             (QStringList{"Check CIF", "CIF dictionary", "Check citations", "Standard references", "&Find",
                          "Dictionary definition", "Permitted values", "Table wizard"}));
    QVERIFY(!window->permittedMenu->isEnabled());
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
        QCOMPARE(window->toolBarArea(const_cast<QToolBar *>(bar)), Qt::TopToolBarArea);
    }
    QVERIFY(window->toolBarBreak(window->editToolBar));
    QCOMPARE(entryTexts(window->cifToolBar), (QStringList{"&Open CIF", "&Save CIF"}));
    QCOMPARE(window->lineSpinBox->minimum(), 1);
    QCOMPARE(window->lineSpinBox->maximum(), 60000);
    QCOMPARE(window->blockComboBox->itemText(0), QStringLiteral("List of data blocks"));
    QVERIFY(window->blockComboBox->isEditable());
    QCOMPARE(window->generateButton->menu(), window->generateMenu);
    QCOMPARE(window->generateButton->popupMode(), QToolButton::MenuButtonPopup);
    QVERIFY(!window->generateButton->defaultAction());
    QCOMPARE(window->highlightButton->defaultAction(), window->highlightAction);
    QCOMPARE(entryTexts(window->highlightMenu), QStringList{"CIF highlighting options..."});
    for (QAction *hidden : {window->lookupRefAction, window->zunaEAction}) {
        for (QWidget *place : hidden->associatedWidgets())
            QVERIFY2(!qobject_cast<QMenu *>(place) && !qobject_cast<QToolBar *>(place), qPrintable(hidden->text()));
    }
}

void CifeditShellTest::recentFileEntries()
{
    windowFixture fixture;
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("/papers/p%1.cif").arg(i);
    cifeditSettings::setRecentcifs(twelve);
    cifedit *window = fixture.open();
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
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->textEdit->setFocus();
    QTRY_VERIFY(window->textEdit->hasFocus());
    for (int i = 0; i < 30; ++i)
        window->zoomInAction->trigger();
    QCOMPARE(window->cifFontSize, 24);
    for (int i = 0; i < 30; ++i)
        window->zoomOutAction->trigger();
    QCOMPARE(window->cifFontSize, 7);
    QVERIFY(!window->textEdit->document()->isModified());
}

void CifeditShellTest::statusLine()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("s.cif"), "data_s\n_cell_length_a 5\n"));
    window->statusInterval = 100;
    window->logmsg(QStringLiteral("first <a href=\"12\">position</a>"), 1);
    QCOMPARE(window->statusLabel->text(), QStringLiteral("first <a href=\"12\">position</a>"));
    window->statusClicked();
    QCOMPARE(window->textEdit->textCursor().selectionStart(), 12);
    QTRY_VERIFY(window->statusLabel->text().isEmpty());
    window->logmsg(QStringLiteral("a message of level 2"), 2);
    QVERIFY(window->statusLabel->text().isEmpty());
    QVERIFY(window->statusTimer->isActive());
}

void CifeditShellTest::infoLinkAdvice()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    QVERIFY(window->helpInfo.isEmpty());
    window->textEditV_anchorClicked(QPoint(10, 10), QStringLiteral("zunaCifINFO _funding"));
    QCOMPARE(window->helpInfo.size(), 15);
    QVERIFY(window->helpInfo.value(QStringLiteral("_publ_body_")).startsWith(QLatin1String("<p>Recommended")));
    QVERIFY(window->helpInfo.value(QStringLiteral("_publ_body_e")).contains(
        QLatin1String("literature ranges.<br /><b>Synthesis")));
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
    QCoreApplication::sendEvent(qApp, &event);
    QCOMPARE(window->currentFile, path);
}

void CifeditShellTest::commandsWithoutACifExplainThemselves()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    QVERIFY(window->saveAs());
    QVERIFY(!window->save());
    QVERIFY(window->maybeSave());
    window->zoomInAction->trigger();
    QCOMPARE(window->cifFontSize, 10);
    QVERIFY(fixture.answers.asked.isEmpty());
    QVERIFY(fixture.answers.fileDialogs.isEmpty());
}

KESTROW_TEST(CifeditShellTest)
#include "cifeditshelltest.moc"
