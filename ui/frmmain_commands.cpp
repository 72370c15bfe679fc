// Commands of the main window whose windows are still to come; each does nothing yet.
#include "ui/frmmain.h"

