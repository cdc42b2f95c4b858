#pragma once
#include <QString>

namespace calvetra {

// Hands a document path, web address or mail link to the desktop. The
// outcome is not checked or reported, and the call returns at once.
class TMisc {
public:
    static void Open(const QString &sCommand);
};

}
