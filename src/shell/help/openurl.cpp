/*
 * TMisc::Open hands its command string unchanged to openCommand.
 */
#include "shell/help/openurl.h"

#include "platform/opener.h"

namespace calvetra {

void TMisc::Open(const QString &sCommand)
{
    openCommand(sCommand);
}

}
