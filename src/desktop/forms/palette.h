#pragma once
#include <QColor>

namespace calvetra::palette {

// The program's colours, one name each.
inline const QColor kSteelBlue(0x42, 0x7A, 0xA8);       // backgrounds: steel blue at the top of every gradient
inline const QColor kDarkSteelBlue(0x2F, 0x5F, 0x88);   // the card editor's command bar, top
inline const QColor kSeparatorBlue(0x46, 0x82, 0xB4);   // the preview window's separator bar
inline const QColor kLightBlue(0xAE, 0xC9, 0xE0);       // outlines of boxes
inline const QColor kMidBlue(0x7D, 0xA9, 0xCD);         // title strips, the want-list box outline
inline const QColor kPaleBlue(0xF4, 0xF8, 0xFC);        // the card section, top
inline const QColor kRecordBlue(0xEE, 0xF4, 0xFA);      // the card-number box
inline const QColor kPhotoBarBlue(0xE6, 0xEF, 0xF7);    // the photo bar, top
inline const QColor kCheckBlue(0xD6, 0xE6, 0xF3);       // behind the want-list icon
inline const QColor kHelpBlue(0xBF, 0xD8, 0xEF);        // the help window, bottom
inline const QColor kWheat(0xF5, 0xDE, 0xB3);           // the help window's logo box outline
inline const QColor kSplashBrown(0x35, 0x25, 0x25);     // the splash window, bottom
inline const QColor kFocusYellow(0xFF, 0xFF, 0x00);     // focus highlights: the password windows, the search criteria
inline const QColor kLinkBlue(0x00, 0x00, 0x8B);        // a link text at rest
inline const QColor kLinkPressed(0xFF, 0xA5, 0x00);     // a link text while pressed
inline const QColor kTitleRed(0xDC, 0x14, 0x3C);        // crimson: the help window's title, the lists' double-click hint
inline const QColor kLightGrey(0xEB, 0xE9, 0xE9);       // the attachments window, top
inline const QColor kSlotBlue(0xA8, 0xCA, 0xE5);        // an attachment slot's box, top
inline const QColor kReadOnlyGrey(0x80, 0x80, 0x80);    // the text of a read-only edit
inline const QColor kWebcamBlue(0x4F, 0x73, 0x97);      // the webcam window, top
inline const QColor kExportGrey(0xEE, 0xED, 0xED);      // the export window's background
inline const QColor kSlateBlue(0x6A, 0x5A, 0xCD);       // the export window's status strip
inline const QColor kDarkCyan(0x00, 0x8B, 0x8B);        // the search's waiting notice and count message
inline const QColor kFocusDark(0x00, 0x00, 0x00);       // a focused picture command's mark, outer line
inline const QColor kFocusLight(0xFF, 0xFF, 0xFF);      // and its inner line
inline const QColor kCriteriaGrey(0xBE, 0xC4, 0xCA);    // behind the search criteria, top

}
