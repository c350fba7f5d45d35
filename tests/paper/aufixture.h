#ifndef KESTROW_TESTS_PAPER_AUFIXTURE_H
#define KESTROW_TESTS_PAPER_AUFIXTURE_H

#include "services/cifeditsettings.h"
#include "dialogs/logform.h"
#include "paper/cifzunaau.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QWidget>

// An author layer bound to a document of CIF text, as the main window binds
// it to the CIF pane, with the block list filled and the program folder
// that holds the shipped country map.
struct AuFixture {
    explicit AuFixture(const QString &text = QString())
    {
        au.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        // No test reaches a real service: a closed local port refuses at once.
        cifeditSettings::setOrcidsite(QStringLiteral("http://127.0.0.1:1"));
        setText(text);
    }

    void setText(const QString &text)
    {
        document.setPlainText(text);
        au.setTextEdit(&document);
        au.datablocks = au.getDatablocks();
    }

    QString log() const { return au.messageLog->logText(); }

    QWidget owner;
    QTextDocument document;
    cifZunaAu au{&owner};
};

// The text of one of the repository's own fixtures under paper/.
inline QString auFixtureText(const QString &name)
{
    QFile file(testrunner::ownFixture("paper/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Writes bytes to folder/name, making the folders between; false when it cannot.
inline bool writeFixtureFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QDir(folder).mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A record on one line per field, for comparing whole records.
inline QString dumpAuthor(const Cifauthor &a)
{
    QStringList indexes;
    for (int i : a.affiliationIndexes)
        indexes << QString::number(i);
    QStringList addresses;
    for (const Cifaddress &r : a.addressRecords)
        addresses << QStringList{r.authorId, r.department, r.organization, r.street,     r.city,
                                 r.province, r.code,       r.country,      r.countryCode}
                         .join(QLatin1Char('|'));
    return QStringList{"name=" + a.name,
                       "forename=" + a.forename,
                       "surname=" + a.surname,
                       "suffix=" + a.suffix,
                       "initials=[" + a.initials + "]",
                       "addressText=" + QString(a.addressText).replace("\n", "\\n"),
                       "affiliations=" + a.affiliations.join(" / "),
                       "addressIndex=" + QString::number(a.addressIndex),
                       "affiliationIndexes=" + indexes.join(','),
                       "note=" + a.note,
                       "noteIndex=" + QString::number(a.noteIndex),
                       "email=" + a.email,
                       "contactFlag=" + a.contactFlag,
                       "addressRecords=" + addresses.join(" / ")}
        .join(QLatin1Char('\n'));
}

#endif
