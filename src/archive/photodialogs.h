#pragma once
#include "desktop/forms/dialogservice.h"

namespace calvetra {

// The save dialog for a photo as a JPEG file: the card editor's photo and
// the webcam's still are saved through the same one.
inline FileDialogRequest jpegSaveRequest()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg.");
    request.filter = QStringLiteral("File Jpeg (*.jpg)|*.jpg");
    request.defaultSuffix = QStringLiteral("jpg");
    request.fileName = QStringLiteral("Foto.jpg");
    request.confirmOverwrite = true;
    return request;
}

}
