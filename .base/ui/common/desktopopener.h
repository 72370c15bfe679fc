// The Opener of the running program: the desktop's default browser or opener.
#pragma once

#include "app/opener.h"

namespace seqdock
{

class DesktopOpener : public Opener
{
public:
    bool open(const QUrl &url) override;
};

} // namespace seqdock
