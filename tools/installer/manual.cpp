/*
 * Builds one HTML page from the program's help paragraphs, split into titled chapters and closed
 * by a contacts chapter, then renders it through a text document into a PDF writer on an A4 page
 * with 20 mm margins. The PDF goes to a save file that is committed only after its flush and error
 * state pass, so a failed write leaves nothing at the path.
 */
#include "manual.h"

#include "platform/buildsettings.h"
#include "help/helptexts.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace calvetra {
namespace {

// Takes the inclusive range from..to and stops at the end of the list: with 19 paragraphs, 18 to
// 20 gives only paragraph 18, and a start past the end gives an empty string.
QString paragraphs(const QStringList &all, qsizetype from, qsizetype to)
{
    QString html;
    for (qsizetype i = from; i <= to && i < all.size(); ++i)
        html += QStringLiteral("<p>") + all.at(i).toHtmlEscaped() + QStringLiteral("</p>");
    return html;
}

// Only the title is escaped; the body is already HTML.
QString chapter(const QString &title, const QString &body)
{
    return QStringLiteral("<h2>") + title.toHtmlEscaped() + QStringLiteral("</h2>") + body;
}

}

bool writeManual(const QString &path)
{
    // The program help holds the card help as its paragraphs 7 to 18.
    const QStringList help = programHelpParagraphs();
    const QString web = QString::fromLatin1(settings::webAddress);
    const QString mail = QString::fromLatin1(settings::contactMail);

    QString html = QStringLiteral(
        "<html><body style=\"font-family: 'DejaVu Sans'; font-size: 11pt;\">"
        "<h1 style=\"color: #1F3A5F;\">Calvetra</h1>"
        "<p style=\"font-size: 14pt; color: #4682B4;\">Guida all'utilizzo del software</p>");
    html += chapter(programHelpTitle(), paragraphs(help, 0, 0));
    html += chapter(QStringLiteral("Le monete euro"), paragraphs(help, 1, 5));
    html += chapter(cardHelpTitle() + QStringLiteral(" Il catalogo e le schede"), paragraphs(help, 6, 17));
    html += chapter(QStringLiteral("Installazione, rete e password"), paragraphs(help, 18, 20));
    html += chapter(QStringLiteral("Conclusioni"), paragraphs(help, 21, 21));
    // The address and mail are escaped before they go into the markup.
    html += chapter(QStringLiteral("Contatti"),
                    QStringLiteral("<p>Sito web: %1<br/>Posta elettronica: %2</p>")
                        .arg(web.toHtmlEscaped(), mail.toHtmlEscaped()));
    html += QStringLiteral("</body></html>");

    // The PDF writer says nothing of a failed write (a full disk, a file-size
    // limit), so it writes to a file whose errors are checked here.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("Calvetra - Guida all'utilizzo del software"));
        pdf.setCreator(QStringLiteral("Calvetra"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);

        QTextDocument document;
        document.setHtml(html);
        document.print(&pdf);
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        // Discards the partial output, so the path is left untouched.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}
