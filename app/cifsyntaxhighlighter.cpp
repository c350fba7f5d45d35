#include "app/cifsyntaxhighlighter.h"
#include "services/windowwork.h"

#include <QColor>
#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace
{

// A character that begins CIF markup inside a value: a code ("\a"), a
// subscript or superscript ("~", "^"), an italic or bold tag ("<i>").
bool markupCharacter(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('~') || c == QLatin1Char('^') || c == QLatin1Char('<');
}

} // namespace

cifSyntaxHighlighter::cifSyntaxHighlighter(QTextDocument *document, bool enabled)
    : QSyntaxHighlighter(document), enabled(enabled)
{
    blockRules << QRegExp(QStringLiteral("\\bloop_\\b")) << QRegExp(QStringLiteral("\\bdata_[^\\s]+\\b"));
    datanameRules << QRegExp(QStringLiteral("\\b_[^\\s]+\\b"));
    commentRules << QRegExp(QStringLiteral("#.*$"));
    codeRules << QRegExp(QStringLiteral("\\\\[`'^%\\(\\)<>,\\.\"/;][A-Za-z]?")) << QRegExp(QStringLiteral("\\\\=\\d?"))
              << QRegExp(QStringLiteral("\\\\[A-Za-z]"))
              << QRegExp(QStringLiteral("\\\\\\\\(langle|rangle|ddb|db|tb|rightarrow|leftarrow|times|neq|simeq|sim|"
                                        "infty)"))
              << QRegExp(QStringLiteral("\\\\\\\\object_\\d+_tex"));
    textFieldMarker = QRegExp(QStringLiteral("^;"));
    quotedValue = QRegExp(QStringLiteral("(\"|')(.*)(\\1)(\\s|$)"));
    quotedValue.setMinimal(true);

    errorFormat.setForeground(QColor(QStringLiteral("#ff0000")));
    errorFormat.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    errorFormat.setUnderlineColor(QColor(QStringLiteral("#ff0000")));
    commentFormat.setForeground(QColor(QStringLiteral("#ff0000")));
    fieldDelimiterFormat.setForeground(QColor(QStringLiteral("#008000")));
    quoteDelimiterFormat.setForeground(QColor(QStringLiteral("#008000")));
    plainFormat.setForeground(QColor(QStringLiteral("#000000")));
    datanameFormat.setForeground(QColor(QStringLiteral("#800080")));
    blockFormat.setForeground(QColor(QStringLiteral("#800080")));
    blockFormat.setFontWeight(75);
    codeFormat.setForeground(QColor(QStringLiteral("#0000ff")));
    tagFormatIB.setForeground(QColor(QStringLiteral("#000080")));
    tagFormatSS.setForeground(QColor(QStringLiteral("#000080")));
}

void cifSyntaxHighlighter::applyRules(const QString &text, const QList<QRegExp> &rules,
                                      const QTextCharFormat &format, QChar needed)
{
    // Most lines of a large CIF are loop rows that no rule can match: a
    // search for the one character every match holds spares them the
    // expressions.
    if (!text.contains(needed))
        return;
    for (QRegExp rule : rules) {
        int at = rule.indexIn(text);
        while (at >= 0) {
            const int length = rule.matchedLength();
            setFormat(at, length, format);
            at = rule.indexIn(text, at + qMax(1, length));
        }
    }
}

void cifSyntaxHighlighter::highlightBlock(const QString &text)
{
    ++linesHighlighted;
    const bool marked = currentBlockState() == 999;
    if (!enabled) {
        // No events are processed here: an edit or a pending pass handled
        // in the middle of this one would highlight the document from
        // inside its own highlighting, which crashes.
        if (marked)
            drawErrors(text);
        return;
    }
    setCurrentBlockState(0);
    applyRules(text, blockRules, blockFormat, QLatin1Char('_'));
    applyRules(text, datanameRules, datanameFormat, QLatin1Char('_'));
    applyRules(text, commentRules, commentFormat, QLatin1Char('#'));

    const bool opensField = textFieldMarker.indexIn(text) == 0;
    if (previousBlockState() > 9) {
        if (opensField) {
            setFormat(0, 1, fieldDelimiterFormat);
        } else {
            setFormat(0, text.length(), plainFormat);
            setCurrentBlockState(10);
        }
    } else if (opensField) {
        setFormat(0, 1, fieldDelimiterFormat);
        setFormat(1, text.length() - 1, plainFormat);
        setCurrentBlockState(10);
    } else if (text.contains(QLatin1Char('\'')) || text.contains(QLatin1Char('"'))) {
        QRegExp quoted(quotedValue);
        int at = quoted.indexIn(text);
        while (at >= 0) {
            const int length = quoted.matchedLength();
            const int after = quoted.pos(4);
            const int closing = after > 0 ? after - 1 : at + length - 1;
            setFormat(at, length, plainFormat);
            setFormat(at, 1, quoteDelimiterFormat);
            setFormat(closing, 1, quoteDelimiterFormat);
            at = quoted.indexIn(text, at + qMax(1, length));
        }
    }
    highlightTags(text);
    if (marked)
        drawErrors(text);
}

void cifSyntaxHighlighter::drawErrors(const QString &text)
{
    const auto *data = dynamic_cast<syntaxBlockData *>(currentBlockUserData());
    if (!data || data->errors.isEmpty()) {
        setFormat(0, text.length(), errorFormat);
        return;
    }
    for (const cifError &error : data->errors)
        setFormat(error.start, error.length, errorFormat);
}

void cifSyntaxHighlighter::highlightTags(const QString &text)
{
    int italic = 0;
    int bold = 0;
    int subscript = 0;
    int superscript = 0;
    const bool inField = currentBlockState() > 9;
    if (inField) {
        // Markup left open on the field's previous line goes on here.
        const auto *previous = dynamic_cast<syntaxBlockData *>(currentBlock().previous().userData());
        if (previous) {
            italic = qMax(0, previous->italicCount);
            bold = qMax(0, previous->boldCount);
            subscript = previous->subscriptCount > 0 ? previous->subscriptCount : 0;
            superscript = previous->superscriptCount > 0 ? previous->superscriptCount : 0;
        }
    }
    if (text.trimmed().isEmpty())
        return;

    // A line with no markup character and nothing left open before it gets
    // no format here: the walk below would only look at every character.
    const bool carried = italic > 0 || bold > 0 || subscript > 0 || superscript > 0;
    const int length = text.length();
    for (int p = carried || std::any_of(text.cbegin(), text.cend(), markupCharacter) ? 0 : length; p < length;) {
        const QChar c = text.at(p);
        const bool escaped = p > 0 && text.at(p - 1) == QLatin1Char('\\');
        int consumed = 1;
        if ((c == QLatin1Char('~') || c == QLatin1Char('^')) && !escaped) {
            int &count = c == QLatin1Char('~') ? subscript : superscript;
            count = count > 0 ? count - 1 : count + 1;
            setFormat(p, 1, tagFormatSS);
        } else if (text.midRef(p, 3) == QLatin1String("<i>") || text.midRef(p, 3) == QLatin1String("<b>")) {
            ++(text.at(p + 1) == QLatin1Char('i') ? italic : bold);
            setFormat(p, 3, tagFormatIB);
            consumed = 3;
        } else if (text.midRef(p, 4) == QLatin1String("</i>") || text.midRef(p, 4) == QLatin1String("</b>")) {
            int &count = text.at(p + 2) == QLatin1Char('i') ? italic : bold;
            count = qMax(0, count - 1);
            setFormat(p, 4, tagFormatIB);
            consumed = 4;
        } else {
            bool code = false;
            // Every markup code begins with a backslash. Trying the rules
            // at each character searched the rest of the line each time: a
            // large file's long lines took seconds to show.
            for (int r = 0; c == QLatin1Char('\\') && r < codeRules.size(); ++r) {
                const QRegExp &rule = codeRules.at(r);
                if (rule.indexIn(text, p, QRegExp::CaretAtOffset) == p && rule.matchedLength() > 0) {
                    consumed = rule.matchedLength();
                    code = true;
                    break;
                }
            }
            const bool open = italic > 0 || bold > 0 || subscript > 0 || superscript > 0;
            if (open || consumed > 1) {
                // Built only for the characters that get it: a format made
                // for every character of every line cost the most of all.
                QTextCharFormat run;
                run.setForeground(code ? codeFormat.foreground() : plainFormat.foreground());
                run.setFontItalic(false);
                run.setFontWeight(QFont::Normal);
                run.setVerticalAlignment(QTextCharFormat::AlignNormal);
                if (applyIB) {
                    run.setFontItalic(italic > 0);
                    if (bold > 0)
                        run.setFontWeight(75);
                }
                if (applySS) {
                    if (subscript > 0)
                        run.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                    if (superscript > 0)
                        run.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                }
                setFormat(p, consumed, run);
            }
        }
        p += consumed;
    }
    if (inField) {
        auto *data = new syntaxBlockData;
        data->italicCount = italic;
        data->boldCount = bold;
        data->superscriptCount = superscript;
        data->subscriptCount = subscript;
        setCurrentBlockUserData(data);
        setCurrentBlockState(10 + italic + bold + superscript + subscript);
    }
}

namespace
{

// A line outside a text field that no rule and no markup can format: it
// has no character that any of them needs, and it opens no field.
bool plainLine(QStringView text)
{
    if (text.startsWith(QLatin1Char(';')))
        return false;
    // The characters the rules need: a data name or block header, a
    // comment, a quoted value.
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('\'') || c == QLatin1Char('"') ||
               markupCharacter(c);
    });
}

} // namespace

void cifSyntaxHighlighter::highlightNewText(const QString &newText, const std::function<void()> &setText, int at)
{
    QTextDocument *text = document();
    // Qt's highlighter would pass over every line of the new text as it
    // arrives; this pass takes its place while the text is set.
    if (!text || !QObject::disconnect(text, &QTextDocument::contentsChange, this, nullptr)) {
        setText();
        return;
    }
    const auto highlightLines = [this, text, &newText, at](int from, int, int charsAdded) {
        if (!enabled)
            return; // the lines would keep no format and no state
        const QTextBlock first = text->findBlock(from);
        const QTextBlock last = text->findBlock(from + charsAdded);
        // Every line outside a field ends in state 0. A line highlighted
        // goes on to the next while its state changes: through a text
        // field, up to its closing line.
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            block.setUserState(0);
            if (block == last)
                break;
        }
        // Each line is read where it stands in the text given, while the
        // document's lines are that text's lines; from a line the document
        // split otherwise on, each is read from the document.
        int offset = from == at ? 0 : -1;
        QString read;
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            const int length = block.length() - 1;
            QStringView line;
            if (offset >= 0 && offset + length <= newText.size() &&
                (offset + length == newText.size() || newText.at(offset + length) == QLatin1Char('\n'))) {
                line = QStringView(newText).mid(offset, length);
                offset += length + 1;
            } else {
                offset = -1;
                read = block.text();
                line = read;
            }
            const bool inField = block.previous().isValid() && block.previous().userState() > 9;
            if (!inField && !plainLine(line))
                highlightLine(block);
            if (block == last)
                break;
        }
    };
    // Run inside the document's change signal, as Qt's own pass is: the
    // formats set are laid out once, when the pane shows their lines.
    const QMetaObject::Connection pass = connect(text, &QTextDocument::contentsChange, this, highlightLines);
    setText();
    disconnect(pass);
    if (!connect(text, SIGNAL(contentsChange(int, int, int)), this, SLOT(_q_reformatBlocks(int, int, int))))
        setDocument(text); // attached anew, with a pass over every line
}

void cifSyntaxHighlighter::highlightLine(const QTextBlock &block)
{
    // Qt's pass declines while a first pass over the whole document is due
    // (a highlighter just attached): rehighlightBlock then serves.
    const int before = linesHighlighted;
    QMetaObject::invokeMethod(this, "_q_reformatBlocks", Qt::DirectConnection, Q_ARG(int, block.position()),
                              Q_ARG(int, 0), Q_ARG(int, block.length() - 1));
    if (linesHighlighted == before)
        rehighlightBlock(block);
}

void cifSyntaxHighlighter::setEnabled(bool on)
{
    enabled = on;
    rehighlight();
}

bool cifSyntaxHighlighter::setForeground(const QString &colour, const QList<QTextCharFormat *> &formats,
                                         bool rehighlightAll)
{
    windowWork::letEventsRun();
    QColor named;
    named.setNamedColor(colour);
    if (named.isValid()) {
        for (QTextCharFormat *format : formats)
            format->setForeground(named);
    }
    if (rehighlightAll)
        rehighlight();
    return named.isValid();
}

void cifSyntaxHighlighter::setDatanameColour(const QString &colour, bool rehighlightAll)
{
    setForeground(colour, {&blockFormat, &datanameFormat}, rehighlightAll);
}

void cifSyntaxHighlighter::setDelimiterColour(const QString &colour, bool rehighlightAll)
{
    setForeground(colour, {&fieldDelimiterFormat, &quoteDelimiterFormat}, rehighlightAll);
}

void cifSyntaxHighlighter::setCommentColour(const QString &colour, bool rehighlightAll)
{
    setForeground(colour, {&commentFormat}, rehighlightAll);
}

void cifSyntaxHighlighter::setCodeColour(const QString &colour, bool rehighlightAll)
{
    setForeground(colour, {&codeFormat}, rehighlightAll);
}

void cifSyntaxHighlighter::setTagColourIB(const QString &colour, bool rehighlightAll)
{
    setForeground(colour, {&tagFormatIB}, rehighlightAll);
}

void cifSyntaxHighlighter::setTagColourSS(const QString &colour, bool rehighlightAll)
{
    setForeground(colour, {&tagFormatSS}, rehighlightAll);
}

void cifSyntaxHighlighter::setApplyFormatIB(int state, bool rehighlightAll)
{
    windowWork::letEventsRun();
    applyIB = state != 0;
    if (rehighlightAll)
        rehighlight();
}

void cifSyntaxHighlighter::setApplyFormatSS(int state, bool rehighlightAll)
{
    windowWork::letEventsRun();
    applySS = state != 0;
    if (rehighlightAll)
        rehighlight();
}

void cifSyntaxHighlighter::setFontFamilyDefault(const QFont &font, bool unused)
{
    Q_UNUSED(unused)
    QTextDocument *text = document();
    if (!text)
        return;
    QTextCharFormat family;
    family.setFontFamily(font.family());
    family.setFontPointSize(text->defaultFont().pointSizeF());
    // A change of how the text looks is no change of the CIF: the pane
    // must not ask to save because of it.
    const bool modified = text->isModified();
    QTextCursor all(text);
    all.movePosition(QTextCursor::Start);
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    all.setCharFormat(family);
    text->setModified(modified);
    windowWork::letEventsRun();
}
