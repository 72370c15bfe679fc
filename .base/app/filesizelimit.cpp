#include "app/filesizelimit.h"

#include <csignal>

namespace seqdock
{

namespace
{
void onFileSizeLimit(int)
{
    // Nothing to do: the write that crossed the limit returns its failure to its caller.
}
} // namespace

void handleFileSizeLimit()
{
#ifdef SIGXFSZ
    struct sigaction action {
    };
    action.sa_handler = onFileSizeLimit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
#endif
}

} // namespace seqdock
