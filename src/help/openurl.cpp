#include "help/openurl.h"

#include "platform/forms/opener.h"

namespace calvetra {

void TMisc::Open(const QString &sCommand)
{
    openCommand(sCommand);
}

}
