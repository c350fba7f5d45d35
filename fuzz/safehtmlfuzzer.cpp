// libFuzzer target of the filter of HTML that CIF text brings into pages.
// The first byte chooses how the rest is taken:
// - bit 0: 0 for HTML held as it is (the funding statement, only the
//   markup of running text), 1 for the preview's conversion (its elements,
//   with the attributes the preview allows);
// - bit 1: 0 for bytes read one character each (then the tokenizer's
//   reading is also compared with the HTML5 parser's), 1 for UTF-8.
//
// Findings: a crash, a hang, a sanitizer report; and, the filtered text
// read by the HTML5 parser as a page reads it:
// - an element or attribute that its mode does not keep, or a comment in
//   HTML held as it is;
// - an address outside the allowed forms: a link to anything but the web
//   (http, https), mail or a place relative to the page; a picture that is
//   neither relative inside the paper's folder, nor one of the program's
//   own, nor a rendered equation; a style naming an address, a function
//   other than a colour's, or a property that is not one of text;
// - in HTML held as it is, an element left open;
// - a value written with a reference other than "&amp;", "&quot;", "&lt;"
//   and "&gt;", which Qt's reader decodes otherwise than HTML5;
// - of the filtered text as Qt's reader (QTextDocument, which the preprint
//   pane and the print document are) reads it, a link address or picture
//   name that is none of those the filtered text gives to HTML5, which the
//   filter judged, a picture of HTML5's that Qt does not read, or a
//   background picture;
// and, of the input itself (without the elements whose content the page
// around decides, and up to 4 kB), a start tag, end tag or comment that
// the parser reads where the tokenizer reads none of the same extent, or a
// start tag whose name or attributes it reads otherwise (a comment that
// the input ends in is text to the tokenizer, which reads on behind it).

#include "convert/htmltokens.h"
#include "convert/safehtml.h"
#include "fuzz/gumboname.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

const QString appFolder = QStringLiteral("/app/");
QGuiApplication *application = nullptr;

[[noreturn]] void fail(const QString &what, const QString &input, const QString &output)
{
    std::fprintf(stderr, "%s\n--- input:\n%s\n--- filtered:\n%s\n", qPrintable(what), input.toUtf8().constData(),
                 output.toUtf8().constData());
    std::abort();
}

GumboOutput *parse(const GumboOptions &options, const QByteArray &bytes)
{
    return gumbo_parse_with_options(&options, bytes.constData(), size_t(bytes.size()));
}

GumboOptions fragmentOptions()
{
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    options.max_errors = 0;
    return options;
}

void eachNode(const GumboNode *node, const std::function<void(const GumboNode *)> &visit)
{
    visit(node);
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return;
    const GumboVector &children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        eachNode(static_cast<const GumboNode *>(children.data[i]), visit);
}

// What each mode keeps, as the filter's description says.
QStringList keptAttributes(const QString &element, bool preview, bool *kept)
{
    static const QHash<QString, QStringList> previewElements = {
        {"table", {"cellpadding", "cellspacing", "width", "border", "class", "summary"}},
        {"tr", {"bgcolor", "class", "align", "valign"}},
        {"td", {"width", "bgcolor", "class", "colspan", "rowspan", "align", "valign"}},
        {"colgroup", {"span", "width"}},
        {"col", {"span", "width"}},
        {"p", {"class"}},
        {"a", {"href", "name", "title", "class"}},
        {"img", {"src", "alt", "class", "border", "width", "height", "align"}},
        {"font", {"color", "face", "size", "style"}},
        {"span", {"style", "class"}},
        {"b", {}}, {"i", {}}, {"sub", {}}, {"sup", {}}, {"tt", {}}, {"pre", {}}, {"br", {}},
    };
    static const QHash<QString, QStringList> textElements = {
        {"span", {"class", "data-id"}}, {"p", {"class"}}, {"br", {}}, {"b", {}}, {"i", {}}, {"sub", {}}, {"sup", {}},
    };
    const QHash<QString, QStringList> &elements = preview ? previewElements : textElements;
    *kept = elements.contains(element);
    return elements.value(element);
}

// The address with what address parsing drops left out: tabs and line
// breaks, control characters and blanks at both ends (but no other space).
QString significant(const QString &value)
{
    QString address;
    for (const QChar c : value) {
        if (c != '\t' && c != '\n' && c != '\r')
            address += c;
    }
    while (!address.isEmpty() && address.at(0).unicode() <= 0x20)
        address.remove(0, 1);
    while (!address.isEmpty() && address.at(address.size() - 1).unicode() <= 0x20)
        address.chop(1);
    return address;
}

// An attribute's value as a browser reads it. This parser reads control
// characters as U+FFFD, where a browser keeps them: a value written with
// no reference is read from its text.
QString valueOf(const GumboAttribute *attribute)
{
    QString written = QString::fromUtf8(attribute->original_value.data, int(attribute->original_value.length));
    if (written.startsWith('"') || written.startsWith('\''))
        written = written.mid(1, written.size() - 2);
    if (written.contains('&') || attribute->original_value.data == attribute->original_name.data)
        return QString::fromUtf8(attribute->value);
    written.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    written.replace('\r', '\n');
    written.replace(QChar(0), QChar::ReplacementCharacter);
    return written;
}

bool hasScheme(const QString &address, QString *scheme)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):")).match(address);
    *scheme = match.captured(1).toLower();
    return match.hasMatch();
}

bool allowedLink(const QString &value)
{
    QString scheme;
    return !hasScheme(QString::fromUtf8(significant(value).toUtf8()), &scheme) || scheme == QLatin1String("http") ||
           scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

bool allowedPicture(const QString &value)
{
    const QString address = significant(value);
    QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(address.toUtf8())).replace('\\', '/');
    for (const char *own : {"/app/symbols/", "/app/images/"}) {
        if (path.startsWith(QLatin1String(own)))
            path = path.mid(int(std::strlen(own)));
    }
    path = path.section(QRegularExpression(QStringLiteral("[?#]")), 0, 0);
    QString scheme;
    return !path.startsWith('/') && !hasScheme(path, &scheme) && !path.split('/').contains(QLatin1String("..")) &&
           !path.section('/', 0, 0).contains(':');
}

// The style as a style sheet reads it: comments left out (one without an
// end takes the rest), escapes read, letters in lower case.
QString styleRead(const QString &value)
{
    QString read;
    for (int i = 0; i < value.size();) {
        if (value.midRef(i).startsWith(QLatin1String("/*"))) {
            const int end = value.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? value.size() : end + 2;
        } else if (value.at(i) == '\\' && i + 1 < value.size()) {
            int j = i + 1;
            while (j < value.size() && j < i + 7 && isxdigit(value.at(j).unicode() < 128 ? value.at(j).unicode() : 0))
                ++j;
            if (j > i + 1) {
                const uint code = value.mid(i + 1, j - i - 1).toUInt(nullptr, 16);
                const bool character = code > 0 && code < 0x110000 && (code < 0xd800 || code > 0xdfff);
                read += character ? QString::fromUcs4(&code, 1) : QString(QChar::ReplacementCharacter);
                i = j < value.size() && value.at(j).isSpace() ? j + 1 : j;
            } else {
                read += value.at(i + 1);
                i += 2;
            }
        } else {
            read += value.at(i++);
        }
    }
    return read.toLower();
}

bool allowedStyle(const QString &value)
{
    static const QStringList properties = {
        "color", "background-color", "font", "font-family", "font-size", "font-style", "font-weight",
        "font-variant", "text-decoration", "text-decoration-line", "text-decoration-style",
        "text-decoration-color", "text-underline-style", "text-underline-color", "text-align", "vertical-align"};
    // Expressions match nothing in a text with a surrogate without its
    // other half: such a surrogate is read as U+FFFD first.
    const QString style = QString::fromUtf8(styleRead(value).toUtf8());
    const QString withoutColours = QString(style).remove(QRegularExpression(QStringLiteral("(rgba?|hsla?)\\s*\\(")));
    if (withoutColours.contains('('))
        return false;
    for (const QString &declaration : style.split(';')) {
        // The parser reads a control character as U+FFFD, which no
        // property's name holds.
        const int colon = declaration.indexOf(':');
        const QString property = declaration.left(colon).trimmed();
        if (colon >= 0 && !properties.contains(property) && !property.contains(QChar::ReplacementCharacter))
            return false;
    }
    return true;
}

// A value of the filtered text as both readers read it. The filter writes
// each value with no reference but "&amp;", "&quot;", "&lt;" and "&gt;",
// which both decode alike; the rest as HTML5 reads it before references
// (line breaks as line feeds, a NUL character as U+FFFD).
QString plainValue(const GumboAttribute *attribute, const QString &input, const QString &output)
{
    if (attribute->original_value.data == attribute->original_name.data)
        return QString(); // an attribute without a value
    QString written = QString::fromUtf8(attribute->original_value.data, int(attribute->original_value.length));
    if (written.startsWith('"') || written.startsWith('\''))
        written = written.mid(1, written.size() - 2);
    written.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    written.replace('\r', '\n');
    written.replace(QChar(0), QChar::ReplacementCharacter);
    static const struct {
        const char *reference;
        char character;
    } plain[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}};
    QString read;
    for (int i = 0; i < written.size(); ++i) {
        if (written.at(i) != '&') {
            read += written.at(i);
            continue;
        }
        const auto known = std::find_if(std::begin(plain), std::end(plain), [&](const auto &each) {
            return written.midRef(i).startsWith(QLatin1String(each.reference));
        });
        if (known == std::end(plain))
            fail(QStringLiteral("a value written with another reference: ") + written, input, output);
        read += QLatin1Char(known->character);
        i += int(std::strlen(known->reference)) - 1;
    }
    return read;
}

// The link addresses and picture names of a text as a reader gives them.
struct addresses {
    QSet<QString> links;
    QSet<QString> pictures;
};

// The filtered text as a page reads it holds only what its mode keeps; the
// addresses HTML5 reads in it.
addresses checkFiltered(const QString &input, const QString &output, bool preview)
{
    addresses read;
    const QByteArray bytes = output.toUtf8();
    const GumboOptions options = fragmentOptions();
    GumboOutput *parsed = parse(options, bytes);
    eachNode(parsed->root, [&](const GumboNode *node) {
        if (node->type == GUMBO_NODE_COMMENT && !preview)
            fail(QStringLiteral("a comment in HTML held as it is"), input, output);
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            return;
        const GumboElement &element = node->v.element;
        if (element.original_tag.length == 0)
            return; // one the parser adds itself (the root, a table's body)
        const QString name = gumboName(element);
        bool kept = false;
        const QStringList attributes = keptAttributes(name, preview, &kept);
        if (!kept)
            fail(QStringLiteral("an element that is not kept: ") + name, input, output);
        if (!preview && element.original_end_tag.length == 0 && !(node->parse_flags & GUMBO_INSERTION_IMPLICIT_END_TAG) &&
            name != QLatin1String("br"))
            fail(QStringLiteral("an element left open: ") + name, input, output);
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const GumboAttribute *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            const QString attributeName = QString::fromUtf8(attribute->name);
            const QString value = valueOf(attribute);
            if (!attributes.contains(attributeName))
                fail(QStringLiteral("an attribute that is not kept: ") + name + ' ' + attributeName, input, output);
            const QString plain = plainValue(attribute, input, output);
            if (name == QLatin1String("a") && attributeName == QLatin1String("href"))
                read.links.insert(plain);
            if (name == QLatin1String("img") && attributeName == QLatin1String("src"))
                read.pictures.insert(plain);
            if ((attributeName == QLatin1String("href") && !allowedLink(value)) ||
                (attributeName == QLatin1String("src") && !allowedPicture(value)) ||
                (attributeName == QLatin1String("style") && !allowedStyle(value)))
                fail(QStringLiteral("an address or style outside the allowed forms: ") + attributeName + '=' + value,
                     input, output);
        }
    });
    gumbo_destroy_output(&options, parsed);
    return read;
}

bool hasBackgroundPicture(const QTextFormat &format)
{
    return format.hasProperty(QTextFormat::BackgroundImageUrl);
}

// Qt's reader finds in the filtered text the addresses that HTML5 does,
// which the filter judged: the same picture names, every link address one
// of HTML5's, and no background picture. (Qt makes no link of an anchor
// without text or with an empty address, so some of HTML5's may be
// missing, and of a picture without a source one with an empty name,
// which names nothing.)
void compareWithQt(const QString &input, const QString &output, const addresses &judged)
{
    QTextDocument document;
    document.setHtml(output);
    QSet<QString> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (hasBackgroundPicture(block.blockFormat()) || hasBackgroundPicture(block.charFormat()))
            fail(QStringLiteral("Qt reads a background picture"), input, output);
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextCharFormat format = part.fragment().charFormat();
            if (hasBackgroundPicture(format))
                fail(QStringLiteral("Qt reads a background picture"), input, output);
            const QString picture = format.isImageFormat() ? format.toImageFormat().name() : QString();
            if (!picture.isEmpty() && !judged.pictures.contains(picture))
                fail(QStringLiteral("Qt reads the picture ") + picture, input, output);
            if (!picture.isEmpty())
                pictures.insert(picture);
            if (format.hasProperty(QTextFormat::AnchorHref) && !judged.links.contains(format.anchorHref()))
                fail(QStringLiteral("Qt reads the link ") + format.anchorHref(), input, output);
        }
    }
    for (const QString &picture : judged.pictures) {
        if (!picture.isEmpty() && !pictures.contains(picture))
            fail(QStringLiteral("Qt does not read the picture ") + picture, input, output);
    }
    std::function<void(const QTextFrame *)> frames = [&](const QTextFrame *frame) {
        if (hasBackgroundPicture(frame->frameFormat()))
            fail(QStringLiteral("Qt reads a background picture"), input, output);
        if (const QTextTable *table = qobject_cast<const QTextTable *>(frame)) {
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    if (hasBackgroundPicture(table->cellAt(row, column).format()))
                        fail(QStringLiteral("Qt reads a background picture"), input, output);
                }
            }
        }
        for (const QTextFrame *child : frame->childFrames())
            frames(child);
    };
    frames(document.rootFrame());
}

// The tokenizer reads the tags and comments of the input where the parser
// reads them. Each character of the input is one byte, so the offsets of
// both are the same.
void compareWithTheParser(const QByteArray &bytes, const QString &input)
{
    static const QRegularExpression contentOfItsOwn(
        QStringLiteral("script|style|textarea|title|xmp|iframe|noembed|noframes|noscript|plaintext|svg|math|template"),
        QRegularExpression::CaseInsensitiveOption);
    // Compared are inputs of printable ASCII and the white space of HTML: a
    // byte beyond ASCII is one character here and part of one or U+FFFD to
    // the parser's UTF-8, which it reads for other control characters too,
    // and it drops a NUL character that begins an attribute's name, which
    // the tokenizer's rules make U+FFFD; names that differ here may be one
    // name to it.
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    });
    if (bytes.size() > 4096 || !plain || contentOfItsOwn.match(input).hasMatch())
        return;
    const QVector<htmlTokens::Token> tokens = htmlTokens::read(input);
    QHash<int, const htmlTokens::Token *> byStart;
    for (const htmlTokens::Token &token : tokens)
        byStart.insert(token.from, &token);
    const auto tokenAt = [&](const char *at, size_t length, const char *what) -> const htmlTokens::Token * {
        // The parser begins the text of the token after a "</>", which it
        // drops, at that "</>".
        while (length > 3 && std::strncmp(at, "</>", 3) == 0) {
            at += 3;
            length -= 3;
        }
        const htmlTokens::Token *token = byStart.value(int(at - bytes.constData()));
        if (!token || token->to - token->from != int(length))
            fail(QStringLiteral("the parser reads a %1 at %2 that the tokenizer does not")
                     .arg(QLatin1String(what))
                     .arg(at - bytes.constData()),
                 input, QString());
        return token;
    };
    const GumboOptions options = fragmentOptions();
    GumboOutput *parsed = parse(options, bytes);
    eachNode(parsed->root, [&](const GumboNode *node) {
        if (node->type == GUMBO_NODE_COMMENT) {
            // One that the input ends in is text to the tokenizer
            // (its text may leave out a last carriage return)
            const GumboStringPiece &text = node->v.text.original_text;
            if (text.data + text.length + 1 < bytes.constData() + bytes.size())
                tokenAt(text.data, text.length, "comment");
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT)
            return;
        const GumboElement &element = node->v.element;
        if (element.original_end_tag.length > 0)
            tokenAt(element.original_end_tag.data, element.original_end_tag.length, "end tag");
        if (element.original_tag.length == 0)
            return;
        const htmlTokens::Token *token = tokenAt(element.original_tag.data, element.original_tag.length, "start tag");
        const QString name = htmlTokens::normalName(input.midRef(token->nameFrom, token->nameTo - token->nameFrom));
        // A byte beyond ASCII is one character here and part of one in the
        // parser's UTF-8: names are compared where they are ASCII.
        // The parser's own name is compared: the text it gives of other
        // tags may begin with a "</>" it dropped.
        const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 128; });
        if (token->kind != htmlTokens::Token::StartTag ||
            (ascii && element.tag != GUMBO_TAG_UNKNOWN && !(node->parse_flags & GUMBO_INSERTION_FROM_IMAGE) &&
             name != gumboName(element)))
            fail(QStringLiteral("the parser reads the start tag %1, the tokenizer %2").arg(gumboName(element), name), input,
                 QString());
        // A browser keeps the first attribute of each name; this parser,
        // behind a second one, reads the next name with it as one (of
        // "<span a a b>" it reads "a" and "a b"), so tags with two
        // attributes of a name are not compared.
        QVector<htmlTokens::Attribute> attributes;
        QStringList names;
        for (const htmlTokens::Attribute &attribute : token->attributes) {
            const QString attributeName =
                htmlTokens::normalName(input.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom));
            if (names.contains(attributeName))
                return;
            names.append(attributeName);
            attributes.append(attribute);
        }
        if (int(element.attributes.length) != attributes.size())
            fail(QStringLiteral("the parser reads %1 attributes of %2, the tokenizer %3")
                     .arg(element.attributes.length)
                     .arg(name)
                     .arg(attributes.size()),
                 input, QString());
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const GumboAttribute *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            const htmlTokens::Attribute &ours = attributes.at(int(i));
            const int valueFrom = ours.valueFrom < 0 ? -1 : ours.valueFrom - (ours.quote.isNull() ? 0 : 1);
            const int valueLength =
                ours.valueFrom < 0 ? 0 : ours.valueTo - ours.valueFrom + (ours.quote.isNull() ? 0 : 2);
            // Of an attribute without a value the parser gives its name, and
            // of an unquoted value that begins with a reference it leaves the
            // reference out.
            const bool parsedValue = attribute->original_value.length > 0 &&
                                     attribute->original_value.data != attribute->original_name.data &&
                                     !(ours.quote.isNull() && input.midRef(ours.valueFrom).startsWith('&'));
            const int parsedFrom = parsedValue ? int(attribute->original_value.data - bytes.constData()) : -1;
            if (int(attribute->original_name.data - bytes.constData()) != ours.nameFrom ||
                int(attribute->original_name.length) != ours.nameTo - ours.nameFrom ||
                (parsedFrom >= 0 && (parsedFrom != valueFrom || int(attribute->original_value.length) != valueLength)))
                fail(QStringLiteral("the parser reads attribute %1 of %2 otherwise").arg(i).arg(name), input, QString());
        }
    });
    gumbo_destroy_output(&options, parsed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool preview = data[0] & 1;
    const bool utf8 = data[0] & 2;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    const QString input = utf8 ? QString::fromUtf8(bytes.constData(), bytes.size())
                               : QString::fromLatin1(bytes.constData(), bytes.size());
    const QString output = preview ? safeHtml::withAllowedAttributes(input, appFolder) : safeHtml::withTextMarkupOnly(input);
    compareWithQt(input, output, checkFiltered(input, output, preview));
    // Filtering the filtered text keeps it as it is.
    const QString again = preview ? safeHtml::withAllowedAttributes(output, appFolder) : safeHtml::withTextMarkupOnly(output);
    if (again != output)
        fail(QStringLiteral("filtering the filtered text changes it:\n") + again, input, output);
    if (!utf8)
        compareWithTheParser(bytes, input);
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QGuiApplication(*argc, *argv);
    // Qt's reader warns of every colour or length it does not know, which
    // are most of the fuzzer's.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // The fonts are set up on first use and kept for the process: set up
    // here, their allocations are not taken for a leak of one input.
    QTextDocument().setHtml(QStringLiteral("<a href=x>y</a><img src=z>"));
    return 0;
}
