/*
 * Checks how setupForm carries preferences between the cifeditSettings store and its widgets, how
 * it builds the symbol sample and where it is placed on the screen. A test writes its values to
 * the store before it constructs the form, since the form opens with what is stored.
 * changeSettings() writes the widgets back and reports it, while close() withdraws a previewed
 * font. The store outlasts a single test, so init() empties it before each one.
 */
#include "dialogs/setupform.h"

#include "services/cifeditsettings.h"

#include "testrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRect>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

class SetupFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptyStoreOpensWithDefaults();
    void conversionPreference_data();
    void conversionPreference();
    void okWritesTheStore();
    void symbolFontChangesTheSample();
    void symbolFontNamedLikeThePreprintFont();
    void cancelTakesPreviewedFontsBack();
    void placedOnTheScreen_data();
    void placedOnTheScreen();
};

void SetupFormTest::init()
{
    QSettings(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)).clear();
}

void SetupFormTest::emptyStoreOpensWithDefaults()
{
    setupForm form(nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("Kestrow - setup options"));
    const QString symbols = form.symbolFontBox()->currentText();
    // Either family is accepted, and the sample is then compared with whichever one the form
    // chose.
    QVERIFY(symbols == QLatin1String("Standard Symbols l") || symbols == QLatin1String(cifeditSettings::defaultSymbolFont));
    QCOMPARE(form.cifFontBox()->currentText(), QStringLiteral("Courier"));
    QCOMPARE(form.preprintFontBox()->currentText(), QStringLiteral("Serif"));
    QVERIFY(form.autocorrect()->isChecked());
    QVERIFY(!form.convert()->isChecked());
    QVERIFY(form.askFirst()->isChecked());
    QVERIFY(form.american()->isChecked());
    QVERIFY(form.symbolSample.contains(QLatin1String("font-family:") + symbols));
    // 916 is the capital delta; it is shown in the preprint font and not in the symbol font.
    QVERIFY(form.symbolSample.contains(QLatin1String("font-family:Serif\">&#916;")));
}

void SetupFormTest::conversionPreference_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("convertTicked");
    QTest::addColumn<bool>("askTicked");
    QTest::addColumn<int>("written");
    QTest::newRow("convert") << 1 << true << false << 1;
    QTest::newRow("ask") << 0 << false << true << 0;
    QTest::newRow("never") << -1 << false << false << -1;
    // A value outside -1 to 1 opens with both boxes clear, and OK then writes it back as -1, the
    // same as "never".
    QTest::newRow("unknown value") << 7 << false << false << -1;
}

void SetupFormTest::conversionPreference()
{
    QFETCH(int, stored);
    QFETCH(bool, convertTicked);
    QFETCH(bool, askTicked);
    QFETCH(int, written);
    cifeditSettings::setPrefsConvert(stored);
    setupForm form(nullptr);
    QCOMPARE(form.convert()->isChecked(), convertTicked);
    QCOMPARE(form.askFirst()->isChecked(), askTicked);
    form.changeSettings();
    QCOMPARE(cifeditSettings::prefsConvert(), written);
    // Both ticked: ask wins.
    form.convert()->setChecked(true);
    form.askFirst()->setChecked(true);
    form.changeSettings();
    QCOMPARE(form.convertPreference, 0);
}

void SetupFormTest::okWritesTheStore()
{
    cifeditSettings::setLexvetfparsetype(2);
    setupForm form(nullptr);
    QSignalSpy changed(&form, &setupForm::settingsChanged);
    // The name is typed rather than picked, and must be stored as typed instead of being replaced
    // by a listed family.
    form.cifFontBox()->setEditText(QStringLiteral("No Such Family Mono"));
    form.autocorrect()->setChecked(false);
    form.american()->setChecked(false);
    form.changeSettings();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(cifeditSettings::ciffont(), QStringLiteral("No Such Family Mono"));
    QCOMPARE(form.cifFont, QStringLiteral("No Such Family Mono"));
    // Clearing autocorrect shows in the form's own checkMode, while the stored parse type keeps
    // the 2 set above.
    QCOMPARE(form.checkMode, 1);
    QCOMPARE(cifeditSettings::lexvetfparsetype(), 2); // the main window writes it
    // Clearing the American box stores 1, the value for which spellThread loads the British
    // dictionary.
    QCOMPARE(cifeditSettings::prefsSpellLang(), 1);
}

void SetupFormTest::symbolFontChangesTheSample()
{
    setupForm form(nullptr);
    const QString before = form.sampleSymbolFont;
    form.changeFont(QStringLiteral("DejaVu Serif"));
    QVERIFY(!form.symbolSample.contains(QLatin1String("font-family:") + before));
    // Four places in the sample use the symbol font, and a change has to reach all of them.
    QCOMPARE(form.symbolSample.count(QLatin1String("font-family:DejaVu Serif")), 4);
    // The second change has to replace "DejaVu Serif"; a form still searching for the font it
    // opened with would find nothing, and the count would be 0.
    form.changeFont(QStringLiteral("Symbola"));
    QCOMPARE(form.symbolSample.count(QLatin1String("font-family:Symbola")), 4);
    QCOMPARE(form.sampleSymbolFont, QStringLiteral("Symbola"));
}

void SetupFormTest::symbolFontNamedLikeThePreprintFont()
{
    cifeditSettings::setSymfont(QStringLiteral("Times New Roman"));
    cifeditSettings::setHtmfont(QStringLiteral("Serif"));
    setupForm form(nullptr);
    // The closing quote ends the family name, so a longer name that starts the same is not
    // counted.
    QCOMPARE(form.symbolSample.count(QLatin1String("font-family:Times New Roman\"")), 4);
    QCOMPARE(form.symbolSample.count(QLatin1String("font-family:Serif\"")), 1);
}

void SetupFormTest::cancelTakesPreviewedFontsBack()
{
    cifeditSettings::setCiffont(QStringLiteral("Old Mono"));
    setupForm form(nullptr);
    QSignalSpy cifFonts(&form, &setupForm::ciffontSettingsChanged);
    form.changeCifFont(QStringLiteral("New Mono"));
    form.close();
    // The first signal previews the new font and the second, sent by close(), brings back the one
    // stored when the form opened.
    QCOMPARE(cifFonts.size(), 2);
    QCOMPARE(cifFonts.at(0).at(0).toString(), QStringLiteral("New Mono"));
    QCOMPARE(cifFonts.at(1).at(0).toString(), QStringLiteral("Old Mono"));
    QCOMPARE(cifeditSettings::ciffont(), QStringLiteral("Old Mono"));
}

void SetupFormTest::placedOnTheScreen_data()
{
    // The first row has room: x is 100 + (1000 - 450) / 2 = 375 and y is 100 + (700 - 660) / 2 =
    // 120.
    QTest::addColumn<QRect>("owner"); // the main window without its frame
    QTest::addColumn<QPoint>("placed");
    // A screen of 1280 by 800, a title bar of 30 and a dialog of 450 by 660.
    QTest::newRow("room around the window: centred on it") << QRect(100, 100, 1000, 700) << QPoint(375, 120);
    // Centring gives y = 30 + (500 - 660) / 2 = -50, which is raised to 30 so that the title bar
    // stays on the screen.
    QTest::newRow("a short window at the top: below the title bar")
        << QRect(128, 30, 1024, 500) << QPoint(415, 30);
    // Centring gives y = 500 + (290 - 660) / 2 = 315, and the foot would be at 975; the lowest
    // place that fits is 800 - 660 = 140.
    QTest::newRow("a window near the foot: its foot on the screen")
        << QRect(128, 500, 1024, 290) << QPoint(415, 140);
    // Centring gives x = 1100 + (600 - 450) / 2 = 1175, which is cut to 1280 - 450 = 830.
    QTest::newRow("a window off to the right: inside the screen") << QRect(1100, 100, 600, 700) << QPoint(830, 120);
}

// The preferences open centred on the main window, but whole on the screen
// with the title bar a window manager puts above them: a window shorter
// than the dialog stands higher than the dialog can be centred on it.
void SetupFormTest::placedOnTheScreen()
{
    QFETCH(QRect, owner);
    QFETCH(QPoint, placed);
    QCOMPARE(setupForm::placement(owner, QRect(0, 0, 1280, 800), QSize(450, 660), 30), placed);
}

KESTROW_TEST(SetupFormTest)
#include "setupformtest.moc"
