/*
 * Builds the Italian message texts the program shows about the card archive: one when it cannot be
 * accessed, one when it is empty.
 */
#include "cards/messaggi.h"

namespace calvetra {

QString ErroreAccessoArchivio()
{
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.")
        + QStringLiteral("\n\r\n\r")
        + QStringLiteral("Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
}

QString MessaggioArchivioVuoto()
{
    return QStringLiteral("L'archivio non contiene nessuna scheda.");
}

}
