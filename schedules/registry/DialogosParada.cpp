#include "DialogosParada.h"

#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyExtCtrls.h"
#include "KyStdCtrls.h"
#include "uBaseListaDuplaCDS.h"
#include "uControlesDB.h"

void TitulosEscolhaParadas(TFBaseListaDuplaCDS& Dlg, const char* Nome, const char* Titulo, const char* Subtitulo)
{
    Dlg.setObjectName(QString::fromLatin1(Nome));
    Dlg.setWindowTitle(QString::fromUtf8(Titulo));
    Dlg.resize(560, 520);
    Dlg.pagMestre->setTitle(QString::fromUtf8(Titulo));
    Dlg.pagMestre->setSubtitle(QString::fromUtf8(Subtitulo));
    Dlg.pnlTituloLista1->setCaption(QStringLiteral("Disponíveis"));
    Dlg.pnlTituloLista2->setCaption(QStringLiteral("Selecionados"));
}

void CriarListasParadas(TFBaseListaDuplaCDS& Dlg, const std::vector<TKyCampoMemoria>& Campos)
{
    const QString km = QLatin1String(Campos.back().Nome);
    for (TKyClientDataSet* cds : {Dlg.CDS1, Dlg.CDS2}) {
        cds->Criar(Campos);
        cds->FieldByName(km).setDisplayFormat(QStringLiteral("#,##0.0"));
        cds->setIndexFieldNames(km);
    }
}

void CarregarListasParadas(TFBaseListaDuplaCDS& Dlg, DataSet& Paradas)
{
    for (; !Paradas.Eof(); Paradas.Next()) {
        TKyClientDataSet* lista = Paradas.FieldAt(1).IsNull() ? Dlg.CDS1 : Dlg.CDS2;
        lista->Append();
        for (int i = 0; i < 5; ++i)
            lista->Fields()[i]->setValue(Paradas.FieldAt(i).Value());
        lista->Post();
    }
    Dlg.CDS1->First();
    Dlg.CDS2->First();
}

TControlesParada MontarControlesParada(TKyGroupBox* Embarque, TKyGroupBox* Opcoes, TKyDataSource* Fonte)
{
    TControlesParada c;
    c.PortaoEmbarque = controleDB<TKyDBEdit>(Embarque, "edtPortaoEmbarque", Fonte, "PortaoEmbarque",
                                             QStringLiteral("Portão"), QRect(10, 36, 150, 21));
    c.PlataformaEmbarque = controleDB<TKyDBEdit>(Embarque, "edtPlataformaEmbarque", Fonte, "PlataformaEmbarque",
                                                 QStringLiteral("Plataforma"), QRect(170, 36, 150, 21));
    c.TrocaMotorista = OpcaoParada(Opcoes, Fonte, "chkTrocaMotorista", "TrocaMotorista",
                                   "Permite troca de motorista neste seccionamento", 20);
    c.TrocaCobrador = OpcaoParada(Opcoes, Fonte, "chkTrocaCobrador", "TrocaCobrador",
                                  "Permite troca de cobrador neste seccionamento", 44);
    c.IntervaloMotorista = OpcaoParada(Opcoes, Fonte, "chkIntervaloMotorista", "IntervaloMotorista",
                                       "Permite intervalo de descanso para motorista", 68);
    return c;
}

TKyDBCheckBox* OpcaoParada(TKyGroupBox* Opcoes, TKyDataSource* Fonte, const char* Nome, const char* Campo,
                           const char* Texto, int Topo)
{
    auto* c = new TKyDBCheckBox(Opcoes);
    c->setObjectName(QString::fromLatin1(Nome));
    c->setText(QString::fromUtf8(Texto));
    c->setValueChecked(QStringLiteral("Sim"));
    c->setValueUnchecked(QStringLiteral("Não"));
    c->setDataSource(Fonte);
    c->setDataField(QString::fromLatin1(Campo));
    c->setGeometry(10, Topo, 430, 20);
    return c;
}
