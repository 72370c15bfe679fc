// The web page filler on arbitrary stored pages and texts (the input split at its first NUL:
// the text, then the page). Filling never crashes and never adds an element to the page: the
// text can only ever be text.
#include "web/webformfiller.h"

#include <gumbo.h>

#include <cstdlib>

using namespace seqdock;

namespace
{

void check(bool ok)
{
    if (!ok)
        std::abort();
}

int countElements(const GumboNode *node)
{
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE &&
        node->type != GUMBO_NODE_DOCUMENT)
        return 0;
    const GumboVector &children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    int count = node->type == GUMBO_NODE_DOCUMENT ? 0 : 1;
    for (unsigned i = 0; i < children.length; ++i)
        count += countElements(static_cast<const GumboNode *>(children.data[i]));
    return count;
}

int elementsOf(const QByteArray &html)
{
    GumboOutput *output =
        gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(), size_t(html.size()));
    const int count = countElements(output->document);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const qsizetype cut = data.indexOf('\0');
    const QByteArray text = cut < 0 ? QByteArray() : data.left(cut);
    const QByteArray stored = cut < 0 ? data : data.mid(cut + 1);

    const QByteArray escaped = htmlEscape(text);
    for (char c : {'<', '>', '"', '\''})
        check(!escaped.contains(c));

    const FilledPage empty = fillWebForm(stored, std::nullopt);
    const FilledPage page = fillWebForm(stored, text);
    check(page.ok == empty.ok);
    if (!page.ok)
        return 0;
    check(!empty.filled);
    if (!page.filled) {
        check(page.html == empty.html);
        return 0;
    }
    check(page.html.contains(escaped));
    // A <base> element may be added for a page from the web; nothing else.
    const int base = page.html.count("<base href=") - empty.html.count("<base href=");
    check(elementsOf(page.html) <= elementsOf(empty.html) + base);
    return 0;
}
