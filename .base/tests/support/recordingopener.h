// An Opener for tests: records what would have been opened.
#pragma once

#include "app/opener.h"

#include <QList>
#include <QStringList>

namespace seqdock
{

class RecordingOpener : public Opener
{
public:
    QList<QUrl> opened;
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    /// The local paths of what was opened, in order.
    QStringList openedFiles() const
    {
        QStringList files;
        for (const QUrl &url : opened)
            files << url.toLocalFile();
        return files;
    }
};

} // namespace seqdock
