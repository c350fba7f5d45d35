// libFuzzer target of the reference parser: the first byte chooses how the
// rest is read (as a plain reference list, as the lines of a string list or
// as the content of an article's "bibl" element); the list is then used to
// tag the same bytes as a text item of the paper, as the reference check
// does. Each input takes one way only, so that an input costs one parse.
//
// A crash, a hang, a leak or a sanitizer report is a finding.

#include "refs/cifrefs.h"
#include "refs/refsettings.h"
#include "fuzz/runsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdint>
#include <cstdlib>

namespace {

QCoreApplication *application = nullptr;
QString dataFolder;
// Kept from input to input: the journal table and the program list are
// read once. It keeps every citation pattern it compiled for as long as it
// lives, and a fuzzer's inputs bring new ones without end: it is made anew
// every so many inputs (the table, read once per process, is then taken
// as read), so that a worker's memory stays bounded.
cifRefs *parser = nullptr;
int parsed = 0;
const int inputsPerParser = 1000;

void makeParser()
{
    delete parser;
    parser = new cifRefs;
    parser->dataDir = dataFolder;
    parser->getAbbRefs(parser->dataDir);
}

void tag(const QString &text, QList<CifReference> references)
{
    QString report;
    parser->tagItem(QStringLiteral("_publ_section_comment"), text, &references, &report);
    if (references.size() >= 2) {
        CifReference first = references.at(0);
        CifReference second = references.at(1);
        QString mode = QStringLiteral("FUZZY");
        parser->compareRefAuthors(&first, &second, &mode);
        QString marker;
        parser->guessBestRef(&first, &second, &marker);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    // The journal table's update request must never leave the machine: no
    // event loop runs here, and the service address is a closed local port.
    const QString settingsFolder = useRunSettings();
    refSettings::setServicehost(QStringLiteral("http://127.0.0.1:9"));
    // The data folder as the program has it: the journal table and word
    // rules, and the program list, which it shares with the text formatting.
    dataFolder = settingsFolder + QStringLiteral("/data");
    QDir().mkpath(dataFolder);
    for (const char *name : {"data/abbrefs.txt", "data/refs.map", "py/prog.map"})
        QFile::link(QStringLiteral(KESTROW_SOURCE_DIR "/resources/") + QLatin1String(name),
                    dataFolder + QLatin1Char('/') + QFileInfo(QLatin1String(name)).fileName());
    makeParser();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    if (++parsed % inputsPerParser == 0)
        makeParser();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    switch (data[0] % 3) {
    case 0:
        tag(text, parser->getReferenceList(text, {QStringLiteral("-sort")}));
        break;
    case 1:
        tag(text, parser->getReferenceListL(text.split(QLatin1Char('\n')).mid(0, 50), {}));
        break;
    default:
        tag(text, parser->getReferenceListS(text));
        break;
    }
    return 0;
}
