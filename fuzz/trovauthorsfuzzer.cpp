// libFuzzer target of the author helper's converter (trovHtmlDoc), which
// turns the word processor's HTML of a paper into the SGML article. The
// first byte chooses the article's form (bit 0: a book chapter's, as
// "FILE_IT:" starts it); the rest, in UTF-8, is the whole document, handed
// over as the page hands it ("html"). The document stands in a folder of
// its own with nothing beside it.
//
// Findings: a crash, a hang, a sanitizer report; and a marked word of the
// document that the article, or its post-processed form, holds fewer times
// than the document. The marked words are those of the paragraphs that the
// author marked with the journal's styles (a paragraph or heading of a
// class that begins "Vexa"), and of each footnote referred to from one,
// read with the HTML5 tokenizer's rules as the converter reads them: runs
// of ASCII letters and digits, in any case, of the text with its numeric
// character references read within each piece between tags (a named one
// parts words). The article's
// words are those of its text and its attribute values, its entity names
// read (a NUL character, which a browser drops, parts none). Left out, as
// the converter leaves them out by its rules: a chapter's synopsis and
// data-file paragraphs, which its form has no place for; the text
// of a footnote's reference mark; the labels that captions, headings and
// the parts of the front matter lose ("Figure 1", "Table 2", "Synopsis",
// "Keywords", a heading's typed number and an appendix letter, a heading
// that is a bold "References", the bold heading of the acknowledgements,
// those of the synopsis, the abstract and the acknowledgements in their
// footnotes too); the escaped "sgmlfi" marks of inline formulas; a
// paragraph that begins inside a formula; a journal table inside a
// paragraph that the converter leaves open (a table that no end balances
// leaves its paragraphs open); and all from a tag with a formula's mark in
// a value.

#include "common/articleentities.h"
#include "common/asciichars.h"
#include "common/uncodedcharacters.h"
#include "convert/htmltokens.h"
#include "trovauthors/trovdocumenthtml.h"
#include "trovauthors/trovhtmldoc.h"

#include <QApplication>
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QApplication *application = nullptr;
QTemporaryDir *documentFolder = nullptr;

using htmlTokens::Token;

bool isWordCharacter(QChar c)
{
    return asciiChars::isDigit(c) || asciiChars::isLetter(c);
}

// Where the text read may run on into what the converter keeps beside it
// (the text of a footnote's reference mark, which stays where the footnote
// is missing; the text after a block that the converter's paragraph runs
// on over): a word that touches it may be longer in the article.
const QChar openEdge(0xe000);

// The words of a text, in lower case, but those that touch an open edge;
// with open, those too, each behind an open edge.
QStringList wordsOf(const QString &text, bool open = false)
{
    QStringList words;
    int from = -1;
    for (int i = 0; i <= text.size(); ++i) {
        const bool inWord = i < text.size() && isWordCharacter(text.at(i));
        if (inWord && from < 0) {
            from = i;
        } else if (!inWord && from >= 0) {
            const bool touches = (from > 0 && text.at(from - 1) == openEdge) || (i < text.size() && text.at(i) == openEdge);
            if (!touches)
                words.append(text.mid(from, i - from).toLower());
            else if (open)
                words.append(openEdge + text.mid(from, i - from).toLower());
            from = -1;
        }
    }
    return words;
}

// Text with its numeric character references (ended by ";") as the
// characters the article holds for them and every other reference as a
// blank (or as names gives it), every other "&" as unread, read once from
// the start: what a reference gives is not read again.
QString referencesRead(QStringView text, const QHash<QString, QChar> &names, QChar unread)
{
    QString read;
    read.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) {
            read += text.at(i);
            continue;
        }
        // A number ("&#" and digits, or "&#x" and hexadecimal digits) or a
        // name (a letter, then letters and digits), then ";".
        int end = i + 1;
        const bool number = end < text.size() && text.at(end) == QLatin1Char('#');
        const bool hex = number && end + 1 < text.size() && (text.at(end + 1).unicode() | 0x20) == 'x';
        end += number ? (hex ? 2 : 1) : 0;
        const int from = end;
        while (end < text.size() && (number ? (hex ? asciiChars::isHexDigit(text.at(end)) : asciiChars::isDigit(text.at(end)))
                                            : isWordCharacter(text.at(end)) && (end > from || !asciiChars::isDigit(text.at(end)))))
            ++end;
        if (end == from || end >= text.size() || text.at(end) != QLatin1Char(';')) {
            read += unread;
            // A number without its ";" reads as one too.
            if (number) {
                read += unread;
                ++i;
            }
            continue;
        }
        if (number) {
            bool ok = false;
            uint code = text.mid(from, end - from).toString().toUInt(&ok, hex ? 16 : 10);
            // As the article holds it: a character, or "?" for a number
            // that names none.
            code = ok ? articleEntities::articleCharacter(code) : 0;
            read += code ? QString::fromUcs4(&code, 1) : QStringLiteral("?");
        } else {
            read += names.value(text.mid(from, end - from).toString(), QLatin1Char(' '));
        }
        i = end;
    }
    return read;
}

// The document's text as the article may hold it: without the characters
// that its document type refuses (the controls but tab, line feed and
// carriage return, the noncharacters and lone surrogates), which the
// converter leaves out, so that the words around one join; white space
// (a vertical tab too) a blank; every other character beyond ASCII an open
// edge, as the article may hold it in letters, digits or markup ("&#178;"
// as a superscript "2").
QString documentText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        uint code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i));
        if (QChar::isSpace(code))
            kept += QLatin1Char(' ');
        else if (uncodedCharacters::isCharacter(code))
            kept += code < 0x80 ? QChar(ushort(code)) : openEdge;
    }
    return kept;
}

// The document's text with its references read: an "&" of no reference
// that ends in ";" is an open edge, as a browser and the converter may read
// a reference without it ("&lt" of "&lt2").
QString documentWords(const QString &text)
{
    return documentText(referencesRead(text, {}, openEdge));
}

QString attribute(const QString &html, const Token &tag, QLatin1String name)
{
    for (const htmlTokens::Attribute &each : tag.attributes) {
        if (htmlTokens::normalName(html.midRef(each.nameFrom, each.nameTo - each.nameFrom)) == name)
            return each.valueFrom < 0 ? QString() : html.mid(each.valueFrom, each.valueTo - each.valueFrom);
    }
    return QString();
}

// The words of a marked paragraph of the class that the converter keeps:
// all but its labels. startsBold: the paragraph's text begins in bold;
// boldWords: those of its bold runs that begin "acknowl".
QStringList keptWords(const QString &className, const QString &text, bool startsBold, const QStringList &boldWords)
{
    // A caption's label ("Fig2" of "Fig2 Packing") may begin a word.
    static const QRegularExpression label(QStringLiteral("^(fig(u?r?e?)s?|tables?|synopsis|abstract|references|"
                                                         "acknowledge?ments?|appendix|legends?)$|^(fig|table)"));
    static const QRegularExpression numbering(QStringLiteral("^[a-z]?\\d*$"));
    const bool heading = className.startsWith(QLatin1String("Vexaheading")) ||
                         className.startsWith(QLatin1String("Vexaxheading")) ||
                         className.startsWith(QLatin1String("Vexaappendixheading"));
    // The labels are found among all words; those that touch an open edge
    // are not counted.
    QStringList words = wordsOf(documentText(text), true);
    if (heading && startsBold && QString(words.value(0)).remove(openEdge) == QLatin1String("references"))
        return QStringList();
    QStringList kept;
    bool leading = heading;
    bool afterLabel = false;
    for (QString word : qAsConst(words)) {
        const bool open = word.startsWith(openEdge);
        word.remove(openEdge);
        if (leading && numbering.match(word).hasMatch())
            continue;
        leading = false;
        if (label.match(word).hasMatch() || word.contains(QLatin1String("keywords")) || word == QLatin1String("sgmlfi")) {
            afterLabel = true;
            continue;
        }
        if (afterLabel && word.at(0).isDigit()) {
            afterLabel = false;
            continue;
        }
        afterLabel = false;
        if (!open)
            kept.append(word);
    }
    if (className.startsWith(QLatin1String("Vexaacknowledgements"))) {
        for (const QString &word : boldWords)
            kept.removeOne(word);
    }
    return kept;
}

// The words of a bold run that begins "acknowl", which the acknowledgements
// lose as their heading; none of any other run. Its first word may touch a
// character beyond ASCII ("Acknowl\u00e9").
QStringList headingWords(const QString &run)
{
    QStringList bold = wordsOf(documentText(run), true);
    for (QString &word : bold)
        word.remove(openEdge);
    if (!bold.isEmpty() && bold.first().startsWith(QLatin1String("acknowl")))
        return bold;
    return QStringList();
}

// The end of an inline format other than bold.
bool formatEnd(const QString &name)
{
    return name == QLatin1String("i") || name == QLatin1String("u") || name == QLatin1String("sub") ||
           name == QLatin1String("sup");
}

// The classes whose label or heading the converter takes from their whole
// text, the footnotes it holds too.
bool labelledSection(const QString &className)
{
    for (const char *labelled : {"Vexasynopsis", "Vexaabstract", "Vexaacknowledgements"}) {
        if (className.startsWith(QLatin1String(labelled)))
            return true;
    }
    return false;
}

// A paragraph's class as the converter reads it from the value written:
// up to a blank, or from the last "class=" in it on.
QString converterClass(const QString &value)
{
    const int last = value.lastIndexOf(QLatin1String("class="));
    const QString read = last < 0 ? value : value.mid(last + 6);
    return read.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
}

// Whether a table's start tag is of the journal's table style as the
// converter finds one: its pattern over the tag as the converter writes it
// anew before its steps (the attributes it reads, the first of each name,
// each value in double quotes), a "class=" anywhere in it with a value that
// begins "Vexatable" in any case ("class= class=Vexatable" too, a class
// whose value is "class=Vexatable"); an attribute it does not read
// ("cclass") makes none.
bool journalTable(const QString &html, const Token &tag)
{
    static const QRegularExpression style(QStringLiteral("class=\"?Vexatable"),
                                          QRegularExpression::CaseInsensitiveOption);
    return style.match(trovDocumentHtml::converterMarkup(html.mid(tag.from, tag.to - tag.from))).hasMatch();
}

// The start tags of the journal's tables that the converter takes out of
// the text, as it finds them in the document read as a browser reads it
// (each tag written anew): from a start, to the first table end after it
// where the two hold no other table start, else to the first end that
// balances the table starts and ends between. A table that no end balances
// stays in the text, its tags read as those of any other table, and the
// search goes on after its first end: a journal table begun before that
// end is not taken out either.
QSet<int> journalTablesTaken(const QString &html, const QVector<Token> &tokens)
{
    const auto isTable = [&](const Token &token, Token::Kind kind) {
        return token.kind == kind &&
               htmlTokens::normalName(html.midRef(token.nameFrom, token.nameTo - token.nameFrom)) ==
                   QLatin1String("table");
    };
    QSet<int> taken;
    for (int k = 0; k < tokens.size();) {
        int from = k;
        while (from < tokens.size() && !(isTable(tokens.at(from), Token::StartTag) && journalTable(html, tokens.at(from))))
            ++from;
        int firstEnd = from + 1;
        while (firstEnd < tokens.size() && !isTable(tokens.at(firstEnd), Token::EndTag))
            ++firstEnd;
        if (firstEnd >= tokens.size())
            break;
        int starts = 0;
        int ends = 0;
        int end = -1;
        for (int j = from; j < tokens.size(); ++j) {
            starts += isTable(tokens.at(j), Token::StartTag);
            if (!isTable(tokens.at(j), Token::EndTag))
                continue;
            ++ends;
            if (j == firstEnd && starts <= 1) {
                end = j;
                break;
            }
            if (starts == ends) {
                end = j;
                break;
            }
        }
        if (end < 0) {
            k = firstEnd + 1;
            continue;
        }
        taken.insert(tokens.at(from).from);
        k = end + 1;
    }
    return taken;
}

// The marked words of the document, each as often as it stands there; of
// a book chapter's, which has no synopsis and no data files, those of the
// synopsis and the data-file paragraphs left out. captionCut: the
// converter told that it cut a data file's caption at its limit, the
// data-file paragraphs' words are left out too.
QHash<QString, int> markedWords(const QString &html, bool chapter, bool captionCut)
{
    const QVector<Token> tokens = htmlTokens::read(html);
    const QSet<int> tablesTaken = journalTablesTaken(html, tokens);
    // The converter's markup besides the inline formats: its blocks.
    static const QSet<QString> blocks{"p",   "h1", "h2", "h3", "h4",    "h5", "h6", "pre", "ul",
                                      "ol",  "div", "table", "tr", "td", "th", "w:sdt"};
    static const QRegularExpression footnoteBody(QStringLiteral("ftn(\\d+)(?!.*ftn\\d)"));
    static const QRegularExpression footnoteMark(QStringLiteral("ftnref(\\d+)(\\s|$)"));
    QHash<QString, int> counts;
    // A footnote's text, and its text as the paragraph that holds it may
    // leave it (each bold tag an open edge), with the heading words of its
    // bold runs.
    struct Footnote {
        QString text;
        QString labelled;
        QStringList boldWords;
    };
    QHash<QString, Footnote> footnotes; // by the word processor's number
    // The footnotes referred to, with the class of the paragraph that refers
    // to each first, which the converter writes it in.
    QHash<QString, QString> referred;
    QString className; // of the marked paragraph read, or null
    QString text;      // its text
    bool startsBold = false;
    QStringList boldWords;
    int boldFrom = -1;
    bool inMark = false;     // in a footnote's reference mark
    bool inBodyMark = false; // in a footnote's mark back to its reference
    QString reference; // the footnote number of the reference mark read
    // The tables open, the innermost last: whether each is of the journal's
    // table style, and whether a cell of it is open.
    struct table {
        bool journal;
        bool inRow;
        bool inCell;
        bool unread; // its text is not counted
    };
    int paragraphDepth = 0; // paragraph starts without their ends, as the converter counts them
    QVector<table> tables;
    QString footnote; // the number of the footnote read, or null
    Footnote footnoteRead;
    int footnoteBoldFrom = -1;
    // The text of a text token with each inline formula (its escaped marks
    // and its TeX, which may run over paragraphs and tags) an open edge.
    // The paragraph tags inside a formula go with it: the rest of a
    // paragraph whose start a formula took belongs to the paragraph the
    // formula began in, or to none where that was outside the converter's
    // paragraphs (text it does not keep), as its reading of nested and
    // unended paragraphs decides. The word processor writes all of a
    // document's text in paragraphs of their own, so only a document made
    // by hand has a formula begin outside them; the words of a paragraph
    // begun inside a formula are not counted.
    bool inFormula = false;
    const auto outsideFormulas = [&inFormula](const QString &source) {
        static const QLatin1String opening("&lt;sgmlfi&gt;");
        static const QLatin1String closing("&lt;/sgmlfi&gt;");
        QString read;
        int at = 0;
        while (at < source.size()) {
            const int mark = source.indexOf(inFormula ? closing : opening, at);
            if (!inFormula)
                read += source.midRef(at, (mark < 0 ? source.size() : mark) - at);
            if (mark < 0)
                break;
            read += openEdge;
            at = mark + (inFormula ? closing.size() : opening.size());
            inFormula = !inFormula;
        }
        return read;
    };
    // Whether the text after token k, past what the converter drops (the
    // tags it does not read, inline tags, comments), begins in a word.
    const auto runsOn = [&](int k) {
        for (int j = k + 1; j < tokens.size(); ++j) {
            const Token &next = tokens.at(j);
            if (next.kind == Token::Text) {
                const QString after = documentWords(html.mid(next.from, next.to - next.from)).trimmed();
                if (after.isEmpty() && next.to - next.from > 0 && !html.at(next.from).isSpace())
                    continue;
                return !after.isEmpty() && !html.at(next.from).isSpace() &&
                       (isWordCharacter(after.at(0)) || after.at(0) == openEdge);
            }
            // Only a paragraph's start (or a table's, which becomes one)
            // stops the converter's last paragraph; the tidy drops the rest.
            static const QRegularExpression stops(QStringLiteral("^(p|[hH][1-6]|pre|PRE|ul|UL|ol|OL)$"));
            const QString nextName = html.mid(next.nameFrom, next.nameTo - next.nameFrom);
            if (next.kind == Token::StartTag &&
                (stops.match(nextName).hasMatch() ||
                 tablesTaken.contains(next.from)))
                return false;
        }
        return false;
    };
    // The words of a bold run of the acknowledgements that begins
    // "acknowl", which goes as its heading.
    const auto boldRunEnds = [&] {
        if (boldFrom < 0)
            return;
        boldWords += headingWords(text.mid(boldFrom));
        boldFrom = -1;
    };
    const auto addToFootnote = [&](const QString &read) {
        footnoteRead.text += read;
        footnoteRead.labelled += read;
    };
    const auto footnoteBoldEnds = [&] {
        if (footnoteBoldFrom >= 0)
            footnoteRead.boldWords += headingWords(footnoteRead.labelled.mid(footnoteBoldFrom));
        footnoteBoldFrom = -1;
    };
    const auto endParagraph = [&] {
        // A bold run left open ends with its paragraph.
        boldRunEnds();
        if (!className.isNull()) {
            for (const QString &word : keptWords(className, text, startsBold, boldWords))
                ++counts[word];
        }
        className = QString();
        reference = QString();
        text.clear();
        startsBold = false;
        boldWords.clear();
        boldFrom = -1;
    };
    for (int k = 0; k < tokens.size(); ++k) {
        const Token &token = tokens.at(k);
        const QString source = html.mid(token.from, token.to - token.from);
        if (token.kind == Token::Text) {
            // Its references are read here, within this piece of text: the
            // converter writes an "&" that begins none before a tag it drops
            // as "&amp;", so the text after the tag ("98;" of "&#<s>98;")
            // makes no reference with it.
            const QString read = documentWords(outsideFormulas(source));
            if (!footnote.isNull() && !inBodyMark)
                addToFootnote(read);
            else if (footnote.isNull() && !inMark && !className.isNull())
                text += read;
            continue;
        }
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        // The converter's formula step reads the values of the attributes
        // it keeps as it reads text, so that a formula's mark in one breaks
        // the tag open and begins or ends a formula there: where its
        // formulas begin and end, and what of the tag stays as text, no
        // longer follows the document's text. The word processor writes no
        // such value (its link addresses escape their brackets, its
        // bookmark, class and style names have none); the words from such
        // a tag on are not counted.
        const bool markInValue = std::any_of(token.attributes.begin(), token.attributes.end(), [&](const auto &each) {
            return each.valueFrom >= 0 &&
                   referencesRead(html.midRef(each.valueFrom, each.valueTo - each.valueFrom), {}, QLatin1Char(' '))
                       .contains(QLatin1String("sgmlfi"));
        });
        if (markInValue) {
            text += openEdge;
            endParagraph();
            break;
        }
        const QString name = htmlTokens::normalName(html.midRef(token.nameFrom, token.nameTo - token.nameFrom));
        // The converter's steps read the tags of paragraphs, footnotes and
        // their references in lower case, those of headings and
        // preformatted blocks in either.
        const QString written = html.mid(token.nameFrom, token.nameTo - token.nameFrom);
        static const QRegularExpression paragraphName(QStringLiteral("^(p|[hH][1-6]|pre|PRE)$"));
        const bool paragraph = paragraphName.match(written).hasMatch();
        const bool start = token.kind == Token::StartTag;
        if (written == QLatin1String("a")) {
            if (start) {
                const QString mark = attribute(html, token, QLatin1String("name")) + QLatin1Char(' ') +
                                     attribute(html, token, QLatin1String("href"));
                if (mark.contains(QLatin1String("ftnref")) && !footnote.isNull()) {
                    inBodyMark = true;
                    addToFootnote(openEdge);
                } else if (mark.contains(QLatin1String("ftnref")) && !inMark) {
                    // A mark runs to the first anchor end after it, as the
                    // converter reads one: an anchor inside it (the word
                    // processor nests none) is the mark's text and refers
                    // to nothing.
                    inMark = true;
                    text += openEdge;
                    const QRegularExpressionMatch number = footnoteMark.match(mark);
                    // A data file's caption, an attribute, holds no note.
                    if (number.hasMatch() && !className.isNull() &&
                        !className.startsWith(QLatin1String("Vexadatafile")))
                        reference = number.captured(1);
                }
            } else if (!footnote.isNull() && inBodyMark) {
                inBodyMark = false;
                addToFootnote(openEdge);
            } else if (footnote.isNull() && inMark) {
                // The converter takes the footnotes out first: a mark ends
                // at an end outside them, and refers once it ends in its
                // paragraph.
                inMark = false;
                text += openEdge;
                if (!reference.isNull() && !referred.contains(reference))
                    referred.insert(reference, className);
                reference = QString();
            }
            continue;
        }
        if (!footnote.isNull()) {
            // A footnote keeps its paragraphs, the other blocks go.
            if (blocks.contains(name))
                addToFootnote(openEdge);
            // Its bold runs as those of a paragraph (below).
            if (name == QLatin1String("b")) {
                footnoteRead.labelled += openEdge;
                footnoteBoldEnds();
                if (start)
                    footnoteBoldFrom = footnoteRead.labelled.size();
            } else if (!start && formatEnd(name) && footnoteBoldFrom >= 0) {
                footnoteBoldEnds();
                footnoteRead.labelled += openEdge;
                footnoteBoldFrom = footnoteRead.labelled.size();
            }
            if (written == QLatin1String("div") && !start) {
                footnoteBoldEnds();
                // Of two footnotes of one number the first is referred to.
                if (!footnotes.contains(footnote))
                    footnotes.insert(footnote, footnoteRead);
                footnote = QString();
                footnoteRead = Footnote();
                inBodyMark = false;
            }
            continue;
        }
        if (name == QLatin1String("b") && !className.isNull()) {
            // A bold label of these goes with its bold tags, the text
            // around it joining.
            for (const char *labelled :
                 {"Vexasynopsis", "Vexaabstract", "Vexaacknowledgements", "Vexafigurecaption", "Vexatablecaption"}) {
                if (className.startsWith(QLatin1String(labelled)))
                    text += openEdge;
            }
            if (start) {
                // The converter takes the bold tag right before the heading's
                // text: a bold tag inside a bold run begins the run anew
                // ("Acknowl" of "<b>Ac<b>Acknowl").
                boldFrom = text.size();
                startsBold = startsBold || text.trimmed().isEmpty();
            }
            else if (!start)
                boldRunEnds();
        } else if (!start && formatEnd(name) && boldFrom >= 0) {
            // The heading is a bold run's text up to its first tag, and the
            // converter's balancing ends the run at a format's end that
            // crosses it or closes nothing, opening it again after
            // ("Acknowl y." of "<b>Acknowl y.</i>z<b>"): the run ends there
            // and begins anew, a word across the end read in two.
            boldRunEnds();
            text += openEdge;
            boldFrom = text.size();
        }
        if (!blocks.contains(name))
            continue;
        // Only its end tag ends the converter's paragraph, and the last of
        // a run of paragraph starts without their ends runs on to the text
        // right after it; a journal table's cells lose their paragraphs.
        const bool inJournalTable =
            std::any_of(tables.begin(), tables.end(), [](const table &each) { return each.journal || each.unread; });
        if (start || !paragraph || inJournalTable || runsOn(k))
            text += openEdge;
        endParagraph();
        // A paragraph of the converter's that runs on past a journal table
        // may take the text after the table into the table's placeholder.
        if (!inJournalTable && paragraph)
            paragraphDepth = qMax(0, paragraphDepth + (start ? 1 : -1));
        const bool paragraphOpen = paragraphDepth > 0;
        if (name == QLatin1String("table")) {
            if (start)
                tables.append({tablesTaken.contains(token.from) && !(paragraphOpen && !inJournalTable),
                               false, false, paragraphOpen && !inJournalTable});
            else if (!tables.isEmpty())
                tables.removeLast();
        } else if (!tables.isEmpty() && written == QLatin1String("tr")) {
            tables.last().inRow = start;
            tables.last().inCell = false;
        } else if (!tables.isEmpty() && (written == QLatin1String("td") || written == QLatin1String("th"))) {
            tables.last().inCell = start && tables.last().inRow && written == QLatin1String("td");
        }
        // The journal's tables keep the text of the cells of their rows (in
        // lower case, as their tags are read), but that of header cells.
        const bool inJournal =
            std::any_of(tables.begin(), tables.end(), [](const table &each) { return each.journal || each.unread; });
        const bool outsideCells =
            inJournal && (!tables.last().inCell ||
                          std::any_of(tables.begin(), tables.end(), [](const table &each) { return each.unread; }));
        if (written == QLatin1String("div") && start) {
            const QRegularExpressionMatch number = footnoteBody.match(attribute(html, token, QLatin1String("id")));
            if (number.hasMatch())
                footnote = number.captured(1);
        } else if (start && paragraph && !outsideCells && !inMark && !inFormula) {
            const QString given = converterClass(attribute(html, token, QLatin1String("class")));
            if (given.startsWith(QLatin1String("Vexa")) && given != QLatin1String("Vexatableplaceholder") &&
                !(chapter && (given.startsWith(QLatin1String("Vexasynopsis")) ||
                              given.startsWith(QLatin1String("Vexadatafile")))) &&
                !(captionCut && given.startsWith(QLatin1String("Vexadatafile")))) {
                className = given;
                if (inJournal)
                    text += openEdge;
            }
        }
    }
    endParagraph();
    for (auto it = referred.constBegin(); it != referred.constEnd(); ++it) {
        // The synopsis, the abstract and the acknowledgements lose their
        // label or heading from their whole text, their footnotes' too
        // (a footnote's bold "Synopsis").
        const Footnote note = footnotes.value(it.key());
        const QStringList words = labelledSection(it.value())
                                      ? keptWords(it.value(), note.labelled, false, note.boldWords)
                                      : wordsOf(documentText(note.text));
        for (const QString &word : words)
            ++counts[word];
    }
    return counts;
}

// The words of the article's text and attribute values, each as often as
// they stand there: a tag of the inline markup (formats, formulas, footnote
// and citation marks, coloured text) parts no words, any other does.
QHash<QString, int> articleWords(const QString &article)
{
    static const QHash<QString, QChar> names{{QStringLiteral("amp"), QLatin1Char('&')},
                                             {QStringLiteral("lt"), QLatin1Char('<')},
                                             {QStringLiteral("gt"), QLatin1Char('>')},
                                             {QStringLiteral("quot"), QLatin1Char('"')},
                                             {QStringLiteral("Quot"), QLatin1Char('"')},
                                             {QStringLiteral("apos"), QLatin1Char('\'')}};
    static const QSet<QString> inline_{"b", "i", "it", "inf", "sub", "sup", "u", "unl", "sc", "fi", "fnr", "tfnr",
                                       "bbr", "query", "span", "a", "styled-content"};
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][-A-Za-z0-9.:_]*)?[^<>]*>"));
    static const QRegularExpression value(QStringLiteral("=\"([^\"]*)\""));
    QString text;
    QString values;
    int copied = 0;
    for (QRegularExpressionMatchIterator it = tag.globalMatch(article); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        text += article.midRef(copied, m.capturedStart() - copied);
        if (!inline_.contains(m.captured(2).toLower()))
            text += QLatin1Char(' ');
        for (QRegularExpressionMatchIterator v = value.globalMatch(m.captured()); v.hasNext();)
            values += QLatin1Char(' ') + v.next().captured(1);
        copied = m.capturedEnd();
    }
    text += article.midRef(copied) + values;
    QHash<QString, int> counts;
    for (const QString &word : wordsOf(referencesRead(articleEntities::sgmlToUnicode(text), names, QLatin1Char('&'))))
        ++counts[word];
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

void keepsMarkedWords(const QHash<QString, int> &marked, const QString &html, const QString &article)
{
    const QHash<QString, int> held = articleWords(article);
    for (auto it = marked.constBegin(); it != marked.constEnd(); ++it) {
        if (held.value(it.key()) < it.value())
            fail(QStringLiteral("the marked word \"%1\" stands %2 times in the document, %3 times in the article")
                     .arg(it.key())
                     .arg(it.value())
                     .arg(held.value(it.key())),
                 html, article);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    documentFolder = new QTemporaryDir;
    // Removed at the end of the run, a replay in the tests as a fuzzer's.
    std::atexit([] { delete documentFolder; });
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
        std::any_of(converter.articleNotes.begin(), converter.articleNotes.end(), [](const QString &note) {
            return note.startsWith(QLatin1String("The caption of the data file"));
        });
    const QHash<QString, int> marked = markedWords(html, converter.fileItMode == 1, captionCut);
    keepsMarkedWords(marked, html, article);
    keepsMarkedWords(marked, html, converter.postProcessSgml());
    return 0;
}
