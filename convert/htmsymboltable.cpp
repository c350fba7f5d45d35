#include "convert/htmsymboltable.h"

#include "common/cifcodetables.h"
#include "convert/textsearch.h"

#include <QSet>
#include <QStringRef>

#include <algorithm>
#include <utility>

using ciftohtmTables::Form;

namespace {

enum class Context { Plain, Superscript, Subscript };

enum TagIndex { SubOpen, SubClose, SupOpen, SupClose, TagCount };

const QLatin1String tagTexts[TagCount] = {QLatin1String("<sub>"), QLatin1String("</sub>"), QLatin1String("<sup>"),
                                          QLatin1String("</sup>")};

bool holdsAt(const QChar *data, int size, int at, QLatin1String text)
{
    if (at + text.size() > size)
        return false;
    for (int i = 0; i < text.size(); ++i) {
        if (data[at + i] != QLatin1Char(text.at(i)))
            return false;
    }
    return true;
}

// Where the last superscript and subscript tags begin in the text written so
// far. The text is built from the left, so each position only ever grows:
// the context of a place needs no search back through the whole text, only
// a look at what was written since the last question.
class TagTracker
{
public:
    // The context of the place where rest begins, rest being the text not yet
    // written and out the text written so far. A tag may begin in out and
    // end in rest.
    Context contextAt(const QString &out, const QStringRef &rest)
    {
        scan(out);
        int at[TagCount];
        for (int tag = 0; tag < TagCount; ++tag) {
            at[tag] = last[tag];
            const QLatin1String &name = tagTexts[tag];
            for (int split = 0; split < name.size(); ++split) {
                // Mostly the place holds no character of a tag at all.
                if (rest.isEmpty() || rest.at(0) != QLatin1Char(name.at(split)))
                    continue;
                if (rest.startsWith(name.mid(split)) && out.endsWith(name.left(split)))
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
    void scan(const QString &out)
    {
        // A tag cut by the end of the last look is complete now: look back
        // far enough to see where it began.
        const QChar *data = out.constData();
        for (int i = out.indexOf(QLatin1Char('<'), std::max(0, scanned - 5)); i >= 0;
             i = out.indexOf(QLatin1Char('<'), i + 1)) {
            for (int tag = 0; tag < TagCount; ++tag) {
                if (holdsAt(data, out.size(), i, tagTexts[tag]))
                    last[tag] = std::max(last[tag], i);
            }
        }
        scanned = out.size();
    }

    int scanned = 0;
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
// its search text and going on behind it, so nothing written is searched
// again. Where the elements stand in the result goes to written, if given.
template <typename FindNext>
QString rewrite(const QString &text, const QString &folder, FindNext findNext, QVector<int> *written = nullptr)
{
    Hit hit = findNext(0);
    if (!hit.rule)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 4 + 128);
    TagTracker tags;
    // The element last written for each context: a rule mostly hits again.
    const htmSymbolTable::Rule *madeFor[3] = {};
    QString made[3];
    int copied = 0;
    while (hit.rule) {
        out.append(text.midRef(copied, hit.position - copied));
        const Context context =
            hit.rule->form == Form::Plain ? Context::Plain : tags.contextAt(out, text.midRef(hit.position));
        if (written)
            *written << out.size();
        if (madeFor[int(context)] != hit.rule) {
            madeFor[int(context)] = hit.rule;
            made[int(context)] = element(*hit.rule, context, folder);
        }
        out.append(made[int(context)]);
        if (written)
            *written << out.size();
        copied = hit.position + hit.rule->search.size();
        hit = findNext(copied);
    }
    out.append(text.midRef(copied));
    return out;
}

// The characters that begin search texts, and the way to the next of them
// in a text: where there are few, a scan that looks at eight places at once.
struct StartCharacters {
    const bool *table; // by ASCII code
    QStringView characters;

    // The first place in [from, to) that holds one of them, or -1.
    int next(const QString &text, int from, int to) const
    {
        to = std::min(to, text.size());
        if (characters.size() <= 4)
            return from < to ? textSearch::findAnyOf(QStringView(text).left(to), characters, from) : -1;
        for (int i = from; i < to; ++i) {
            if (text.at(i).unicode() < 128 && table[text.at(i).unicode()])
                return i;
        }
        return -1;
    }
};

// The beginnings (up to three characters) of the search texts that a text
// may hold. Built from the text once, then kept up to date from what each
// replacement wrote: text that a replacement removed can only drop
// beginnings, and new ones arise only in and around what it wrote. A rule
// whose beginning is absent cannot match and need not be searched for.
class Beginnings
{
public:
    explicit Beginnings(StartCharacters starts) : starts(starts) {}

    void add(const QString &text, int from, int to)
    {
        const QChar *data = text.constData();
        const int last = std::min(to, text.size() - 1);
        for (int i = starts.next(text, std::max(0, from), last); i >= 0; i = starts.next(text, i + 1, last)) {
            const ushort first = data[i].unicode();
            const ushort second = data[i + 1].unicode();
            if (second >= 128)
                continue;
            keys.insert(key(first, second, 0));
            if (i + 2 < text.size() && data[i + 2].unicode() < 128)
                keys.insert(key(first, second, data[i + 2].unicode()));
        }
    }

    bool mayHold(const QString &search) const
    {
        return keys.contains(
            key(search.at(0).unicode(), search.at(1).unicode(), search.size() > 2 ? search.at(2).unicode() : 0));
    }

private:
    static quint32 key(ushort first, ushort second, ushort third) { return (first << 14) | (second << 7) | third; }

    StartCharacters starts;
    QSet<quint32> keys;
};

// Where the characters that begin search texts stand in a text. A long text
// holds many backslashes and ampersands, and row after row looks for its
// search text: finding each from this list spares a scan of the whole text
// per row. Valid for the text it was built from.
class StartPositions
{
public:
    StartPositions(const QString &text, StartCharacters starts) : starts(starts)
    {
        add(text, 0, text.size());
    }

    // Follows a replacement of every occurrence of a search text of the
    // given length: written holds where each replacement stands in the new
    // text. Characters between them were only moved, so only the replaced
    // and the written ones are looked at.
    void update(const QString &text, const QVector<int> &written, int searchLength)
    {
        const QVector<int> old = std::exchange(positions, QVector<int>());
        positions.reserve(old.size() + written.size());
        auto it = old.cbegin();
        int shift = 0;
        for (int i = 0; i < written.size(); i += 2) {
            const int replaced = written.at(i) - shift; // in the text before
            for (; it != old.cend() && *it < replaced; ++it)
                positions.append(*it + shift);
            while (it != old.cend() && *it < replaced + searchLength)
                ++it;
            add(text, written.at(i), written.at(i + 1));
            shift += written.at(i + 1) - written.at(i) - searchLength;
        }
        for (; it != old.cend(); ++it)
            positions.append(*it + shift);
    }

    // The first occurrence of search at or after from; search begins with
    // a character the list was built for and has two characters at least.
    int find(const QString &text, const QString &search, int from) const
    {
        const QChar *data = text.constData();
        const QChar *wanted = search.constData();
        const int length = search.size();
        const int last = text.size() - length;
        for (auto it = std::lower_bound(positions.begin(), positions.end(), from); it != positions.end(); ++it) {
            const int at = *it;
            if (at > last)
                break;
            if (data[at + 1] == wanted[1] && std::equal(wanted, wanted + length, data + at))
                return at;
        }
        return -1;
    }

private:
    void add(const QString &text, int from, int to)
    {
        for (int i = starts.next(text, from, to); i >= 0; i = starts.next(text, i + 1, to))
            positions.append(i);
    }

    StartCharacters starts;
    QVector<int> positions;
};

QString replaceEach(const QString &text, const htmSymbolTable::Rule &rule, const QString &folder)
{
    if (rule.search.isEmpty())
        return text;
    return rewrite(text, folder, [&](int from) {
        const int at = textSearch::find(text, rule.search, from);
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
    if (!startCharacters.contains(search.at(0)))
        startCharacters += search.at(0);
    startPairs.set(search.at(0).unicode() * 128 + search.at(1).unicode());
    rulesByStart[(quint32(search.at(0).unicode()) << 16) | search.at(1).unicode()].append(rules.size());
    rules.append({search, form, value});
}

QString htmSymbolTable::applyInOrder(const QString &text, bool imagesInUse) const
{
    const QString folder = appFolderPlaceholder();
    QString result = text;
    const StartCharacters startCharacters{startsRule, this->startCharacters};
    Beginnings beginnings(startCharacters);
    beginnings.add(result, 0, result.size());
    StartPositions starts(result, startCharacters);
    for (const Rule &rule : rules) {
        if ((rule.form == Form::Image && !imagesInUse) || !beginnings.mayHold(rule.search))
            continue;
        QVector<int> written;
        result = rewrite(
            result, folder,
            [&](int from) {
                const int at = starts.find(result, rule.search, from);
                return at < 0 ? Hit() : Hit{at, &rule};
            },
            &written);
        if (written.isEmpty())
            continue;
        for (int i = 0; i < written.size(); i += 2)
            beginnings.add(result, written.at(i) - 2, written.at(i + 1));
        starts.update(result, written, rule.search.size());
    }
    return result;
}

QString htmSymbolTable::applyInOnePass(const QString &text, bool imagesInUse) const
{
    const QChar *data = text.constData();
    const int size = text.size();
    const int end = size - 1; // every search text has two characters at least
    const StartCharacters starts{startsRule, startCharacters};
    return rewrite(text, appFolderPlaceholder(), [&](int from) {
        for (int i = starts.next(text, from, end); i >= 0; i = starts.next(text, i + 1, end)) {
            const ushort first = data[i].unicode();
            const ushort second = data[i + 1].unicode();
            if (second >= 128 || !startPairs[first * 128 + second])
                continue;
            for (int index : *rulesByStart.constFind((quint32(first) << 16) | second)) {
                const Rule &rule = rules.at(index);
                if (rule.form == Form::Image && !imagesInUse)
                    continue;
                const int length = rule.search.size();
                if (i + length <= size && std::equal(data + i, data + i + length, rule.search.constData()))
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
