/*
 * Checks which stretches of a text refAddresses::in reports as web, DOI and e-mail addresses, and
 * that refAddresses::outside applies a given function to the text around them. The rows settle
 * where an address begins and ends, punctuation of the sentence being the usual doubt.
 */
#include "common/refaddresses.h"

#include "testrunner.h"

#include <QTest>

// The addresses that the reference rules keep as written.
class RefAddressesTest : public QObject
{
    Q_OBJECT

private slots:
    void found_data();
    void found();
    void changedOnlyOutside();
};

void RefAddressesTest::found_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("https, with a query and a fragment")
        << "Search. https://www.example.org/Search?Id=1&Database=P#s2_x:y%20z=1. Next"
        << QStringList{"https://www.example.org/Search?Id=1&Database=P#s2_x:y%20z=1"};
    QTest::newRow("doi: and a bare DOI, the sentence's stop and semicolon outside")
        << "Press. doi:10.9999/book.2018.1. See also 10.5555/guide.2019.7; more"
        << QStringList{"doi:10.9999/book.2018.1", "10.5555/guide.2019.7"};
    QTest::newRow("www and e-mail addresses, the comma and stop outside")
        << "At www.example.org/cif/guide-v2.html, or m.kowalczyk@greenhaven.example.ac.uk."
        << QStringList{"www.example.org/cif/guide-v2.html", "m.kowalczyk@greenhaven.example.ac.uk"};
    QTest::newRow("scheme and prefix in capitals, ftp")
        << "FTP://ftp.example.org/pub and DOI:10.1021/ja1 and HTTP://x.org"
        << QStringList{"FTP://ftp.example.org/pub", "DOI:10.1021/ja1", "HTTP://x.org"};
    // The inner brackets pair up and stay; the last one has no partner inside the address, so it
    // is left out with the stop.
    QTest::newRow("a bracket of its own kept, the closing one outside")
        << "(see https://x.org/wiki/A_(b))." << QStringList{"https://x.org/wiki/A_(b)"};
    // A less-than sign before a slash ends the address, but one before a digit belongs to the DOI.
    QTest::newRow("ends at a tag, not at a digit after <")
        << "<i>www.x.org</i> 10.1002/(SICI)1097<3::AID>3.0.CO;2-U"
        << QStringList{"www.x.org", "10.1002/(SICI)1097<3::AID>3.0.CO;2-U"};
    QTest::newRow("an e-mail address inside a web address is part of it")
        << "https://x.org/?to=a.b@c.example.org" << QStringList{"https://x.org/?to=a.b@c.example.org"};
    QTest::newRow("the old form http:/ anywhere") << "seehttp:/a.b/c" << QStringList{"http:/a.b/c"};
    // A letter directly before the 10. or the www rules a match out, unlike the http:/ of the row
    // above, which is found straight after "see".
    QTest::newRow("none inside a word, and no one-label mail domain")
        << "ab10.5555/x, xwww.y.z, a.b@c and J.Chem.Phys. 12, 1-10." << QStringList{};
}

void RefAddressesTest::found()
{
    QFETCH(QString, text);
    QFETCH(QStringList, addresses);
    QStringList found;
    // Each pair holds the start and the position just past the end, while mid() wants a length:
    // "http:/a.b/c" after "see" is 3 and 14, so 11 characters.
    for (const QPair<int, int> &address : refAddresses::in(text))
        found.append(text.mid(address.first, address.second - address.first));
    QCOMPARE(found, addresses);
}

void RefAddressesTest::changedOnlyOutside()
{
    // Capitals make a change inside an address visible, as both addresses below are in small
    // letters.
    const auto upper = [](const QString &piece) { return piece.toUpper(); };
    QCOMPARE(refAddresses::outside("see doi:10.1/abc and www.x.org.", upper), QString("SEE doi:10.1/abc AND www.x.org."));
    QCOMPARE(refAddresses::outside("no address", upper), QString("NO ADDRESS"));
}

KESTROW_TEST(RefAddressesTest)
#include "refaddressestest.moc"
