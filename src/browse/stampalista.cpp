#include "browse/stampalista.h"

#include "platform/report/printing.h"

namespace calvetra {

report::Report listReportDesign()
{
    return report::Report::load(QStringLiteral(":/reports/riepilogo_dati.json"));
}

void fillListReport(report::Report &riepilogo, const QString &titolo, const QStringList &righe)
{
    riepilogo.memo(u"txtTitolo").setText(titolo);
    report::ReportObject &lista = riepilogo.memo(u"txtRiepilogo");
    lista.setLines(righe);
    report::Band &banda = riepilogo.band(u"MasterData");
    lista.setHeight(double(righe.size() * kListLineHeight));
    banda.setHeight(lista.height() + 10);
}

void printList(QWidget *parent, const QString &titolo, const QStringList &righe)
{
    report::guardPrinting(parent, [&] {
        report::Report riepilogo = listReportDesign();
        fillListReport(riepilogo, titolo, righe);
        riepilogo.prepare();
        riepilogo.print(parent);
    });
}

}
