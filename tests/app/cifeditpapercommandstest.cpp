#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/refform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

namespace
{

const QByteArray referencesCif = "data_paper\n"
                                 "_publ_section_references\n"
                                 ";\n"
                                 "Etter, M. C. (1990). Acc. Chem. Res. 23, 120--126.\n"
                                 ";\n";

} // namespace

// The paper commands of the main window: standard references, spelling of
// the preprint and adding an image.
class CifeditPaperCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void standardReferencesSearchTheSelection();
};

void CifeditPaperCommandsTest::standardReferencesSearchTheSelection()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), referencesCif));
    // The shipped standard list is read at start-up.
    QVERIFY(window->refDialog->references().size() > 5);
    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("Etter"));
    QVERIFY(!cursor.isNull());
    window->textEdit->setTextCursor(cursor);
    window->standardRefsAction->trigger();
    QVERIFY(window->refDialog->isVisible());
    QCOMPARE(window->refDialog->searchField()->text(), QStringLiteral("Etter"));
    QVERIFY(window->refDialog->referenceView()->toPlainText().startsWith(QLatin1String("\nEtter, M. C. (1990).")));

    // Two characters are no search: the list stays as it was.
    window->refDialog->showAllRefs();
    cursor.setPosition(cursor.selectionStart());
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
    window->textEdit->setTextCursor(cursor);
    window->standardRefsAction->trigger();
    QCOMPARE(window->refDialog->searchField()->text(), QStringLiteral("Etter"));
    QVERIFY(window->refDialog->referenceView()->toPlainText().startsWith(QLatin1String("Addison")));
}

KESTROW_TEST(CifeditPaperCommandsTest)
#include "cifeditpapercommandstest.moc"
