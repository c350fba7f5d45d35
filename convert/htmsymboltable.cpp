#include "convert/htmsymboltable.h"

#include "common/cifcodetables.h"

#include <QStringRef>

#include <algorithm>

using ciftohtmTables::Form;

namespace {

enum class Context { Plain, Superscript, Subscript };

enum TagIndex { SubOpen, SubClose, SupOpen, SupClose, TagCount };

const QLatin1String tagTexts[TagCount] = {QLatin1String("<sub>"), QLatin1String("</sub>"), QLatin1String("<sup>"),
                                          QLatin1String("</sup>")};

// Where the last superscript and subscript tags begin in the text written so
// far. The text is built from the left, so each position only ever grows and
// the context of a place needs no search back through the text.
class TagTracker
{
public:
    void append(QString &out, const QStringRef &piece)
    {
        const int from = out.size();
        out.append(piece);
        scan(out, from);
    }

    void append(QString &out, const QString &piece)
    {
        const int from = out.size();
        out.append(piece);
        scan(out, from);
    }

    // The context of the place where rest begins, rest being the text not yet
    // written. A tag may begin in what is written and end in rest.
    Context contextAt(const QString &out, const QStringRef &rest) const
    {
        int at[TagCount];
        for (int tag = 0; tag < TagCount; ++tag) {
            at[tag] = last[tag];
            const QLatin1String &name = tagTexts[tag];
            for (int split = 0; split < name.size(); ++split) {
                if (out.endsWith(name.left(split)) && rest.startsWith(name.mid(split)))
                    at[tag] = std::max(at[tag], out.size() - split);
            }
        }
        if (at[SubOpen] >= 0 && (at[SubClose] < 0 || at[SubOpen] > at[SubClose]))
            return Context::Subscript;
        if (at[SupOpen] >= 0 && (at[SupClose] < 0 || at[SupOpen] > at[SupClose]))
            return Context::Superscript;
        return Context::Plain;
    }

private:
    void scan(const QString &out, int from)
    {
        // A tag cut by the previous piece is complete now: look back far
        // enough to see where it began.
        for (int i = out.indexOf(QLatin1Char('<'), std::max(0, from - 5)); i >= 0;
             i = out.indexOf(QLatin1Char('<'), i + 1)) {
            for (int tag = 0; tag < TagCount; ++tag) {
                if (out.midRef(i).startsWith(tagTexts[tag]))
                    last[tag] = std::max(last[tag], i);
            }
        }
    }

    int last[TagCount] = {-1, -1, -1, -1};
};

const QString spanStart = QStringLiteral("<span style=\"font-family:Standard Symbols l\">");

QString element(const htmSymbolTable::Rule &rule, Context context, const QString &folder)
{
    if (rule.form == Form::Image) {
        static const QString subfolders[] = {QStringLiteral("symbols/"), QStringLiteral("symbols/sup/"),
                                             QStringLiteral("symbols/sub/")};
        const QString image = QLatin1String("<img height=12 src=\"") + folder + subfolders[int(context)] + rule.value
                              + QLatin1String("\">");
        switch (context) {
        case Context::Plain:
            return image;
        case Context::Superscript:
            return QLatin1String("</sup><sup>") + image + QLatin1String("</sup><sup>");
        case Context::Subscript:
            return QLatin1String("</sub><sub>") + image + QLatin1String("</sub><sub>");
        }
    }
    if (rule.form == Form::Span) {
        switch (context) {
        case Context::Plain:
            return spanStart + rule.value + QLatin1String("</span>");
        case Context::Superscript:
            return QLatin1String("</sup>") + spanStart + QLatin1String("<sup>") + rule.value
                   + QLatin1String("</sup></span><sup>");
        case Context::Subscript:
            return QLatin1String("</sub>") + spanStart + QLatin1String("<sub>") + rule.value
                   + QLatin1String("</sub></span><sub>");
        }
    }
    return rule.value;
}

QString reference(int codePoint)
{
    return QLatin1String("&#") + QString::number(codePoint) + QLatin1Char(';');
}

struct Hit {
    int position = -1;
    const htmSymbolTable::Rule *rule = nullptr;
};

// Writes the text anew from the left, putting each hit's element in place of
// its search text and going on behind it, so nothing written is searched again.
template <typename FindNext> QString rewrite(const QString &text, const QString &folder, FindNext findNext)
{
    Hit hit = findNext(0);
    if (!hit.rule)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 4 + 128);
    TagTracker tags;
    int copied = 0;
    while (hit.rule) {
        tags.append(out, text.midRef(copied, hit.position - copied));
        const Context context =
            hit.rule->form == Form::Plain ? Context::Plain : tags.contextAt(out, text.midRef(hit.position));
        tags.append(out, element(*hit.rule, context, folder));
        copied = hit.position + hit.rule->search.size();
        hit = findNext(copied);
    }
    out.append(text.midRef(copied));
    return out;
}

QString replaceEach(const QString &text, const htmSymbolTable::Rule &rule, const QString &folder)
{
    if (rule.search.isEmpty())
        return text;
    return rewrite(text, folder, [&](int from) {
        const int at = text.indexOf(rule.search, from);
        return at < 0 ? Hit() : Hit{at, &rule};
    });
}

} // namespace

QString htmSymbolTable::appFolderPlaceholder()
{
    return QStringLiteral("/Kestrow_APPDIR/");
}

const htmSymbolTable &htmSymbolTable::stage(Stage stage)
{
    static const htmSymbolTable symbols(ciftohtmTables::symbolStage());
    static const htmSymbolTable accents = [] {
        // The accent codes are those of the character conversion, written
        // here as references instead of characters.
        htmSymbolTable table(ciftohtmTables::latinEntities());
        for (int i = 0; i < cifCodes::accentCodeCount; ++i) {
            const cifCodes::AccentCode &code = cifCodes::accentCodes[i];
            table.append(QStringLiteral("\\") + QLatin1Char(code.mark) + QLatin1Char(code.letter), Form::Plain,
                         reference(code.character));
        }
        return table;
    }();
    static const htmSymbolTable greek(ciftohtmTables::greekStage());
    static const htmSymbolTable operators(ciftohtmTables::operatorStage());
    static const htmSymbolTable technical(ciftohtmTables::technicalStage());
    switch (stage) {
    case Stage::Symbols:
        return symbols;
    case Stage::Accents:
        return accents;
    case Stage::Greek:
        return greek;
    case Stage::Operators:
        return operators;
    case Stage::Technical:
        break;
    }
    return technical;
}

htmSymbolTable::htmSymbolTable(ciftohtmTables::Table table)
{
    rules.reserve(table.count);
    for (int i = 0; i < table.count; ++i) {
        const ciftohtmTables::Row &row = table.rows[i];
        append(QString::fromLatin1(row.search), row.form,
               row.codePoint > 0 ? reference(row.codePoint) : QString::fromLatin1(row.text));
    }
}

void htmSymbolTable::append(const QString &search, ciftohtmTables::Form form, const QString &value)
{
    Q_ASSERT(search.size() >= 2 && search.at(0).unicode() < 128);
    startsRule[search.at(0).unicode()] = true;
    rulesByStart[(quint32(search.at(0).unicode()) << 16) | search.at(1).unicode()].append(rules.size());
    rules.append({search, form, value});
}

QString htmSymbolTable::applyInOrder(const QString &text, bool imagesInUse) const
{
    const QString folder = appFolderPlaceholder();
    QString result = text;
    for (const Rule &rule : rules) {
        if (rule.form == Form::Plain)
            result.replace(rule.search, rule.value);
        else if (rule.form == Form::Span || imagesInUse)
            result = replaceEach(result, rule, folder);
    }
    return result;
}

QString htmSymbolTable::applyInOnePass(const QString &text, bool imagesInUse) const
{
    const int end = text.size() - 1; // every search text has two characters at least
    return rewrite(text, appFolderPlaceholder(), [&](int from) {
        for (int i = from; i < end; ++i) {
            const ushort first = text.at(i).unicode();
            if (first >= 128 || !startsRule[first])
                continue;
            const auto candidates = rulesByStart.constFind((quint32(first) << 16) | text.at(i + 1).unicode());
            if (candidates == rulesByStart.constEnd())
                continue;
            for (int index : *candidates) {
                const Rule &rule = rules.at(index);
                if (rule.form == Form::Image && !imagesInUse)
                    continue;
                if (text.midRef(i, rule.search.size()) == rule.search)
                    return Hit{i, &rule};
            }
        }
        return Hit();
    });
}

QString htmSymbolTable::replaceByImage(const QString &text, const QString &code, const QString &imageFile,
                                       const QString &folder)
{
    return replaceEach(text, {code, Form::Image, imageFile}, folder);
}

QString htmSymbolTable::replaceBySpan(const QString &text, const QString &code, const QString &replacement)
{
    return replaceEach(text, {code, Form::Span, replacement}, QString());
}
