/*
 * Shows a prepared report in a modal dialog, with a toolbar of commands above a
 * QPrintPreviewWidget. Whenever the widget asks for its pages, paintPages draws every page onto
 * the dialog's own PDF-format printer. Zoom levels are chosen from a popup menu. Enter works on
 * the toolbar buttons because the dialog filters their key events, and an explicit Tab chain runs
 * from the buttons into the page view. Printing goes through guardPrinting and printReport, so a
 * failure shows the error message and the preview stays open.
 */
#include "desktop/report/previewwindow.h"

#include "desktop/report/printing.h"

#include <QAction>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace calvetra::report {

PreviewWindow::PreviewWindow(std::shared_ptr<const PreparedReport> report, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Anteprima - ") + m_report->name);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // The preview only records the pages; nothing reaches a printer from this one.
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setFullPage(true);
    // pageLayout(0) reads the first printed page through at(), so a report with no printed pages
    // throws here.
    m_printer->setPageLayout(m_report->pageLayout(0));

    m_commands = new QToolBar(this);
    m_commands->setObjectName(QStringLiteral("tbCommands"));
    m_commands->setToolButtonStyle(Qt::ToolButtonTextOnly);

    QAction *print = m_commands->addAction(QStringLiteral("Stampa"), this, &PreviewWindow::printClick);
    print->setObjectName(QStringLiteral("pbPrint"));

    m_zoomLevels = new QMenu(this);
    m_zoomLevels->setObjectName(QStringLiteral("mnuZoom"));
    // Each percent is captured by value, so the 150 entry calls zoomTo(1.5).
    for (int percent : {50, 75, 100, 150, 200, 400}) {
        QAction *level = m_zoomLevels->addAction(QStringLiteral("%1 %").arg(percent));
        connect(level, &QAction::triggered, this, [this, percent] { zoomTo(percent / 100.0); });
    }
    m_zoomLevels->addSeparator();
    connect(m_zoomLevels->addAction(QStringLiteral("Larghezza pagina")), &QAction::triggered, this,
            [this] { m_view->setZoomMode(QPrintPreviewWidget::FitToWidth); });
    connect(m_zoomLevels->addAction(QStringLiteral("Pagina intera")), &QAction::triggered, this,
            [this] { m_view->setZoomMode(QPrintPreviewWidget::FitInView); });
    // A command of its own that opens the levels: a menu button that opens
    // at once has no press action for assistive tools.
    QAction *zoom = m_commands->addAction(QStringLiteral("Zoom"), this, &PreviewWindow::zoomClick);
    zoom->setObjectName(QStringLiteral("pbZoom"));
    // Kept so that zoomClick can open the menu right under this button.
    m_zoomButton = m_commands->widgetForAction(zoom);

    QAction *fullScreen = m_commands->addAction(QStringLiteral("Schermo intero"), this, &PreviewWindow::fullScreenClick);
    fullScreen->setObjectName(QStringLiteral("pbFullScreen"));
    fullScreen->setCheckable(true);

    QAction *close = m_commands->addAction(QStringLiteral("Chiudi"), this, &QDialog::accept);
    close->setObjectName(QStringLiteral("pbClose"));

    // The view paints onto m_printer; each paintRequested reaches paintPages with that printer.
    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    m_view->setObjectName(QStringLiteral("pvPages"));
    m_view->setViewMode(QPrintPreviewWidget::SinglePageView);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paintPages);

    // The commands are in the Tab chain before the pages, each run by Space
    // or Enter and named for what it does; a click leaves the focus where it is.
    const std::pair<QAction *, QString> named[] = {
        {print, QStringLiteral("Stampa il documento")},
        {zoom, QStringLiteral("Scegli lo zoom della pagina")},
        {fullScreen, QStringLiteral("Mostra l'anteprima a schermo intero")},
        {close, QStringLiteral("Chiudi l'anteprima")},
    };
    QWidget *previous = nullptr;
    for (const auto &[action, name] : named) {
        QWidget *button = m_commands->widgetForAction(action);
        button->setObjectName(action->objectName() + QStringLiteral("Button"));
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(name);
        // eventFilter turns Enter on these buttons into a click.
        button->installEventFilter(this);
        // Consecutive pairs build the chain print → zoom → full screen → close.
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    // The page view is the preview widget's inner QGraphicsView; if none is found, the chain ends
    // at close.
    if (auto *pages = m_view->findChild<QGraphicsView *>()) {
        pages->setAccessibleName(QStringLiteral("Pagina del documento"));
        setTabOrder(previous, pages);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_commands);
    layout->addWidget(m_view);

    // Fills the available area of the parent's screen, or of the primary screen; with neither, the
    // geometry stays as it is.
    if (QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    m_view->updatePreview();
    // Starts at 100 % as a custom zoom, in place of whatever fit mode the view starts in.
    zoomTo(1.0);
}

PreviewWindow::~PreviewWindow() = default;

// Units are 96 to the inch, so a logical DPI of 1200 gives a scale of 12.5. newPage runs only
// between pages, so no blank page trails.
void PreviewWindow::paintPages(QPrinter *printer)
{
    QPainter painter(printer);
    const double scale = printer->logicalDpiX() / 96.0;
    for (int page = 0; page < m_report->pageCount(); ++page) {
        if (page > 0)
            printer->newPage();
        // save and restore keep the scale from compounding: without them, page two would be drawn
        // at scale squared.
        painter.save();
        painter.scale(scale, scale);
        m_report->paint(painter, page);
        painter.restore();
    }
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The view centres the page; the reader starts at its top.
    QTimer::singleShot(0, this, [this] {
        if (auto *pages = m_view->findChild<QGraphicsView *>())
            pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->minimum());
    });
}

void PreviewWindow::printClick()
{
    // Any exception becomes the error message. The result is ignored, and the dialog stays open
    // either way.
    guardPrinting(this, [this] { printReport(this, *m_report); });
}

void PreviewWindow::zoomClick()
{
    // Opened without waiting, under its command: Up, Down and Enter choose a
    // level, Escape closes the menu.
    m_zoomLevels->popup(m_zoomButton->mapToGlobal(QPoint(0, m_zoomButton->height())));
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter runs a focused command as Space does.
    if (event->type() == QEvent::KeyPress) {
        // The cast holds because the filter is installed only on the buttons widgetForAction
        // returns for the toolbar actions.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A held key clicks once, yet repeats are still consumed, so the dialog never gets
            // Enter from a focused command.
            if (!key->isAutoRepeat())
                static_cast<QToolButton *>(watched)->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::zoomTo(qreal factor)
{
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(factor);
}

void PreviewWindow::fullScreenClick()
{
    // Toggles by the window's actual state, not by the checkable action's checked flag.
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

}
