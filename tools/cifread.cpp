// cifread: prints what the reader makes of CIF files, as a stable
// line-oriented listing, for maintainers and tests.
//
//   cifread [--mode N] [--check 0|1|2] [--raw] [--tagged] FILE...
//
// Exit status: 0 when every file was read (whatever the reports say), 1 when
// a file cannot be opened, 2 for bad arguments.

#include "reader/cifencoding.h"
#include "reader/zcifparser.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>

namespace {

struct Options
{
    int mode = -1; // -1: 2 for a macromolecular CIF, else 1
    int check = 1;
    bool raw = false;
    bool tagged = false;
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

bool parseArguments(const QStringList &arguments, Options *options, QString *error)
{
    for (int k = 1; k < arguments.size(); ++k) {
        const QString &argument = arguments.at(k);
        if (argument == QLatin1String("--raw")) {
            options->raw = true;
        } else if (argument == QLatin1String("--tagged")) {
            options->tagged = true;
        } else if (argument == QLatin1String("--mode") || argument == QLatin1String("--check")) {
            bool isNumber = false;
            const int value = k + 1 < arguments.size() ? arguments.at(k + 1).toInt(&isNumber) : 0;
            if (!isNumber) {
                *error = argument + QStringLiteral(" needs a number");
                return false;
            }
            if (argument == QLatin1String("--check") && (value < 0 || value > 2)) {
                *error = QStringLiteral("--check takes 0, 1 or 2");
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
    if (options->files.isEmpty()) {
        *error = QStringLiteral("no file given");
        return false;
    }
    return true;
}

// One line per block element, in the order they stand in the text.
void printBlock(QTextStream &out, zCifBlock &block)
{
    out << block.name << " (line " << block.lineNumber << ")";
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
        out << "  loop_ (line " << loop.lineNumber << ") " << names.size() << " names, " << rows.size() << " rows\n";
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

int readFile(QTextStream &out, const QString &fileName, const Options &options)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cifread: cannot open " << fileName << ": " << file.errorString() << "\n";
        return 1;
    }
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');

    int mode = options.mode;
    if (mode == -1)
        mode = bytes.contains("_entry.id") || bytes.contains("_atom_site.id") ? 2 : 1;
    zCifParser parser(mode, QString());
    parser.tagging = options.tagged;
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    QList<zCifReport> reports;
    const QString text = parser.cifStreamToString(&stream, &reports, options.check);

    if (options.raw) {
        out << text;
        return 0;
    }
    out << "file " << fileName << "\n";
    out << "reader mode " << mode << ", check mode " << options.check << "\n";
    out << "CIF version " << parser.cifVersion << "\n";
    for (zCifBlock &block : parser.blocks)
        printBlock(out, block);
    for (const zCifCachedItem &cached : qAsConst(parser.cachedItems))
        out << "set aside " << cached.dataName << " " << cached.placeholder << " (" << cached.text.size()
            << " characters)\n";
    out << "reports " << reports.size() << "\n";
    for (const zCifReport &report : qAsConst(reports))
        out << report.line << " " << report.level << " " << orDash(report.dataName) << " "
            << orDash(report.blockName) << ": " << shown(report.message) << "\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    QString error;
    if (!parseArguments(QCoreApplication::arguments(), &options, &error)) {
        QTextStream(stderr) << "cifread: " << error << "\n"
                            << "usage: cifread [--mode N] [--check 0|1|2] [--raw] [--tagged] FILE...\n";
        return 2;
    }
    QTextStream out(stdout);
    out.setCodec(QTextCodec::codecForMib(106));
    int status = 0;
    for (const QString &fileName : qAsConst(options.files))
        status = qMax(status, readFile(out, fileName, options));
    return status;
}
