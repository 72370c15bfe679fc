/*
 * Offers its text as text/plain alone and runs the stored function anew for each request, so put
 * itself makes no text.
 */
#include "ui/common/clipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>

namespace seqdock
{

namespace
{
QString plainText()
{
    return QStringLiteral("text/plain");
}
} // namespace

ClipboardText::ClipboardText(std::function<QByteArray()> bytes) : m_bytes(std::move(bytes)) {}

QStringList ClipboardText::formats() const
{
    return {plainText()};
}

bool ClipboardText::hasFormat(const QString &mimeType) const
{
    return mimeType == plainText();
}

QVariant ClipboardText::retrieveData(const QString &mimeType, QMetaType) const
{
    if (mimeType != plainText())
        return {};
    return m_bytes();
}

void ClipboardText::put(std::function<QByteArray()> bytes)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of the object, so it must not be deleted here.
    clipboard->setMimeData(new ClipboardText(std::move(bytes)));
}

} // namespace seqdock
