/*
 * Drives the helper through a real editor page and checks what the user would see: window
 * positions, field values, status texts and files. Most tests build a helperFixture, wait until
 * its editor page is ready, run a script or call an Application slot, and read the result back
 * from the page. The tests share one settings store, so a search host has to be stored before the
 * search that reads it, and it is cleared again before the next test. Search services are played
 * by a local HTTP stub whose page calls back through the window.trovAuthors bridge.
 */
#include "app/addresscatcher.h"
#include "helperfixture.h"
#include "httpstub.h"
#include "testrunner.h"
#include "trovauthors/trovauthorssettings.h"

#include <QFile>
#include <QMetaObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace {

// Both authors refer to the one address, id 1. Ann Lee is author 0 and Bob Kay author 1 in the
// page's element order, which the scripts below rely on when they index the 'author' boxes.
const QByteArray twoAuthors =
    "<jnlname>Zuna Cryst. E</jnlname><vexa:authors xmlns:vexa=\"a\"><author><forename>Ann</forename>"
    "<surname>Lee</surname><addrid>1</addrid></author><author><forename>Bob</forename><surname>Kay</surname>"
    "<addrid>1</addrid></author></vexa:authors><vexa:addresses xmlns:vexa=\"b\"><address><id>1</id>"
    "<city>Bern</city></address></vexa:addresses>";

// A search service's result page: once the bridge is there it hands its
// result back, as the services' pages do when the user takes a result.
QByteArray resultPage(const QString &callback)
{
    // The bridge may appear only after the script starts, so back() tries again every 20 ms until
    // window.trovAuthors exists, and calls nothing before that. The callback is pasted in as
    // script source, so it must be a valid statement and must not contain a closing script tag.
    return "<html><body>results<script>function back() { if (!window.trovAuthors) { setTimeout(back, 20); "
           "return; } " +
           callback.toUtf8() +
           "; document.body.appendChild(document.createTextNode(' sent')); } back();"
           "</script></body></html>";
}

// Needs a constructed Application, since the folder comes from the resources that instance uses.
// The result is a file URL in string form, the form the search slots and the preview comparison
// work with.
QString localPage(const Application &application, const QString &name)
{
    return QUrl::fromLocalFile(application.resourcesInUse() + QStringLiteral("/trovauthors/") + name).toString();
}

} // namespace

// The slots with which the pages and the editor's buttons show and place the
// helper's windows, run scripts in the editor page and start the searches.
class HelperWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row as well as before each plain test. Without it, a host
    // stored by searchFromTheAuthorsButton would still be set in searchNotSetUp, which depends on
    // neither host being there.
    void init()
    {
        QSettings settings = trovAuthorsSettings::store();
        settings.remove(QLatin1String(trovAuthorsSettings::orcidSearchHost));
        settings.remove(QLatin1String(trovAuthorsSettings::pelmSearchHost));
    }

    void placedBesideTheEditorOnce_data()
    {
        // The title both finds the window and selects the slot that opens it. dx is counted
        // leftwards from the right edge of the editor's view, dy downwards from the editor's top.
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("information, from the help button") << "information" << 200 << 20;
        QTest::newRow("symbols, from the symbol button") << "symbols" << 200 << 20;
        QTest::newRow("ORCID search") << "ORCID search" << 150 << 100;
        QTest::newRow("directory search") << "pelm search" << 200 << 100;
    }

    // A tool window opens beside the editor's right part the first time; a
    // window the user moved stays where it was put.
    void placedBesideTheEditorOnce()
    {
        QFETCH(QString, title);
        QFETCH(int, dx);
        QFETCH(int, dy);
        helperFixture f;
        Application &application = *f.application;
        trovAuthorsWidget *editor = application.authorsEditor();
        editor->move(100, 50);
        // The same slot serves the first and the second opening, so the second one tests the
        // reopening path itself. Any title other than the three named falls through to the
        // directory search, so a new row needs its own branch here.
        const auto open = [&]() {
            if (title == QLatin1String("information"))
                editor->infoClicked();
            else if (title == QLatin1String("symbols"))
                editor->charmapClicked();
            else if (title == QLatin1String("ORCID search"))
                application.searchOrcid(localPage(application, QStringLiteral("orcid.html")));
            else
                application.searchPelm(localPage(application, QStringLiteral("pelm.html")));
        };
        open();
        pageWindow *window = helperFixture::window(title);
        QVERIFY(window && window->isVisible());
        // The corner is taken in global coordinates after the move, because a top-level window's
        // position is global too. With the corner at (100, 50) and a view 800 wide, the
        // information window belongs at 100 + 800 - 200 = 700 across and 50 + 20 = 70 down.
        const QPoint corner = editor->mapToGlobal(QPoint(0, 0));
        QCOMPARE(window->pos(), QPoint(corner.x() + editor->view->width() - dx, corner.y() + dy));

        // The spot has to differ from the computed one, or a window placed anew on every opening
        // would pass as well. Closing it first makes the second opening a real one.
        window->move(30, 40);
        window->close();
        QVERIFY(!window->isVisible());
        open();
        QVERIFY(window->isVisible());
        QCOMPARE(window->pos(), QPoint(30, 40));
        // The page loads asynchronously, so its address is waited for, while position and
        // visibility are checked at once.
        if (title == QLatin1String("information"))
            QTRY_COMPARE(window->view->url().fileName(), QStringLiteral("info_authors.html"));
    }

    void valuesReachThePageWhole_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("value");
        // Each value would change or end a script literal if it were pasted in unescaped. In
        // C:\new\x41, for instance, a script would read \n as a line break and \x41 as the letter
        // A.
        const QList<QPair<const char *, QString>> values = {
            {"double quote", QStringLiteral("a\"b")},
            {"apostrophe", QStringLiteral("O'Brien")},
            {"backslashes", QStringLiteral("C:\\new\\x41")},
            {"line break", QStringLiteral("one\ntwo\r\nthree")},
            {"end of script", QStringLiteral("</script><b>x</b>")},
            {"double-quoted script", QStringLiteral("\"); window.hacked = 1; (\"")},
            {"single-quoted script", QStringLiteral("'); window.hacked = 1; ('")},
        };
        // The first name is the Application slot, the second the page function it must end up
        // calling; they differ for the directory result. Three receivers with seven values give 21
        // rows.
        const QList<QPair<const char *, const char *>> receivers = {{"insertSymbol", "insertSymbol"},
                                                                    {"addOrcid", "addOrcid"},
                                                                    {"addPelmSrchResult", "copyPelmAuthorAddressX"}};
        for (const auto &slot : receivers) {
            for (const auto &value : values)
                QTest::addRow("%s, %s", slot.first, value.first)
                    << QByteArray(slot.first) << QString::fromLatin1(slot.second) << value.second;
        }
    }

    // A symbol or a search result reaches the editor page's function as the
    // very text it was, and runs nothing else.
    void valuesReachThePageWhole()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QString, function);
        QFETCH(QString, value);
        helperFixture f(twoAuthors);
        QTRY_VERIFY(f.editorReady());
        // The page's own function is replaced by a recorder, so this has to wait for the ready
        // page. The arguments object is copied into a true array, which comes back to C++ as a
        // list, and hacked starts at 0 so that a script smuggled in by a value would show as 1.
        f.run(QStringLiteral("window.got = null; window.hacked = 0; %1 = function () { "
                             "window.got = Array.prototype.slice.call(arguments); };")
                  .arg(function));
        // addOrcid passes two texts on. The second gets a 2 at its end, as in O'Brien and
        // O'Brien2, so swapped or repeated arguments would not match.
        QStringList expected{value};
        if (slot == "addOrcid") {
            expected << value + QLatin1Char('2');
            f.application->addOrcid(expected.at(0), expected.at(1));
        } else {
            // The slot is called by name; invokeMethod returns false when no slot of that name
            // takes one QString, so a renamed slot fails here. The comparison after it does not
            // wait: the page function must have run by the time the slot returns.
            QVERIFY(QMetaObject::invokeMethod(f.application.get(), slot.constData(), Q_ARG(QString, value)));
        }
        QCOMPARE(f.run(QStringLiteral("window.got")).toStringList(), expected);
        QCOMPARE(f.run(QStringLiteral("window.hacked")).toInt(), 0);
    }

    void searchFromTheAuthorsButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("callback");
        QTest::addColumn<QString>("check"); // a script in the editor page
        QTest::addColumn<QString>("expected");
        // The check ends with the first author's field, and nothing may follow the bar in the
        // expected text: the iD must go to the author whose button was clicked and to no other.
        QTest::newRow("ORCID iD of the second author") << "orcidsearch"
                                                       << "/orcid/search?forename=Bob&surname=Kay"
                                                       << "trovAuthors.addOrcid('Bob Kay', '0000-0002-1825-0097')"
                                                       << "value(1, 'orcid') + '|' + value(0, 'orcid')"
                                                       << "0000-0002-1825-0097|";
        // The found address joins the one the author already had, so Bern stays in front of the
        // new entry. The entity in the organization's name must arrive as a plain ampersand.
        QTest::newRow("directory entry of the second author")
            << "pelmsearch"
            << "/kestrow/application/services/pelm/kestrowPELM.php?pelmn=Kay"
            << "trovAuthors.addPelmSrchResult('<author><forename>Bob</forename><surname>Kay</surname>"
               "<email>bob@lab.org</email><vexaid>77</vexaid></author><address><organization>Lab &amp; Co"
               "</organization><city>Town</city></address>')"
            << "value(1, 'email') + '|' + value(1, 'vexaid') + '|' + addressesOf(1) + '|' + value(0, 'email')"
            << "bob@lab.org|77|Bern; Lab & Co Town|";
    }

    // The editor page's search buttons open the configured service with
    // the author's names; the service's result comes back to that author.
    void searchFromTheAuthorsButton()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(QString, callback);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        httpStub service(200, resultPage(callback));
        service.contentType = "text/html";
        const char *key = button == QLatin1String("orcidsearch") ? trovAuthorsSettings::orcidSearchHost
                                                                 : trovAuthorsSettings::pelmSearchHost;
        // Stored before the click, because the setting decides both where the search goes and
        // whether the page shown gets the bridge. Without it the result page would go on polling
        // and no result would come back.
        trovAuthorsSettings::store().setValue(QLatin1String(key), service.host());
        helperFixture f(twoAuthors);
        QTRY_VERIFY(f.editorReady());
        // addressesOf splits the author's addrid at white space and keeps the address boxes whose
        // id is in that list. The first address has a city but an empty organization, so " Bern"
        // is trimmed to "Bern" before the entries are joined with "; ".
        f.run(QStringLiteral(
            "function value(a, name) { return document.getElementsByClassName('author')[a]"
            ".querySelector('input[name=' + name + ']').value; }"
            "function addressesOf(a) { var ids = value(a, 'addrid').split(/\\s+/), all = [];"
            " var boxes = document.getElementsByClassName('address');"
            " for (var i = 0; i < boxes.length; i++) { var v = {}, inputs = boxes[i].getElementsByTagName('input');"
            " for (var j = 0; j < inputs.length; j++) v[inputs[j].name] = inputs[j].value;"
            " if (ids.indexOf(v.id) >= 0) all.push((v.organization + ' ' + v.city).trim()); }"
            " return all.join('; '); }"));
        f.run(QStringLiteral("document.getElementsByClassName('author')[1].querySelector('button.%1').click()")
                  .arg(button));
        // value(0) gives an empty string while no request has come in, so the check can be
        // repeated without reading past the end of the list. The result arrives later still, after
        // the page's polling, and is waited for separately.
        QTRY_COMPARE(service.paths.value(0), path);
        QTRY_COMPARE(f.run(check).toString(), expected);
    }

    void searchNotSetUp_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("setting");
        // The quotation marks are part of the expected text: the page must show the setting's name
        // in quotes.
        QTest::newRow("ORCID") << "orcidsearch"
                               << "ORCID search"
                               << "\"orcidsearchhost\"";
        QTest::newRow("member directory") << "pelmsearch"
                                          << "pelm search"
                                          << "\"pelmsearchhost\"";
    }

    // Out of the box no search service is set: its window says which
    // setting holds the service's address instead of loading nothing.
    void searchNotSetUp()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, setting);
        helperFixture f(twoAuthors);
        QTRY_VERIFY(f.editorReady());
        f.run(QStringLiteral("document.getElementsByClassName('author')[0].querySelector('button.%1').click()")
                  .arg(button));
        // The window must be up as soon as the click returns; only its text is waited for.
        pageWindow *window = helperFixture::window(title);
        QVERIFY(window && window->isVisible());
        QTRY_VERIFY2(window->view->page()->mainFrame()->toPlainText().contains(setting),
                     qPrintable(window->view->page()->mainFrame()->toPlainText()));
    }

    void previewSaysWhatHappened_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::addColumn<QString>("said");
        QTest::newRow("a browser") << true << "The preview goes to your browser.";
        // The address stands in the message twice, and one arg() call fills both places, since it
        // replaces every occurrence of the lowest-numbered marker.
        QTest::newRow("no browser")
            << false << "The preview could not be opened in a browser (xdg-open: no method available for opening '%1'). "
                        "Open %1 in your browser.";
    }

    // Preview hands the browser the preview's address in its proper form,
    // and where no browser opens it the status line says so, with the
    // address to open by hand.
    void previewSaysWhatHappened()
    {
        QFETCH(bool, browser);
        QFETCH(QString, said);
        addressCatcher catcher;
        if (!browser)
            catcher.noBrowser();
        helperFixture f(twoAuthors);
        QTRY_VERIFY(f.editorReady());
        const QString address = localPage(*f.application, QStringLiteral("tmptest.html"));
        // Exactly three slashes are wanted after the scheme; a fourth would mean the path's
        // leading slash was added twice.
        QVERIFY(address.startsWith(QStringLiteral("file:///")) && !address.startsWith(QStringLiteral("file:////")));
        f.run(QStringLiteral("previewArticle()"));
        // Reads the page anew on each call, so the waiting comparison sees the text change.
        const auto status = [&f]() {
            return f.run(QStringLiteral("document.getElementById('articlestatus').textContent")).toString();
        };
        if (browser) {
            QTRY_COMPARE(catcher.taken(), QStringList{address});
            QCOMPARE(status(), said);
        } else {
            QTRY_COMPARE(status(), said.arg(address));
        }
    }

    // "Save article" with no part of the paper added keeps the article an
    // earlier save wrote, and the status says there is nothing to save.
    void saveWithNothingAddedKeepsTheArticle()
    {
        helperFixture f(twoAuthors);
        QTRY_VERIFY(f.editorReady());
        const QString article = f.folder.filePath(QStringLiteral("xy1234.sgml"));
        const QByteArray earlier = "<vexa-art>earlier</vexa-art>";
        {
            // The inner block closes the file, which writes its buffered content to disk before
            // the page tries to save.
            QFile file(article);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        // The document path decides the article's name: xy1234.docx leads to xy1234.sgml in the
        // same folder, the file written above.
        f.run(QStringLiteral("document.getElementById('docpath').value = '%1'; startArticle(); saveArticle()")
                  .arg(f.folder.filePath(QStringLiteral("xy1234.docx"))));
        QCOMPARE(f.run(QStringLiteral("document.getElementById('articlestatus').textContent")).toString(),
                 QStringLiteral("There is nothing to save: no part of the paper was added. Any article saved before "
                                "stays as it was."));
        // The same save asked of the slot directly must report failure. The file is read only
        // after both attempts, so an overwrite by either would be noticed.
        QVERIFY(!f.application->addHtmlElement(QStringLiteral("SAVE")));
        QFile file(article);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
    }

    // A page of a host that is not a configured search service gets no
    // bridge, whichever window shows it.
    void otherHostsGetNoBridge()
    {
        httpStub elsewhere(200, resultPage(QStringLiteral("trovAuthors.addOrcid('X', 'stolen')")));
        elsewhere.contentType = "text/html";
        // A different host is configured on purpose: the search window is the right one, but the
        // stub's page does not belong to the service set for it.
        trovAuthorsSettings::store().setValue(QLatin1String(trovAuthorsSettings::orcidSearchHost),
                                              QStringLiteral("search.example.org"));
        helperFixture f(twoAuthors);
        QTRY_VERIFY(f.editorReady());
        pageWindow *window = helperFixture::window(QStringLiteral("ORCID search"));
        // The spy is connected before the load starts, so the finished signal cannot be missed.
        QSignalSpy loaded(window->view->page(), &QWebPage::loadFinished);
        f.application->searchOrcid(elsewhere.host() + QStringLiteral("/orcid/search?surname=Lee"));
        QVERIFY(loaded.wait(testwaits::guardMs));
        // Shows that the page really loaded; otherwise a failed load would look the same as a
        // withheld bridge. typeof is used next because it gives "undefined" for an unknown name
        // instead of raising an error.
        QVERIFY(window->view->page()->mainFrame()->toPlainText().contains(QLatin1String("results")));
        QCOMPARE(helperFixture::runIn(window, QStringLiteral("typeof trovAuthors")).toString(),
                 QStringLiteral("undefined"));
        QCOMPARE(f.run(QStringLiteral("document.querySelector('input[name=orcid]').value")).toString(), QString());
    }
};

#include "helperwindowstest.moc"
KESTROW_TEST(HelperWindowsTest)
