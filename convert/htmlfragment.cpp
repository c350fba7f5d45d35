/*
 * Parses HTML as a fragment and hands its top-level nodes to a callback before freeing the tree.
 */
#include "convert/htmlfragment.h"

void htmlFragment::eachTopNode(const QByteArray &html, const std::function<void(const GumboNode *)> &visit)
{
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    // No parse errors are recorded; only the tree is used.
    options.max_errors = 0;
    GumboOutput *output = gumbo_parse_with_options(&options, html.constData(), size_t(html.size()));
    const GumboVector &children = output->root->v.element.children;
    for (unsigned c = 0; c < children.length; ++c)
        visit(static_cast<const GumboNode *>(children.data[c]));
    gumbo_destroy_output(&options, output);
}
