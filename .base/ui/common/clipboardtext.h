// ClipboardText: plain text for the clipboard whose bytes are made only when a program asks
// for them, so that copying a genome-sized sequence costs nothing until it is pasted.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <functional>

namespace seqdock
{

class ClipboardText : public QMimeData
{
    Q_OBJECT
public:
    /// bytes gives the text (its own shared copies of what it needs); it may run more than
    /// once, once for every request.
    explicit ClipboardText(std::function<QByteArray()> bytes);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

    /// Empties the clipboard and puts the text on it.
    static void put(std::function<QByteArray()> bytes);

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    std::function<QByteArray()> m_bytes;
};

} // namespace seqdock
