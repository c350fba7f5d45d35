#ifndef KESTROW_PREPRINT_TABLECELLS_H
#define KESTROW_PREPRINT_TABLECELLS_H

#include <QString>
#include <QVector>

// The markup of the geometry and extra tables in the preprint's table style.
namespace tableCells
{

// Every cell start tag that the expression
//   <td(?: width="?([0-9]+)"?[^>]+| valign=[^>]+| bgcolor=[^>]+|\s*)>
// matches, left to right, rewritten: one with a width keeps the width as a
// percentage, every other one becomes a plain cell. The tags are matched by
// hand, as the expression matches them, since an engine search over a whole
// page of tables costs several times more. Returns whether any was rewritten.
bool rewriteStartTags(QString &text);

// False where the text holds no place at which the expression
// <!--\s+hr([0-9]+)\s+--> of a rule comment could begin: no "<!--" followed
// by white space and "hr". Spares the expression a search of the whole text.
bool mayHoldRuleComment(const QString &text);

// A text with the places of its comment starts "<!", kept up to date
// through the replacements. The tables are megabytes long but hold few
// comments, and nearly every row of their layout looks for one: such a row
// looks at those places only instead of searching the whole text.
class CommentedText
{
public:
    explicit CommentedText(QString &text);

    // As text.replace(search, replacement): every occurrence of a search
    // text that is not empty, left to right.
    void replace(const QString &search, const QString &replacement);

private:
    void findStarts();

    QString &text;
    QVector<int> starts;
};

} // namespace tableCells

#endif
