#include "web/webformfiller.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <gmime/gmime.h>
#include <gumbo.h>

#include <mutex>

namespace {

void initMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Owns one GObject reference.
template<typename T>
struct GRef
{
    T *p = nullptr;
    explicit GRef(T *object) : p(object) {}
    ~GRef()
    {
        if (p)
            g_object_unref(p);
    }
    GRef(const GRef &) = delete;
    GRef &operator=(const GRef &) = delete;
};

bool isHtmlPart(GMimeObject *object)
{
    GMimeContentType *type = g_mime_object_get_content_type(object);
    return GMIME_IS_PART(object) && type && g_mime_content_type_is_type(type, "text", "html");
}

// The document part of a web archive: the part named by the "start" parameter of a
// multipart/related root, else the first text/html part in document order.
GMimeObject *findHtmlPart(GMimeObject *object)
{
    if (!object)
        return nullptr;
    if (isHtmlPart(object))
        return object;
    if (!GMIME_IS_MULTIPART(object))
        return nullptr;
    GMimeMultipart *multipart = GMIME_MULTIPART(object);
    const int count = g_mime_multipart_get_count(multipart);
    if (const char *start = g_mime_object_get_content_type_parameter(object, "start")) {
        QByteArray id(start);
        if (id.startsWith('<') && id.endsWith('>'))
            id = id.mid(1, id.size() - 2);
        if (GMimeObject *part = g_mime_multipart_get_subpart_from_content_id(multipart, id.constData());
            part && isHtmlPart(part))
            return part;
    }
    for (int i = 0; i < count; ++i) {
        if (GMimeObject *found = findHtmlPart(g_mime_multipart_get_part(multipart, i)))
            return found;
    }
    return nullptr;
}

struct ArchiveDocument
{
    bool ok = false;
    QByteArray html;
    QByteArray location; // Content-Location of the document part
};

ArchiveDocument readArchive(const QByteArray &stored)
{
    initMime();
    ArchiveDocument result;
    GRef<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(stored.constData(), size_t(stored.size())));
    GRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.p));
    GRef<GMimeMessage> message(g_mime_parser_construct_message(parser.p, nullptr));
    if (!message.p)
        return result;
    GMimeObject *part = findHtmlPart(g_mime_message_get_mime_part(message.p));
    if (!part)
        return result;
    GMimeDataWrapper *content = g_mime_part_get_content(GMIME_PART(part));
    if (!content)
        return result;
    GRef<GMimeStream> out(g_mime_stream_mem_new());
    if (g_mime_data_wrapper_write_to_stream(content, out.p) < 0)
        return result;
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.p));
    result.html = QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
    if (const char *location = g_mime_part_get_content_location(GMIME_PART(part)))
        result.location = QByteArray(location).trimmed();
    result.ok = true;
    return result;
}

bool looksLikeHtml(const QByteArray &stored)
{
    QByteArrayView view(stored);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    for (char c : view) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '<';
    }
    return false;
}

// Byte range of an element's content in the source: after its start tag up to its end tag
// (or the end of the source when the end tag is missing).
struct Range
{
    qsizetype begin = -1;
    qsizetype end = -1;
};

const GumboNode *findFirst(const GumboNode *node, GumboTag tag)
{
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE && node->type != GUMBO_NODE_DOCUMENT)
        return nullptr;
    if (node->type != GUMBO_NODE_DOCUMENT && node->v.element.tag == tag)
        return node;
    const GumboVector &children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        if (const GumboNode *found = findFirst(static_cast<const GumboNode *>(children.data[i]), tag))
            return found;
    }
    return nullptr;
}

// The content range of the first element with tag, or begin -1 when there is none written in
// the source (an element the parser made up has no start tag of its own).
Range contentRange(const GumboOutput *output, const QByteArray &html, GumboTag tag)
{
    const GumboNode *node = findFirst(output->document, tag);
    if (!node || node->v.element.original_tag.length == 0)
        return {};
    const GumboStringPiece &open = node->v.element.original_tag;
    const GumboStringPiece &close = node->v.element.original_end_tag;
    Range range;
    range.begin = (open.data - html.constData()) + qsizetype(open.length);
    range.end = close.length > 0 ? close.data - html.constData() : html.size();
    return range;
}

} // namespace

QByteArray webFormText(const QByteArray &name, const QByteArray &residues)
{
    return '>' + name + "\r\n" + residues;
}

QByteArray htmlEscape(const QByteArray &utf8Text)
{
    QByteArray out;
    out.reserve(utf8Text.size() + utf8Text.size() / 8);
    for (char32_t c : QString::fromUtf8(utf8Text).toUcs4()) {
        switch (c) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'"': out += "&quot;"; break;
        case U'\'': out += "&#39;"; break;
        default:
            if ((c >= 0x20 && c < 0x7F) || c == U'\t' || c == U'\r' || c == U'\n')
                out += char(c);
            else
                out += "&#" + QByteArray::number(quint32(c)) + ';';
        }
    }
    return out;
}

FilledPage fillWebForm(const QByteArray &stored, const std::optional<QByteArray> &text)
{
    FilledPage page;
    QByteArray base;
    if (looksLikeHtml(stored)) {
        page.html = stored;
    } else {
        ArchiveDocument document = readArchive(stored);
        if (!document.ok) {
            page.error = QStringLiteral("The page holds no HTML document.");
            return page;
        }
        page.html = std::move(document.html);
        const QUrl location(QString::fromUtf8(document.location));
        if (location.scheme() == u"http" || location.scheme() == u"https")
            base = document.location;
    }
    page.ok = true;

    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, page.html.constData(),
                                                   size_t(page.html.size()));
    const Range area = text ? contentRange(output, page.html, GUMBO_TAG_TEXTAREA) : Range{};
    const bool hasBase = findFirst(output->document, GUMBO_TAG_BASE) != nullptr;
    const Range head = contentRange(output, page.html, GUMBO_TAG_HEAD);
    gumbo_destroy_output(&kGumboDefaultOptions, output);

    // Later positions first, so the earlier ones stay valid.
    if (area.begin >= 0) {
        page.html.replace(area.begin, area.end - area.begin, htmlEscape(*text));
        page.filled = true;
    }
    if (!base.isEmpty() && !hasBase && head.begin >= 0 && (area.begin < 0 || head.begin <= area.begin))
        page.html.insert(head.begin, "<base href=\"" + htmlEscape(base) + "\">");
    return page;
}

QString filledFormRelative(const QString &pageFile)
{
    return QStringLiteral("temp/") + QFileInfo(pageFile).completeBaseName() + QStringLiteral(".html");
}

QString WriteFilledForm(const AppPaths &paths, const QString &pageFile,
                        const std::optional<QByteArray> &text, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    // The page name is one of ours, but never let it leave data/.
    if (pageFile.isEmpty() || pageFile.contains(u'/') || pageFile.contains(u'\\') || pageFile.startsWith(u'.'))
        return fail(QStringLiteral("Not a page name: %1").arg(pageFile));
    QFile in(paths.DataPath + pageFile);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Can't read %1: %2").arg(in.fileName(), in.errorString()));
    const FilledPage page = fillWebForm(in.readAll(), text);
    if (!page.ok)
        return fail(page.error);
    const QString relative = filledFormRelative(pageFile);
    QFile out(paths.absolute(relative));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.html) != page.html.size())
        return fail(QStringLiteral("Can't write %1: %2").arg(out.fileName(), out.errorString()));
    return relative;
}
