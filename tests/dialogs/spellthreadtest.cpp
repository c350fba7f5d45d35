/*
 * Checks spellThread, which judges single words with lookup() and marks the wrong ones in a text
 * with tagSpellings(). A word may pass through the Hunspell dictionary, the chemical list, the
 * user's list, the author and program names given to the constructor, or by reading as a chemical
 * formula. A test prepares files and settings first, then constructs an engine and calls start(),
 * without which no word passes. The default program folder is static and so shared by all engines:
 * init() points it to a folder made for the test and cleanup() takes that back.
 */
#include "dialogs/spellthread.h"

#include "services/cifeditsettings.h"

#include "testrunner.h"

#include "reader/cif.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The engine on the real Hunspell dictionaries of the program folder, with
// word lists of the test's own where a case needs them.
class SpellThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lookup_data();
    void lookup();
    void suggestionsForRejectedWord();
    void ignoredAccentWordAnyCase();
    void dictionaryBySetting_data();
    void dictionaryBySetting();
    void missingDictionaryFailsToStart();
    void userWordsSurviveRestarts();
    void stopWithoutUserWordsWritesNothing();
    void tagSpellings_data();
    void tagSpellings();
    void tagsAtMost3000Words();
    void shippedChemicalWords_data();
    void shippedChemicalWords();
    void realCifTextsFlagNoChemicalWord();

private:
    // A program folder whose "Aspell" holds the real dictionaries and the
    // given chemical word list.
    QString programFolder(const QByteArray &chemicalWords);
    static void write(const QString &path, const QByteArray &text);

    // Lives as long as the test object, which serves all the tests, so init() has to empty the
    // folders inside it.
    QTemporaryDir folder;
    QString userFolder;
};

void SpellThreadTest::write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // QVERIFY returns without a value, so it can't be used in programFolder(), which returns a
    // string; on failure the caller runs on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QString SpellThreadTest::programFolder(const QByteArray &chemicalWords)
{
    const QString program = folder.path() + QLatin1String("/program/");
    QDir().mkpath(program + QLatin1String("Aspell"));
    // The real dictionaries are expected in "Aspell" beside the test program.
    const QString real = QCoreApplication::applicationDirPath() + QLatin1String("/Aspell/");
    // The dictionaries are linked rather than copied, while the chemical list is written anew. A
    // link can't replace an existing file, so the folder has to be removed before this runs again.
    for (const char *name : {"en_US.aff", "en_US.dic", "en_GB-ize.aff", "en_GB-ize.dic"})
        QFile::link(real + QLatin1String(name), program + QLatin1String("Aspell/") + QLatin1String(name));
    write(program + QLatin1String("Aspell/chem.dic"), chemicalWords);
    return program;
}

void SpellThreadTest::init()
{
    QSettings(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)).clear();
    userFolder = folder.path() + QLatin1String("/user/");
    // A user.dic left by an earlier test would be read by the next engine and let its words pass.
    QDir(userFolder).removeRecursively();
    QDir().mkpath(userFolder);
    // Removes the links and not the dictionaries they point to.
    QDir(folder.path() + QLatin1String("/program")).removeRecursively();
    // "qzxy" and "qzw" are no English words, so they can pass through this list only; the lookup
    // rows use them to test the rules on length.
    spellThread::setDefaultProgramFolder(programFolder("# ours\nphenyl\nqzxy\nqzw\n"));
}

void SpellThreadTest::cleanup()
{
    spellThread::setDefaultProgramFolder(QString());
}

void SpellThreadTest::lookup_data()
{
    QTest::addColumn<QString>("word");
    // Becomes user.dic when not empty.
    QTest::addColumn<QByteArray>("userList");
    QTest::addColumn<bool>("correct");
    QTest::newRow("misspelt") << "teh" << QByteArray() << false;
    QTest::newRow("dictionary word") << "the" << QByteArray() << true;
    QTest::newRow("possessive looked up whole") << "Smith's" << QByteArray() << true;
    // The part from the slash on holds flags and does not belong to the word, and case makes no
    // difference to a user entry.
    QTest::newRow("user entry with flags, any case") << "ZORBLAX" << QByteArray("zorblax/XY\n") << true;
    QTest::newRow("two capitals reach the dictionary") << "NaCl" << QByteArray("NaCl\n") << true;
    // The entry "phenyl" is enough to pass a longer word that contains it.
    QTest::newRow("chemical entry inside the word") << "methylphenyl" << QByteArray() << true;
    QTest::newRow("chemical entry, other case") << "Phenyl" << QByteArray() << true;
    // "qzx" is the start of the entry "qzxy" and still fails, while "qzw" two rows down passes
    // because it is an entry itself.
    QTest::newRow("three letters never from the chemical list") << "qzx" << QByteArray() << false;
    QTest::newRow("four letters inside a chemical entry") << "qzxy" << QByteArray() << true;
    QTest::newRow("three-letter chemical entry, whole") << "qzw" << QByteArray() << true;
    QTest::newRow("formula") << "CsSnCl" << QByteArray() << true;
    // Reads as Co III, Pd II, Co III: Roman numerals may follow an element symbol.
    QTest::newRow("formula with oxidation states") << "CoIIIPdIICoIII" << QByteArray() << true;
    // Et is no element but the usual short form of ethyl, followed by O and H.
    QTest::newRow("formula with a group") << "EtOH" << QByteArray() << true;
    QTest::newRow("one capital is no formula") << "Teh" << QByteArray() << false;
    // S and N are elements but M is not, so the word can't be split into symbols.
    QTest::newRow("capitals that are no elements") << "SMN" << QByteArray() << false;
    // The constructor gets "J. Zorbington", so the surname has to be found without the initial.
    QTest::newRow("author name") << "Zorbington" << QByteArray() << true;
    QTest::newRow("program name, exact case") << "Krystalprog" << QByteArray() << true;
    QTest::newRow("program name, other case") << "krystalprog" << QByteArray() << false;
}

void SpellThreadTest::lookup()
{
    QFETCH(QString, word);
    QFETCH(QByteArray, userList);
    QFETCH(bool, correct);
    // The list must be on disk before the engine is made and started, or its words would be
    // missed.
    if (!userList.isEmpty())
        write(userFolder + QLatin1String("user.dic"), userList);
    spellThread engine(userFolder, QStringLiteral("(|C1)"), {QStringLiteral("J. Zorbington")},
                       {QStringLiteral("Krystalprog")});
    QVERIFY(engine.start());
    QStringList suggestions;
    QCOMPARE(engine.lookup(word, &suggestions), correct);
}

void SpellThreadTest::suggestionsForRejectedWord()
{
    // The misspelling "Teh" is given as a program name, so that one word is rejected by Hunspell
    // and accepted all the same.
    spellThread engine(userFolder, QString(), {}, {QStringLiteral("Teh")});
    QVERIFY(engine.start());
    // The list starts with an entry, to show that lookup() replaces the contents and doesn't add
    // to them.
    QStringList suggestions{QStringLiteral("left over")};
    QVERIFY(!engine.lookup(QStringLiteral("teh"), &suggestions));
    QVERIFY(suggestions.contains(QStringLiteral("the")));
    QVERIFY(!suggestions.contains(QStringLiteral("left over")));
    // A program name is accepted after Hunspell was asked: the list is
    // filled all the same.
    suggestions.clear();
    QVERIFY(engine.lookup(QStringLiteral("Teh"), &suggestions));
    QVERIFY(!suggestions.isEmpty());
}

void SpellThreadTest::ignoredAccentWordAnyCase()
{
    spellThread engine(userFolder, QString(), {}, {});
    QVERIFY(engine.start());
    // Reads Zor\'ebl, where the CIF code \' puts an acute accent on the next letter; the code has
    // to count as part of the word.
    const QString word = QStringLiteral("Zor\\'ebl");
    QStringList suggestions;
    QVERIFY(!engine.lookup(word, &suggestions));
    engine.ignore(word);
    QVERIFY(engine.acceptedWords().contains(word));
    // The word was ignored in mixed case, and here it passes in capitals.
    QVERIFY(engine.lookup(QStringLiteral("ZOR\\'EBL"), &suggestions));
}

void SpellThreadTest::dictionaryBySetting_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("affix");
    QTest::addColumn<bool>("colourCorrect");
    // Values of 0 and below take the American dictionary and those from 1 up the British one;
    // "colour" tells them apart, as only the British one accepts it.
    QTest::newRow("default") << 0 << "Aspell/en_US.aff" << false;
    QTest::newRow("below zero") << -1 << "Aspell/en_US.aff" << false;
    QTest::newRow("British") << 1 << "Aspell/en_GB-ize.aff" << true;
    QTest::newRow("above one") << 2 << "Aspell/en_GB-ize.aff" << true;
}

void SpellThreadTest::dictionaryBySetting()
{
    QFETCH(int, language);
    QFETCH(QString, affix);
    QFETCH(bool, colourCorrect);
    // Has to be set before the engine is constructed and started, which is when the dictionary is
    // chosen.
    cifeditSettings::setPrefsSpellLang(language);
    spellThread engine(userFolder, QString(), {}, {});
    QVERIFY(engine.start());
    QVERIFY(engine.affixPath().endsWith(affix));
    QStringList suggestions;
    QCOMPARE(engine.lookup(QStringLiteral("colour"), &suggestions), colourCorrect);
}

void SpellThreadTest::missingDictionaryFailsToStart()
{
    // The folder is never created, so start() finds no dictionary and must return false.
    spellThread::setDefaultProgramFolder(folder.path() + QLatin1String("/nowhere/"));
    spellThread engine(userFolder, QString(), {}, {});
    QVERIFY(!engine.start());
    // Not started, it passes nothing.
    QStringList suggestions;
    QVERIFY(!engine.lookup(QStringLiteral("the"), &suggestions));
}

void SpellThreadTest::userWordsSurviveRestarts()
{
    // A long list with lines that reading keeps out of the word list.
    QByteArray list = "# my words\nNaCl\n";
    for (int line = 0; line < 10000; ++line)
        list += "filler" + QByteArray::number(line) + "\n";
    list += "zorblax\n";
    write(userFolder + QLatin1String("user.dic"), list);
    {
        // The block ends the first engine, so that the second knows the new words from user.dic
        // alone.
        spellThread engine(userFolder, QString(), {}, {});
        QVERIFY(engine.start());
        QStringList suggestions;
        QVERIFY(engine.lookup(QStringLiteral("zorblax"), &suggestions));
        // "KBr" and "NaCl" could pass as formulas too, so the line count at the end is what shows
        // that they stay in the file.
        engine.store(QStringLiteral("KBr"));
        engine.store(QStringLiteral("qwertyx"));
        engine.stop();
    }
    spellThread engine(userFolder, QString(), {}, {});
    QVERIFY(engine.start());
    QStringList suggestions;
    for (const char *word : {"NaCl", "KBr", "qwertyx", "zorblax", "filler9999"})
        QVERIFY2(engine.lookup(QLatin1String(word), &suggestions), word);
    QFile saved(userFolder + QLatin1String("user.dic"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY(text.contains("# my words\n"));
    // Two lines at the head, 10000 fillers and "zorblax" were there before, and store() added two:
    // 10005 in all. A comment or entry lost on writing would lower the count.
    QCOMPARE(text.count('\n'), 10000 + 5);
}

void SpellThreadTest::stopWithoutUserWordsWritesNothing()
{
    spellThread engine(userFolder, QString(), {}, {});
    QVERIFY(engine.start());
    // An ignored word holds for this engine only; unlike store(), ignore() gives stop() nothing to
    // write.
    engine.ignore(QStringLiteral("zorblax"));
    engine.stop();
    QVERIFY(!QFile::exists(userFolder + QLatin1String("user.dic")));
}

void SpellThreadTest::tagSpellings_data()
{
    const QString wavy =
        QStringLiteral("<font style=\"text-decoration: underline; text-underline-style: wavy; text-underline-color: red\">");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tagged");
    QTest::newRow("misspelt words marked")
        << "teh cat sat on teh mat" << wavy + "teh</font> cat sat on " + wavy + "teh</font> mat";
    // The literals double each backslash, so the text is \a-helix. A code must come back unmarked
    // and unchanged, and so must the words around it.
    QTest::newRow("markup codes stay") << "\\a-helix at 100 K" << "\\a-helix at 100 K";
    QTest::newRow("named codes stay") << "\\p\\\\rightarrow M and \\\\times" << "\\p\\\\rightarrow M and \\\\times";
    QTest::newRow("equation markers stay") << "the strain \\\\object_1798414479_tex holds"
                                           << "the strain \\\\object_1798414479_tex holds";
    // A blue font tag in the input comes back as the wavy one, so "x" looks marked without having
    // been judged.
    QTest::newRow("blue tag of the input turned too") << "<font color=\"blue\">x</font> the" << wavy + "x</font> the";
}

void SpellThreadTest::tagSpellings()
{
    QFETCH(QString, text);
    QFETCH(QString, tagged);
    spellThread engine(userFolder, QString(), {}, {});
    QVERIFY(engine.start());
    QCOMPARE(engine.tagSpellings(text), tagged);
}

void SpellThreadTest::tagsAtMost3000Words()
{
    spellThread engine(userFolder, QString(), {}, {});
    QVERIFY(engine.start());
    // "teh" is word 3001, one past the limit, and stays unmarked although it is misspelt.
    const QString text = QStringLiteral("the ").repeated(3000) + QStringLiteral("teh");
    QCOMPARE(engine.tagSpellings(text), text);
}

void SpellThreadTest::shippedChemicalWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("correct");
    // The word also names its row, so a failure tells which word it was.
    for (const char *word : {"ylidene", "dithiolato", "enolate", "closo", "hexakis", "organometallic", "diphosphate",
                             "niobates", "sulfanylidene", "Monophosphates", "pyridazin", "aluminides",
                             "centrosymmetric", "isostructural", "merohedral", "tetrachloridoferrate",
                             "triphenylphosphane", "dimethylformamide", "pentahydrate", "Wyckoff"})
        QTest::newRow(word) << QString::fromLatin1(word) << true;
    // Typing errors stay flagged, also those of crystallographic words.
    for (const char *word : {"teh", "recieved", "structre", "crystallographc", "monoclnic", "refinment", "atomss",
                             "occured"})
        QTest::newRow(word) << QString::fromLatin1(word) << false;
}

// The chemical word list the program ships.
void SpellThreadTest::shippedChemicalWords()
{
    QFETCH(QString, word);
    QFETCH(bool, correct);
    // Takes back the folder set by init(), whose chemical list has three words only.
    spellThread::setDefaultProgramFolder(QString());
    spellThread engine(userFolder, QString(), {}, {});
    QVERIFY(engine.start());
    // The suggestions aren't wanted here, and lookup() takes a null pointer for them.
    QCOMPARE(engine.lookup(word, nullptr), correct);
}

// The text sections of the real CIFs, checked as the spelling check marks
// them: the words still marked are names of people and programs, SHELX
// instructions, short abbreviations and typing errors of the authors, no
// chemical or crystallographic word.
void SpellThreadTest::realCifTextsFlagNoChemicalWord()
{
    // From here on "folder" is the path of the shared CIF files and hides the temporary folder of
    // the class; userFolder still lies in the temporary one.
    KESTROW_REQUIRE_SHARED_FIXTURES(folder, QStringLiteral("cif"));
    spellThread::setDefaultProgramFolder(QString());
    spellThread engine(userFolder, QString(), {}, {});
    QVERIFY(engine.start());
    const QStringList items{"_publ_section_title", "_publ_section_keywords", "_publ_section_synopsis",
                            "_publ_section_abstract", "_publ_section_related_literature", "_publ_manuscript_text",
                            "_publ_section_exptl_prep", "_publ_section_exptl_refinement", "_publ_section_comment",
                            "_publ_section_acknowledgements", "_publ_section_figure_captions",
                            "_publ_section_experimental", "_publ_section_introduction", "_publ_section_discussion",
                            "_publ_section_results", "_publ_section_conclusions"};
    // Compared exactly, case and accent codes included. A marked word not listed here fails the
    // test, while a listed word that is no longer marked goes unnoticed.
    const QSet<QString> stillMarked{
        // people
        "Bieber", "Cheetham", "Farrugia", "F\\'erey", "Huo", "Hursthouse", "Loiseau", "Maisonneuve", "Phan",
        "Renaudin", "Retoux", "Sheldrick", "Yu",
        // programs and their instructions
        "AFIX", "FVAR", "DENZO", "Ortep", "SHELXL", "SHELXS",
        // abbreviations of three letters or fewer, and typing errors
        "dA", "dT", "su", "SMN"};
    // Captures the text between a wavy tag and its end tag, so it depends on the tag
    // tagSpellings() writes; if that lost the word "wavy", nothing would be found and the test
    // would pass unearned.
    const QRegularExpression marked(QStringLiteral("<font style=\"[^\"]*wavy[^\"]*\">([^<]*)</font>"));
    // Maps each unexpected word to the files it was found in.
    QMap<QString, QStringList> flagged;
    int texts = 0;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.cif")}, QDir::Files, QDir::Name)) {
        cif reader(QDir(folder).filePath(name));
        for (const zCifBlock &block : reader.blocks) {
            QStringList values;
            for (const QString &item : items) {
                // Tells a missing item from an empty one; the value is taken only when the reader
                // has cleared the flag.
                bool notFound = true;
                const zCifData data = block.getCifDataItem({item}, &notFound);
                if (!notFound)
                    values << data.value;
            }
            bool noBody = true;
            // Body text may also stand in a loop, whose contents and titles are checked like the
            // single items.
            zCifLoop body = block.getCifLoop({QStringLiteral("_publ_body_contents")}, &noBody);
            if (!noBody)
                values << body.getValues(QStringLiteral("_publ_body_contents"))
                       << body.getValues(QStringLiteral("_publ_body_title"));
            for (const QString &value : qAsConst(values)) {
                ++texts;
                // The match iterator keeps its own shared copy of the tagged text, so the
                // temporary string may go.
                for (auto it = marked.globalMatch(engine.tagSpellings(value)); it.hasNext();) {
                    const QString word = it.next().captured(1);
                    // value() leaves the map as it is, where operator[] would insert the word and
                    // make the final check fail. A file is listed once for a word, however often
                    // it occurs.
                    if (!stillMarked.contains(word) && !flagged.value(word).contains(name))
                        flagged[word].append(name);
                }
            }
        }
    }
    // Without texts no word could be flagged, so this keeps the test from passing on an empty or
    // unreadable set of files.
    QVERIFY(texts > 50);
    QStringList report;
    for (auto it = flagged.cbegin(); it != flagged.cend(); ++it)
        report << it.key() + QLatin1String(" (") + it.value().join(QLatin1String(", ")) + QLatin1Char(')');
    // On failure the message gives each word with its files in brackets, separated by semicolons.
    QVERIFY2(flagged.isEmpty(), qPrintable(report.join(QLatin1String("; "))));
}

KESTROW_TEST(SpellThreadTest)
#include "spellthreadtest.moc"
