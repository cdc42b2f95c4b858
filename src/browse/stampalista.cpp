/*
 * Loads the list report's design from the resources, puts a title and lines into it and prints it.
 * The design, filling and printing all run inside the callable handed to guardPrinting.
 */
#include "browse/stampalista.h"

#include "desktop/report/printing.h"

namespace calvetra {

report::Report listReportDesign()
{
    report::Report design = report::Report::load(QStringLiteral(":/reports/riepilogo_dati.json"));
    // The lines are spaced by the factor that sizes the memo, so they fill it exactly.
    design.memo(u"txtRiepilogo").lineHeight = double(kListLineHeight);
    return design;
}

void fillListReport(report::Report &listReport, const QString &title, const QStringList &lines)
{
    listReport.memo(u"txtTitolo").setText(title);
    report::ReportObject &memo = listReport.memo(u"txtRiepilogo");
    memo.setLines(lines);
    report::Band &band = listReport.band(u"MasterData");
    // 100 lines give a memo 1282.2 units high and a band of 1292.2, the memo plus 10.
    memo.setHeight(double(lines.size() * kListLineHeight));
    band.setHeight(memo.height() + 10);
}

void printList(QWidget *parent, const QString &title, const QStringList &lines)
{
    report::guardPrinting(parent, [&] {
        report::Report listReport = listReportDesign();
        fillListReport(listReport, title, lines);
        listReport.prepare();
        listReport.print(parent);
    });
}

}
