// Opening a local file or a web address in a new browser window.
#pragma once

#include <QString>
#include <QUrl>

namespace seqdock
{

/// The desktop's way to show a page. The program uses one instance; tests record instead.
class Opener
{
public:
    virtual ~Opener() = default;
    /// Opens url (a local file or a web address) in a new browser window; false when the
    /// desktop refused.
    virtual bool open(const QUrl &url) = 0;
};

} // namespace seqdock
