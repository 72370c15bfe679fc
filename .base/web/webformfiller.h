// Filling a stored web search form: the page (a saved MIME web archive or plain HTML) is read,
// the query goes HTML-escaped into its first text area, and a plain HTML copy is written.
#pragma once

#include "app/apppaths.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace seqdock
{

/// The text a web form receives for a record: ">" + name + CR LF + residues (one line).
QByteArray webFormText(const QByteArray &name, const QByteArray &residues);

/// Escapes text for an HTML text node or attribute value: & < > " ' become references, and
/// every character outside printable ASCII (tab, CR and LF excepted) becomes a numeric
/// reference, so the result is the same in any ASCII-compatible page encoding. Bytes that are
/// not valid UTF-8 show as the replacement character.
QByteArray htmlEscape(const QByteArray &utf8Text);

/// The result of reading and filling one stored page.
struct FilledPage {
    bool ok = false;     // false: the page could not be read (error says why)
    bool filled = false; // true when a text area received the text
    QByteArray html;     // the HTML document, in the page's own encoding
    QString error;
};

/// Reads a stored page and returns its HTML document with the escaped text as the whole content
/// of the document's first "textarea" element. A page that starts with "<" is plain HTML;
/// anything else is read as a MIME web archive, whose first text/html part (or the part its
/// "start" names) is the document, its transfer encoding undone. The result is one plain HTML
/// file that stands alone: every src (and a <link>'s href) naming another part of the archive,
/// by address or by cid:, gets that part's content as a data: address; a page from the web gets
/// a <base> element pointing at its original address so its other relative links still work;
/// a character set named only in the archive's part header becomes a <meta charset>. No text
/// (nullopt), or a page without a text area, leaves the text areas unchanged (filled false).
/// Fails only when no HTML document can be found in the archive.
FilledPage fillWebForm(const QByteArray &stored, const std::optional<QByteArray> &text);

/// Relative path of the copy of a stored page file filled with record id: "temp/" + stem + id +
/// ".html" ("temp/blastp12.html"), or "temp/" + stem + ".html" for an unfilled copy (id 0). Each
/// record has its own copy, so a browser still loading one is not handed another's text.
QString filledFormRelative(const QString &pageFile, qint32 id);

/// Reads data/ + pageFile, fills it with text (see fillWebForm) and writes the copy to
/// filledFormRelative(pageFile, id), id being the record the text comes from (0 with no text).
/// Returns that relative path, or an empty text with error set when the page cannot be read or
/// the copy cannot be written.
[[nodiscard]] QString writeFilledForm(const AppPaths &paths, const QString &pageFile,
                                      const std::optional<QByteArray> &text, qint32 id,
                                      QString *error = nullptr);

} // namespace seqdock
