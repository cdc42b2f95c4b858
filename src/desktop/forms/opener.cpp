/*
 * Turns a command text into a URL and hands it to the dialog service's openUrl. A text naming a
 * web or mail scheme becomes that URL, and any other text becomes a local file URL.
 */
#include "desktop/forms/opener.h"

#include "desktop/forms/dialogservice.h"

namespace calvetra {

QUrl urlForCommand(const QString &command)
{
    QString target = command;
    // The size check keeps a lone quote character from being stripped; for example "\"C:\\Docs\\a
    // b.pdf\"" becomes C:\Docs\a b.pdf.
    if (target.size() >= 2 && target.startsWith(u'"') && target.endsWith(u'"'))
        target = target.mid(1, target.size() - 2);
    if (target.isEmpty())
        return QUrl();

    static const QString schemes[] = {QStringLiteral("https:"), QStringLiteral("http:"),
                                      QStringLiteral("mailto:")};
    for (const QString &scheme : schemes) {
        if (target.startsWith(scheme, Qt::CaseInsensitive))
            return QUrl(target, QUrl::TolerantMode);
    }
    return QUrl::fromLocalFile(target);
}

void openCommand(const QString &command)
{
    const QUrl url = urlForCommand(command);
    // An empty command gives an empty QUrl, so nothing is opened.
    if (url.isValid() && !url.isEmpty())
        dialogs().openUrl(url);
}

}
