#pragma once
#include <QString>

namespace calvetra {

// The message shown when a card file cannot be opened, created, read or written.
QString ErroreAccessoArchivio();

// The message shown when a card file holds no card.
QString MessaggioArchivioVuoto();

}
