#ifndef KESTROW_TROVAUTHORS_TROVDOCUMENTSTYLES_H
#define KESTROW_TROVAUTHORS_TROVDOCUMENTSTYLES_H

#include "convert/htmltokens.h"

#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

// What the styles of a document's elements change in the reading of its
// text, as a browser applies them to the elements it builds of the page
// (the HTML5 parser's tree: an element's style holds for all it contains,
// up to an element that sets its own): the text shown in the Symbol font,
// whose letters are not the Latin ones written (trovSymbolFont), and the
// bounds of the elements a style lays out as blocks ("display: block",
// "flex", "grid", "table", "list-item", ...), where a browser's clipboard
// leaves out the blank that the line on the screen stands for. Inline and
// inline-block elements part nothing. The page is parsed for them only
// where a tag's style or face may set one; the time is in proportion to
// the length of the HTML.
class trovDocumentStyles
{
public:
    // The page and its tokens as the converter reads it.
    trovDocumentStyles(const QString &html, const QVector<htmlTokens::Token> &tokens);

    // Whether the page's text from from to to (a text token of it) is
    // shown in the Symbol font.
    bool inSymbolFont(int from, int to) const;
    // Whether the tag that begins at at starts or ends an element its
    // style lays out as a block.
    bool boundsBlock(int at) const;

private:
    QVector<QPair<int, int>> symbolText; // in the page's order, none overlapping
    QSet<int> blockBounds;
};

#endif
