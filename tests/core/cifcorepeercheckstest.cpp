#include "testjob.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegExp>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

// The dictionary check against an independent validator, gemmi, on the real
// CIFs of the shared fixtures with the public core dictionary: values that
// one calls not a number, out of range or not permitted, the other must too.
class CifCorePeerChecksTest : public QObject
{
    Q_OBJECT

private slots:
    void sameValueFindingsAsPeer();
};

namespace
{

// "NUMBER", "RANGE", "ALLOWED" for the findings compared; empty for others.
QString kindOf(const QString &message)
{
    if (message.contains(QLatin1String("not one of the allowed values")) ||
        message.contains(QLatin1String("not a permitted value")))
        return QStringLiteral("ALLOWED");
    if (message.contains(QLatin1String("expected number")) || message.contains(QLatin1String("should be a number")))
        return QStringLiteral("NUMBER");
    if (message.contains(QLatin1String("out of expected range")) || message.contains(QLatin1String("below minimum")) ||
        message.contains(QLatin1String("above maximum")))
        return QStringLiteral("RANGE");
    return QString();
}

// The data name whose value stands on line number (from 1) of the file.
QString nameAtLine(const QStringList &lines, int number)
{
    for (int i = number - 1; i >= 0 && i < lines.size(); --i) {
        const QString text = lines.at(i).trimmed();
        if (text.startsWith(QLatin1Char('_')))
            return text.section(QRegExp(QStringLiteral("\\s+")), 0, 0).toLower();
    }
    return QString();
}

QString run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const jobStatus status = testJob::run(process, program, arguments);
    if (!status.note.isEmpty()) {
        qWarning("%s %s", qPrintable(program), qPrintable(status.note));
        return QString();
    }
    return QString::fromUtf8(process.readAll());
}

} // namespace

void CifCorePeerChecksTest::sameValueFindingsAsPeer()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(cifs, QStringLiteral("cif"));
    const QString dictionary = testrunner::sharedFixtures(QStringLiteral("dic/ddl1")) + QStringLiteral("/cif_core.dic");
    const QString gemmi = QStandardPaths::findExecutable(QStringLiteral("gemmi"));
    if (gemmi.isEmpty() || !QFile::exists(dictionary))
        QSKIP("gemmi or the public core dictionary is not available");
    const QStringList files = QDir(cifs).entryList({"*.cif"}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());

    // Peer: "FILE:LINE in data_BLOCK: [NAME: ]message".
    const QString peerText = run(gemmi, QStringList{"validate", "-d", dictionary} + files, cifs);
    QVERIFY2(!peerText.isEmpty(), "gemmi gave no answer");
    QSet<QString> peer;
    QSet<QString> peerRangeWithSu; // range findings on values that carry an s.u.
    QRegExp peerLine(QStringLiteral("^(\\S+):(\\d+) in \\S+: (.*)$"));
    peerLine.setMinimal(false);
    for (const QString &line : peerText.split(QLatin1Char('\n'))) {
        if (peerLine.indexIn(line) != 0)
            continue;
        const QString file = peerLine.cap(1);
        const QString message = peerLine.cap(3);
        const QString kind = kindOf(message);
        if (kind.isEmpty())
            continue;
        QString name;
        QRegExp named(QStringLiteral("^(_\\S+): "));
        if (named.indexIn(message) == 0) {
            name = named.cap(1).toLower();
        } else {
            QFile cif(QDir(cifs).filePath(file));
            QVERIFY(cif.open(QIODevice::ReadOnly));
            const QString text = QString::fromLatin1(cif.readAll()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
            name = nameAtLine(text.split(QRegExp(QStringLiteral("[\\r\\n]"))), peerLine.cap(2).toInt());
        }
        const QString finding = file + QLatin1Char(' ') + name + QLatin1Char(' ') + kind;
        peer.insert(finding);
        if (kind == QLatin1String("RANGE") && message.trimmed().contains(QRegExp(QStringLiteral("\\(\\d+\\)$"))))
            peerRangeWithSu.insert(finding);
    }
    QVERIFY(!peer.isEmpty());

    // Ours: "file PATH", then "LINE<TAB>NAME<TAB>message".
    const QString oursText =
        run(QCoreApplication::applicationDirPath() + QStringLiteral("/cifread"),
            QStringList{"--dictionary", "--dic", dictionary} + files, cifs);
    QSet<QString> ours;
    QString file;
    for (const QString &line : oursText.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("file "))) {
            file = QFileInfo(line.mid(5)).fileName();
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString kind = fields.size() == 3 ? kindOf(fields.at(2)) : QString();
        if (!kind.isEmpty())
            ours.insert(file + QLatin1Char(' ') + fields.at(1).toLower() + QLatin1Char(' ') + kind);
    }
    QVERIFY2(!ours.isEmpty(), qPrintable(oursText.left(500)));

    // Kept differences, both where the dictionary supports our reading:
    // refinement flags are letters that combine (PR, SP, ...), and a value
    // within three standard uncertainties of a limit is not out of range.
    QStringList missed;
    for (const QString &finding : qAsConst(peer)) {
        if (ours.contains(finding))
            continue;
        if (finding.endsWith(QLatin1String(" _atom_site_refinement_flags ALLOWED")))
            continue;
        if (peerRangeWithSu.contains(finding))
            continue;
        missed.append(finding);
    }
    QStringList extra;
    for (const QString &finding : qAsConst(ours)) {
        if (!peer.contains(finding))
            extra.append(finding);
    }
    QVERIFY2(missed.isEmpty(), qPrintable("reported by the peer only:\n" + missed.join('\n')));
    QVERIFY2(extra.isEmpty(), qPrintable("reported by the dictionary check only:\n" + extra.join('\n')));
}

KESTROW_TEST(CifCorePeerChecksTest)
#include "cifcorepeercheckstest.moc"
