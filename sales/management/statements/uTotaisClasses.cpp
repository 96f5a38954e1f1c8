#include "uTotaisClasses.h"

#include "DataModule.h"
#include "DataSet.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "uRSClientZeos.h"

#include <QColor>

void LigarCoresTotais(TKyDBGrid& Grade)
{
    Grade.OnGetColor = [](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        DataSet* ds = g.dataSet();
        if (!ds || g.DrawnRow() < 0)
            return;
        if (ds->ViewValue(g.DrawnRow(), ds->FieldByName("Descricao"))
                .toString()
                .compare(QLatin1String("Total geral"), Qt::CaseInsensitive)
            == 0) {
            fonte = QColor(Qt::red);
            fundo = QColor(192, 220, 192);
        } else if (f.FieldName() == QLatin1String("QtdComReceita") || f.FieldName() == QLatin1String("QtdSemReceita")
                   || f.FieldName() == QLatin1String("QtdGeral")) {
            fonte = QColor(Qt::red);
        }
    };
}

void ImprimirTotais(TKyClientDataSet& Total, QString& Detalhes, int Relatorio)
{
    if (!Total.Active() || Total.IsEmpty())
        return;
    TKyEditDlg d;
    d.setTitle(QStringLiteral("Detalhes do relatório"));
    d.setCaption(QStringLiteral("Descrição"));
    d.setRequired(true);
    d.setMaxLength(50);
    d.setEditWidth(400);
    d.setValue(Detalhes);
    if (!d.Execute())
        return;
    Detalhes = d.Value();
    Total.Last();
    Total.Edit();
    Total.FieldByName("DetalhesRelatorio").setAsString(Detalhes);
    Total.Post();
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(Relatorio);
    rs.setDataSet(&Total);
    rs.Execute();
}
