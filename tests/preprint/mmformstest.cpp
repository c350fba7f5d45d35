/*
 * Checks the entry form page that the layer fills from a CIF, and the form pieces it generates
 * from a dictionary. FormFixture writes a small template to its temporary folder, page() has the
 * layer fill it, and hiddenInputs() with inputValue() read the category data back out of the page.
 * Filling the page also changes the CIF in the document, which receives a dated record, so several
 * slots run it twice on one fixture to see that the second run adds nothing. The last two slots
 * call the layer's lower steps directly, without a template.
 */
#include "preprintfixture.h"

#include "common/cifloop.h"
#include "dialogs/dicform.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

namespace
{

// The two places the page is filled at: the srcdata division, empty here, for the hidden inputs,
// and the cif text area for the CIF.
const char formTemplate[] = "<html><body><form>\n<div name=\"srcdata\">\n</div>\n"
                            "<textarea class=\"mceNoEditor\" name=\"cif\" id=\"cif\" style=\"display:none\">"
                            "</textarea>\n</form></body></html>\n";

// The hidden inputs of a page: data name to value, in page order.
QList<QPair<QString, QString>> hiddenInputs(const QString &page)
{
    // The pattern wants type, name, id and value in this order. The input of the entry id has no
    // name attribute, so it is not among the forty counted below. A raw double quote inside a
    // value would end the match early, which makes the count sensitive to missing escapes.
    static const QRegularExpression input(QStringLiteral("<input type=\"hidden\" name=\"([^\"]*)\" id=\"[^\"]*\" value=\"([^\"]*)\" />"));
    QList<QPair<QString, QString>> found;
    QRegularExpressionMatchIterator matches = input.globalMatch(page);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        found.append({match.captured(1), match.captured(2)});
    }
    return found;
}

QString inputValue(const QString &page, const QString &name)
{
    // The first input of that name wins. An absent name gives an empty string, so the caller's
    // comparison fails with a message instead of reading past a list.
    for (const auto &input : hiddenInputs(page))
        if (input.first == name)
            return input.second;
    return QString();
}

struct FormFixture : PreprintFixture {
    explicit FormFixture(const QString &text) : PreprintFixture(text)
    {
        // applicationDirPath() has no slash at its end, and the layer's appDir is given one here.
        layer.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        // The file is closed, and its text written out, when the constructor ends, so page() finds
        // a complete template.
        QFile file(folder.filePath(QStringLiteral("mmtempl.htm")));
        file.open(QIODevice::WriteOnly);
        file.write(formTemplate);
    }
    QString page() { return layer.getHtmMMCifForms(folder.filePath(QStringLiteral("mmtempl.htm")), 1); }
};

} // namespace

class MmFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void entryFormPage();
    void realEntryForm();
    void coreAuthors_data();
    void coreAuthors();
    void cifCannotLeaveItsPlaces();
    void sentenceCaseOnlyOnce();
    void categoryForm();
};

// The page of an unmarked CIF: the CIF marked once with today's date, forty
// loops in the page's order after the entry id, and the CIF in its text
// area; a second run refills the same places and marks nothing again.
void MmFormsTest::entryFormPage()
{
    FormFixture f(QStringLiteral("data_x\n_entry.id 1ABC\nloop_\n_vexa_publ_figure.id\n_vexa_publ_figure.caption\n1 ?\n"
                                 "_struct.title 'Lysozyme at 1 A'\n"));
    const QString page = f.page();
    const QString record = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" # Formatted by pellora system");
    // The record stands below the data_ line, the categories that the
    // block lacked were put in above it afterwards.
    QVERIFY2(f.document.toPlainText().contains(QStringLiteral("\n\n_audit.update_record\n;\n") + record +
                                               QStringLiteral("\n;\n_entry.id 1ABC")),
             qPrintable(f.document.toPlainText().right(300)));
    const auto inputs = hiddenInputs(page);
    QCOMPARE(inputs.size(), 40);
    // The order of the inputs is part of the result, so the first and the last are pinned along
    // with the count.
    QCOMPARE(inputs.first().first, QStringLiteral("_refine_b_iso.class"));
    QCOMPARE(inputs.last().first, QStringLiteral("_vexa_publ_object.id"));
    QVERIFY(page.contains(QLatin1String("<input type=\"hidden\" id=\"_entry.id\" value=\"1ABC\" />")));
    // A value is a loop in one line, joined by tabs: the number of columns, their names, then the
    // values row by row. Here 2, two names, and the single row 1 and ?.
    QCOMPARE(inputValue(page, QStringLiteral("_vexa_publ_figure.id")),
             QStringLiteral("2\t_vexa_publ_figure.id\t_vexa_publ_figure.caption\t1\t?"));
    // The title is given under _struct.title in the CIF and has to turn up in the loop that starts
    // with _publ.entry_id.
    QVERIFY(inputValue(page, QStringLiteral("_publ.entry_id")).contains(QLatin1String("\tLysozyme at 1 A")));
    QVERIFY(page.contains(QLatin1String("# kestrow _vexa_publ_figure.id loop start")));

    // Sets the document to its own text, which now holds the record, so the second run starts as
    // if a marked CIF had been loaded.
    f.document.setPlainText(f.document.toPlainText());
    const QString again = f.layer.getHtmMMCifForms(f.folder.filePath(QStringLiteral("mmtempl.htm")), 7);
    QCOMPARE(f.document.toPlainText().count(QLatin1String("# Formatted by pellora system")), 1);
    QCOMPARE(hiddenInputs(again).size(), 40);
    // The filled page, used as the template, is filled in place.
    QFile filled(f.folder.filePath(QStringLiteral("filled.htm")));
    // The file must be closed before the next call opens it as its template, or part of the page
    // could still be in the buffer.
    QVERIFY(filled.open(QIODevice::WriteOnly));
    filled.write(again.toUtf8());
    filled.close();
    const QString refilled = f.layer.getHtmMMCifForms(filled.fileName(), 1);
    // Still forty inputs, one text area and one division: the old content is replaced and not
    // added to.
    QCOMPARE(hiddenInputs(refilled).size(), 40);
    QCOMPARE(refilled.count(QLatin1String("<textarea")), 1);
    QCOMPARE(refilled.count(QLatin1String("<div name=\"srcdata\">")), 1);
}

// A real mmCIF: every category reaches the page, the CIF is marked once.
void MmFormsTest::realEntryForm()
{
    // The macro brings dir, the folder of the shared fixtures, into scope.
    KESTROW_REQUIRE_SHARED_FIXTURES(dir, QStringLiteral("mmcif"));
    QFile cif(dir + QStringLiteral("/3dg1_final.cif"));
    QVERIFY(cif.open(QIODevice::ReadOnly));
    FormFixture f(QString::fromUtf8(cif.readAll()));
    const QString page = f.page();
    QCOMPARE(hiddenInputs(page).size(), 40);
    QVERIFY(page.contains(QLatin1String("<input type=\"hidden\" id=\"_entry.id\" value=\"3DG1\" />")));
    QVERIFY(page.contains(QLatin1String("_audit.update_record")));
    // The page itself is not needed here; the call gives the layer a chance to mark the CIF again,
    // which the count below rules out.
    f.page();
    QCOMPARE(f.document.toPlainText().count(QLatin1String("# Formatted by pellora system")), 1);
}

void MmFormsTest::coreAuthors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("authorRow");
    QTest::addColumn<QString>("addressRow");
    // A comma puts the surname first: "Alpha, Beta G." gives forename "Beta G." and surname Alpha,
    // and the row lists the forename before the surname. Of a two-line address the first line is
    // the first part and the last line the country, with a dot for the five parts between.
    QTest::newRow("surname first") << "'Alpha, Beta G.'" << "'Univ X\nFrance'"
                                   << "1\tBeta G.\tAlpha\t?\t?\t?\t?\t?\t.\t?"
                                   << "?\t1\tUniv X\t.\t.\t.\t.\t.\tFrance\t?";
    // Without a comma the last word is the surname. Of eight address lines the first five have a
    // part each, the sixth and seventh are joined in the next one, with a blank before each, and
    // the eighth is the country.
    QTest::newRow("forename first") << "'Beta G. Alpha'"
                                    << "'Dept\nUniv\nRoad 1\nTown\nCounty\nBox 5\nPO 7\nCountry'"
                                    << "1\tBeta G.\tAlpha\t?\t?\t?\t?\t?\t.\t?"
                                    << "?\t1\tDept\tUniv\tRoad 1\tTown\tCounty\t Box 5 PO 7\tCountry\t?";
    // A single word counts as the surname, and the forename becomes a dot.
    QTest::newRow("surname only") << "Alpha" << "'Univ X\nFrance'"
                                  << "1\t.\tAlpha\t?\t?\t?\t?\t?\t.\t?"
                                  << "?\t1\tUniv X\t.\t.\t.\t.\t.\tFrance\t?";
}

// The form's empty author loop takes the core authors, name split into
// surname and forename, address into its parts.
void MmFormsTest::coreAuthors()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, authorRow);
    QFETCH(QString, addressRow);
    // The quotes only frame the address in the table of rows. An address over several lines needs
    // a CIF text field, whose semicolons must stand at the start of a line, hence the line feed
    // put after the name below.
    address.replace(QLatin1Char('\''), QString()).prepend(QStringLiteral(";\n")).append(QStringLiteral("\n;"));
    FormFixture f(QStringLiteral("data_x\n_entry.id 1ABC\nloop_\n_publ_author.name\n_publ_author.address\n") + name +
                  QLatin1Char('\n') + address + QLatin1Char('\n'));
    const QString page = f.page();
    const QString authors = inputValue(page, QStringLiteral("_vexa_publ_author.id"));
    // The row must stand at the end of the value, and the tab before it makes its first field
    // match whole: a 1 cannot be the tail of an 11.
    QVERIFY2(authors.endsWith(QLatin1Char('\t') + authorRow), qPrintable(authors));
    const QString addresses = inputValue(page, QStringLiteral("_vexa_publ_author_address.id"));
    QVERIFY2(addresses.endsWith(QLatin1Char('\t') + addressRow), qPrintable(addresses));
}

// CIF text reaches the page only as text: it cannot end the text area, an
// input or the data division.
void MmFormsTest::cifCannotLeaveItsPlaces()
{
    // Three places are tried: the entry id in its own input, the keywords in the text area, and
    // the refinement details in a hidden input within the data division.
    FormFixture f(QStringLiteral("data_x\n_entry.id '1AB\"C'\n_struct_keywords.text '</textarea><script>x()</script>'\n"
                                 "_refine_b_iso.details '</div>\"'\n"));
    const QString page = f.page();
    QVERIFY(!page.contains(QLatin1String("<script>")));
    QVERIFY(page.contains(QLatin1String("value=\"1AB&quot;C\"")));
    // The one closing tag is the template's own.
    QCOMPARE(page.count(QLatin1String("</textarea>")), 1);
    // An unescaped quote in a value would spoil its input for the pattern, and the count would
    // fall below forty.
    QCOMPARE(hiddenInputs(page).size(), 40);
    QVERIFY(inputValue(page, QStringLiteral("_refine_b_iso.class")).contains(QLatin1String("&lt;/div&gt;&quot;")));
}

// Free text typed in capitals is set in sentence case on the first run
// only; other values stay as written.
void MmFormsTest::sentenceCaseOnlyOnce()
{
    const QString cif = QStringLiteral("data_x\n_entry.id 1ABC\n_diffrn_radiation.monochromator 'SI 111 CRYSTAL'\n"
                                       "_diffrn_radiation.wavelength_id 'ONE'\n");
    // The template is not involved, so the plain fixture will do; only the folder of the program
    // has to be set as FormFixture does it.
    PreprintFixture f(cif);
    f.layer.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // 0 stands for the first run, 1 in the second half for a later one.
    QList<CifLoop> loops = f.layer.getHtmFormLoopData(0);
    QCOMPARE(loops.size(), 40);
    // The loops are found by position. The check of the first name below tells a shifted order
    // apart from a wrong value.
    const CifLoop radiation = loops.at(17);
    QCOMPARE(radiation.datanames.first(), QStringLiteral("_diffrn_radiation.diffrn_id"));
    // Only a change is demanded, not a certain spelling.
    QVERIFY(radiation.getValues(QStringLiteral("_diffrn_radiation.monochromator")).first() != QLatin1String("SI 111 CRYSTAL"));
    // An identifier in capitals must stay, since other categories may refer to it by that very
    // value.
    QCOMPARE(radiation.getValues(QStringLiteral("_diffrn_radiation.wavelength_id")).first(), QStringLiteral("ONE"));
    // A new fixture with the same CIF, so that nothing the first run did to the document can
    // affect the second result.
    PreprintFixture g(cif);
    loops = g.layer.getHtmFormLoopData(1);
    QCOMPARE(loops.at(17).getValues(QStringLiteral("_diffrn_radiation.monochromator")).first(),
             QStringLiteral("SI 111 CRYSTAL"));
    QCOMPARE(loops.at(37).datanames.first(), QStringLiteral("_phasing.method"));
}

// The entry form of a category from a small dictionary: one widget per
// name by its type, every permitted value listed (a single one too), and a
// help page per defined name.
void MmFormsTest::categoryForm()
{
    PreprintFixture f;
    // The small dictionary is added to the layer's list before the form is asked for, as types and
    // permitted values come from there.
    f.layer.dicForms.append(new dicForm(&f.owner, testrunner::ownFixture(QStringLiteral("preprint/mmform.dic"))));
    // The help pages are written below appDir, so it points to the temporary folder here and
    // helpfiles is made in advance.
    f.layer.appDir = f.folder.path() + QLatin1Char('/');
    QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("helpfiles")));
    // The last two arguments come back in the widgets: a and 2 give names ending in "-a2-", and
    // the ids add the row number, as in "-a2-1".
    const QString form = f.layer.createHtmlFormDataForCat(QStringLiteral("_mmform."), {QStringLiteral("_MMFORM.Kind")},
                                                          QStringLiteral("a"), QStringLiteral("2"));
    const QStringList sections = form.split(QStringLiteral("\n\n"));
    // Names are put in lower case for the list and the widgets, while the two script lines checked
    // further down keep the capitals of _MMFORM.Kind.
    QVERIFY2(sections.first().startsWith(QLatin1String(" << \"_mmform.kind\" << \"_mmform.class\"")), qPrintable(form));
    // Six columns, and the value ends in six question marks: a category without data still gets
    // one row of unknown values.
    QVERIFY(form.contains(QLatin1String("<input type=\"hidden\" name=\"_mmform.kind\" id=\"_mmform.kind\" value=\"6\t")));
    QVERIFY(form.contains(QLatin1String("_mmform.details\t?\t?\t?\t?\t?\t?\" />")));
    QVERIFY(form.contains(QLatin1String("if (testc.search(/ _MMFORM\\./)>-1)")));
    QVERIFY(form.contains(QLatin1String("loadLoop(serialLoopToArray(\"\", \"_MMFORM.Kind\")")));
    // A single permitted value still makes a selection list, with a blank choice before it so that
    // the item can be left unset.
    QVERIFY2(form.contains(QLatin1String("class=\"UCODE\" name=\"_mmform.class-a2-\" id=\"_mmform.class-a2-1\">\n"
                                         "<option value=\" \"> </option>\n<option value=\"single\">single</option>\n"
                                         "</select>")),
             qPrintable(form));
    QVERIFY(form.contains(QLatin1String("<option value=\"first\">first</option>\n<option value=\"second\">second</option>")));
    QVERIFY(form.contains(QLatin1String("class=\"FLOAT (ESD)\" type=\"text\" name=\"_mmform.value-a2-\" "
                                        "id=\"_mmform.value-a2-1\" size=\"10\" />")));
    // The integer item is given a text area, the float item above a one-line input.
    QVERIFY(form.contains(QLatin1String("class=\"INT (ESD)\" name=\"_mmform.count-a2-\" id=\"_mmform.count-a2-1\" "
                                        "style=\"height:54px;width:300px\" ></textarea>")));
    QVERIFY(form.contains(QLatin1String("style=\"height:18px;width:300px\"")));
    // The details column stays part of the loop but is carried in a hidden input, not in a visible
    // widget.
    QVERIFY(form.contains(QLatin1String("<input class=\"NULL\" type=\"hidden\" name=\"_mmform.details-a2-\"")));
    QFile help(f.folder.filePath(QStringLiteral("helpfiles/_mmform.class.html")));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString page = QString::fromLocal8Bit(help.readAll());
    QVERIFY(page.contains(QLatin1String("The class of the value.")));
    QVERIFY2(page.contains(QLatin1String("mmcif_pdbx.dic/Immform.class.html\" target=\"_elsewhere\">_mmform.class</a>")), qPrintable(page));
    // An item other than the one asked for has its help page too; only its existence is checked.
    QVERIFY(QFile::exists(f.folder.filePath(QStringLiteral("helpfiles/_mmform.label.html"))));
}

KESTROW_TEST(MmFormsTest)
#include "mmformstest.moc"
