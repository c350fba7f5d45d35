// cifread: prints what the reader makes of CIF files, as a stable
// line-oriented listing, for maintainers and tests. Each file is loaded into
// a cif document as the program loads one.
//
//   cifread [--mode N] [--check 1|2] [--raw | --out | --count] [--tagged] FILE...
//   cifread --dictionary [--dic DICTIONARY]... FILE...
//
//   --mode N   reader mode (default: 2 for a macromolecular CIF, else 1)
//   --check 2  the correcting read (the load instruction "autocorrect")
//   --raw      the text as the reader laid it out, set-aside values as
//              placeholders
//   --out      the CIF text written back (rebuilt from the blocks with
//              --tagged), to be read again for a round trip; a CIF 2.0
//              file keeps its lists and tables; each character left out
//              or written as a blank, and each byte that is not UTF-8 in a
//              file that otherwise is, is named with its line on the
//              standard error
//   --count    counts only (blocks, items, loops, loop rows, set-aside
//              values, reports by level), so that reading can be timed
//              without the cost of the listing
//   --tagged   load the document with its tagged text
//   --dictionary  the program's dictionary check of each file instead: one
//              line per finding the check logs (items, loops, the walk's
//              own findings and the space-group check), "line<TAB>data
//              name<TAB>message" ("-" when it names none); the dictionaries
//              are those the main window would load for the CIF (the
//              macromolecular one for an mmCIF), from the program's
//              dictionary folder, unless --dic gives dictionary files
//
// Dictionaries come through the program's dictionary cache in the user's
// folder (as the program's settings name it), when there is one.
//
// Exit status: 0 when every file was read (whatever the reports say), 1 when
// a file cannot be opened, 2 for bad arguments.

#include "common/cifencoding.h"
#include "common/logstore.h"
#include "common/textescape.h"
#include "core/cifcore.h"
#include "dialogs/dicform.h"
#include "reader/cif.h"
#include "reader/cif_unicode.h"
#include "reader/zcifdictionarycache.h"
#include "reader/zcifparser.h"
#include "reader/zcifprefixform.h"
#include "services/cifeditsettings.h"

#include <QApplication>
#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>

namespace {

struct Options
{
    int mode = -1; // -1: 2 for a macromolecular CIF, else 1
    int check = 1;
    bool raw = false;
    bool out = false;
    bool count = false;
    bool tagged = false;
    bool dictionary = false;
    QStringList dictionaries;
    QStringList files;
};

QString shown(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// One line of the standard error. It quotes file names and the CIF, whose
// control characters a terminal would act on: they are written as every
// message of the program writes them.
void sayOnError(const QString &message)
{
    QTextStream err(stderr);
    err.setCodec(QTextCodec::codecForMib(106));
    err << "cifread: " << textEscape::messageText(message) << "\n";
}

bool parseArguments(const QStringList &arguments, Options *options, QString *error)
{
    for (int k = 1; k < arguments.size(); ++k) {
        const QString &argument = arguments.at(k);
        if (argument == QLatin1String("--raw")) {
            options->raw = true;
        } else if (argument == QLatin1String("--out")) {
            options->out = true;
        } else if (argument == QLatin1String("--count")) {
            options->count = true;
        } else if (argument == QLatin1String("--tagged")) {
            options->tagged = true;
        } else if (argument == QLatin1String("--dictionary")) {
            options->dictionary = true;
        } else if (argument == QLatin1String("--dic")) {
            if (k + 1 >= arguments.size()) {
                *error = QStringLiteral("--dic needs a dictionary file");
                return false;
            }
            options->dictionaries.append(arguments.at(++k));
        } else if (argument == QLatin1String("--mode") || argument == QLatin1String("--check")) {
            bool isNumber = false;
            const int value = k + 1 < arguments.size() ? arguments.at(k + 1).toInt(&isNumber) : 0;
            if (!isNumber) {
                *error = argument + QStringLiteral(" needs a number");
                return false;
            }
            if (argument == QLatin1String("--check") && (value < 1 || value > 2)) {
                *error = QStringLiteral("--check takes 1 or 2");
                return false;
            }
            (argument == QLatin1String("--mode") ? options->mode : options->check) = value;
            ++k;
        } else if (argument.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown option ") + argument;
            return false;
        } else {
            options->files.append(argument);
        }
    }
    if (int(options->raw) + int(options->out) + int(options->count) > 1) {
        *error = QStringLiteral("--raw, --out and --count exclude each other");
        return false;
    }
    if (options->files.isEmpty()) {
        *error = QStringLiteral("no file given");
        return false;
    }
    return true;
}

// One line per block element, in the order they stand in the text.
// The lines named are the file's, where a reader of the listing finds them.
void printBlock(QTextStream &out, zCifBlock &block, const zCifLineMap &fileLines)
{
    out << block.name << " (line " << fileLines.fileLine(block.lineNumber) << ")";
    if (!block.kind.isEmpty())
        out << " " << block.kind;
    const QList<QPair<bool, const char *>> flags = {{block.modulated, "modulated"},
                                                    {block.powder, "powder"},
                                                    {block.chargeDensity, "charge-density"},
                                                    {block.reflections, "reflections"}};
    for (const auto &flag : flags) {
        if (flag.first)
            out << " " << flag.second;
    }
    out << "\n";

    QList<QPair<int, int>> order; // (offset in the text, item index or -1 - loop index)
    const QList<zCifData> items = block.items.values();
    for (int k = 0; k < items.size(); ++k) {
        if (!items.at(k).looped)
            order.append({items.at(k).startOffset, k});
    }
    for (int k = 0; k < block.loops.size(); ++k)
        order.append({block.loops.at(k).startOffset, -1 - k});
    std::stable_sort(order.begin(), order.end(),
                     [](const QPair<int, int> &a, const QPair<int, int> &b) { return a.first < b.first; });

    for (const auto &entry : qAsConst(order)) {
        if (entry.second >= 0) {
            const zCifData &item = items.at(entry.second);
            out << "  " << item.name << " = " << shown(item.value) << "\n";
            continue;
        }
        zCifLoop &loop = block.loops[-1 - entry.second];
        const QStringList names = loop.datanames();
        const QList<QStringList> rows = loop.rows();
        out << "  loop_ (line " << fileLines.fileLine(loop.lineNumber) << ") " << names.size() << " names, "
            << rows.size() << " rows\n";
        for (const QString &name : names)
            out << "    " << name << "\n";
        for (const QStringList &row : rows) {
            QStringList values;
            for (const QString &value : row)
                values.append(shown(value));
            out << "    | " << values.join(QStringLiteral(" | ")) << "\n";
        }
        const int leftOver = loop.values().size() - rows.size() * names.size();
        if (leftOver > 0)
            out << "    (" << leftOver << " values beyond the last complete row)\n";
    }
}

// The counts of what was read, in a fixed order; every report level the
// reader knows is listed, with 0 where none was made.
void printCounts(QTextStream &out, const cif &document)
{
    int items = 0;
    int loops = 0;
    int rows = 0;
    for (const zCifBlock &block : document.blocks) {
        for (const zCifData &item : block.items) {
            if (!item.looped)
                ++items;
        }
        for (const zCifLoop &loop : block.loops) {
            ++loops;
            // From the list form: building the rows would cost more than
            // the read.
            const int columns = loop.listForm.isEmpty() ? 0 : loop.listForm.first().toInt();
            if (columns > 0)
                rows += (loop.listForm.size() - 1 - columns) / columns;
        }
    }
    out << "blocks " << document.blocks.size() << "\n";
    out << "items " << items << "\n";
    out << "loops " << loops << "\n";
    out << "loop rows " << rows << "\n";
    out << "set aside " << document.cachedItems.size() << "\n";
    QStringList levels{"ERROR", "WARNING", "INFO", "INFOC", "REPLACED", "REPLACEDdelims", "REMOVED"};
    QHash<QString, int> byLevel;
    for (const zCifReport &report : document.reports) {
        if (!levels.contains(report.level))
            levels.append(report.level);
        ++byLevel[report.level];
    }
    for (const QString &level : qAsConst(levels))
        out << "reports " << level << " " << byLevel.value(level) << "\n";
}

int readFile(QTextStream &out, const QString &fileName, const Options &options)
{
    cif document;
    if (options.check == 2)
        document.setOnloadInstructions(QStringLiteral("autocorrect"));
    if (!document.loadCif(fileName, options.mode, !options.tagged)) {
        QFile file(fileName);
        const QString why = file.open(QIODevice::ReadOnly) ? QString() : QStringLiteral(": ") + file.errorString();
        sayOnError(QStringLiteral("cannot open ") + fileName + why);
        return 1;
    }
    if (options.raw) {
        out << document.cifText;
        return 0;
    }
    if (options.out) {
        // As the window saves it: a CIF 2.0 file with its lists and tables.
        // What it leaves out is said apart from the text, as the window's
        // log says it.
        out << ZCifPrefixForm::forWriting(document.rawCif());
        for (const zCifReport &report : qAsConst(document.reports)) {
            if (report.message.endsWith(zCifParser::leftOut) || report.message.endsWith(zCifParser::writtenAsBlank) ||
                report.message.contains(zCifParser::readAsWindows1252))
                sayOnError(fileName + QStringLiteral(": line ") + QString::number(report.line) + QStringLiteral(": ") +
                           report.message);
        }
        return 0;
    }
    if (options.count) {
        out << "file " << fileName << "\n";
        printCounts(out, document);
        return 0;
    }
    out << "file " << fileName << "\n";
    out << "reader mode " << (options.mode == -1 ? QStringLiteral("by content") : QString::number(options.mode))
        << ", check mode " << options.check << "\n";
    out << "CIF version " << document.cifVersion << "\n";
    for (zCifBlock &block : document.blocks)
        printBlock(out, block, document.fileLines);
    for (const zCifCachedItem &cached : qAsConst(document.cachedItems))
        out << "set aside " << cached.dataName << " " << cached.placeholder << " (" << cached.text.size()
            << " characters)\n";
    out << "reports " << document.reports.size() << "\n";
    for (const zCifReport &report : qAsConst(document.reports))
        out << report.line << " " << report.level << " " << orDash(report.dataName) << " "
            << orDash(report.blockName) << ": " << shown(report.message) << "\n";
    return 0;
}

// The text of a CIF as the CIF pane gets it: UTF-8 when the bytes are
// valid UTF-8, UTF-8 with each other byte as Windows-1252 reads it when it
// is UTF-8 but for a few bytes, else Latin-1; line ends made "\n"; and as
// the reader writes it, without the characters that a text document takes
// for line ends.
bool paneText(const QString &fileName, QString *text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    // Most files have no carriage return: no pass to replace them.
    if (std::memchr(bytes.constData(), '\r', size_t(bytes.size()))) {
        bytes.replace("\r\n", "\n");
        bytes.replace('\r', '\n');
    }
    QTextCodec::ConverterState state;
    const QString decoded = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0) {
        *text = CIF_UNICODE::withoutTextBreaks(decoded);
        return true;
    }
    QTextCodec *const codec = CifEncoding::codecFor(bytes);
    *text = CIF_UNICODE::withoutTextBreaks(codec == CifEncoding::windows1252ByteCodec() ? codec->toUnicode(bytes)
                                                                                        : QString::fromLatin1(bytes));
    return true;
}

int checkFile(QTextStream &out, const QString &fileName, const Options &options)
{
    QString text;
    if (!paneText(fileName, &text)) {
        sayOnError(QStringLiteral("cannot open ") + fileName);
        return 1;
    }
    // A macromolecular CIF by its text, read before the text goes to the
    // check.
    const bool macromolecularText =
        text.contains(QLatin1String("_entry.id")) || text.contains(QLatin1String("_atom_site.id"));
    QWidget owner;
    QTextDocument document;
    document.setPlainText(text);
    // The findings are read from the check itself: no log window to make.
    logStore log;
    cifCore core(&owner, &log);
    // The check keeps the text as its copy of the document's, instead of
    // reading megabytes back out of the document.
    core.setTextEdit(&document, std::move(text));
    core.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    core.datablocks = core.getDatablocks();
    core.getSpaceGroups();
    QStringList paths = options.dictionaries;
    if (paths.isEmpty()) {
        // As the main window loads them: a macromolecular CIF (by its text or
        // the dictionaries it names) against the macromolecular dictionary,
        // and only names of the dictionary folder.
        const QStringList names = core.getDictionaries();
        const bool macromolecular = macromolecularText || cifCore::namesMacromolecularDictionary(names);
        const QDir folder(core.appDir + QStringLiteral("dic"));
        for (const QString &name : cifCore::dictionarySearchOrder(names, macromolecular)) {
            if (cifCore::isPlainDictionaryName(name) && folder.exists(name))
                paths.append(folder.filePath(name));
        }
    }
    for (const QString &path : qAsConst(paths))
        core.dicForms.append(new dicForm(&owner, path));
    core.parseCif();
    out << "file " << fileName << "\n";
    for (const cifCore::CheckFinding &finding : qAsConst(core.lastCheckFindings)) {
        // A finding of no particular place (a message of the space-group
        // check asked for by another command) has line 0.
        const int line = finding.position < 0 ? 0 : document.findBlock(finding.position).blockNumber() + 1;
        for (const auto &message : cifCore::findingLines(finding))
            out << line << "\t" << orDash(message.first) << "\t" << message.second << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The dictionary check runs on the program's widgets-based text core,
    // but shows no window and measures no text: the minimal platform, with
    // no window system and no fonts, whatever the environment names. The
    // offscreen one loaded the machine's whole font configuration, a
    // noticeable share of a check.
    bool widgets = false;
    for (int k = 1; k < argc; ++k)
        widgets = widgets || QByteArray(argv[k]) == "--dictionary";
    if (widgets)
        qputenv("QT_QPA_PLATFORM", "minimal");
#ifdef __GLIBC__
    // The check of a large CIF allocates and frees texts and lists of
    // megabytes one after another. Such blocks are kept in the heap, freed
    // ones for the next, instead of being mapped from the system each time
    // and handed back at once, every page faulted in anew; a run ends soon
    // after anyway.
    if (widgets) {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_TOP_PAD, 64 << 20);
    }
#endif
    std::unique_ptr<QCoreApplication> app(widgets ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    Options options;
    QString error;
    if (!parseArguments(QCoreApplication::arguments(), &options, &error)) {
        sayOnError(error);
        QTextStream(stderr) << "usage: cifread [--mode N] [--check 1|2] [--raw | --out | --count] [--tagged] FILE...\n"
                            << "       cifread --dictionary [--dic DICTIONARY]... FILE...\n";
        return 2;
    }
    // The dictionaries read come from the program's cache, the window's
    // when it has a user folder.
    ZCifDictionaryCache::useUserOrCacheFolder(cifeditSettings::usrfilepath());
    QTextStream out(stdout);
    out.setCodec(QTextCodec::codecForMib(106));
    int status = 0;
    for (const QString &fileName : qAsConst(options.files))
        status = qMax(status, options.dictionary ? checkFile(out, fileName, options) : readFile(out, fileName, options));
    return status;
}
