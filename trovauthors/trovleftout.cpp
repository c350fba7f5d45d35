#include "trovauthors/trovleftout.h"

#include "common/uncodedcharacters.h"
#include "convert/htmltokens.h"
#include "convert/showntext.h"
#include "trovauthors/trovdocumenthtml.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QVector>

namespace trovLeftOut
{

namespace
{

using htmlTokens::Token;

// How many words a note quotes of a text, and of the text on either side
// of an equation.
const int quotedWords = 8;
const int wordsAround = 6;
// At most so many characters of them.
const int quotedCharacters = 80;
// How far the words around an equation are looked for, in tokens.
const int tokensAround = 64;

// The elements that stand within a line of text: a tag of theirs parts no
// words. So do the word processor's own elements ("o:p", its smart tags).
bool isInline(const QString &name)
{
    static const QSet<QString> names{"a",   "abbr", "acronym", "b",    "bdi",    "bdo",    "big",  "blink",
                                     "cite", "code", "data",    "del",  "dfn",    "em",     "font", "i",
                                     "ins",  "kbd",  "mark",    "nobr", "q",      "rp",     "rt",   "ruby",
                                     "s",    "samp", "small",   "span", "strike", "strong", "sub",  "sup",
                                     "time", "tt",   "u",       "var",  "wbr"};
    return names.contains(name) || name.contains(QLatin1Char(':'));
}

QString tagName(const QString &html, const Token &token)
{
    return htmlTokens::normalName(html.midRef(token.nameFrom, token.nameTo - token.nameFrom));
}

// The text a page's tokens show, read once per token.
class shownTokens
{
public:
    shownTokens(const QString &html, const QVector<Token> &tokens) : html(html), tokens(tokens) {}

    // The words of the tokens from first up to, not including, last.
    QStringList words(int first, int last)
    {
        QString text;
        for (int k = first; k < last; ++k)
            text += piece(k);
        return text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }

    const QString &html;
    const QVector<Token> &tokens;

private:
    // What a token adds to the text shown: its characters, a blank for a
    // tag that parts words, nothing for a comment or an inline tag.
    QString piece(int k)
    {
        const Token &token = tokens.at(k);
        switch (token.kind) {
        case Token::Text: {
            auto found = read.constFind(k);
            if (found == read.constEnd())
                found = read.insert(k, shownText::of(html.mid(token.from, token.to - token.from)));
            return found.value();
        }
        case Token::StartTag:
        case Token::EndTag:
            return isInline(tagName(html, token)) ? QString() : QStringLiteral(" ");
        case Token::RawText:
            return QStringLiteral(" ");
        default:
            return QString();
        }
    }

    QHash<int, QString> read;
};

// The text as a note shows it: a code point that names no character (a
// surrogate, a noncharacter) as its number, so that none reaches the notes
// as itself. A control character stays: every place that shows a note shows
// it in the one escaped form of messages.
QString shownCharacters(const QString &text)
{
    QString shown;
    const QVector<uint> codes = text.toUcs4();
    for (const uint code : codes) {
        if (uncodedCharacters::isCharacter(code) || QChar::category(code) == QChar::Other_Control)
            shown += QString::fromUcs4(&code, 1);
        else
            shown += QStringLiteral("[U+") + QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                     QLatin1Char(']');
    }
    return shown;
}

// Words as a note quotes them, "..." where more stand beyond them (cut):
// before them where they end next to the place named (leading), else after
// them. A word longer than a line is cut too, on the same side.
QString quoted(const QStringList &words, bool leading, bool cut)
{
    QString text = words.join(QLatin1Char(' '));
    if (text.size() > quotedCharacters) {
        cut = true;
        int from = leading ? text.size() - quotedCharacters : 0;
        int to = leading ? text.size() : quotedCharacters;
        if (leading && text.at(from).isLowSurrogate())
            ++from;
        if (!leading && text.at(to).isLowSurrogate())
            --to;
        text = text.mid(from, to - from);
    }
    const QLatin1String more(cut ? "..." : "");
    return QLatin1Char('"') + (leading ? more : QLatin1String("")) + shownCharacters(text) +
           (leading ? QLatin1String("") : more) + QLatin1Char('"');
}

// A comment that the converter leaves out: an equation of the word
// processor, or the text boxes of a shape, with the first words of each.
struct leftOutComment {
    bool equation = false;
    bool shape = false;
    QStringList boxes;
};

leftOutComment readComment(const QString &html, const Token &comment)
{
    leftOutComment found;
    if (!QStringView(html).mid(comment.from).startsWith(QLatin1String("<!--")))
        return found;
    const QStringView data = QStringView(html).mid(comment.dataFrom, comment.dataTo - comment.dataFrom);
    int from = 0;
    int to = 0;
    trovDocumentHtml::conditionalContent(data, &from, &to);
    const QString inside = data.mid(from, to - from).toString();
    if (!inside.contains(QLatin1String("m:omath"), Qt::CaseInsensitive) &&
        !inside.contains(QLatin1String("v:textbox"), Qt::CaseInsensitive))
        return found;
    const QVector<Token> tokens = htmlTokens::readPage(inside);
    shownTokens shown(inside, tokens);
    for (int k = 0; k < tokens.size(); ++k) {
        if (tokens.at(k).kind != Token::StartTag)
            continue;
        const QString name = tagName(inside, tokens.at(k));
        if (name == QLatin1String("m:omath") || name == QLatin1String("m:omathpara")) {
            found.equation = true;
        } else if (name == QLatin1String("v:textbox")) {
            found.shape = true;
            int end = k + 1;
            while (end < tokens.size() &&
                   !(tokens.at(end).kind == Token::EndTag && tagName(inside, tokens.at(end)) == QLatin1String("v:textbox")))
                ++end;
            const QStringList words = shown.words(k + 1, end);
            if (!words.isEmpty())
                found.boxes.append(quoted(words.mid(0, quotedWords), false, words.size() > quotedWords));
            k = end;
        }
    }
    return found;
}

// The words next to the token at, before it (step -1) or after it (+1),
// as far as its paragraph or line goes, the next thing left out, the
// body's start or end, or the document's; *cut says that more words stand
// beyond them there.
QStringList wordsNext(shownTokens &shown, int at, int step, const QSet<int> &leftOut, bool *cut)
{
    const int size = shown.tokens.size();
    int far = at;
    QStringList words;
    *cut = false;
    for (int k = at + step; k >= 0 && k < size; k += step) {
        const Token &token = shown.tokens.at(k);
        if (leftOut.contains(k))
            break;
        if (token.kind == Token::StartTag || token.kind == Token::EndTag) {
            const QString name = tagName(shown.html, token);
            if (name == QLatin1String("body") || name == QLatin1String("head") || name == QLatin1String("html"))
                break;
            // The words of the equation's own paragraph or line, and only
            // where it has none on this side those of the next.
            if (!words.isEmpty() && !isInline(name))
                break;
        }
        far = k;
        if (qAbs(k - at) > tokensAround) {
            *cut = true;
            break;
        }
        if (token.kind != Token::Text)
            continue;
        words = step < 0 ? shown.words(far, at) : shown.words(at + 1, far + 1);
        if (words.size() > wordsAround) {
            *cut = true;
            break;
        }
    }
    if (words.size() > wordsAround)
        words = step < 0 ? words.mid(words.size() - wordsAround) : words.mid(0, wordsAround);
    return words;
}

QString equationPlace(const QStringList &before, bool cutBefore, const QStringList &after, bool cutAfter)
{
    if (before.isEmpty() && after.isEmpty())
        return QStringLiteral("with no words around it");
    if (after.isEmpty())
        return QStringLiteral("after ") + quoted(before, true, cutBefore);
    if (before.isEmpty())
        return QStringLiteral("before ") + quoted(after, false, cutAfter);
    return QStringLiteral("after ") + quoted(before, true, cutBefore) + QStringLiteral(" and before ") +
           quoted(after, false, cutAfter);
}

} // namespace

QString note(const QString &what, bool chapter)
{
    return QLatin1String(chapter ? "Left out of the chapter: " : "Left out of the article: ") + what +
           QLatin1Char('.');
}

QStringList wordsOf(const QString &html)
{
    const QVector<Token> tokens = htmlTokens::readPage(html);
    shownTokens shown(html, tokens);
    return shown.words(0, tokens.size());
}

QString firstWords(const QString &html)
{
    const QStringList words = wordsOf(html);
    return words.isEmpty() ? QString() : quoted(words.mid(0, quotedWords), false, words.size() > quotedWords);
}

QStringList inDocument(const QString &html)
{
    if (!html.contains(QLatin1String("m:omath"), Qt::CaseInsensitive) &&
        !html.contains(QLatin1String("v:textbox"), Qt::CaseInsensitive))
        return QStringList();
    const QVector<Token> tokens = htmlTokens::readPage(html);
    QVector<QPair<int, leftOutComment>> found;
    QSet<int> leftOut;
    for (int k = 0; k < tokens.size(); ++k) {
        if (tokens.at(k).kind != Token::Comment)
            continue;
        const leftOutComment comment = readComment(html, tokens.at(k));
        if (!comment.equation && !comment.shape)
            continue;
        found.append({k, comment});
        leftOut.insert(k);
    }
    shownTokens shown(html, tokens);
    QStringList named;
    for (const auto &each : qAsConst(found)) {
        // A shape's text boxes are what the author typed in it.
        if (each.second.shape) {
            for (const QString &words : each.second.boxes)
                named.append(QStringLiteral("a text box, ") + words + QStringLiteral(", to put it in by hand"));
            continue;
        }
        bool cutBefore = false;
        bool cutAfter = false;
        const QStringList before = wordsNext(shown, each.first, -1, leftOut, &cutBefore);
        const QStringList after = wordsNext(shown, each.first, 1, leftOut, &cutAfter);
        named.append(QStringLiteral("an equation in the word processor's equation markup, ") +
                     equationPlace(before, cutBefore, after, cutAfter) + QStringLiteral(", to put it in by hand"));
    }
    return named;
}

} // namespace trovLeftOut
