#include "dialogs/dicform.h"
#include "dialogs/dicformsettings.h"

#include "reader/zcifdictionarycache.h"
#include "reader/zcifparser.h"

#include "answeringprompter.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

// The browser's window, block index, tree, side file and moves between
// pages, on the small DDL1 and DDL2 dictionaries of tests/fixtures/dic/.
class DicFormTest : public QObject
{
    Q_OBJECT

private slots:
    void shortName_data();
    void shortName();
    void ddl1IndexAndTree();
    void ddl2IndexAndTree();
    void headerLines_data();
    void headerLines();
    void bothLoadPathsGiveTheSameDocument();
    void unreadableFileWarnsAndDefinesNothing();
    void sideFileEntries();
    void history();
    void displayDicItemSelectsAndRecords();
    void followedLinkShowsItsFirstWord();
    void browserOnRealCoreDictionary();
    void openDictionary();
    void shippedDictionariesKnowEveryPublicName();
    void settingsOnLoadAndClose();
    void keptDefinitionsAnswerAsRead_data();
    void keptDefinitionsAnswerAsRead();
    void documentMadeOnDemandMatchesTheIndex();
    void carriageReturnsAreDropped();
    void keptDefinitionsNeedNoText();
    void dictionaryChangedBeforeItsTextIsRead();
    void readingShowsItsProgress_data();
    void readingShowsItsProgress();
    void cancelledReadLeavesTheBrowserAsItWas();

private:
    static QString fixture(const QString &name) { return testrunner::ownFixture(QStringLiteral("dic/") + name); }
    static QTreeWidget *tree(dicForm *form) { return form->findChild<QTreeWidget *>(QStringLiteral("dicTreeWidget")); }
    static QTextEdit *page(dicForm *form) { return form->findChild<QTextEdit *>(QStringLiteral("dicEdit")); }
    static QTreeWidgetItem *entry(dicForm *form, const QString &token);
};

QTreeWidgetItem *DicFormTest::entry(dicForm *form, const QString &token)
{
    for (const dicDataItemBlock &record : form->blocks()) {
        if (record.blockName == token)
            return record.treeItem;
    }
    return nullptr;
}

void DicFormTest::shortName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shortName");
    QTest::newRow("core") << "cif_core.dic" << "core";
    QTest::newRow("pdbx") << "cif_pdbx.dic" << "pdbx";
    QTest::newRow("match not at the start") << "mmcif_pdbx.dic" << "";
    QTest::newRow("no cif_ prefix") << "core.dic" << "";
}

void DicFormTest::shortName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, shortName);
    QTemporaryDir dir;
    QFile::copy(fixture(QStringLiteral("cif_tst.dic")), dir.filePath(fileName));
    dicForm form(nullptr, dir.filePath(fileName));
    QCOMPARE(form.shortName(), shortName);
    QCOMPARE(form.cifdicName(), fileName);
    QCOMPARE(form.windowTitle(), QStringLiteral("Kestrow dictionary - ") + fileName);
}

void DicFormTest::ddl1IndexAndTree()
{
    dicForm form(nullptr, fixture(QStringLiteral("cif_tst.dic")));
    QCOMPARE(form.dicDdlVersion(), 1);
    QStringList tokens;
    QStringList kinds;
    for (const dicDataItemBlock &record : form.blocks()) {
        tokens << record.blockName;
        kinds << record.blockKind;
        QCOMPARE(form.document()->findBlock(record.blockPosition).position(), record.blockPosition);
        QCOMPARE(record.treeItem->text(1), QString::number(record.blockPosition));
        QCOMPARE(record.treeItem->text(2), record.blockName);
    }
    // The header inside the text field is not indexed.
    QCOMPARE(tokens, (QStringList{"data_on_this_dictionary", "data_cell_[]", "data_cell_length_a",
                                  "data_cell_setting", "data_cell_volume", "data_cell_volume_",
                                  "data_atom_site_[tst]", "data_atom_site_aniso_U_"}));
    QCOMPARE(kinds, (QStringList{"cat", "cat", "kitten", "kitten", "kitten", "kitten", "cat", "kitten"}));
    QTreeWidget *view = tree(&form);
    QCOMPARE(view->headerItem()->text(0), QStringLiteral("8 dictionary items"));
    QCOMPARE(view->topLevelItemCount(), 3);
    QCOMPARE(view->topLevelItem(0)->text(0), QStringLiteral("data_on_this_dictionary"));
    QTreeWidgetItem *cell = view->topLevelItem(1);
    QCOMPARE(cell->text(0), QStringLiteral("cell_[]"));
    QCOMPARE(cell->child(0)->text(0), QStringLiteral("_cell_length_a"));
    QCOMPARE(view->topLevelItem(2)->child(0)->text(0), QStringLiteral("_atom_site_aniso_U_"));
    QCOMPARE(form.blocks().at(2).parentName, QStringLiteral("data_cell_[]"));
}

void DicFormTest::ddl2IndexAndTree()
{
    dicForm form(nullptr, fixture(QStringLiteral("cif_tst2.dic")));
    QCOMPARE(form.dicDdlVersion(), 2);
    QTreeWidget *view = tree(&form);
    // An item frame before its category frame stands at the top level.
    const dicDataItemBlock early = form.blocks().at(1);
    QCOMPARE(early.blockName, QStringLiteral("save__refine_b_iso.class"));
    QCOMPARE(early.parentName, QStringLiteral("refine_b_iso"));
    QVERIFY(!early.treeItem->parent());
    QCOMPARE(early.treeItem->text(0), QStringLiteral(".class"));
    QTreeWidgetItem *label = entry(&form, QStringLiteral("save__atom_site.label"));
    QCOMPARE(label->parent()->text(0), QStringLiteral("atom_site"));
    QCOMPARE(form.blocks().at(3).parentName, QStringLiteral("save_atom_site"));
    QCOMPARE(entry(&form, QStringLiteral("save__refine_b_iso.value"))->parent()->text(0),
             QStringLiteral("refine_b_iso"));
    QCOMPARE(view->headerItem()->text(0), QStringLiteral("7 dictionary items"));
}

void DicFormTest::headerLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("comment after the header") << "data_x  # note\n" << QStringList{"data_x"};
    QTest::newRow("value after the token") << "data_x value\n" << QStringList{};
    QTest::newRow("commented-out header") << "# data_x\n" << QStringList{};
    QTest::newRow("bare save_ ends a frame") << "save_\n" << QStringList{};
    QTest::newRow("unclosed text field hides the rest") << "data_a\n;\ndata_b\ndata_c\n" << QStringList{"data_a"};
    QTest::newRow("upper-case keyword") << "DATA_x\n" << QStringList{};
    QTest::newRow("empty file") << "" << QStringList{};
}

void DicFormTest::headerLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("cif_x.dic")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    dicForm form(nullptr, file.fileName());
    QStringList found;
    for (const dicDataItemBlock &record : form.blocks())
        found << record.blockName;
    QCOMPARE(found, tokens);
    QCOMPARE(form.dicDdlVersion(), 1);
    QCOMPARE(tree(&form)->headerItem()->text(0), QString::number(tokens.size()) + QStringLiteral(" dictionary items"));
}

void DicFormTest::bothLoadPathsGiveTheSameDocument()
{
    // Files named like the core dictionary are read in one step, the others
    // line by line; the index must not tell them apart.
    QTemporaryDir dir;
    QFile::copy(fixture(QStringLiteral("cif_tst.dic")), dir.filePath(QStringLiteral("cif_core.dic")));
    dicForm oneStep(nullptr, dir.filePath(QStringLiteral("cif_core.dic")));
    dicForm lineByLine(nullptr, fixture(QStringLiteral("cif_tst.dic")));
    QCOMPARE(oneStep.document()->toPlainText(), lineByLine.document()->toPlainText());
    QCOMPARE(oneStep.document()->blockCount(), lineByLine.document()->blockCount());
    QCOMPARE(oneStep.blocks().size(), lineByLine.blocks().size());
    for (int i = 0; i < oneStep.blocks().size(); ++i)
        QCOMPARE(oneStep.blocks().at(i).blockPosition, lineByLine.blocks().at(i).blockPosition);
}

void DicFormTest::unreadableFileWarnsAndDefinesNothing()
{
    answeringPrompter answers;
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("cif_gone.dic"));
    // Made for a CIF that names it, the browser shows no box: the main
    // window logs the reason once per load.
    dicForm form(nullptr, missing);
    QVERIFY(answers.asked.isEmpty());
    QVERIFY(!form.readError().isEmpty());
    QCOMPARE(form.cifdicName(), QStringLiteral("cif_gone.dic"));
    QVERIFY(form.blocks().isEmpty());
    QCOMPARE(form.getDictionaryData(QStringLiteral("_cell_length_a"), QString()).foundName,
             QStringLiteral("NOT FOUND"));
    QCOMPARE(form.displayDicItem(QStringLiteral("_cell_length_a")).toUpper(), QStringLiteral("NOT FOUND"));
}

void DicFormTest::sideFileEntries()
{
    dicForm form(nullptr, fixture(QStringLiteral("cif_tst.dic")));
    // Every entry whose name begins with the one asked, letter case counting.
    QCOMPARE(form.getKestrowInfo(QStringLiteral("_cell_length")),
             QStringLiteral("<p>_cell_length <br> note on the cell length</p>"
                            "<p>_cell_length_a <br>  first note on a</p>"));
    QCOMPARE(form.getKestrowInfo(QStringLiteral("_cell_volume")), QString()); // no text: not stored
    QCOMPARE(form.getKestrowInfo(QStringLiteral("_Cell_length_a")),
             QStringLiteral("<p>_Cell_length_a <br> note in capitals</p>"));
}

void DicFormTest::history()
{
    dicForm form(nullptr, fixture(QStringLiteral("cif_tst.dic")));
    QPushButton *back = form.findChild<QPushButton *>(QStringLiteral("backButton"));
    QPushButton *forward = form.findChild<QPushButton *>(QStringLiteral("fwdButton"));
    back->click(); // nothing to go back to
    QCOMPARE(form.currentHistoryIndex(), -1);

    QTreeWidgetItem *a = entry(&form, QStringLiteral("data_cell_[]"));
    QTreeWidgetItem *b = entry(&form, QStringLiteral("data_cell_length_a"));
    QTreeWidgetItem *c = entry(&form, QStringLiteral("data_cell_setting"));
    QTreeWidgetItem *d = entry(&form, QStringLiteral("data_atom_site_aniso_U_"));
    for (QTreeWidgetItem *item : {a, b, c})
        emit tree(&form)->itemClicked(item, 0);
    back->click();
    back->click();
    QVERIFY(page(&form)->toPlainText().startsWith(QStringLiteral("_cell_[]")));
    back->click(); // at the first entry
    QCOMPARE(form.currentHistoryIndex(), 0);
    emit tree(&form)->itemClicked(d, 0);
    QCOMPARE(form.history(), (QList<QTreeWidgetItem *>{a, b, c, d}));
    QCOMPARE(form.currentHistoryIndex(), 3);
    forward->click(); // at the last entry
    QCOMPARE(form.currentHistoryIndex(), 3);
    tree(&form)->setCurrentItem(d);
    back->click();
    QVERIFY(page(&form)->toPlainText().startsWith(QStringLiteral("_cell_setting")));
    QCOMPARE(tree(&form)->currentItem(), d); // the page moves, the tree does not
}

void DicFormTest::displayDicItemSelectsAndRecords()
{
    dicForm ddl2(nullptr, fixture(QStringLiteral("cif_tst2.dic")));
    const QString shown = ddl2.displayDicItem(QStringLiteral("  _atom_site.label "));
    QVERIFY(shown.contains(QLatin1String("<p><tt><b>_atom_site.label</b></tt></p>")));
    QTreeWidgetItem *label = entry(&ddl2, QStringLiteral("save__atom_site.label"));
    QCOMPARE(tree(&ddl2)->currentItem(), label);
    QVERIFY(label->parent()->isExpanded());
    ddl2.displayDicItem(QStringLiteral("_atom_site.label"));
    QCOMPARE(ddl2.history(), (QList<QTreeWidgetItem *>{label, label}));

    // A name the dictionary lacks changes neither tree nor history.
    QCOMPARE(ddl2.displayDicItem(QStringLiteral("_nothing_like_it")), QStringLiteral("Not found"));
    QCOMPARE(ddl2.history().size(), 2);
}

void DicFormTest::followedLinkShowsItsFirstWord()
{
    dicForm form(nullptr, fixture(QStringLiteral("cif_tst.dic")));
    QTextEdit *view = page(&form);
    view->setHtml(QStringLiteral("<p>see <a href=\"_cell_length_a other words\">this</a></p>"));
    QTextCursor cursor(view->document());
    cursor.setPosition(view->toPlainText().indexOf(QLatin1String("this")) + 2);
    view->setTextCursor(cursor);
    QVERIFY(view->toPlainText().startsWith(QStringLiteral("_cell_length_a")));
    QCOMPARE(tree(&form)->currentItem(), entry(&form, QStringLiteral("data_cell_length_a")));
    QCOMPARE(form.history().size(), 1);
    // Moving within plain text follows nothing.
    cursor = view->textCursor();
    cursor.setPosition(3);
    view->setTextCursor(cursor);
    QCOMPARE(form.history().size(), 1);
}

void DicFormTest::browserOnRealCoreDictionary()
{
    // The program's own core dictionary: its categories group their items.
    dicForm form(nullptr, QCoreApplication::applicationDirPath() + QStringLiteral("/dic/cif_core.dic"));
    QCOMPARE(form.dicDdlVersion(), 1);
    QTreeWidgetItem *cell = entry(&form, QStringLiteral("data_cell_[]"));
    QVERIFY(cell);
    QCOMPARE(entry(&form, QStringLiteral("data_cell_length_"))->parent(), cell);
    const dicDataItem length = form.getDictionaryData(QStringLiteral("_cell_length_b"), QString());
    QCOMPARE(length.foundName, QStringLiteral("_cell_length_b"));
    QCOMPARE(length.type, QStringLiteral("numb"));
    QVERIFY(form.displayDicItem(QStringLiteral("_refine_ls_shift/su_max")).contains(QLatin1String("Definition")));
    // The program's notes beside the dictionary reach the page.
    QVERIFY(form.displayDicItem(QStringLiteral("_exptl_crystal_colour"))
                .contains(QLatin1String("Kestrow processing information")));
}

void DicFormTest::shippedDictionariesKnowEveryPublicName()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(publicFolder, QStringLiteral("dic/ddl1"));
    const QString ours = QCoreApplication::applicationDirPath() + QStringLiteral("/dic/");
    QList<dicForm *> browsers;
    for (const char *file : {"cif_core.dic", "cif_pd.dic", "cif_ms.dic", "cif_rho.dic"})
        browsers.append(new dicForm(nullptr, ours + QLatin1String(file)));
    QStringList missing;
    int names = 0;
    for (const char *file : {"cif_core.dic", "cif_pd.dic", "cif_ms.dic", "cif_rho.dic", "cif_twinning.dic",
                             "cif_core_restraints.dic"}) {
        zCifParser publicReader(0, QString());
        QVERIFY(publicReader.loadDictionary(publicFolder + QLatin1Char('/') + QLatin1String(file)));
        for (const QString &name : publicReader.dictionary.uniqueKeys()) {
            ++names;
            const bool known = std::any_of(browsers.cbegin(), browsers.cend(), [&](dicForm *browser) {
                return browser->getDictionaryData(name, QString()).foundName == name;
            });
            if (!known)
                missing.append(name);
        }
    }
    qDeleteAll(browsers);
    QVERIFY(names > 1400);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

void DicFormTest::openDictionary()
{
    answeringPrompter answers;
    // A browser that holds a dictionary opens another one in a window of its own.
    dicForm form(nullptr, fixture(QStringLiteral("cif_tst.dic")));
    form.move(200, 150);
    answers.files << fixture(QStringLiteral("cif_tst2.dic"));
    form.findChild<QPushButton *>(QStringLiteral("openDicButton"))->click();
    QCOMPARE(answers.fileDialogs.value(0), QStringLiteral("Kestrow|") + QFileInfo(fixture(QString())).canonicalFilePath());
    const QList<dicForm *> others = form.findChildren<dicForm *>();
    QCOMPARE(others.size(), 1);
    QCOMPARE(others.at(0)->cifdicName(), QStringLiteral("cif_tst2.dic"));
    QCOMPARE(others.at(0)->pos(), form.pos() + QPoint(40, 40));
    QVERIFY(others.at(0)->isVisible());
    QCOMPARE(form.cifdicName(), QStringLiteral("cif_tst.dic"));

    // An empty browser loads the chosen dictionary itself; a cancelled dialog does nothing.
    dicForm empty(nullptr, QString());
    empty.findChild<QPushButton *>(QStringLiteral("openDicButton"))->click();
    QVERIFY(empty.blocks().isEmpty());
    answers.files << fixture(QStringLiteral("cif_tst2.dic"));
    empty.findChild<QPushButton *>(QStringLiteral("openDicButton"))->click();
    QCOMPARE(empty.cifdicName(), QStringLiteral("cif_tst2.dic"));
    QCOMPARE(empty.dicDdlVersion(), 2);
    QVERIFY(empty.findChildren<dicForm *>().isEmpty());
}

void DicFormTest::settingsOnLoadAndClose()
{
    dicFormSettings::setDicdir(QString());
    dicForm form(nullptr, fixture(QStringLiteral("cif_tst.dic")));
    QCOMPARE(dicFormSettings::dicdir(), QFileInfo(fixture(QString())).canonicalFilePath());
    form.resize(640, 480);
    form.move(120, 130);
    form.close();
    QCOMPARE(dicFormSettings::size(), QSize(640, 480));
    dicForm next(nullptr, QString());
    QCOMPARE(next.size(), QSize(640, 480));
    QCOMPARE(next.pos(), dicFormSettings::pos());
}

namespace
{

QStringList fieldsOf(const dicDataItem &record)
{
    return {record.dataName, record.foundName, record.type, record.typeConditions, QString::number(record.isList),
            record.enumeration, record.enumerationDefault, record.enumerationRange, record.definition,
            record.examples, record.programNote, record.extraValues.join('|'), record.categoryKeys.join('|'),
            QString::number(record.mandatory)};
}

// Every header of the dictionary as a data name, in the case written and in
// capitals, and names it does not define.
QStringList namesToAsk(const dicForm &form)
{
    QStringList names{"_no_such_name", " _cell_length_a ", "_cell_length_a_gt", "_atom_site_aniso_U_11"};
    for (const dicDataItemBlock &record : form.blocks()) {
        const QString name = QLatin1Char('_') + record.blockName.mid(5).remove(QRegExp("^_"));
        names << name << name.toUpper();
    }
    return names;
}

} // namespace

void DicFormTest::keptDefinitionsAnswerAsRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("DDL1 with notes") << "cif_tst.dic";
    QTest::newRow("DDL2") << "cif_tst2.dic";
}

void DicFormTest::keptDefinitionsAnswerAsRead()
{
    // The definitions one session read are kept in the dictionary cache
    // for the next; what they answer must be what reading gives, and notes
    // that changed make them void.
    QFETCH(QString, file);
    struct NoCacheAfterwards
    {
        ~NoCacheAfterwards() { ZCifDictionaryCache::setFolder(QString()); }
    } noCacheAfterwards;
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QVERIFY(QFile::copy(fixture(file), path));
    QFile::copy(fixture(file + ".info"), path + ".info");

    QList<QStringList> read;
    QStringList names;
    {
        dicForm form(nullptr, path);
        names = namesToAsk(form);
        for (const QString &name : qAsConst(names))
            read << fieldsOf(form.getDictionaryData(name, QString()));
    }
    ZCifDictionaryCache::setFolder(dir.filePath("cache"));
    for (int session = 0; session < 2; ++session) {
        dicForm form(nullptr, path);
        for (int k = 0; k < names.size(); ++k)
            QCOMPARE(fieldsOf(form.getDictionaryData(names.at(k), QString())), read.at(k));
    }
    QVERIFY(!QDir(dir.filePath("cache")).entryList(QDir::Files).isEmpty());

    QFile notes(path + ".info");
    QVERIFY(notes.open(QIODevice::Append));
    notes.write("\n_cell_volume\nA note added later.\n");
    notes.close();
    dicForm withNotes(nullptr, path);
    ZCifDictionaryCache::setFolder(QString());
    dicForm uncached(nullptr, path);
    for (const QString &name : qAsConst(names))
        QCOMPARE(fieldsOf(withNotes.getDictionaryData(name, QString())),
                 fieldsOf(uncached.getDictionaryData(name, QString())));
}

void DicFormTest::documentMadeOnDemandMatchesTheIndex()
{
    // The text document is made only when asked for; its blocks are the
    // lines the index and the look-ups count, a paragraph separator inside
    // a line included.
    QTemporaryDir dir;
    QFile file(dir.filePath("cif_x.dic"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString("data_on_this_dictionary\n_dictionary_name cif_x.dic\ndata_x_\n_name '_x_one'\n"
                       "_definition\n; one\u2029two\n;\ndata_x_two\n_name '_x_two'\n_type numb\n")
                   .toUtf8());
    file.close();
    dicForm form(nullptr, file.fileName());
    QCOMPARE(form.getDictionaryData("_x_two", QString()).type, QStringLiteral("numb"));
    QTextDocument *document = form.document();
    QVERIFY(document);
    QCOMPARE(document->blockCount(), 12);
    for (const dicDataItemBlock &record : form.blocks())
        QCOMPARE(document->findBlock(record.blockPosition).text().section(' ', 0, 0), record.blockName);
}

void DicFormTest::carriageReturnsAreDropped()
{
    // A dictionary written with CR LF line ends, or with a stray CR, reads
    // as the same file without any CR: same lines, same definitions.
    const QByteArray lines = "data_on_this_dictionary\n_dictionary_name cif_x.dic\ndata_x_\n_name '_x_one'\n"
                             "_type char\n_definition\n; one two\n;\n";
    QByteArray withReturns = lines;
    withReturns.replace("\n", "\r\n").replace("one two", "one\r two");
    QTemporaryDir dir;
    QList<QString> texts;
    QList<QStringList> definitions;
    for (const QByteArray &bytes : {lines, withReturns}) {
        QFile file(dir.filePath(QStringLiteral("cif_x%1.dic").arg(texts.size())));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        dicForm form(nullptr, file.fileName());
        definitions << fieldsOf(form.getDictionaryData("_x_one", QString()));
        QVERIFY(form.document());
        texts << form.document()->toPlainText();
    }
    QCOMPARE(texts.at(1), texts.at(0));
    QCOMPARE(definitions.at(1), definitions.at(0));
    QVERIFY(definitions.at(0).join(' ').contains(QLatin1String("one two")));
}

void DicFormTest::keptDefinitionsNeedNoText()
{
    // A browser whose look-ups the dictionary cache answers leaves the file
    // unread, so that a check of a large CIF does not wait for the whole
    // dictionary; shown, it reads it and its tree is there.
    struct NoCacheAfterwards {
        ~NoCacheAfterwards() { ZCifDictionaryCache::setFolder(QString()); }
    } noCacheAfterwards;
    QTemporaryDir dir;
    const QString path = dir.filePath("cif_tst.dic");
    QVERIFY(QFile::copy(fixture("cif_tst.dic"), path));
    ZCifDictionaryCache::setFolder(dir.filePath("cache"));
    QStringList names;
    QList<QStringList> read;
    int blocks = 0;
    {
        dicForm form(nullptr, path);
        names = namesToAsk(form);
        blocks = form.blocks().size();
        for (const QString &name : qAsConst(names))
            read << fieldsOf(form.getDictionaryData(name, QString()));
    }
    QVERIFY(blocks > 0);

    dicForm form(nullptr, path);
    auto *tree = form.findChild<QTreeWidget *>("dicTreeWidget");
    QVERIFY(tree);
    for (int k = 0; k < names.size(); ++k)
        QCOMPARE(fieldsOf(form.getDictionaryData(names.at(k), QString())), read.at(k));
    QCOMPARE(tree->topLevelItemCount(), 0);
    form.show();
    QVERIFY(tree->topLevelItemCount() > 0);
    QCOMPARE(form.blocks().size(), blocks);
}

void DicFormTest::dictionaryChangedBeforeItsTextIsRead()
{
    // With a cache, loading only stamps the file and its text is read when
    // a look-up first needs it. A file rewritten in between is the one
    // answered from then on, and its cache is never filled with definitions
    // of the old file or the old one's with those of the new.
    struct NoCacheAfterwards {
        ~NoCacheAfterwards() { ZCifDictionaryCache::setFolder(QString()); }
    } noCacheAfterwards;
    QTemporaryDir dir;
    const QString path = dir.filePath("cif_x.dic");
    const auto write = [&path](const char *oneType, const char *twoType) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("data_on_this_dictionary\n_dictionary_name cif_x.dic\ndata_x_one\n_name '_x_one'\n_type ") +
                   oneType + "\ndata_x_two\n_name '_x_two'\n_type " + twoType + "\n");
    };
    write("numb", "numb");
    ZCifDictionaryCache::setFolder(dir.filePath("cache"));
    {
        dicForm form(nullptr, path);
        QCOMPARE(form.getDictionaryData("_x_one", QString()).type, QStringLiteral("numb"));
    }
    {
        dicForm form(nullptr, path);
        write("char", "char");
        // From the cache of the file as it was loaded.
        QCOMPARE(form.getDictionaryData("_x_one", QString()).type, QStringLiteral("numb"));
        // Not in the cache: the text read now is the new file's.
        QCOMPARE(form.getDictionaryData("_x_two", QString()).type, QStringLiteral("char"));
        QCOMPARE(form.getDictionaryData("_x_one", QString()).type, QStringLiteral("char"));
    }
    dicForm fresh(nullptr, path);
    QCOMPARE(fresh.getDictionaryData("_x_one", QString()).type, QStringLiteral("char"));
    QCOMPARE(fresh.getDictionaryData("_x_two", QString()).type, QStringLiteral("char"));
}

namespace
{

// A dictionary of count items, four lines each after its first block.
QString writeLargeDictionary(const QString &path, int count)
{
    QString text = QStringLiteral("data_on_this_dictionary\n    _dictionary_name %1\n\n").arg(QFileInfo(path).fileName());
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("data_item_%1\n    _name '_item_%1'\n    _type char\n\n").arg(i);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

// The values a progress dialog was given, in turn.
void recordValues(QProgressDialog *dialog, QList<int> *values)
{
    QObject::connect(dialog->findChild<QProgressBar *>(), &QProgressBar::valueChanged, dialog,
                     [values](int value) { values->append(value); });
}

} // namespace

void DicFormTest::readingShowsItsProgress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("progress");
    QTest::newRow("a large dictionary") << "cif_big.dic" << true << true;
    QTest::newRow("the core dictionary") << "cif_core.dic" << true << false;
    QTest::newRow("the powder dictionary") << "cif_pd.dic" << true << false;
    QTest::newRow("a job without a window") << "cif_big.dic" << false << false;
}

// Reading a dictionary other than the small core and powder ones shows its
// progress where somebody can see it: a dialog that says so, with Cancel,
// from 0 to 100 in steps of 5 every 2001 lines.
void DicFormTest::readingShowsItsProgress()
{
    QFETCH(QString, name);
    QFETCH(bool, windowShown);
    QFETCH(bool, progress);
    answeringPrompter answers;
    QTemporaryDir dir;
    const QString path = writeLargeDictionary(dir.filePath(name), 5000);
    QWidget window;
    if (windowShown)
        window.show();
    QList<int> values;
    QString cancelText;
    int maximum = 0;
    answers.onProgress = [&](QProgressDialog *dialog) {
        recordValues(dialog, &values);
        cancelText = dialog->findChild<QPushButton *>()->text();
        maximum = dialog->maximum();
    };
    dicForm form(&window, path);
    QVERIFY(form.displayDicItem(QStringLiteral("_item_7")).contains(QLatin1String("_item_7")));
    QCOMPARE(form.blocks().size(), 5001);
    if (!progress) {
        QVERIFY(answers.progressShown.isEmpty());
        return;
    }
    QCOMPARE(answers.progressShown, QStringList{QStringLiteral("Loading dictionary...please wait")});
    QCOMPARE(cancelText, QStringLiteral("Cancel"));
    QCOMPARE(maximum, 100);
    // 20 003 lines: a step after each 2001, nine, then the end.
    QList<int> expected{0};
    for (int value = 5; value <= 45; value += 5)
        expected << value;
    QCOMPARE(values, expected << 100);
}

// Cancel on a read for the browser's page leaves the browser as it was,
// its text still to be read, also when it is shown then. A look-up that
// the program waits for reads the whole dictionary: its dialog has no
// Cancel, since without the definitions every name would seem unknown.
void DicFormTest::cancelledReadLeavesTheBrowserAsItWas()
{
    answeringPrompter answers;
    QTemporaryDir dir;
    const QString path = writeLargeDictionary(dir.filePath(QStringLiteral("cif_big.dic")), 5000);
    QWidget window;
    window.show();
    // Cancelled halfway through the index, with part of the tree made.
    QList<bool> cancellable;
    answers.onProgress = [&cancellable](QProgressDialog *dialog) {
        cancellable << bool(dialog->findChild<QPushButton *>());
        QObject::connect(dialog->findChild<QProgressBar *>(), &QProgressBar::valueChanged, dialog, [dialog](int value) {
            if (value == 25)
                dialog->cancel();
        });
    };
    dicForm form(&window, path);
    QVERIFY(!form.displayDicItem(QStringLiteral("_item_7")).contains(QLatin1String("_item_7")));
    QCOMPARE(cancellable, QList<bool>{true});
    QCOMPARE(tree(&form)->topLevelItemCount(), 0);
    QCOMPARE(tree(&form)->headerItem()->text(0), QStringLiteral("Dictionary items"));
    QVERIFY(page(&form)->toPlainText().isEmpty());
    form.show();
    QCOMPARE(cancellable.size(), 1);
    QCOMPARE(tree(&form)->topLevelItemCount(), 0);

    QCOMPARE(form.getDictionaryData(QStringLiteral("_item_8"), QString()).foundName, QStringLiteral("_item_8"));
    QCOMPARE(cancellable, (QList<bool>{true, false}));
    QCOMPARE(tree(&form)->headerItem()->text(0), QStringLiteral("5001 dictionary items"));
    QVERIFY(form.displayDicItem(QStringLiteral("_item_7")).contains(QLatin1String("_item_7")));
    QCOMPARE(answers.progressShown.size(), 2);
}

KESTROW_TEST(DicFormTest)
#include "dicformtest.moc"
