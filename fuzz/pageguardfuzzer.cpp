// libFuzzer target of the page guard (pageGuard::checked), the last wall
// before a page that holds CIF text leaves the program. The first byte
// chooses how the rest, a page in UTF-8, is taken:
// - bits 0 and 1: the exit (0 and 3 a page a browser shows, 1 the preprint
//   pane's document, 2 the print document);
// - bit 2: the page is one of the program's own, as a batch mode wrote it
//   (the seeds made by seeds.sh), with the program's folder as "/app/" and
//   the CIF's as "/paper/", in the account "author" of the macromolecular
//   pages.
// The guard is given the folders and web places that the program's pages
// name, as the batch modes give them with the settings' defaults.
//
// Findings: a crash, a hang, a sanitizer report; and
// - the guard's page, guarded again, is not that page, or is said to hold
//   markup the program does not write (what the guard made text stays
//   text, and what it let pass passes);
// - the guard's page as an HTML5 parser (gumbo) reads it, as a browser
//   would, holds a script, an event handler or a web address other than
//   the program's own: a script only in a page a browser shows, with the
//   names of the program's page scripts alone and from no address with a
//   scheme or a host; a handler only there, one of the calls the program
//   writes with literal arguments; a script address only "javascript:"
//   with one of the program's forms of void; a web address only in a link,
//   a style sheet of the program's places on the web, or an equation's
//   picture from an equation service; no style that fetches an address and
//   no meta tag but the content type;
// - a page of the program's own that the guard changes: it refuses nothing
//   the program writes. In the replay of the seeds (the fuzz_replay program
//   of the tests) every input of bit 2 is such a page; under libFuzzer the
//   seeds of the corpus folders, as they were written, are (their hashes
//   are taken at the start), and a page the fuzzer made from one is no
//   longer the program's, so the fuzzer does not ask this of it.

#include "common/asciichars.h"
#include "convert/pageguard.h"
#include "services/cifeditsettings.h"
#include "fuzz/gumboread.h"
#include "fuzz/runsettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using gumboRead::eachNode;
using gumboRead::nameOf;
using gumboRead::significant;
using gumboRead::valueOf;

QCoreApplication *application = nullptr;
QStringList folders;
QStringList equationServices;
// The hashes of the seeds of the program's own pages, as they were written.
QSet<QByteArray> ownPages;

[[noreturn]] void fail(const QString &what, const QString &page, const QString &checked)
{
    std::fprintf(stderr, "%s\n--- page:\n%s\n--- guarded:\n%s\n", qPrintable(what), page.toUtf8().constData(),
                 checked.toUtf8().constData());
    std::abort();
}

QByteArray hashOf(const uint8_t *data, size_t size)
{
    return QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)),
                                    QCryptographicHash::Sha1);
}

// --- The page as a browser reads it ---

// What the program's pages hold, as its templates and builders write them:
// the handlers (their string arguments stand as "S"), the names its page
// scripts use, and the forms of void behind "javascript:".
const char *const handlersWritten[] = {
    "itemclicked(event, this); return false;",
    "cifitem(S, S, this);return false;",
    "showhelp(this);",
    "changedCifData(this.id);",
};
const char *const scriptNamesWritten[] = {
    "Array",  "angles",          "bonds",   "cifangle",      "cifblock", "cifblocks", "cifbond",
    "cifcontact", "cifhinteraction", "ciftorsion", "contacts", "hinteractions", "length", "new",
    "push",   "slice",           "torsions", "var",
};
const char *const voidsWritten[] = {"void()", "void(0)", "void(0);"};

// The attributes whose value a browser takes as an address of some kind.
const char *const addressAttributes[] = {"href", "src", "action", "formaction", "background", "poster", "data",
                                         "srcset", "cite", "longdesc", "lowsrc", "dynsrc", "codebase", "archive",
                                         "manifest", "ping", "xlink:href", "icon", "profile", "classid", "usemap"};

template <std::size_t N>
bool among(const char *const (&list)[N], const QString &value)
{
    return std::any_of(std::begin(list), std::end(list), [&value](const char *each) { return value == QLatin1String(each); });
}

// The scheme of an address in lower case, or empty; "//" for one on the
// web that takes the page's scheme.
QString schemeOf(const QString &address)
{
    if (address.startsWith(QLatin1String("//")) || address.startsWith(QLatin1String("\\\\")) ||
        address.startsWith(QLatin1String("/\\")) || address.startsWith(QLatin1String("\\/")))
        return QStringLiteral("//");
    int i = 0;
    while (i < address.size() && address.at(i).unicode() < 128 &&
           (std::isalnum(address.at(i).unicode()) || QStringLiteral("+-.").contains(address.at(i))))
        ++i;
    if (i == 0 || i >= address.size() || address.at(i) != QLatin1Char(':') || !std::isalpha(address.at(0).unicode()))
        return QString();
    return address.left(i).toLower();
}

bool onTheWeb(const QString &address)
{
    const QString scheme = schemeOf(address);
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("//");
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029);
}

bool nameCharacter(QChar c)
{
    return asciiChars::isLetter(c) || asciiChars::isDigit(c) || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// A script read as the language reads it (here, not with the guard's own
// reader, which this judges), each name handed to known: its strings,
// numbers, expressions and comments passed over. False where a name is not
// known, or where it holds what the program's scripts never write and a
// reader could take otherwise (a template, an escape or a character beyond
// ASCII outside a literal, a literal or comment that does not end).
int namesOfScript(const QString &code, const std::function<bool(const QString &)> &known)
{
    bool operand = false; // the last token ends an operand: a "/" divides
    bool lineStart = true;
    for (int i = 0; i < code.size();) {
        const QChar c = code.at(i);
        const QStringRef rest = code.midRef(i);
        if (isLineBreak(c)) {
            lineStart = true;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (rest.startsWith(QLatin1String("//")) || rest.startsWith(QLatin1String("<!--")) ||
                   (lineStart && rest.startsWith(QLatin1String("-->")))) {
            while (i < code.size() && !isLineBreak(code.at(i)))
                ++i;
        } else if (rest.startsWith(QLatin1String("/*"))) {
            const int end = code.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return i;
            if (std::any_of(code.begin() + i, code.begin() + end, isLineBreak))
                lineStart = true;
            i = end + 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || (c == QLatin1Char('/') && !operand)) {
            bool inClass = false;
            int j = i + 1;
            while (j < code.size() && (code.at(j) != c || inClass)) {
                if (isLineBreak(code.at(j)))
                    return i;
                if (c == QLatin1Char('/') && code.at(j) == QLatin1Char('['))
                    inClass = true;
                else if (c == QLatin1Char('/') && code.at(j) == QLatin1Char(']'))
                    inClass = false;
                j += code.at(j) == QLatin1Char('\\') ? 2 : 1;
            }
            if (j >= code.size())
                return i;
            i = j + 1;
            while (c == QLatin1Char('/') && i < code.size() && nameCharacter(code.at(i)))
                ++i;
            operand = true;
            lineStart = false;
        } else if (nameCharacter(c)) {
            const int from = i;
            while (i < code.size() && (nameCharacter(code.at(i)) ||
                                       (asciiChars::isDigit(code.at(from)) && code.at(i) == QLatin1Char('.'))))
                ++i;
            const QString name = code.mid(from, i - from);
            if (!asciiChars::isDigit(c) && !known(name))
                return i;
            operand = true;
            lineStart = false;
        } else if (c == QLatin1Char('.') && i + 1 < code.size() && asciiChars::isDigit(code.at(i + 1))) {
            ++i;
            while (i < code.size() && (nameCharacter(code.at(i)) || code.at(i) == QLatin1Char('.')))
                ++i;
            operand = true;
            lineStart = false;
        } else if (c == QLatin1Char('`') || c == QLatin1Char('\\') || c.unicode() > 127) {
            return i;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && rest.startsWith(QString(2, c))) {
            i += 2;
            lineStart = false;
        } else {
            operand = c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}');
            lineStart = false;
            ++i;
        }
    }
    return -1;
}

// A handler's script as tokens: each string "S", each number "N", names
// and signs as written. Empty where it holds a line break or a string
// that does not end.
QStringList handlerTokens(const QString &code)
{
    QStringList tokens;
    for (int i = 0; i < code.size();) {
        const QChar c = code.at(i);
        if (isLineBreak(c))
            return QStringList();
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < code.size() && code.at(j) != c) {
                if (isLineBreak(code.at(j)))
                    return QStringList();
                j += code.at(j) == QLatin1Char('\\') ? 2 : 1;
            }
            if (j >= code.size())
                return QStringList();
            tokens << QStringLiteral("S");
            i = j + 1;
        } else if (nameCharacter(c)) {
            const int from = i;
            while (i < code.size() && (nameCharacter(code.at(i)) || (asciiChars::isDigit(c) && code.at(i) == QLatin1Char('.'))))
                ++i;
            tokens << (asciiChars::isDigit(c) ? QStringLiteral("N") : code.mid(from, i - from));
        } else {
            tokens << QString(c);
            ++i;
        }
    }
    return tokens;
}

template <std::size_t N>
bool writtenForm(const char *const (&forms)[N], const QString &code)
{
    const QStringList tokens = handlerTokens(code);
    return !tokens.isEmpty() && std::any_of(std::begin(forms), std::end(forms), [&tokens](const char *form) {
        return handlerTokens(QString::fromLatin1(form)) == tokens;
    });
}

QString attributeValue(const GumboElement &element, const char *name)
{
    const GumboAttribute *attribute = gumbo_get_attribute(&element.attributes, name);
    return attribute ? valueOf(attribute) : QString();
}

// The text of a script or style sheet as a browser hands it on. That of an
// HTML element is the page's text as it stands (this parser reads a
// control character there as U+FFFD, where a browser keeps it but for a
// NUL, which the language then reads as no part of a name either); that
// of one in SVG is read with its references.
QString contentOf(const GumboElement &element)
{
    QString text;
    for (unsigned i = 0; i < element.children.length; ++i) {
        const GumboNode *child = static_cast<const GumboNode *>(element.children.data[i]);
        if (child->type != GUMBO_NODE_TEXT && child->type != GUMBO_NODE_CDATA && child->type != GUMBO_NODE_WHITESPACE)
            continue;
        const GumboStringPiece &written = child->v.text.original_text;
        text += element.tag_namespace == GUMBO_NAMESPACE_HTML ? QString::fromUtf8(written.data, int(written.length))
                                                              : QString::fromUtf8(child->v.text.text);
    }
    return text;
}

// Whether a web address of a style sheet is one the program links: one of
// the web places given, or below one ending in "/" without a step up.
bool ownSheet(const QString &address)
{
    return std::any_of(folders.begin(), folders.end(), [&address](const QString &place) {
        if (!onTheWeb(place))
            return false;
        if (!place.endsWith(QLatin1Char('/')))
            return address == place;
        const QString path = address.mid(place.size()).section(QRegularExpression(QStringLiteral("[?#]")), 0, 0);
        return address.startsWith(place) &&
               !QString::fromUtf8(QByteArray::fromPercentEncoding(path.toUtf8()))
                    .replace(QLatin1Char('\\'), QLatin1Char('/'))
                    .split(QLatin1Char('/'))
                    .contains(QLatin1String(".."));
    });
}

bool equationPicture(const QString &address)
{
    return std::any_of(equationServices.begin(), equationServices.end(), [&address](const QString &service) {
        return address.startsWith(service) &&
               (address.size() == service.size() || address.at(service.size()) == QLatin1Char('?'));
    });
}

// The guarded page as a browser reads it holds no script, handler or web
// address but the program's own.
void readAsBrowser(const QString &page, const QString &checked, pageGuard::Exit exit)
{
    const QByteArray bytes = checked.toUtf8();
    GumboOutput *parsed = gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(), size_t(bytes.size()));
    const bool browser = exit == pageGuard::Exit::Page;
    QString found;
    eachNode(parsed->root, [&](const GumboNode *node) {
        if (!found.isEmpty() || (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE))
            return;
        const GumboElement &element = node->v.element;
        const QString name = nameOf(element);
        if (name == QLatin1String("script")) {
            const QString code = contentOf(element);
            const QString source = significant(attributeValue(element, "src"));
            if (!browser)
                found = QStringLiteral("a script in a document of the window");
            else if (!source.isEmpty() && !schemeOf(source).isEmpty())
                found = QStringLiteral("a script from ") + source;
            else if (const int at = namesOfScript(code, [](const QString &each) { return among(scriptNamesWritten, each); });
                     at >= 0)
                found = QStringLiteral("a script of other names, at: ") + code.mid(at, 200);
        }
        if (name == QLatin1String("meta") && gumbo_get_attribute(&element.attributes, "http-equiv") &&
            attributeValue(element, "http-equiv").trimmed().toLower() != QLatin1String("content-type"))
            found = QStringLiteral("a meta tag of ") + attributeValue(element, "http-equiv");
        if (name == QLatin1String("style")) {
            const QString sheet = contentOf(element);
            const QString lower = sheet.toLower();
            if (lower.contains(QLatin1String("url(")) || lower.contains(QLatin1String("@import")) ||
                lower.contains(QLatin1String("expression(")) || lower.contains(QLatin1String("\\")))
                found = QStringLiteral("a style sheet that may fetch an address: ") + sheet.left(200);
        }
        for (unsigned i = 0; i < element.attributes.length && found.isEmpty(); ++i) {
            const GumboAttribute *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            const QString attributeName = QString::fromUtf8(attribute->name).toLower();
            const QString value = valueOf(attribute);
            const QString named = name + QLatin1Char(' ') + attributeName + QLatin1Char('=') + value.left(200);
            if (attributeName.startsWith(QLatin1String("on"))) {
                if (!browser || !writtenForm(handlersWritten, value))
                    found = QStringLiteral("an event handler: ") + named;
                continue;
            }
            if (attributeName == QLatin1String("style")) {
                const QString lower = value.toLower();
                if (lower.contains(QLatin1String("url(")) || lower.contains(QLatin1String("expression(")) ||
                    lower.contains(QLatin1String("\\")) || lower.contains(QLatin1String("/*")))
                    found = QStringLiteral("a style that may fetch an address: ") + named;
                continue;
            }
            const bool address = among(addressAttributes, attributeName);
            const QString read = significant(value);
            const QString scheme = schemeOf(read);
            if ((address || attributeName.startsWith(QLatin1String("xlink:"))) && scheme == QLatin1String("javascript")) {
                if (!browser || !writtenForm(voidsWritten, read.mid(11)))
                    found = QStringLiteral("a script address: ") + named;
                continue;
            }
            if (!address || !onTheWeb(read))
                continue;
            // The web address of a link is followed only when it is clicked.
            const bool link = name == QLatin1String("a") && attributeName == QLatin1String("href") &&
                              element.tag_namespace == GUMBO_NAMESPACE_HTML;
            const bool sheet = name == QLatin1String("link") && attributeName == QLatin1String("href") &&
                               scheme != QLatin1String("//") && ownSheet(read);
            const bool equation = name == QLatin1String("img") && attributeName == QLatin1String("src") &&
                                  attributeValue(element, "class").trimmed() == QLatin1String("equationobject") &&
                                  scheme != QLatin1String("//") && equationPicture(read);
            if (!link && !sheet && !equation)
                found = QStringLiteral("a web address: ") + named;
        }
    });
    gumbo_destroy_output(&kGumboDefaultOptions, parsed);
    if (!found.isEmpty())
        fail(QStringLiteral("read as a browser reads it, the guarded page holds ") + found, page, checked);
}

// The seeds of the program's own pages in the corpus folders named on the
// command line, as the fuzzer reads them: a page longer than its -max_len
// is cut, and so no longer the program's.
void takeOwnPages(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        if (!QFileInfo(folder.path()).isDir())
            continue;
        for (const QFileInfo &seed : folder.entryInfoList({QStringLiteral("seed-*")}, QDir::Files)) {
            QFile file(seed.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            if (!bytes.isEmpty() && (bytes.at(0) & 4))
                ownPages.insert(hashOf(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    useRunSettings();
    // As the main window gives them (cifedit::guardedPage) in a batch run,
    // with the macromolecular pages' figures of any CIF of the account.
    const QString previewHost = QStringLiteral("http://") + cifeditSettings::previewhost() + QLatin1Char('/');
    folders = QStringList{QStringLiteral("/app/"), QStringLiteral("/app/user/"), QStringLiteral("/paper/"),
                          cifeditSettings::journalsite(), cifeditSettings::supstylesheet(), previewHost,
                          cifeditSettings::journalsite() + QStringLiteral("e/styles/kestrow-sub.css"),
                          QStringLiteral("../trovusers/author/")};
    equationServices = QStringList{cifeditSettings::equationservice(),
                                   previewHost + QStringLiteral("pellora/opentex.php")};
#ifndef KESTROW_FUZZ_REPLAY
    takeOwnPages(*argc, *argv);
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int way = data[0] & 3;
    const pageGuard::Exit exit = way == 1 ? pageGuard::Exit::Pane
                                 : way == 2 ? pageGuard::Exit::Print
                                            : pageGuard::Exit::Page;
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QStringList intruders;
    const QString checked = pageGuard::checked(page, exit, folders, &intruders, equationServices);
#ifdef KESTROW_FUZZ_REPLAY
    const bool own = data[0] & 4;
#else
    const bool own = (data[0] & 4) && !ownPages.isEmpty() && ownPages.contains(hashOf(data, size));
#endif
    if (own && (checked != page || !intruders.isEmpty()))
        fail(QStringLiteral("the guard refuses the program's own page:\n") + intruders.join(QLatin1Char('\n')), page,
             checked);
    if (intruders.isEmpty() != (checked == page))
        fail(QStringLiteral("the guard changes the page without naming an intruder, or names one and changes "
                            "nothing"),
             page, checked);
    QStringList again;
    const QString twice = pageGuard::checked(checked, exit, folders, &again, equationServices);
    if (twice != checked || !again.isEmpty())
        fail(QStringLiteral("guarded again, the guard's page changes:\n") + again.join(QLatin1Char('\n')) +
                 QStringLiteral("\n--- guarded twice:\n") + twice,
             page, checked);
    readAsBrowser(page, checked, exit);
    return 0;
}
