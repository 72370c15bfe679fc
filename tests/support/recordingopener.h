// An Opener for tests: records what would have been opened.
#pragma once

#include "app/opener.h"

#include <QList>

class RecordingOpener : public Opener
{
public:
    QList<QUrl> opened;
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
};
