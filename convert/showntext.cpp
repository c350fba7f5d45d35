#include "convert/showntext.h"

#include "common/textescape.h"

#include <QByteArray>
#include <QVector>

#include <gumbo.h>

namespace shownText {

QString of(const QString &html)
{
    if (!html.contains(QLatin1Char('<')) && !html.contains(QLatin1Char('&')))
        return html;
    const QByteArray bytes = html.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    options.max_errors = 0;
    GumboOutput *output = gumbo_parse_with_options(&options, bytes.constData(), size_t(bytes.size()));
    // The nodes are walked with a stack of our own: CIF text may nest its
    // elements deeper than a call stack should go.
    QByteArray text;
    QVector<const GumboNode *> pending{output->root};
    while (!pending.isEmpty()) {
        const GumboNode *node = pending.takeLast();
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            text += node->v.text.text;
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            // What a script or a style holds is no text that shows.
            if (node->v.element.tag == GUMBO_TAG_SCRIPT || node->v.element.tag == GUMBO_TAG_STYLE)
                break;
            const GumboVector &children = node->v.element.children;
            for (unsigned c = children.length; c > 0; --c)
                pending.append(static_cast<const GumboNode *>(children.data[c - 1]));
            break;
        }
        default: // comments and the document node's own
            break;
        }
    }
    gumbo_destroy_output(&options, output);
    return QString::fromUtf8(text);
}

QString asAttribute(const QString &html)
{
    return textEscape::htmlAttribute(of(html));
}

} // namespace shownText
