// libFuzzer target of the author helper's converter (trovHtmlDoc), which
// turns the word processor's HTML of a paper into the SGML article. The
// first byte chooses the article's form (bit 0: a book chapter's, as
// "FILE_IT:" starts it); the rest, in UTF-8, is the whole document, handed
// over as the page hands it ("html"). The document stands in a folder of
// its own with nothing beside it.
//
// Findings: a crash, a hang, a sanitizer report; and a word of the
// document's text that the article, or its post-processed form, holds
// fewer times than the document. The two are read by readers of their own,
// not by the converter's rules: the document by an HTML5 parser (gumbo), as
// a browser reads it, and the article by the SGML parser of the article
// check (onsgmls, with the build's catalog, run on each article), whose
// output gives the article's text and attribute values. A word is a run of
// ASCII letters and digits, in any case. The document's words are those of
// its body as a browser shows it: of its paragraphs (p, headings, pre,
// lists), of the cells of its tables and of the text that stands in none
// (in divisions, captions, definition lists, bare between blocks: each run
// of it up to a block's bounds a paragraph of the converter's own, and so
// is the rest of a paragraph after a paragraph or table in it), and of each
// footnote referred to from them (from a data file's caption and from
// another footnote too), each footnote once, where the first mark that
// refers to it stands; a footnote that no mark of that text puts back
// (none, or marks of the journal's and category's paragraphs alone), and
// each further footnote of a number already taken, ends the body, as the
// converter writes it. A list item's end and a line break part words; the
// bounds of an element whose style may lay it out as a block (or as the
// item of a flexible box or grid) may part them too. A
// word is not counted where the article may write what touches it
// otherwise than the document: a character beyond ASCII (an entity name
// in the article), a tag the converter may delete without a blank between
// two words, the end of a paragraph, after which the converter's
// paragraph may run on (in a journal table's cell, in a note), an end tag
// of a paragraph or block that a browser reads as none and the converter
// as an end.
//
// Left out, each as the converter's own rules say:
// - of a journal table (of the class "Vexatable..." as a browser reads the
//   class or as the converter finds it in the tag): its header cells, for
//   only "td" cells become entries; its text outside its cells and
//   caption, which a browser may move out of the table; all its cells
//   where a row or cell has no start or end tag, for the converter reads
//   each from its start tag to its end tag;
// - of any other table, its text outside its cells and caption, which a
//   browser moves before the table, beside the text there, and the
//   converter reads where it stands;
// - the mark of a footnote reference, and the mark back to it in the
//   footnote: the article numbers its notes anew. The converter takes the
//   notes out first, each from its start tag to the first division end
//   after it (one with none after it stays in the text; of one that a
//   browser ends elsewhere, or with a division in it, nothing is counted),
//   then reads each mark to its own link end, the first "</a>" before a
//   link, a paragraph, a division or a part of a table begins or ends; a
//   mark without one is its start tag and the word processor's number of
//   its note ("[1]") where the text after it begins with that, and the
//   rest of the text after it is the text's. A mark refers to its note only where its number ends the
//   link's address or name, or a quote or a blank follows (so that
//   "ftnref1" is not read in "ftnref12"); a mark whose note it does not
//   take stays as text. A note whose text a link left open in a note may
//   cut is not counted, nor the notes it holds;
// - the labels: a caption's leading "Figure 1" or "Table 2", a heading's
//   typed number, "Appendix" and its letter; a paragraph that is nothing
//   but a section word ("References", "Abstract:"); a heading that begins
//   "References", which the converter drops as a minor heading; the word
//   "Synopsis" of the synopsis, "Abstract" of the abstract and "keywords"
//   of the keywords, the bold heading of the acknowledgements (all their
//   bold words); the escaped article head ("<!DOCTYPE ...>", "<atl>") that
//   a title pasted from an old article holds. A paragraph's class is the
//   one a browser reads and the one the converter finds after the last
//   "class=" in its tag: a word counts as often as both readings keep it;
// - the paragraphs of the classes "journal" and "category", which give the
//   journal's and the category's codes, not text;
// - "&quot;" written as text, which the article writes as a quote;
// - the text of an element whose style or face names the Symbol font,
//   whose letters the article writes as the Greek ones that font shows;
// - an inline formula, its escaped "<sgmlfi>" marks and its TeX, which the
//   converter finds in the text wherever they stand: the text a formula
//   covers, a paragraph begun inside one, and all from a tag or comment
//   that a formula's mark stands in;
// - a text whose source holds markup that a browser drops ("</>"), and
//   the text of elements a browser does not show (a title, a script),
//   which may stay as text for the converter;
// - in a book chapter's article, which has neither, the synopsis and the
//   data-file paragraphs; those too once the converter told that it cut a
//   data file's caption at its limit.

#include "convert/htmltokens.h"
#include "fuzz/articletext.h"
#include "fuzz/gumboread.h"
#include "trovauthors/trovhtmldoc.h"

#include <QApplication>
#include <QByteArray>
#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <gumbo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

QApplication *application = nullptr;
QTemporaryDir *documentFolder = nullptr;
QString catalog;

// Marks in a text read: where the article may write the text beside a word
// otherwise (a word that touches it is not counted); where the converter
// may delete a tag without a blank (the words on either side may join, so
// neither is counted where both sides are words, and the mark parts words
// otherwise); the start and end of a bold run, which part no words.
const QChar openEdge(0xe000);
const QChar softEdge(0xe001);
const QChar boldStart(0xe002);
const QChar boldEnd(0xe003);

bool isWordCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isMark(QChar c)
{
    return c == openEdge || c == softEdge || c == boldStart || c == boldEnd;
}

struct Word {
    QString text; // in lower case
    bool open;    // touches an open edge
    bool bold;    // stands, in part, in a bold run
    int from;     // its position in the text
};

QVector<Word> wordsOf(const QString &read)
{
    // A soft edge between two words, or beside an open edge, is an open
    // edge; any other a blank.
    QString text = read;
    for (int i = 0; i < text.size();) {
        if (!isMark(text.at(i))) {
            ++i;
            continue;
        }
        int end = i;
        while (end < text.size() && isMark(text.at(end)))
            ++end;
        const bool joins =
            (i > 0 && isWordCharacter(text.at(i - 1)) && end < text.size() && isWordCharacter(text.at(end))) ||
            text.midRef(i, end - i).contains(openEdge);
        for (int j = i; j < end; ++j) {
            if (text.at(j) == softEdge)
                text[j] = joins ? openEdge : QChar(' ');
        }
        i = end;
    }
    QVector<Word> words;
    Word word{QString(), false, false, 0};
    bool inBold = false;
    bool afterEdge = false;
    for (int i = 0; i <= text.size(); ++i) {
        const QChar c = i < text.size() ? text.at(i) : QChar(' ');
        if (c == boldStart || c == boldEnd) {
            inBold = c == boldStart;
            word.bold = word.bold || (inBold && !word.text.isEmpty());
            continue;
        }
        if (isWordCharacter(c)) {
            if (word.text.isEmpty())
                word = Word{QString(), afterEdge, inBold, i};
            word.text += c.toLower();
            continue;
        }
        if (!word.text.isEmpty()) {
            word.open = word.open || c == openEdge;
            words.append(word);
            word = Word{QString(), false, false, 0};
        }
        afterEdge = c == openEdge;
    }
    return words;
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char *word) { return text.startsWith(QLatin1String(word)); });
}

// The words of a paragraph of the class given that the article keeps: all
// but its labels.
QStringList keptWords(const QString &className, const QVector<Word> &words)
{
    // A paragraph that is nothing but a section word.
    static const QSet<QString> sectionWords{"references", "figure",          "figures",          "abstract", "synopsis",
                                            "keywords",   "acknowledgement", "acknowledgements", "legend",   "legends"};
    if (words.size() <= 2 &&
        std::all_of(words.begin(), words.end(), [&](const Word &word) { return sectionWords.contains(word.text); }))
        return QStringList();
    const bool heading = startsWithAny(className, {"Vexaheading", "Vexaxheading", "Vexaappendixheading"});
    // A minor heading that begins "References" is dropped.
    if (heading && !words.isEmpty() && words.first().text == QLatin1String("references"))
        return QStringList();
    const bool caption = startsWithAny(className, {"Vexafigurecaption", "Vexatablecaption"});
    const auto is = [&](const char *plain, const char *style) {
        return className == QLatin1String(plain) || className.startsWith(QLatin1String(style));
    };
    static const QRegularExpression number(QStringLiteral("^[a-z]?\\d*$"));
    QStringList kept;
    // A caption's label, a heading's number and an appendix's word and
    // letter lead their text.
    bool leading = heading || caption;
    for (const Word &word : words) {
        if (leading &&
            ((caption && startsWithAny(word.text, {"fig", "table"})) ||
             (heading && word.text.startsWith(QLatin1String("appendix"))) || number.match(word.text).hasMatch()))
            continue;
        leading = false;
        if (word.open || (is("synopsis", "Vexasynopsis") && word.text == QLatin1String("synopsis")) ||
            (is("abstract", "Vexaabstract") && word.text == QLatin1String("abstract")) ||
            (is("acknowledgements", "Vexaacknowledgements") && word.bold) ||
            (is("keywords", "Vexakeywords") && word.text.contains(QLatin1String("keywords"))))
            continue;
        kept.append(word.text);
    }
    return kept;
}

// The kept words of a paragraph read in each of its classes: each as often
// as every reading keeps it.
QHash<QString, int> keptCounts(const QStringList &classes, const QVector<Word> &words)
{
    QHash<QString, int> least;
    for (int i = 0; i < classes.size(); ++i) {
        QHash<QString, int> kept;
        for (const QString &word : keptWords(classes.at(i), words))
            ++kept[word];
        if (i == 0) {
            least = kept;
            continue;
        }
        for (auto it = least.begin(); it != least.end(); ++it)
            it.value() = qMin(it.value(), kept.value(it.key()));
    }
    return least;
}

// Whether the element's end tag stands in the document (the parser notes
// the tag that closed an element without one as its end tag too).
bool endTagWritten(const GumboNode *node)
{
    return node->v.element.original_end_tag.length > 0 && !(node->parse_flags & GUMBO_INSERTION_IMPLICIT_END_TAG);
}

// An attribute's value as written, without its quotes (the first of its
// name).
QString writtenValue(const GumboElement &element, const char *name)
{
    const GumboAttribute *attribute = gumbo_get_attribute(&element.attributes, name);
    if (!attribute)
        return QString();
    QString written = QString::fromUtf8(attribute->original_value.data, int(attribute->original_value.length));
    if (written.startsWith(QLatin1Char('"')) || written.startsWith(QLatin1Char('\'')))
        written = written.mid(1, written.size() - 2);
    return written;
}

// An attribute's value as a browser reads it (the first of its name).
QString attributeOf(const GumboElement &element, const char *name)
{
    const GumboAttribute *attribute = gumbo_get_attribute(&element.attributes, name);
    return attribute ? QString::fromUtf8(attribute->value) : QString();
}

// A paragraph's class as a browser reads it (up to a blank) and as the
// converter finds it in the tag as written: after the last "class=" in it,
// up to a blank or a quote.
QStringList classesOf(const GumboElement &element)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    static const QRegularExpression written(QStringLiteral("class=[\"']?([^\\s\"'>]*)"));
    QStringList classes{attributeOf(element, "class").section(blank, 0, 0)};
    const QString tag = QString::fromUtf8(element.original_tag.data, int(element.original_tag.length));
    QString last;
    for (QRegularExpressionMatchIterator it = written.globalMatch(tag); it.hasNext();)
        last = it.next().captured(1);
    if (last != classes.first())
        classes << last;
    return classes;
}

// The blocks of HTML whose bounds end the converter's run of text that
// stands in no paragraph: a division, the bibliography's control, and those
// a browser lays out as blocks.
const QStringList &blockNames()
{
    static const QStringList names{"div",      "w:sdt",      "address", "article", "aside", "blockquote", "caption",
                                   "center",   "dd",         "details", "dialog",  "dir",   "dl",         "dt",
                                   "fieldset", "figcaption", "figure",  "footer",  "form",  "header",     "hgroup",
                                   "hr",       "legend",     "listing", "main",    "menu",  "nav",        "search",
                                   "section",  "summary",    "xmp"};
    return names;
}

// The elements a browser shows within a line, which part no words, and
// those the converter deletes.
const QSet<QString> &inLineNames()
{
    static const QSet<QString> names{"b",      "i",     "u",   "sub", "sup",    "span", "font", "a",    "em",
                                     "strong", "small", "big", "s",   "strike", "tt",   "code", "abbr", "o:p"};
    return names;
}

// Whether an element's style or face names the Symbol font, whose letters
// the article writes as the Greek ones and signs that font shows, beyond
// ASCII.
bool namesSymbolFont(const GumboElement &element)
{
    for (const char *name : {"style", "face"}) {
        if (attributeOf(element, name).contains(QLatin1String("symbol"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Whether an element's style may lay it out as a block, or an item of a
// flexible box or grid around it: any display but an inline one.
bool mayDisplayAsBlock(const GumboNode *node)
{
    static const QRegularExpression display(QStringLiteral("display\\s*:\\s*([-a-z]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QStringList inLine{"inline", "inline-block", "none", "contents"};
    const auto styled = [](const GumboElement &element) {
        const QRegularExpressionMatch m = display.match(attributeOf(element, "style"));
        return m.hasMatch() && !inLine.contains(m.captured(1).toLower());
    };
    const GumboNode *parent = node->parent;
    return styled(node->v.element) ||
           (parent && parent->type == GUMBO_NODE_ELEMENT && styled(parent->v.element));
}

bool isBlock(const GumboElement &element)
{
    static const QSet<QString> blocks(blockNames().begin(), blockNames().end());
    return element.tag_namespace == GUMBO_NAMESPACE_HTML && blocks.contains(gumboRead::nameOf(element));
}

// The document as a browser reads it.
class documentReading
{
public:
    documentReading(const QByteArray &source, bool chapter, bool captionCut)
        : lowerSource(source.toLower()), chapter(chapter), captionCut(captionCut)
    {
        // The converter turns each escaped formula, from its first mark to
        // the first end mark after it, into TeX, wherever the marks stand.
        static const QByteArray opening("&lt;sgmlfi&gt;");
        static const QByteArray closing("&lt;/sgmlfi&gt;");
        for (int from = source.indexOf(opening); from >= 0; from = source.indexOf(opening, from)) {
            const int to = source.indexOf(closing, from + opening.size());
            if (to < 0)
                break;
            formulas.append({from, to + closing.size()});
            from = to + closing.size();
        }
        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0;
        GumboOutput *parsed = gumbo_parse_with_options(&options, source.constData(), size_t(source.size()));
        findSources(parsed->document, source);
        walk(parsed->document);
        gumbo_destroy_output(&options, parsed);
    }

    // Each counted word with the times it stands in the document.
    QHash<QString, int> counts() const
    {
        QHash<QString, int> counts;
        // The words of each paragraph and cell, in order.
        QVector<QVector<Word>> unitWords(units.size());
        for (const Word &word : wordsOf(main.text)) {
            const int owner = main.owner.at(word.from);
            if (owner >= 0)
                unitWords[owner].append(word);
        }
        // A note referred to, with the classes it is read in, whether the
        // text of another note holds it, and whether its words count.
        struct Referral {
            const Note *note;
            QStringList classes;
            bool inNote;
            bool counted;
        };
        QSet<QString> noted;
        QVector<Referral> referred;
        const auto refer = [&](const Unit &unit, const QStringList &classes, bool inNote, bool counted) {
            for (const QString &number : unit.notes) {
                const auto note = notes.constFind(number);
                if (!noted.contains(number) && note != notes.constEnd()) {
                    noted.insert(number);
                    referred.append({&note.value(), classes, inNote, counted});
                }
            }
        };
        const auto add = [&](const QHash<QString, int> &words) {
            for (auto it = words.begin(); it != words.end(); ++it)
                counts[it.key()] += it.value();
        };
        for (int i = 0; i < units.size(); ++i) {
            if (!kept(units.at(i)))
                continue;
            add(keptCounts(units.at(i).classes, unitWords.at(i)));
            refer(units.at(i), units.at(i).classes, false, true);
        }
        // A footnote's text stands where the paragraph that refers to it
        // first stands, and loses that paragraph's labels; a note referred
        // to from a note stands there too. A note that may lose text of the
        // notes it holds counts not, nor the notes it holds; where a note
        // may lose a note it holds, no note held counts.
        int next = 0;
        const auto readReferred = [&] {
            for (; next < referred.size(); ++next) {
                const Referral referral = referred.at(next); // a copy: the list grows
                const Note &note = *referral.note;
                const bool counted = referral.counted && note.unit.counted && !openNotes.contains(note.number) &&
                                     !(referral.inNote && cutsNotes);
                if (counted)
                    add(keptCounts(referral.classes, wordsOf(note.text.text)));
                refer(note.unit, referral.classes, true, counted);
            }
        };
        readReferred();
        // A note that no mark puts back in the article's text (no mark
        // names it but in its own text, or marks of journal and category
        // paragraphs alone), and each of a number but the first, ends the
        // body, a paragraph of its own.
        for (auto it = notes.constBegin(); it != notes.constEnd(); ++it) {
            if (!noted.contains(it.key()) && namedOutside.value(it.key()) == journalMarks.value(it.key())) {
                noted.insert(it.key());
                referred.append({&it.value(), {QString()}, false, true});
            }
        }
        for (const Note &note : unreferredNotes)
            referred.append({&note, {QString()}, false, true});
        readReferred();
        return counts;
    }

private:
    struct Span {
        int from;
        int to;
    };
    struct Unit {
        // The class as a browser reads it and as the converter finds it in
        // the tag as written (the last "class=" in it); none for a cell.
        QStringList classes;
        bool counted = true;
        QStringList notes; // the footnotes referred to, by their numbers
        bool cell = false; // a table cell's text
        int from = 0;      // where its start tag stands in the source
        // The paragraph of the converter's own that the rest of it went to,
        // after a paragraph end that the converter makes in it.
        int restIn = -1;
        bool rest = false; // itself such a rest
    };
    struct Stream {
        QString text;
        QVector<int> owner; // of each character: the paragraph or cell, or -1
    };
    struct Note {
        Unit unit;
        Stream text;
        QString number;
    };

    bool inFormula(int from, int to) const
    {
        return std::any_of(formulas.begin(), formulas.end(),
                           [&](const Span &each) { return from < each.to && each.from < to; });
    }

    // Whether a formula's mark begins or ends within the range.
    bool markIn(int from, int to) const
    {
        return std::any_of(formulas.begin(), formulas.end(), [&](const Span &each) {
            return (each.from >= from && each.from < to) || (each.to > from && each.to <= to);
        });
    }

    bool kept(const Unit &unit) const
    {
        return unit.counted && std::all_of(unit.classes.begin(), unit.classes.end(), [&](const QString &name) {
                   if (name == QLatin1String("journal") || name == QLatin1String("category"))
                       return false;
                   if ((chapter || captionCut) && name.startsWith(QLatin1String("Vexadatafile")))
                       return false;
                   return !(chapter &&
                            (name == QLatin1String("synopsis") || name.startsWith(QLatin1String("Vexasynopsis"))));
               });
    }

    // The unit that takes the text of the one given now: the last of the
    // rests it went on in.
    int resolved(int unit) const
    {
        while (unit >= 0 && units.at(unit).restIn >= 0)
            unit = units.at(unit).restIn;
        return unit;
    }

    Unit *current()
    {
        if (owner < 0)
            return nullptr;
        return inNote ? &noteRead->unit : &units[resolved(owner)];
    }

    void put(QChar c)
    {
        out->text += c;
        out->owner.append(inNote ? owner : resolved(owner));
    }

    // The text after a paragraph end that the converter makes inside a
    // paragraph is a paragraph of the converter's own, without a class: it
    // is read in both classes, and a word counts as often as both keep it.
    // A cell's text has no class to lose.
    void beginRest(int from)
    {
        if (owner < 0 || inNote)
            return;
        const int tail = resolved(owner);
        if (units.at(tail).cell)
            return;
        Unit rest{units.at(tail).classes, units.at(tail).counted, {}};
        if (!rest.classes.contains(QString()))
            rest.classes.append(QString());
        rest.from = from;
        rest.rest = true;
        units.append(rest);
        units[tail].restIn = units.size() - 1;
    }

    // The text that stands in no paragraph or cell is a paragraph of the
    // converter's own, from a block's bounds to the next.
    int looseUnit(int from)
    {
        if (loose < 0)
            loose = newUnit(runOn + QStringList(QString()), true, from);
        return loose;
    }

    // Words that a paragraph or block end parts for the converter and not
    // for a browser, which reads the end tag as none: they touch it; and
    // the text after the end of a paragraph is the converter's own.
    void strayEndsBefore(int from)
    {
        const auto first = std::lower_bound(strayEnds.begin(), strayEnds.end(), qMax(lastTextEnd, 0),
                                            [](const StrayEnd &end, int at) { return end.at < at; });
        for (auto it = first; it != strayEnds.end() && it->at < from; ++it) {
            put(openEdge);
            if (it->paragraph)
                runOn.clear();
            if (owner < 0)
                loose = -1;
            else if (it->paragraph)
                beginRest(it->at);
        }
    }

    // A text: white space and ASCII punctuation part words; a control
    // character (which the article cannot hold and the converter leaves
    // out) and a character beyond ASCII (which the article may write as an
    // entity name, or as letters) are open edges.
    void putText(QString text)
    {
        // "&quot;" written as text is the article's quote.
        text.replace(QLatin1String("&quot;"), QString(openEdge), Qt::CaseInsensitive);
        for (const QChar c : qAsConst(text)) {
            const ushort u = c.unicode();
            if (u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == ' ')
                put(QLatin1Char(' '));
            else if (u < 0x20 || u >= 0x7f)
                put(openEdge);
            else
                put(isWordCharacter(c) ? c : QChar(' '));
        }
    }

    // Reads the children with the owner given, then goes back to the one
    // before.
    void children(const GumboNode *node, int childOwner)
    {
        const int before = owner;
        owner = childOwner;
        const GumboVector &nodes =
            node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
        for (unsigned i = 0; i < nodes.length; ++i)
            walk(static_cast<const GumboNode *>(nodes.data[i]));
        owner = before;
    }

    int newUnit(const QStringList &classes, bool counted, int from)
    {
        if (inNote)
            return owner;
        Unit unit{classes, counted && !lost, {}};
        unit.from = from;
        units.append(unit);
        return units.size() - 1;
    }

    void walk(const GumboNode *node)
    {
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children(node, -1);
            return;
        }
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            const GumboText &text = node->v.text;
            const int from = int(text.start_pos.offset);
            const QString read = QString::fromUtf8(text.text);
            if (!inNote)
                strayEndsBefore(from);
            lastTextEnd = qMax(lastTextEnd, from + int(text.original_text.length));
            // An old title may hold the escaped head of an article.
            const Unit *unit = current();
            const bool head =
                unit &&
                std::any_of(unit->classes.begin(), unit->classes.end(),
                            [](const QString &name) { return name.startsWith(QLatin1String("Vexatitle")); }) &&
                (read.contains(QLatin1Char('<')) || read.contains(QLatin1Char('>')));
            // Markup a browser drops within a text ("</>") may stay as text
            // for the converter.
            const bool dropped = std::memchr(text.original_text.data, '<', text.original_text.length) != nullptr;
            // The text after a mark's run touches it; the text in it goes.
            if (pendingEdge >= 0 && from >= pendingEdge) {
                put(openEdge);
                pendingEdge = -1;
            }
            const QVector<Span> &runs = inNote ? noteRuns : textRuns;
            const bool taken = std::any_of(runs.begin(), runs.end(),
                                           [&](const Span &run) { return from >= run.from && from < run.to; });
            if (lost || dropped || taken || outsideJournalCells(from) || (!inNote && movedOutOfTable(from)) ||
                inFormula(from, from + int(text.original_text.length)) || head) {
                put(openEdge);
                return;
            }
            const int before = owner;
            if (owner < 0 && !inNote)
                owner = looseUnit(from);
            // The number an open mark goes with goes; the mark parts it
            // from the text.
            const auto number = markNumbers.constFind(from);
            if (number != markNumbers.constEnd()) {
                put(softEdge);
                putText(read.mid(number.value()));
            } else {
                putText(read);
            }
            owner = before;
            return;
        }
        if (node->type == GUMBO_NODE_COMMENT) {
            const GumboText &text = node->v.text;
            const int from = int(text.start_pos.offset);
            // "<!--", the comment and "-->".
            if (markIn(from, from + int(text.original_text.length) + 7))
                lost = true;
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            return;
        const GumboElement &element = node->v.element;
        const QString name = gumboRead::nameOf(element);
        const int tagFrom = int(element.start_pos.offset);
        const bool explicitStart = element.original_tag.length > 0;
        if (explicitStart && markIn(tagFrom, tagFrom + int(element.original_tag.length)))
            lost = true;
        static const QSet<QString> hidden{"head", "script", "style", "template", "title", "textarea", "noscript"};
        // Their text, which a browser does not show, may stay in the
        // converter's; the article writes the Symbol font's letters as the
        // characters that font shows.
        if (hidden.contains(name) || namesSymbolFont(element)) {
            put(openEdge);
            return;
        }

        // A footnote's text, read apart: it stands where it is referred to.
        static const QRegularExpression noteNumber(QStringLiteral("ftn(\\d+)(?!.*ftn\\d)"));
        const QRegularExpressionMatch note =
            name == QLatin1String("div") ? noteNumber.match(attributeOf(element, "id")) : QRegularExpressionMatch();
        // The converter takes a note from its start tag to the first division
        // end after it in the text: one with none after it stays in the
        // text; of one that a browser ends elsewhere, or with a division in
        // it, nothing is counted.
        if (note.hasMatch() && !inNote && !cleanNote(node)) {
            put(openEdge);
            if (lowerSource.indexOf("</div", tagFrom) < 0) {
                loose = -1;
                children(node, owner);
                loose = -1;
                put(openEdge);
            }
            return;
        }
        if (note.hasMatch() && !inNote) {
            put(softEdge);
            const auto taken = std::find_if(takenNotes.begin(), takenNotes.end(),
                                            [&](const TakenNote &each) { return each.from == tagFrom; });
            const QString number = taken == takenNotes.end() ? note.captured(1) : taken->number;
            Note read{Unit{{QString()}, !lost, {}}, Stream(), number};
            Stream *before = out;
            out = &read.text;
            noteRead = &read;
            inNote = true;
            noteNumberRead = number;
            const int pendingBefore = pendingEdge;
            pendingEdge = -1;
            put(QLatin1Char(' '));
            children(node, 0);
            put(QLatin1Char(' '));
            pendingEdge = pendingBefore;
            inNote = false;
            noteRead = nullptr;
            out = before;
            // Of two footnotes of one number the first is referred to; the
            // others are referred to by none.
            if (taken != takenNotes.end()) {
                if (takenNotes.at(firstTaken.value(number)).from == tagFrom)
                    notes.insert(number, read);
                else
                    unreferredNotes.append(read);
            }
            put(softEdge);
            return;
        }
        // The mark of a reference to a footnote, or, in a footnote, of the
        // way back to its reference, as the converter reads its tag
        // (findMarks). Its note stands where it stands; the text its run
        // takes goes, and the words beside that may join; a link that no
        // tag of the source begins (one a browser opens again after a
        // paragraph's end) is none.
        if (name == QLatin1String("a") && explicitStart) {
            const auto found = markRuns.constFind(tagFrom);
            if (found != markRuns.constEnd()) {
                const MarkRun run = found.value();
                const bool refers = !run.number.isEmpty() && !(inNote && run.number == noteNumberRead);
                Unit *unit = current();
                if (refers && !unit && !inNote)
                    unit = &units[looseUnit(tagFrom)];
                if (unit && refers) {
                    unit->notes.append(run.number);
                    // The journal's and the category's paragraphs give a
                    // code, not text: a note referred to only there ends the
                    // body.
                    if (!inNote && unit->counted && !unit->cell && !unit->rest && tables.isEmpty() && !lost &&
                        !inFormula(tagFrom, tagFrom + 1) && !outsideJournalCells(tagFrom) &&
                        !movedOutOfTable(tagFrom) &&
                        std::all_of(unit->classes.begin(), unit->classes.end(), [](const QString &name) {
                            return name == QLatin1String("journal") || name == QLatin1String("category");
                        }))
                        journalMarks[run.number] += run.occurrences;
                }
                put(softEdge);
                if (run.end < 0) {
                    children(node, owner);
                    return;
                }
                // A link of inline text that ends where its run ends goes
                // whole.
                if (endTagWritten(node) && int(element.end_pos.offset) == run.end && inlineOnly(node) &&
                    !markIn(tagFrom, run.end))
                    return;
                put(openEdge);
                pendingEdge = run.end;
                children(node, owner);
                return;
            }
        }

        // Tables. The converter reads a journal table's rows and cells from
        // their start tags to their end tags, and keeps the text of its
        // "td" cells alone (a table in it is read as part of it); the text
        // a browser moves out of the table is inside it for the converter.
        // The cells of other tables are paragraphs, and so is the text
        // outside their cells (a caption). The rest of a paragraph that holds
        // a table is a paragraph of the converter's own. Only a note's tidy
        // and a journal table's cells keep no paragraph ends.
        if (name == QLatin1String("table")) {
            const bool journal = journalTable(element) || (!tables.isEmpty() && tables.last().journal);
            const QChar edge = inNote || journalCells > 0 ? softEdge : QChar(' ');
            loose = -1;
            runOn.clear();
            put(edge);
            const int outer = owner;
            tables.append({journal, outer >= 0 && !inNote, journal && endsWritten(node), tagFrom});
            children(node, inNote ? owner : -1);
            tables.removeLast();
            loose = -1;
            put(edge);
            beginRest(tagFrom);
            return;
        }
        if ((name == QLatin1String("td") || name == QLatin1String("th")) && !tables.isEmpty() && !inNote) {
            const Table table = tables.last(); // a copy: a table in the cell grows the list
            const QChar edge = table.inParagraph ? softEdge : QChar(' ');
            const int before = headerCell;
            if (table.journal && (name == QLatin1String("th") || !table.complete))
                ++headerCell;
            journalCells += table.journal;
            put(edge);
            const int cell = newUnit({QString()}, headerCell == 0, tagFrom);
            units[cell].cell = true;
            cellTables.append(table.from);
            children(node, cell);
            cellTables.removeLast();
            put(edge);
            journalCells -= table.journal;
            headerCell = before;
            return;
        }
        // A paragraph end that a browser reads as an empty paragraph ends the
        // converter's paragraph: the rest of the one it stands in is the
        // converter's own.
        if (name == QLatin1String("p") && !explicitStart) {
            loose = -1;
            runOn.clear();
            put(inNote || journalCells > 0 ? softEdge : QChar(' '));
            beginRest(tagFrom);
            return;
        }
        static const QSet<QString> paragraphs{"p", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "ul", "ol"};
        if (paragraphs.contains(name) && explicitStart) {
            // Its start parts its words from the text before it, but in a
            // paragraph or cell, which the converter's paragraphs may run
            // over; its end parts them from the text after it where the
            // converter reads it, outside a journal table's cells and a note.
            const bool nested = owner >= 0 && !inNote;
            loose = -1;
            runOn.clear();
            put(nested ? softEdge : QChar(' '));
            // A paragraph begun inside a formula belongs to none of its own.
            const int unit =
                newUnit(classesOf(element),
                        !inFormula(tagFrom, tagFrom + 1) && headerCell == 0 && !outsideJournalCells(tagFrom), tagFrom);
            children(node, unit);
            loose = -1;
            put(endTagWritten(node) && !inNote && journalCells == 0 ? QChar(' ') : softEdge);
            // The converter keeps the text between a paragraph's end and the
            // next start as a paragraph of its own; where a browser ends the
            // paragraph without its end tag, the converter's runs on over
            // the text after it, up to its next paragraph tag.
            if (nested)
                beginRest(tagFrom);
            else if (!endTagWritten(node) && !inNote)
                runOn = units.at(unit).classes;
            return;
        }
        // A block that stands in a run of text in no paragraph of the
        // converter's (outside paragraphs, or in a rest) bounds that run:
        // the text in it and after it are paragraphs of the converter's own.
        const bool block = isBlock(element);
        const bool sdt = name == QLatin1String("w:sdt");
        // (The control is no block inside a paragraph the converter's runs
        // on in, as in any other.)
        if (block && !inNote && (owner < 0 || units.at(resolved(owner)).rest) &&
            !(sdt && owner < 0 && !runOn.isEmpty())) {
            const auto bound = [&] {
                if (owner < 0)
                    loose = -1;
                else
                    beginRest(tagFrom);
                put(QLatin1Char(' '));
            };
            // A table's caption is its text as a cell's is; the converter
            // writes a journal table's before the table.
            const bool caption = name == QLatin1String("caption") && !tables.isEmpty();
            const bool journalCaption = caption && tables.last().journal;
            bound();
            if (caption)
                cellTables.append(tables.last().from);
            journalCells += journalCaption;
            children(node, owner);
            journalCells -= journalCaption;
            if (caption)
                cellTables.removeLast();
            // The parser ends an element of a name it does not know at the
            // end tag of any other such name; the converter, at its own.
            const QByteArray endTag(element.original_end_tag.data, int(element.original_end_tag.length));
            if (sdt && !endTag.toLower().startsWith("</w:sdt"))
                put(softEdge);
            else
                bound();
            return;
        }
        // A list item's end, a line break and the bounds of a block part
        // words (the bibliography's control is no block for a browser).
        if (name == QLatin1String("li") || name == QLatin1String("br") || (block && !sdt)) {
            put(QLatin1Char(' '));
            children(node, owner);
            put(QLatin1Char(' '));
            return;
        }
        // The elements a browser shows within a line part no words, and
        // nor do those the converter deletes: every other one may part
        // them in the one and not in the other.
        // A style that lays an element out as a block parts the words at
        // its bounds, where the converter reads that style.
        const bool bold = name == QLatin1String("b");
        const bool plain = inLineNames().contains(name) || element.tag == GUMBO_TAG_UNKNOWN;
        const bool styledBlock = mayDisplayAsBlock(node);
        if (styledBlock)
            put(softEdge);
        if (bold || !plain)
            put(bold ? boldStart : softEdge);
        children(node, owner);
        if (bold || !plain)
            put(bold ? boldEnd : softEdge);
        if (styledBlock)
            put(softEdge);
    }

    struct Table {
        bool journal;
        bool inParagraph;
        bool complete; // every row and cell of it ends with its end tag
        int from;      // where its start tag stands in the source
    };

    // A journal table, of the class "Vexatable..." in any case, as a
    // browser reads the class or as the converter finds it in the tag.
    static bool journalTable(const GumboElement &element)
    {
        static const QRegularExpression style(QStringLiteral("class=\"?Vexatable"),
                                              QRegularExpression::CaseInsensitiveOption);
        return attributeOf(element, "class").startsWith(QLatin1String("vexatable"), Qt::CaseInsensitive) ||
               style.match(QString::fromUtf8(element.original_tag.data, int(element.original_tag.length))).hasMatch();
    }

    // Whether the element holds text and elements shown within a line
    // alone.
    static bool inlineOnly(const GumboNode *node)
    {
        const GumboVector &nodes = node->v.element.children;
        for (unsigned i = 0; i < nodes.length; ++i) {
            const GumboNode *child = static_cast<const GumboNode *>(nodes.data[i]);
            if (child->type == GUMBO_NODE_COMMENT || child->type == GUMBO_NODE_TEMPLATE)
                return false;
            if (child->type == GUMBO_NODE_ELEMENT && ((!inLineNames().contains(gumboRead::nameOf(child->v.element)) &&
                                                       child->v.element.tag != GUMBO_TAG_UNKNOWN) ||
                                                      !inlineOnly(child)))
                return false;
        }
        return true;
    }

    static bool holdsDivision(const GumboNode *node)
    {
        const GumboVector &nodes = node->v.element.children;
        for (unsigned i = 0; i < nodes.length; ++i) {
            const GumboNode *child = static_cast<const GumboNode *>(nodes.data[i]);
            if (child->type == GUMBO_NODE_ELEMENT && (child->v.element.tag == GUMBO_TAG_DIV || holdsDivision(child)))
                return true;
        }
        return false;
    }

    static bool endsWritten(const GumboNode *node)
    {
        if (node->type != GUMBO_NODE_ELEMENT)
            return true;
        const GumboElement &element = node->v.element;
        if ((element.tag == GUMBO_TAG_TR || element.tag == GUMBO_TAG_TD || element.tag == GUMBO_TAG_TH) &&
            (element.original_tag.length == 0 || !endTagWritten(node)))
            return false;
        for (unsigned i = 0; i < element.children.length; ++i) {
            if (!endsWritten(static_cast<const GumboNode *>(element.children.data[i])))
                return false;
        }
        return true;
    }

    // Where each journal table stands in the source, from its start tag to
    // its end; where each note begins, and the numbers of those the
    // converter takes; where a paragraph of the converter may end: at each
    // end tag of a paragraph, heading, preformatted block or list that ends
    // no element for a browser.
    void findSources(const GumboNode *root, const QByteArray &written)
    {
        QSet<int> usedEnds;
        findSources(root, &usedEnds);
        static const QRegularExpression end(QStringLiteral("</((p|h[1-6]|pre|ul|ol)|") + blockNames().join('|') +
                                            QStringLiteral(")[\\s/>]"));
        // (The whole source: a NUL in it ends no text here.)
        const QString source = QString::fromLatin1(lowerSource.constData(), lowerSource.size());
        for (QRegularExpressionMatchIterator it = end.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!usedEnds.contains(m.capturedStart()))
                strayEnds.append({m.capturedStart(), m.capturedLength(2) > 0});
        }
        // A journal table as the converter finds it in the text it writes:
        // from its start tag (the first class it reads beginning
        // "Vexatable") to the first table end, or, with a table start in
        // that, to the first table end that balances the starts and ends;
        // a browser may read a table in it as one of its own.
        // The tokens as the converter reads the page: a script's, a style's
        // and a title's text holds none.
        static const QSet<QString> hiddenText{"script", "style", "title"};
        const QVector<htmlTokens::Token> tokens = htmlTokens::readPage(source, [&](const htmlTokens::Token &start) {
            return hiddenText.contains(source.mid(start.nameFrom, start.nameTo - start.nameFrom));
        });
        const auto isTable = [&](const htmlTokens::Token &token) {
            return (token.kind == htmlTokens::Token::StartTag || token.kind == htmlTokens::Token::EndTag) &&
                   source.midRef(token.nameFrom, token.nameTo - token.nameFrom) == QLatin1String("table");
        };
        const auto isJournal = [&](const htmlTokens::Token &token) {
            for (const htmlTokens::Attribute &attribute : token.attributes) {
                if (source.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom) == QLatin1String("class"))
                    return attribute.valueFrom >= 0 &&
                           source.midRef(attribute.valueFrom, attribute.valueTo - attribute.valueFrom)
                               .startsWith(QLatin1String("vexatable"));
            }
            return false;
        };
        // The converter takes the notes out first, each from its division's
        // start tag (its first "id" naming "ftn" and a number) to the first
        // division end after it: their table tags are none of the text's.
        static const QRegularExpression noteId(QStringLiteral("ftn\\d"));
        const auto named = [&](const htmlTokens::Token &token, htmlTokens::Token::Kind kind, const char *name) {
            return token.kind == kind &&
                   source.midRef(token.nameFrom, token.nameTo - token.nameFrom) == QLatin1String(name);
        };
        // Its number: the digits after the last "ftn" and a digit in its tag.
        static const QRegularExpression lastNumber(QStringLiteral("ftn(\\d+)(?![\\s\\S]*ftn\\d)"));
        const auto noteNumber = [&](const htmlTokens::Token &token) {
            for (const htmlTokens::Attribute &attribute : token.attributes) {
                if (source.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom) != QLatin1String("id"))
                    continue;
                if (attribute.valueFrom < 0)
                    return QString();
                const QString value = source.mid(attribute.valueFrom, attribute.valueTo - attribute.valueFrom);
                return value.contains(noteId) ? lastNumber.match(value).captured(1) : QString();
            }
            return QString();
        };
        QVector<int> noteOf(tokens.size(), -1); // of each token, the note taken out that it stands in
        for (int i = 0; i < tokens.size(); ++i) {
            if (!named(tokens.at(i), htmlTokens::Token::StartTag, "div"))
                continue;
            const QString number = noteNumber(tokens.at(i));
            if (number.isEmpty())
                continue;
            int end = i + 1;
            while (end < tokens.size() && !named(tokens.at(end), htmlTokens::Token::EndTag, "div"))
                ++end;
            if (end == tokens.size())
                continue;
            for (int j = i; j <= end; ++j)
                noteOf[j] = takenNotes.size();
            if (!firstTaken.contains(number))
                firstTaken.insert(number, takenNotes.size());
            takenNotes.append({tokens.at(i).from, tokens.at(end).from, number});
            i = end;
        }
        const auto inNoteBody = [&](int token) { return noteOf.at(token) >= 0; };
        for (int i = 0; i < tokens.size(); ++i) {
            if (!isTable(tokens.at(i)) || tokens.at(i).kind != htmlTokens::Token::StartTag ||
                !isJournal(tokens.at(i)) || inNoteBody(i))
                continue;
            int starts = 1;
            int ends = 0;
            for (int j = i + 1; j < tokens.size(); ++j) {
                if (!isTable(tokens.at(j)) || inNoteBody(j))
                    continue;
                if (tokens.at(j).kind == htmlTokens::Token::StartTag) {
                    ++starts;
                    continue;
                }
                ++ends;
                if (ends == 1 ? starts <= 1 : starts == ends) {
                    journalSources.append({tokens.at(i).from, tokens.at(j).to});
                    i = j;
                    break;
                }
            }
        }
        findMarks(tokens, noteOf, source, QString::fromLatin1(written.constData(), written.size()));
    }

    // The marks of footnote references as the converter reads them, in the
    // text (with the notes taken out) and in each note: a link whose address
    // or name (the first of each) holds "ftnref" and the number of a note it
    // takes, then the value's end, a quote or a blank, refers to the note of
    // those it names whose body stands first (a reference after the number
    // may be read as a blank: it refers to one perhaps). Its link runs to its
    // own end: the first "</a>" before a link, a paragraph, a division or a
    // part of a table begins or ends (a paragraph tag in a formula, which
    // the converter deletes, is none; a list item or other block, before
    // which the converter may end a paragraph, is taken for none); without
    // one the mark is its start tag and the number of its note that begins
    // the text after it (findMarkNumber). In a note, every other link that
    // names "ftnref" goes with the text after it up to the first "</a>" that
    // no mark took, or to the note's end; a note that such a link leaves
    // open, and every note that refers to one of them, loses text of the
    // notes it holds, and where such a link holds a mark, so may the note
    // put in there.
    void findMarks(const QVector<htmlTokens::Token> &tokens, const QVector<int> &noteOf, const QString &lower,
                   const QString &written)
    {
        using htmlTokens::Token;
        const auto nameOf = [&](const Token &token) {
            return lower.mid(token.nameFrom, token.nameTo - token.nameFrom);
        };
        static const QSet<QString> paragraphNames{"p", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "ul", "ol"};
        static const QSet<QString> structureNames{"div", "table", "tr", "td", "th"};
        const auto bounds = [&](const Token &token) {
            if (token.kind != Token::StartTag && token.kind != Token::EndTag)
                return false;
            const QString name = nameOf(token);
            if (paragraphNames.contains(name))
                return !inFormula(token.from, token.to);
            return structureNames.contains(name) || (token.kind == Token::StartTag && name == QLatin1String("a"));
        };
        const auto linkEnd = [&](const Token &token) {
            return token.kind == Token::EndTag && nameOf(token) == QLatin1String("a");
        };
        // The run of the mark at the token: the token of its link's end, or -1.
        const auto runEnd = [&](int at) {
            const int note = noteOf.at(at);
            for (int j = at + 1; j < tokens.size(); ++j) {
                if (noteOf.at(j) != note) {
                    if (note >= 0)
                        return -1;
                    continue;
                }
                if (linkEnd(tokens.at(j)))
                    return j;
                if (bounds(tokens.at(j)))
                    return -1;
            }
            return -1;
        };
        static const QRegularExpression named(QStringLiteral("ftnref(\\d+)"));
        struct Found {
            int token;
            QString number;       // of the note it refers to, for sure
            bool perhaps = false; // it may refer to one
            bool namesRef = false;
            int end = -1; // the token of its run's end
        };
        QVector<Found> found;
        QHash<int, int> foundAt; // by token
        for (int i = 0; i < tokens.size(); ++i) {
            const Token &token = tokens.at(i);
            if (token.kind != Token::StartTag || nameOf(token) != QLatin1String("a"))
                continue;
            Found mark{i, QString()};
            int first = -1;
            QSet<QString> seen;
            for (const htmlTokens::Attribute &attribute : token.attributes) {
                const QString name = lower.mid(attribute.nameFrom, attribute.nameTo - attribute.nameFrom);
                if (seen.contains(name))
                    continue;
                seen.insert(name);
                if ((name != QLatin1String("href") && name != QLatin1String("name")) || attribute.valueFrom < 0)
                    continue;
                const QString value = written.mid(attribute.valueFrom, attribute.valueTo - attribute.valueFrom);
                mark.namesRef = mark.namesRef || value.contains(QLatin1String("ftnref"), Qt::CaseInsensitive);
                for (QRegularExpressionMatchIterator it = named.globalMatch(value); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    const auto note = firstTaken.constFind(m.captured(1));
                    if (note == firstTaken.constEnd())
                        continue;
                    const int after = m.capturedEnd();
                    const QChar c = after < value.size() ? value.at(after) : QChar(QLatin1Char('\''));
                    if (c == QLatin1Char('&'))
                        mark.perhaps = true;
                    if (!QStringLiteral("' \t\n\v\f\r").contains(c))
                        continue;
                    if (first < 0 || note.value() < first)
                        first = note.value();
                }
            }
            if (first >= 0)
                mark.number = takenNotes.at(first).number;
            if (mark.number.isEmpty() && !mark.perhaps && !mark.namesRef)
                continue;
            const bool inNote = noteOf.at(i) >= 0;
            if (!mark.number.isEmpty() || (mark.perhaps && !inNote))
                mark.end = runEnd(i);
            foundAt.insert(i, found.size());
            found.append(mark);
        }
        // The other links of a note that name "ftnref".
        QSet<QString> open;                                 // the notes one leaves open
        QVector<QSet<QString>> referred(takenNotes.size()); // of each note, the notes its marks refer to
        for (Found &mark : found) {
            const int note = noteOf.at(mark.token);
            if (note >= 0 && !mark.number.isEmpty())
                referred[note].insert(mark.number);
            if (note < 0 || !mark.number.isEmpty())
                continue;
            mark.end = -1;
            for (int j = mark.token + 1; j < tokens.size() && noteOf.at(j) == note; ++j) {
                const auto inside = foundAt.constFind(j);
                if (inside != foundAt.constEnd() && !found.at(inside.value()).number.isEmpty()) {
                    cutsNotes = true;
                    if (found.at(inside.value()).end >= 0)
                        j = found.at(inside.value()).end;
                    continue;
                }
                if (linkEnd(tokens.at(j))) {
                    mark.end = j;
                    break;
                }
            }
            if (mark.end < 0) {
                open.insert(takenNotes.at(note).number);
                cutsNotes = true;
            }
        }
        for (const Found &mark : qAsConst(found)) {
            const Token &token = tokens.at(mark.token);
            const int note = noteOf.at(mark.token);
            // An open run ends with its note.
            const int end = mark.end >= 0                        ? tokens.at(mark.end).from
                            : note >= 0 && mark.number.isEmpty() ? takenNotes.at(note).bodyTo
                                                                 : -1;
            int occurrences = 0;
            for (QRegularExpressionMatchIterator it = named.globalMatch(lower.mid(token.from, token.to - token.from));
                 it.hasNext();)
                occurrences += it.next().captured(1) == mark.number;
            // A link of the text that names "ftnref" and refers to no note
            // is text with its tags deleted.
            if (note < 0 && mark.number.isEmpty() && !mark.perhaps)
                continue;
            markRuns.insert(token.from, {mark.number, end, occurrences});
            if (end >= 0)
                (note >= 0 ? noteRuns : textRuns).append({token.to, end});
            else if (!mark.number.isEmpty() || mark.perhaps)
                findMarkNumber(tokens, noteOf, mark.token, mark.number, written);
        }
        openNotes = open;
        for (bool grown = true; grown;) {
            grown = false;
            for (int note = 0; note < takenNotes.size(); ++note) {
                if (openNotes.contains(takenNotes.at(note).number))
                    continue;
                if (std::any_of(referred.at(note).begin(), referred.at(note).end(),
                                [&](const QString &number) { return openNotes.contains(number); })) {
                    openNotes.insert(takenNotes.at(note).number);
                    grown = true;
                }
            }
        }
        // Where "ftnref" and a note's number stand outside that note's own
        // bodies.
        for (QRegularExpressionMatchIterator it = named.globalMatch(lower); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int at = m.capturedStart();
            if (!std::any_of(takenNotes.begin(), takenNotes.end(), [&](const TakenNote &note) {
                    return note.number == m.captured(1) && at >= note.from && at < note.bodyTo;
                }))
                ++namedOutside[m.captured(1)];
        }
    }

    // The word processor's number of a note ("[1]") that a mark whose link
    // has no end goes with, as the converter reads it: at the start of the
    // first text after the mark's start tag in the text (or in its note),
    // whatever tags and comments stand between; the number the mark refers
    // to, or any where it may refer to one.
    void findMarkNumber(const QVector<htmlTokens::Token> &tokens, const QVector<int> &noteOf, int at,
                        const QString &number, const QString &written)
    {
        static const QRegularExpression numbered(QStringLiteral("\\[(\\d+)\\]"));
        const int note = noteOf.at(at);
        for (int j = at + 1; j < tokens.size(); ++j) {
            if (noteOf.at(j) != note) {
                if (note >= 0)
                    return;
                continue;
            }
            const htmlTokens::Token &token = tokens.at(j);
            if (token.kind != htmlTokens::Token::Text)
                continue;
            const QRegularExpressionMatch m =
                numbered.match(written, token.from, QRegularExpression::NormalMatch,
                               QRegularExpression::AnchoredMatchOption);
            if (m.hasMatch() && m.capturedEnd() <= token.to && (number.isEmpty() || m.captured(1) == number))
                markNumbers.insert(token.from, m.capturedLength());
            return;
        }
    }

    void findSources(const GumboNode *node, QSet<int> *usedEnds)
    {
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT)
            return;
        const GumboVector &nodes =
            node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
        if (node->type == GUMBO_NODE_ELEMENT) {
            const GumboElement &element = node->v.element;
            const Span source{int(element.start_pos.offset),
                              int(element.end_pos.offset + element.original_end_tag.length)};
            if (element.tag == GUMBO_TAG_TABLE)
                tableSources.append(source);
            if (element.tag == GUMBO_TAG_TABLE && journalTable(element))
                journalSources.append(source);
            static const QSet<GumboTag> paragraphs{GUMBO_TAG_P,  GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3,
                                                   GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6, GUMBO_TAG_PRE,
                                                   GUMBO_TAG_UL, GUMBO_TAG_OL};
            if ((paragraphs.contains(element.tag) || isBlock(element)) && endTagWritten(node))
                usedEnds->insert(int(element.end_pos.offset));
        }
        for (unsigned i = 0; i < nodes.length; ++i)
            findSources(static_cast<const GumboNode *>(nodes.data[i]), usedEnds);
    }

    // A note the converter takes as a browser reads it: its end tag is the
    // first division end after its start, and no division stands in it.
    bool cleanNote(const GumboNode *node) const
    {
        const GumboElement &element = node->v.element;
        return endTagWritten(node) && !holdsDivision(node) &&
               lowerSource.indexOf("</div", int(element.start_pos.offset)) == int(element.end_pos.offset);
    }

    // Text of a table outside its cells and caption, which a browser moves
    // before the table, beside the text there: the converter reads it where
    // it was written.
    bool movedOutOfTable(int offset) const
    {
        int innermost = -1;
        for (const Span &each : tableSources) {
            if (offset >= each.from && offset < each.to)
                innermost = qMax(innermost, each.from);
        }
        return innermost >= 0 && (cellTables.isEmpty() || cellTables.last() != innermost);
    }

    bool outsideJournalCells(int offset) const
    {
        return journalCells == 0 && std::any_of(journalSources.begin(), journalSources.end(), [&](const Span &each) {
                   return offset >= each.from && offset < each.to;
               });
    }

    const QByteArray lowerSource;
    const bool chapter;
    const bool captionCut;
    QVector<Span> formulas;
    QVector<Span> journalSources;
    QVector<Span> tableSources;
    QVector<int> cellTables; // of each cell or caption open, where its table begins
    // The notes the converter takes out of the text, in the order of the
    // source, each from its start tag to its division's end tag.
    struct TakenNote {
        int from;
        int bodyTo;
        QString number;
    };
    QVector<TakenNote> takenNotes;
    QHash<QString, int> firstTaken; // of each number, the note of it that stands first
    // A mark of a footnote reference as the converter reads it.
    struct MarkRun {
        QString number;  // of the note it refers to for sure, or none
        int end;         // where its link's end, or the run of text it takes, ends; -1 for none
        int occurrences; // of "ftnref" and that number in its tag
    };
    QHash<int, MarkRun> markRuns;     // by where its tag stands
    QVector<Span> textRuns;           // the text the marks take, in the text
    QVector<Span> noteRuns;           // and in the notes
    QSet<QString> openNotes;          // the notes that may lose text of the notes they hold
    bool cutsNotes = false;           // a note may lose a note it holds
    QHash<QString, int> namedOutside; // of each number, how often "ftnref" names it outside its notes
    QHash<QString, int> journalMarks; // and how often in the marks of journal and category paragraphs alone
    QHash<int, int> markNumbers;      // where the number an open mark goes with stands, and its length
    int pendingEdge = -1;             // where the run of a mark read ends, until the text after it
    struct StrayEnd {
        int at;
        bool paragraph; // of a paragraph, heading, preformatted block or list, not of another block
    };
    QVector<StrayEnd> strayEnds; // in the order of the source
    int lastTextEnd = 0;         // the furthest end of a text read in the source
    int loose = -1;              // the unit of the text in no paragraph read last, until a block's bound
    QStringList runOn;           // the classes of the paragraph that the converter's runs on in, if any
    QVector<Unit> units;
    QHash<QString, Note> notes;    // by the word processor's number
    QVector<Note> unreferredNotes; // the others of a number, after the first
    Stream main;
    Stream *out = &main;
    int owner = -1;
    bool inNote = false;
    Note *noteRead = nullptr;
    QString noteNumberRead;
    QVector<Table> tables; // those open, the innermost last
    int headerCell = 0;    // header cells of journal tables open
    int journalCells = 0;  // cells of journal tables open
    bool lost = false;     // from a formula's mark in a tag or comment on
};

// Each word of the article with the times it stands there, as the SGML
// parser reads the article: its text, in which the inline elements part no
// words, and its attribute values. The document type of a book chapter is
// the publisher's, which the build does not hold: a chapter is read with
// the article's in its place, whose entity names it shares.
QHash<QString, int> articleWords(const QString &article, const QString &html)
{
    static const QString articleType =
        QStringLiteral("<!DOCTYPE VEXA-ART PUBLIC \"-//Vexa//DTD Vexa article dtd V1.1//EN\">");
    QString read = article;
    if (read.startsWith(QLatin1String("<!DOCTYPE CH ")))
        read.replace(0, read.indexOf(QLatin1Char('>')) + 1, articleType);
    QProcess parser;
    parser.start(QStringLiteral("onsgmls"), {QStringLiteral("-c"), catalog});
    if (!parser.waitForStarted(60000)) {
        std::fprintf(stderr, "onsgmls did not start (Debian package opensp)\n");
        std::abort();
    }
    parser.write(read.toUtf8());
    parser.closeWriteChannel();
    if (!parser.waitForFinished(600000)) {
        std::fprintf(stderr, "onsgmls did not end\n--- document:\n%s\n", html.toUtf8().constData());
        std::abort();
    }
    QHash<QString, int> counts;
    for (const Word &word : wordsOf(articleText::of(parser.readAllStandardOutput())))
        ++counts[word.text];
    return counts;
}

[[noreturn]] void fail(const QString &what, const QString &html, const QString &article)
{
    std::fprintf(stderr, "%s\n--- document:\n%s\n--- article:\n%s\n", qPrintable(what), html.toUtf8().constData(),
                 article.toUtf8().constData());
    // The abort runs no exit handler: the document folder goes first.
    delete documentFolder;
    documentFolder = nullptr;
    std::abort();
}

void keepsWords(const QHash<QString, int> &words, const QString &html, const QString &article)
{
    const QHash<QString, int> held = articleWords(article, html);
    // In order, so that a finding names the same word each time.
    QStringList missing;
    for (auto it = words.constBegin(); it != words.constEnd(); ++it) {
        if (held.value(it.key()) < it.value())
            missing << it.key();
    }
    if (missing.isEmpty())
        return;
    std::sort(missing.begin(), missing.end());
    fail(QStringLiteral("the word \"%1\" stands %2 times in the document, %3 times in the article")
             .arg(missing.first())
             .arg(words.value(missing.first()))
             .arg(held.value(missing.first())),
         html, article);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    documentFolder = new QTemporaryDir;
    // Removed at the end of the run, a replay in the tests as a fuzzer's.
    std::atexit([] { delete documentFolder; });
    catalog = QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/catalog");
    if (!QFileInfo::exists(catalog)) {
        std::fprintf(stderr, "%s is missing: the article's document type is not built\n", qPrintable(catalog));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    trovHtmlDoc converter;
    converter.setFilename(documentFolder->filePath(QStringLiteral("xy1234.htm")));
    converter.fileItMode = data[0] & 1;
    converter.articleDate = QDate(2021, 3, 15);
    converter.addElement(html, QStringLiteral("html"));
    QString preview;
    const QString article = converter.getSgml(&preview);
    // A caption longer than its limit is cut, and the converter says so.
    const bool captionCut =
        std::any_of(converter.articleNotes.begin(), converter.articleNotes.end(),
                    [](const QString &note) { return note.startsWith(QLatin1String("The caption of the data file")); });
    const QByteArray source = html.toUtf8();
    const QHash<QString, int> words = documentReading(source, converter.fileItMode == 1, captionCut).counts();
    keepsWords(words, html, article);
    const QString postProcessed = converter.postProcessSgml();
    if (postProcessed != article)
        keepsWords(words, html, postProcessed);
    return 0;
}
