#include "web/webformfiller.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <gmime/gmime.h>
#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

namespace seqdock
{

namespace
{

void initMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Owns one GObject reference.
template <typename T> struct GRef {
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
        if (GMimeObject *part =
                g_mime_multipart_get_subpart_from_content_id(multipart, id.constData());
            part && isHtmlPart(part))
            return part;
    }
    for (int i = 0; i < count; ++i) {
        if (GMimeObject *found = findHtmlPart(g_mime_multipart_get_part(multipart, i)))
            return found;
    }
    return nullptr;
}

// A part of the archive besides the document (image, style sheet, frame), by the names the
// document may use for it.
struct Resource {
    QUrl location;    // Content-Location
    QByteArray cid;   // Content-ID without the angle brackets
    QByteArray type;  // media type, e.g. "image/png"
    QByteArray bytes; // content with its transfer encoding undone
};

struct ArchiveDocument {
    bool ok = false;
    QByteArray html;
    QByteArray location; // Content-Location of the document part
    QByteArray charset;  // charset parameter of the document part
    std::vector<Resource> resources;
};

bool partBytes(GMimePart *part, QByteArray *out)
{
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    if (!content)
        return false;
    GRef<GMimeStream> stream(g_mime_stream_mem_new());
    if (g_mime_data_wrapper_write_to_stream(content, stream.p) < 0)
        return false;
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.p));
    *out = QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
    return true;
}

void collectResources(GMimeObject *object, GMimeObject *document, std::vector<Resource> *out)
{
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart *multipart = GMIME_MULTIPART(object);
        for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
            collectResources(g_mime_multipart_get_part(multipart, i), document, out);
        return;
    }
    if (!GMIME_IS_PART(object) || object == document)
        return;
    Resource resource;
    if (const char *location = g_mime_part_get_content_location(GMIME_PART(object)))
        resource.location = QUrl(QString::fromUtf8(QByteArray(location).trimmed()));
    if (const char *id = g_mime_object_get_content_id(object))
        resource.cid = id;
    if (GMimeContentType *type = g_mime_object_get_content_type(object)) {
        if (char *mime = g_mime_content_type_get_mime_type(type)) {
            resource.type = QByteArray(mime).toLower();
            g_free(mime);
        }
    }
    if ((resource.location.isValid() || !resource.cid.isEmpty()) &&
        partBytes(GMIME_PART(object), &resource.bytes))
        out->push_back(std::move(resource));
}

ArchiveDocument readArchive(const QByteArray &stored)
{
    initMime();
    ArchiveDocument result;
    GRef<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(stored.constData(), size_t(stored.size())));
    GRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.p));
    GRef<GMimeMessage> message(g_mime_parser_construct_message(parser.p, nullptr));
    if (!message.p)
        return result;
    GMimeObject *root = g_mime_message_get_mime_part(message.p);
    GMimeObject *part = findHtmlPart(root);
    if (!part || !partBytes(GMIME_PART(part), &result.html))
        return result;
    if (const char *location = g_mime_part_get_content_location(GMIME_PART(part)))
        result.location = QByteArray(location).trimmed();
    if (const char *charset = g_mime_object_get_content_type_parameter(part, "charset"))
        result.charset = charset;
    collectResources(root, part, &result.resources);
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
struct Range {
    qsizetype begin = -1;
    qsizetype end = -1;
};

const GumboNode *findFirst(const GumboNode *node, GumboTag tag)
{
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE &&
        node->type != GUMBO_NODE_DOCUMENT)
        return nullptr;
    if (node->type != GUMBO_NODE_DOCUMENT && node->v.element.tag == tag)
        return node;
    const GumboVector &children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        if (const GumboNode *found =
                findFirst(static_cast<const GumboNode *>(children.data[i]), tag))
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

// One change to the source: bytes [begin, end) become text.
struct Edit {
    qsizetype begin;
    qsizetype end;
    QByteArray text;
};

QByteArrayView attribute(const GumboNode *node, const char *name)
{
    const GumboAttribute *a = gumbo_get_attribute(&node->v.element.attributes, name);
    return a ? QByteArrayView(a->value) : QByteArrayView();
}

// A <meta charset> or <meta http-equiv="Content-Type"> anywhere in the document.
bool declaresCharset(const GumboNode *node)
{
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT)
        return false;
    if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_META &&
        (gumbo_get_attribute(&node->v.element.attributes, "charset") ||
         attribute(node, "http-equiv").compare("content-type", Qt::CaseInsensitive) == 0))
        return true;
    const GumboVector &children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        if (declaresCharset(static_cast<const GumboNode *>(children.data[i])))
            return true;
    }
    return false;
}

// A charset name as it may stand in the page: letters, digits and . _ : - only.
QByteArray safeCharset(const QByteArray &name)
{
    const QByteArray trimmed = name.trimmed();
    for (char c : trimmed) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != ':' &&
            c != '-')
            return {};
    }
    return trimmed.left(40);
}

const Resource *findResource(QByteArrayView value, const QUrl &base,
                             const std::vector<Resource> &resources)
{
    const QString text = QString::fromUtf8(value).trimmed();
    if (text.isEmpty() || text.startsWith(u'#'))
        return nullptr;
    if (text.startsWith(QStringLiteral("cid:"), Qt::CaseInsensitive)) {
        const QByteArray cid = QUrl::fromPercentEncoding(text.mid(4).toUtf8()).toUtf8();
        for (const Resource &r : resources)
            if (!r.cid.isEmpty() && r.cid == cid)
                return &r;
        return nullptr;
    }
    const QUrl url = base.isValid() ? base.resolved(QUrl(text)) : QUrl(text);
    for (const Resource &r : resources)
        if (r.location.isValid() &&
            r.location.adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment))
            return &r;
    return nullptr;
}

// Every src (and a style sheet's or icon's href) that names a part of the archive is pointed
// at that part's content as a data: address.
void inlineResources(const GumboNode *node, const QByteArray &html, const QUrl &base,
                     const std::vector<Resource> &resources, std::vector<Edit> *edits)
{
    if (resources.empty() ||
        (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT))
        return;
    if (node->type == GUMBO_NODE_ELEMENT && node->v.element.original_tag.length > 0) {
        const GumboVector &attributes = node->v.element.attributes;
        const bool link = node->v.element.tag == GUMBO_TAG_LINK;
        for (unsigned i = 0; i < attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(attributes.data[i]);
            const QByteArrayView name(a->name);
            if (name != "src" && !(link && name == "href"))
                continue;
            const Resource *r = findResource(QByteArrayView(a->value), base, resources);
            if (!r || a->original_value.length == 0)
                continue;
            const qsizetype begin = a->original_value.data - html.constData();
            const QByteArray type =
                r->type.isEmpty() ? QByteArray("application/octet-stream") : r->type;
            edits->push_back(
                {begin, begin + qsizetype(a->original_value.length),
                 "\"data:" + htmlEscape(type) + ";base64," + r->bytes.toBase64() + '"'});
        }
    }
    const GumboVector &children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        inlineResources(static_cast<const GumboNode *>(children.data[i]), html, base, resources,
                        edits);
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
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'"':
            out += "&quot;";
            break;
        case U'\'':
            out += "&#39;";
            break;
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
    ArchiveDocument archive;
    if (looksLikeHtml(stored)) {
        page.html = stored;
    } else {
        archive = readArchive(stored);
        if (!archive.ok) {
            page.error = QStringLiteral("The page holds no HTML document.");
            return page;
        }
        page.html = std::move(archive.html);
    }
    page.ok = true;

    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, page.html.constData(),
                                                   size_t(page.html.size()));
    std::vector<Edit> edits;
    if (text) {
        if (const Range area = contentRange(output, page.html, GUMBO_TAG_TEXTAREA);
            area.begin >= 0) {
            edits.push_back({area.begin, area.end, htmlEscape(*text)});
            page.filled = true;
        }
    }
    // The copy is one plain HTML file: the archive's other parts go in as data: addresses, a
    // page from the web keeps its relative links through <base>, and a character set named
    // only in the archive's part header moves into the page.
    const QUrl location(QString::fromUtf8(archive.location));
    inlineResources(output->document, page.html, location, archive.resources, &edits);
    QByteArray head;
    if (const QByteArray charset = safeCharset(archive.charset);
        !charset.isEmpty() && !declaresCharset(output->document))
        head += "<meta charset=\"" + charset + "\">";
    if ((location.scheme() == u"http" || location.scheme() == u"https") &&
        !findFirst(output->document, GUMBO_TAG_BASE))
        head += "<base href=\"" + htmlEscape(archive.location) + "\">";
    // Into the head, or just inside <html> when the page writes no head of its own.
    Range range = contentRange(output, page.html, GUMBO_TAG_HEAD);
    if (range.begin < 0)
        range = contentRange(output, page.html, GUMBO_TAG_HTML);
    if (range.begin >= 0 && !head.isEmpty())
        edits.push_back({range.begin, range.begin, head});
    gumbo_destroy_output(&kGumboDefaultOptions, output);

    // Later positions first, so the earlier ones stay valid.
    std::sort(edits.begin(), edits.end(),
              [](const Edit &a, const Edit &b) { return a.begin > b.begin; });
    for (const Edit &edit : edits)
        page.html.replace(edit.begin, edit.end - edit.begin, edit.text);
    return page;
}

QString filledFormRelative(const QString &pageFile, qint32 id)
{
    return QStringLiteral("temp/") + QFileInfo(pageFile).completeBaseName() +
           (id > 0 ? QString::number(id) : QString()) + QStringLiteral(".html");
}

QString writeFilledForm(const AppPaths &paths, const QString &pageFile,
                        const std::optional<QByteArray> &text, qint32 id, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    // The page name is one of ours, but never let it leave data/.
    if (pageFile.isEmpty() || pageFile.contains(u'/') || pageFile.contains(u'\\') ||
        pageFile.startsWith(u'.'))
        return fail(QStringLiteral("Not a page name: %1").arg(pageFile));
    QFile in(paths.dataPath + pageFile);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Can't read %1: %2").arg(in.fileName(), in.errorString()));
    const FilledPage page = fillWebForm(in.readAll(), text);
    if (!page.ok)
        return fail(page.error);
    const QString relative = filledFormRelative(pageFile, text ? id : 0);
    QFile out(paths.absolute(relative));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(page.html) != page.html.size())
        return fail(QStringLiteral("Can't write %1: %2").arg(out.fileName(), out.errorString()));
    return relative;
}

} // namespace seqdock
