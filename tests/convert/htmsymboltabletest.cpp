/*
 * Checks the tables that turn codes and entity names into pictures, symbol-font spans or numeric
 * references. The expected results come from three sources: literal texts, rules worked out
 * independently such as Unicode composition, and slow reference forms that replace row after row.
 * applyInOrder is compared with those reference forms on random texts, and then serves as the
 * reference for applyInOnePass. The order of rows matters throughout, since the output of one row
 * can be the search text of a later one. The picture tests also need the symbols folder beside the
 * test executable.
 */
#include "convert/htmsymboltable.h"

#include "convert/ciftohtm.h"
#include "convert/ciftohtmtables.h"
#include "common/cifcodetables.h"
#include "common/sgmlentities.h"

#include "generatedtext.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QTest>
#include <QWidget>

using ciftohtmTables::Form;

namespace {

// The argument is a path below symbols, such as "ne.png" or "sup/ne.png". Results are compared as
// whole strings, so the missing quotes around 12 matter too.
const QString img = QStringLiteral("<img height=12 src=\"/Kestrow_APPDIR/symbols/%1\">");
const QString span = QStringLiteral("<span style=\"font-family:Standard Symbols l\">%1</span>");

// The symbol stage as its rows read: each replaces every occurrence of its
// search text in the whole text, one row after another.
QString symbolStageRowAfterRow(QString text, bool pictures)
{
    // Works from the raw rows and not from htmSymbolTable::stage, so that the reference does not
    // depend on the list of places the stage keeps.
    const ciftohtmTables::Table table = ciftohtmTables::symbolStage();
    for (int i = 0; i < table.count; ++i) {
        const ciftohtmTables::Row &row = table.rows[i];
        const QString search = QString::fromLatin1(row.search);
        // A row with a code point yields a numeric reference, so 9552 gives "&#9552;"; otherwise
        // its text is used as it stands, which for an Image row is the file name of the picture.
        const QString value = row.codePoint > 0 ? QStringLiteral("&#%1;").arg(row.codePoint) : QString::fromLatin1(row.text);
        // Without pictures an Image row matches no branch and leaves its search text for later
        // rows. That is how \\db can become a picture in one mode and a span in the other.
        if (row.form == Form::Image && pictures)
            text = htmSymbolTable::replaceByImage(text, search, value, htmSymbolTable::appFolderPlaceholder());
        else if (row.form == Form::Span)
            text = htmSymbolTable::replaceBySpan(text, search, value);
        else if (row.form == Form::Plain)
            text.replace(search, value);
    }
    return text;
}

int countForm(ciftohtmTables::Table table, Form form)
{
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (int i = 0; i < table.count; ++i)
        n += table.rows[i].form == form;
    return n;
}

} // namespace

// Symbols as pictures or symbol-font spans, and the pipeline's character tables.
class HtmSymbolTableTest : public QObject
{
    Q_OBJECT

private slots:
    void tableSizes();
    void accentCodesFollowTheCompositionRule();
    void entityNamesAgreeWithTheEntityTable();
    void context_data();
    void context();
    void picturesOnlyWhenInUse();
    void picturesInEveryFolder();
    void symbolFontFallsBackToDebianFonts();
    void symbolStage_data();
    void symbolStage();
    void symbolStageAsRowAfterRow();
    void plainRowsAsRowAfterRow();
    void onePassEqualsRowAfterRow_data();
    void onePassEqualsRowAfterRow();
};

void HtmSymbolTableTest::tableSizes()
{
    using Stage = htmSymbolTable::Stage;
    // The sizes are exact, so a row added to a table or lost from it has to be followed up here.
    QCOMPARE(htmSymbolTable::stage(Stage::Symbols).size(), 83);
    QCOMPARE(htmSymbolTable::stage(Stage::Accents).size(), 181);
    QCOMPARE(htmSymbolTable::stage(Stage::Greek).size(), 222);
    // 199 spans and 23 plain rows add up to the 222 of the stage, which leaves no Image row: the
    // picture setting has nothing to switch in the Greek stage.
    QCOMPARE(countForm(ciftohtmTables::greekStage(), Form::Span), 199);
    QCOMPARE(countForm(ciftohtmTables::greekStage(), Form::Plain), 23);
    QCOMPARE(htmSymbolTable::stage(Stage::Operators).size(), 186);
    QCOMPARE(countForm(ciftohtmTables::operatorStage(), Form::Image), 2);
    QCOMPARE(htmSymbolTable::stage(Stage::Technical).size(), 95);
    QCOMPARE(countForm(ciftohtmTables::technicalStage(), Form::Span), 95);
}

void HtmSymbolTableTest::accentCodesFollowTheCompositionRule()
{
    // A code is the base letter composed with the accent of its mark; the
    // codes whose marks have no combining form are listed with their letters.
    const QHash<QChar, ushort> combining = {{'`', 0x300}, {'\'', 0x301}, {'^', 0x302}, {'~', 0x303},
                                            {'"', 0x308}, {'%', 0x30A}, {',', 0x327}, {'=', 0x304},
                                            {'(', 0x306}, {';', 0x328}, {'.', 0x307}, {'<', 0x30C},
                                            {'>', 0x30B}};
    // These come first in the lookup below. Marks such as / and & are absent from the table of
    // combining marks, so a code using them must be listed here or the test stops at it.
    const QHash<QString, int> special = {{"\\/O", 216}, {"\\/o", 248}, {"\\/D", 272}, {"\\/d", 273},
                                         {"\\/H", 294}, {"\\/h", 295}, {"\\/L", 321}, {"\\/l", 322},
                                         {"\\/T", 358}, {"\\/t", 359}, {"\\&s", 223}, {"\\?i", 305}};
    const htmSymbolTable &accents = htmSymbolTable::stage(htmSymbolTable::Stage::Accents);
    for (int i = 0; i < cifCodes::accentCodeCount; ++i) {
        const QString code = QStringLiteral("\\") + QChar(cifCodes::accentCodes[i].mark)
                             + QChar(cifCodes::accentCodes[i].letter);
        // 0 means "not listed"; no listed letter has that value.
        int expected = special.value(code, 0);
        if (!expected) {
            QVERIFY2(combining.contains(code.at(1)), qPrintable(code));
            // The combining mark has to follow its letter for normalization to join them: a and
            // U+0301 become U+00E1, so the code \'a is expected as &#225;.
            const QString composed =
                (QString(code.at(2)) + QChar(combining.value(code.at(1)))).normalized(QString::NormalizationForm_C);
            // Where Unicode has no composed letter, normalization leaves two characters, and
            // taking the first would compare with the bare letter.
            QCOMPARE(composed.size(), 1);
            expected = composed.at(0).unicode();
        }
        // The x and y on either side show that the code is replaced without touching its
        // neighbours.
        QCOMPARE(accents.applyInOnePass("x" + code + "y", true), QStringLiteral("x&#%1;y").arg(expected));
    }
    // Keeps the loop above from passing on a table that has shrunk or is empty.
    QCOMPARE(cifCodes::accentCodeCount, 170);
}

void HtmSymbolTableTest::entityNamesAgreeWithTheEntityTable()
{
    // The conversions back to entity names must find the same characters.
    QHash<QString, int> known;
    // Keys are built as "&name;", the form in which the conversion tables spell their search
    // texts. If a name came twice, the later row would win.
    for (int i = 0; i < sgmlEntities::rowCount; ++i)
        known.insert(QLatin1Char('&') + QLatin1String(sgmlEntities::rows[i].name) + QLatin1Char(';'),
                     sgmlEntities::rows[i].character);
    const ciftohtmTables::Table tables[] = {ciftohtmTables::symbolStage(), ciftohtmTables::latinEntities(),
                                            ciftohtmTables::greekStage(), ciftohtmTables::operatorStage(),
                                            ciftohtmTables::technicalStage()};
    int compared = 0;
    for (const ciftohtmTables::Table &table : tables) {
        for (int i = 0; i < table.count; ++i) {
            const ciftohtmTables::Row &row = table.rows[i];
            const QString search = QString::fromLatin1(row.search);
            // Passes over rows that give text instead of a code point, and search texts that are
            // no known entity name, such as backslash codes.
            if (row.codePoint == 0 || !known.contains(search))
                continue;
            QVERIFY2(known.value(search) == row.codePoint, qPrintable(search));
            ++compared;
        }
    }
    // Guards the skip above: if the keys no longer matched the search texts, every row would be
    // passed over and the test would prove nothing.
    QVERIFY(compared > 400);
}

void HtmSymbolTableTest::context_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // In raised text the picture closes the running superscript, stands in one of its own and
    // opens a new one, so the closing tag further on in the text still has a partner.
    const QString sup = "</sup><sup>" + img.arg("sup/ne.png") + "</sup><sup>";
    const QString sub = "</sub><sub>" + img.arg("sub/ne.png") + "</sub><sub>";
    QTest::newRow("plain") << "a#b" << "a" + img.arg("ne.png") + "b";
    QTest::newRow("in superscript") << "<sup>#</sup>" << "<sup>" + sup + "</sup>";
    QTest::newRow("in subscript") << "<sub>#</sub>" << "<sub>" + sub + "</sub>";
    QTest::newRow("closed superscript before") << "<sup>2</sup>#" << "<sup>2</sup>" + img.arg("ne.png");
    // With both tags open the subscript wins, whichever was opened first; the next row has them
    // the other way round.
    QTest::newRow("subscript inside superscript") << "<sup>a<sub>b#" << "<sup>a<sub>b" + sub;
    QTest::newRow("superscript inside subscript") << "<sub>a<sup>b#" << "<sub>a<sup>b" + sub;
    QTest::newRow("unclosed superscript") << "<sup>x #" << "<sup>x " + sup;
    // The replacement ends with an open <sup>, so the second code still counts as raised.
    QTest::newRow("touching codes both raised") << "<sup>##" << "<sup>" + sup + sup;
    // Only the exact lower-case tags without attributes set the context.
    QTest::newRow("capital tags do not count") << "<SUB>#" << "<SUB>" + img.arg("ne.png");
    QTest::newRow("tag with attribute does not count") << "<sub class=x>#" << "<sub class=x>" + img.arg("ne.png");
}

void HtmSymbolTableTest::context()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.findreplaceImg(text, "#", "ne.png", "/Kestrow_APPDIR/"), expected);
    // The span takes the same places.
    const QString spans = QString(expected)
                              .replace("</sup><sup>" + img.arg("sup/ne.png") + "</sup><sup>",
                                       "</sup>" + span.arg("<sup>&#8800;</sup>") + "<sup>")
                              .replace("</sub><sub>" + img.arg("sub/ne.png") + "</sub><sub>",
                                       "</sub>" + span.arg("<sub>&#8800;</sub>") + "<sub>")
                              .replace(img.arg("ne.png"), span.arg("&#8800;"));
    // The expected spans are rewritten from the picture results. In raised text the span stands
    // between the closing and the reopening tag and carries its own <sup> or <sub> inside, where
    // the picture form puts the tags around the image.
    QCOMPARE(cifToHtm::findreplaceSymb(text, "#", "&#8800;"), spans);
}

void HtmSymbolTableTest::picturesOnlyWhenInUse()
{
    QWidget owner;
    cifToHtm layer(&owner);
    QVERIFY(layer.symbolImagesInUse());
    // Export mode switches pictures off until exportSymbolImages asks for them; with pictures off,
    // findreplaceImg hands the text back unchanged.
    layer.exportMode = true;
    QVERIFY(!layer.symbolImagesInUse());
    QCOMPARE(layer.findreplaceImg("a#b", "#", "ne.png", "/x/"), QStringLiteral("a#b"));
    layer.exportSymbolImages = true;
    // The folder is put directly before "symbols/", so it has to end with a slash.
    QCOMPARE(layer.findreplaceImg("a#b", "#", "ne.png", "/x/"),
             QStringLiteral("a<img height=12 src=\"/x/symbols/ne.png\">b"));
    // An empty search text would be found at every position, so both functions must return the
    // text as it came.
    QCOMPARE(layer.findreplaceImg("a#b", "", "ne.png", "/x/"), QStringLiteral("a#b"));
    QCOMPARE(cifToHtm::findreplaceSymb("a#b", "", "x"), QStringLiteral("a#b"));
}

void HtmSymbolTableTest::picturesInEveryFolder()
{
    // The context chooses the folder, so every picture a conversion can
    // write stands in all three, 12 pixels high.
    QStringList files = {"esdsp.png", "unitsp.png", "whitespace.png"};
    // The Greek and technical tables need no visit, as tableSizes shows that they hold no Image
    // rows. The three names above are added by hand.
    for (const ciftohtmTables::Table &table : {ciftohtmTables::symbolStage(), ciftohtmTables::operatorStage()}) {
        for (int i = 0; i < table.count; ++i) {
            if (table.rows[i].form == Form::Image)
                files << QString::fromLatin1(table.rows[i].text);
        }
    }
    const QString folder = QCoreApplication::applicationDirPath() + "/symbols/";
    for (const QString &file : files) {
        // The empty entry stands for the symbols folder itself, used outside raised and lowered
        // text.
        for (const QString &subfolder : {"", "sup/", "sub/"}) {
            const QImage picture(folder + subfolder + file);
            // A missing or unreadable file gives a null image; checking that first makes the
            // failure name the picture instead of reporting a height of 0.
            QVERIFY2(!picture.isNull(), qPrintable(subfolder + file));
            QCOMPARE(picture.height(), 12);
        }
    }
    QCOMPARE(QImage(folder + "xtla.png").height(), 12);
}

void HtmSymbolTableTest::symbolFontFallsBackToDebianFonts()
{
    QWidget owner;
    cifToHtm layer(&owner);
    // The name must be the font family written into the spans. Qt keeps substitutes for the whole
    // application and in lower case, hence the comparisons that ignore case and the layer built
    // beforehand.
    const QStringList substitutes = QFont::substitutes("Standard Symbols l");
    QVERIFY(substitutes.contains("Liberation Serif", Qt::CaseInsensitive));
    QVERIFY(substitutes.contains("DejaVu Sans", Qt::CaseInsensitive));
    // Symbol-encoded: it would leave Greek letters and minus signs blank.
    QVERIFY(!substitutes.contains("Standard Symbols PS", Qt::CaseInsensitive));
}

void HtmSymbolTableTest::symbolStage_data()
{
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("double bond picture eats one blank") << true << R"(C\\db O)" << "C" + img.arg("dbnd.png") + "O";
    QTest::newRow("double bond span") << false << R"(C\\db O)" << "C" + span.arg("&#9552;") + "O";
    // Only a blank is eaten after a bond code. This is an ordinary literal because a raw one would
    // not turn \t into a tab.
    QTest::newRow("bond before a tab keeps it") << false << "C\\\\db\tO" << "C" + span.arg("&#9552;") + "\tO";
    QTest::newRow("triple bond in subscript")
        << true << R"(<sub>\\tb</sub>)" << "<sub></sub><sub>" + img.arg("sub/tbnd.png") + "</sub><sub></sub>";
    QTest::newRow("infinity in superscript") << false << R"(<sup>\\infty</sup>)"
                                             << "<sup></sup>" + span.arg("<sup>&#8734;</sup>") + "<sup></sup>";
    // The longer code must be handled before its beginning: with \\sim first, a stray "eq" would
    // be left behind the symbol.
    QTest::newRow("simeq is not sim and eq") << true << R"(\\simeq)" << img.arg("sime.png");
    QTest::newRow("simeq span") << false << R"(\\simeq)" << span.arg("&#8776;");
    QTest::newRow("two bonds touching") << true << R"(\\db\\db)" << img.arg("dbnd.png") + img.arg("dbnd.png");
    // The row for a bare doubled backslash has to come after the codes that start with one, or
    // \\db would end up as &#92;db.
    QTest::newRow("lone doubled backslash") << true << R"(a\\b)" << "a&#92;b";
    // The code is found from the second backslash on, and the single one in front stays.
    QTest::newRow("three backslashes before a code") << true << R"(\\\db)" << "\\" + img.arg("dbnd.png");
    // Gives the accent stage back its mark: it looks for \< before a letter, which an escaped <
    // would hide.
    QTest::newRow("caron marker back") << true << R"(\&lt;C)" << R"(\<C)";
    // Here the doubled backslash has to be replaced first. Otherwise its second half would pair
    // with &lt; and the result would be &#92;<C, with a bare < in the text.
    QTest::newRow("escaped backslash before lt") << true << R"(\\&lt;C)" << "&#92;&lt;C";
    QTest::newRow("entity names keep their case") << true << "&NBSP;&nbsp;" << "&NBSP;&#160;";
    QTest::newRow("plus-minus picture") << true << "+-&plusmn;" << img.arg("plusmn.png") + img.arg("plusmn.png");
    // For +- there is a reference to fall back on, while &plusmn; has only a picture in this stage
    // and stays as written.
    QTest::newRow("plus-minus without pictures") << false << "+-&plusmn;" << "&#177;&plusmn;";
    QTest::newRow("arrow reference becomes picture") << true << "&#8594;" << img.arg("rarr.png");
    QTest::newRow("arrow code span stays a reference")
        << false << R"(\\rightarrow&#8594;)" << span.arg("&#8594;") + "&#8594;";
    QTest::newRow("overbar digit, pictures or not")
        << false << R"(\=1)" << R"(<span style="text-decoration:overline">1</span>)";
    QTest::newRow("square without pictures") << false << R"(\\square)" << "&square;";
    QTest::newRow("micro sign") << true << R"(5\m)" << "5&#181;";
}

void HtmSymbolTableTest::symbolStage()
{
    QFETCH(bool, pictures);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(htmSymbolTable::stage(htmSymbolTable::Stage::Symbols).applyInOrder(text, pictures), expected);
}

// The stage finds search texts from a list of the places where their first
// characters stand, kept up to date as rows replace; on any text it gives
// what the rows give one after another.
void HtmSymbolTableTest::symbolStageAsRowAfterRow()
{
    // Many pieces are fragments that form a search text only when they meet: "\\sim" and "eq" make
    // \\simeq, and a single backslash before "&lt;" makes the caron marker.
    const QStringList pieces = {"\\\\db", "\\\\ddb", "\\\\tb", " ", "\\\\", "\\", "\\&lt;", "&lt;", "+-", "&plusmn;",
                                "<sub>", "</sub>", "<sup>", "</sup>", "\\\\simeq", "\\\\sim", "eq", "&sim;", "&sime;",
                                "\\=1", "\\m", "x", "&", "&#8594;", "\\\\rightarrow", "&lang;", "\\\\square", "&nbsp;"};
    const htmSymbolTable &stage = htmSymbolTable::stage(htmSymbolTable::Stage::Symbols);
    // The fixed seed draws the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(4711);
    for (int round = 0; round < 3000; ++round) {
        const QString text = generatedText(random, pieces, 14);
        for (bool pictures : {true, false})
            QCOMPARE(stage.applyInOrder(text, pictures), symbolStageRowAfterRow(text, pictures));
    }
}

// A table of plain rows whose replacements make the search texts of later
// rows, or take them apart, gives what the rows give one after another.
void HtmSymbolTableTest::plainRowsAsRowAfterRow()
{
    // Two traces: \<b> becomes \&lt;b>, then \<b> again, and the last row makes it \a. From xab
    // come x\b, then xx\%, then \%, which stays, because the row for \% has already had its turn.
    const QList<QPair<QString, QString>> rows = {
        {"\\<", "\\&lt;"}, {"\\&lt;b>", "\\<b>"}, {"\\%", "&#176;"}, {"ab", "\\b"},
        {"\\b", "x\\%"},  {"&#1", "\\<"},         {"xx", ""},            {"<b>", "a"},
    };
    // Starts with no rows; the order of the append calls below is the order in which they apply.
    htmSymbolTable table({nullptr, 0});
    for (const auto &row : rows)
        table.append(row.first, Form::Plain, row.second);
    const QStringList pieces = {"\\", "<", "&lt;", "b>", "%", "a", "b", "&#1", "76;", "x", " "};
    QRandomGenerator random(4711);
    for (int round = 0; round < 3000; ++round) {
        const QString text = generatedText(random, pieces, 14);
        QString expected = text;
        for (const auto &row : rows)
            expected.replace(row.first, row.second);
        // The picture argument makes no difference here, since the table has plain rows only.
        QCOMPARE(table.applyInOrder(text, true), expected);
    }
}

void HtmSymbolTableTest::onePassEqualsRowAfterRow_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("text");
    // Texts where rows of a stage meet: touching, inside raised text, cut by
    // the cursor marker, in another letter case, runs of hyphens and dots.
    const QString cursor(QChar(0x2323));
    // Each text goes through all four stages, not only the one it was written for, which makes 28
    // rows.
    const QStringList texts = {
        R"(\'a\`a\^a Schr\"odinger Stra\&se &ETH;&Eth;&eth; \'G \<g \%C \(E)",
        R"(<sup>\'e</sup> &#92;'A \)" + cursor + "'a",
        R"(\a\b\W\A \alpha <sub>\D\d</sub> &Bcy;&BCY;&Acy; - -- --- ---- ----- .... ...)",
        "<!-- note --> &unitsp;&ensp; <sup>a<sub>\\g</sup>\\g</sub>\\g",
        "-+ &mnplus; +- --+ &forall;&forall; <sup>&sum;</sup> &le;&ge;&lE; &amp;forall; &forall \\.o\\.O\\.l",
        "&And;&and;&Or;&Map;&starf;&Starf;&smile; <sub>&check;&check;</sub> &#9733; &star",
        "&" + cursor + "forall; \\" + cursor + "a &sup;<sup>&sub;</sup>",
    };
    // The position in this list is what the test receives, so the order must match the array of
    // stages in onePassEqualsRowAfterRow. The Symbols stage has its own comparison in
    // symbolStageAsRowAfterRow.
    const char *const stages[] = {"accents", "greek", "operators", "technical"};
    for (int stage = 0; stage < 4; ++stage)
        for (int i = 0; i < texts.size(); ++i)
            QTest::addRow("%s, text %d", stages[stage], i) << stage << texts.at(i);
}

void HtmSymbolTableTest::onePassEqualsRowAfterRow()
{
    QFETCH(int, stage);
    QFETCH(QString, text);
    const htmSymbolTable::Stage stages[] = {htmSymbolTable::Stage::Accents, htmSymbolTable::Stage::Greek,
                                            htmSymbolTable::Stage::Operators, htmSymbolTable::Stage::Technical};
    const htmSymbolTable &table = htmSymbolTable::stage(stages[stage]);
    // One pass can equal the row order only if no row of a stage feeds or cuts up the search text
    // of another on these texts; a new row that does so would show up here.
    for (bool pictures : {true, false})
        QCOMPARE(table.applyInOnePass(text, pictures), table.applyInOrder(text, pictures));
}

// The class is declared in a .cpp file, so the output of moc has to be included below, after the
// declaration, for the slots to be found.
KESTROW_TEST(HtmSymbolTableTest)
#include "htmsymboltabletest.moc"
