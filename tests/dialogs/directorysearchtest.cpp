/*
 * Runs webdialog against two stub HTTP servers, one serving the directory's page and one serving a
 * page of another site. The address is checked on the static searchAddress alone, without a dialog
 * or a request. The other test lets the dialog load the stub's page, calls that page's script and
 * reads the entries from the dialog's signals.
 */
#include "dialogs/webdialog.h"

#include "httpstub.h"
#include "services/cifeditsettings.h"

#include "testrunner.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace
{

// The directory's page: it offers a link elsewhere and takes two entries.
const QByteArray searchPage =
    "<html><body><a id=\"away\" href=\"%1\">elsewhere</a><script>"
    "function take() { Kestrow.addPelmSrchResult('Ann', 'Lee', 'ann@lab.org', 'Lab\\nTown');"
    " Kestrow.addPelmSrchResult('Bob', 'Kay', '', 'Dept');"
    " Kestrow.replacePelmSrchResult('Cy', 'Dee', '', 'Uni'); }</script></body></html>";

// In JavaScript typeof of an undeclared name gives "undefined" instead of raising an error, so
// this can be polled before the object exists.
QString bridgeType(webdialog &dialog)
{
    return dialog.view()->page()->mainFrame()->evaluateJavaScript(QStringLiteral("typeof Kestrow")).toString();
}

} // namespace

// The crystallographer-directory search: the page of the configured site
// with the surname as one query value, which hands entries back through the
// script object; a page elsewhere gets no script object.
class DirectorySearchTest : public QObject
{
    Q_OBJECT

private slots:
    void surnameIsOneQueryValue_data();
    void surnameIsOneQueryValue();
    void entriesComeBackAndOtherSitesGetNoBridge();
};

void DirectorySearchTest::surnameIsOneQueryValue_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("query");
    QTest::newRow("plain") << "Lee" << "pelmn=Lee";
    QTest::newRow("empty") << "" << "pelmn=";
    // Left as they are, & would end the value, # would start the fragment and + could be read as a
    // blank.
    QTest::newRow("special characters") << "van der Berg & Co #1+2" << "pelmn=van%20der%20Berg%20%26%20Co%20%231%2B2";
}

void DirectorySearchTest::surnameIsOneQueryValue()
{
    QFETCH(QString, surname);
    QFETCH(QString, query);
    const QUrl address = webdialog::searchAddress(QStringLiteral("https://directory.example.org/"), surname);
    // FullyEncoded compares the address as it is sent; the default form of toString would show %20
    // as a blank.
    QCOMPARE(address.toString(QUrl::FullyEncoded),
             QStringLiteral("https://directory.example.org/kestrow/application/services/pelm/kestrowPELM.php?") +
                 query);
}

void DirectorySearchTest::entriesComeBackAndOtherSitesGetNoBridge()
{
    httpStub other(200, "<html><body>other site</body></html>");
    // The other stub is made first, because its host goes into the directory's page. The constant
    // is copied, since replace() changes the array it is called on.
    httpStub directory(200, QByteArray(searchPage).replace("%1", other.host().toLatin1() + "/page"));
    other.contentType = directory.contentType = "text/html";
    cifeditSettings::setPelmsite(directory.host());
    // Nothing later in the test starts the first load, so the stubs and the configured site must
    // be ready before the dialog is made.
    webdialog dialog(QStringLiteral("Lee"), nullptr);
    QSignalSpy added(&dialog, &webdialog::addRecord);
    QSignalSpy replaced(&dialog, &webdialog::replaceRecord);
    QTRY_COMPARE(bridgeType(dialog), QStringLiteral("object"));
    QCOMPARE(directory.paths.value(0), QStringLiteral("/kestrow/application/services/pelm/kestrowPELM.php?pelmn=Lee"));
    dialog.view()->page()->mainFrame()->evaluateJavaScript(QStringLiteral("take()"));
    QCOMPARE(added.count(), 2);
    // The page text holds a backslash and n, which its script turns into a real line break.
    QCOMPARE(added.first(), QList<QVariant>({"Ann", "Lee", "ann@lab.org", "Lab\nTown"}));
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(replaced.first().at(1).toString(), QStringLiteral("Dee"));

    dialog.view()->page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("document.getElementById('away').click()"));
    QTRY_VERIFY(!other.paths.isEmpty());
    // The request arrives before the new page is shown. Without this wait the next line could
    // still ask the directory's page, which does have the object.
    QTRY_VERIFY(dialog.view()->page()->mainFrame()->toPlainText().contains(QLatin1String("other site")));
    QCOMPARE(bridgeType(dialog), QStringLiteral("undefined"));
}

KESTROW_TEST(DirectorySearchTest)
#include "directorysearchtest.moc"
