#pragma once
#include <QString>
#include <QStringList>

namespace calvetra {

// Help paragraphs are joined by CR LF CR LF, with nothing before the first or after the last.
QString joinHelpParagraphs(const QStringList &paragraphs);

// The card editor's help: the same title and twelve paragraphs in every catalogue.
QString cardHelpTitle();
QStringList cardHelpParagraphs();
QString cardHelpText();

// The program help of the main menu: 22 paragraphs, the card help among them.
QString programHelpTitle();
QStringList programHelpParagraphs();
QString programHelpText();

}
