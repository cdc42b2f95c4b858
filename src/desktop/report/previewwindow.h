#pragma once
#include "desktop/report/report.h"

#include <QDialog>
#include <memory>

class QMenu;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

namespace calvetra::report {

// The preview of a prepared report: its pages at 100 %, read-only, with the
// print, zoom, full-screen and close commands and nothing else, each reached
// by Tab and run by Space or Enter. Printing goes through the same print
// dialog as printing without a preview.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(std::shared_ptr<const PreparedReport> report, QWidget *parent);
    ~PreviewWindow() override;

    QPrintPreviewWidget *view() const { return m_view; }
    QToolBar *commands() const { return m_commands; }

public slots:
    void printClick();
    void zoomClick();
    void zoomTo(qreal factor);
    void fullScreenClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintPages(QPrinter *printer);

    std::shared_ptr<const PreparedReport> m_report;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_view = nullptr;
    QToolBar *m_commands = nullptr;
    QMenu *m_zoomLevels = nullptr;
    QWidget *m_zoomButton = nullptr;
};

}
