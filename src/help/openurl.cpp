/*
 * Passes the command to openCommand unchanged; nothing comes back to check.
 */
#include "help/openurl.h"

#include "desktop/forms/opener.h"

namespace calvetra {

void TMisc::Open(const QString &sCommand)
{
    openCommand(sCommand);
}

}
