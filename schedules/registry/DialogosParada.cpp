/*
 * Builds the parts shared by dialogs about stops: a picker with an available and a selected list,
 * and the boarding and option controls of one stop. For the picker, CriarListasParadas must define
 * the two in-memory datasets before CarregarListasParadas fills them. For the controls,
 * MontarGruposParada must run before MontarControlesParada, which places its children in those
 * boxes.
 */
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
    // The km field must be the last entry of Campos, and Campos must not be empty. Both lists are
    // indexed on it, so stops appear in route order whatever order they are added in.
    const QString km = QLatin1String(Campos.back().Nome);
    for (TKyClientDataSet* cds : {Dlg.CDS1, Dlg.CDS2}) {
        cds->Criar(Campos);
        cds->FieldByName(km).setDisplayFormat(QStringLiteral("#,##0.0"));
        cds->setIndexFieldNames(km);
    }
}

void CarregarListasParadas(TFBaseListaDuplaCDS& Dlg, DataSet& Paradas)
{
    // Reading starts at the current record of Paradas. A null second column sends the stop to the
    // available list, any other value to the selected one.
    for (; !Paradas.Eof(); Paradas.Next()) {
        TKyClientDataSet* lista = Paradas.FieldAt(1).IsNull() ? Dlg.CDS1 : Dlg.CDS2;
        lista->Append();
        // Values are copied by position, so the first five columns of the query must follow the
        // order of the list's fields.
        for (int i = 0; i < 5; ++i)
            lista->Fields()[i]->setValue(Paradas.FieldAt(i).Value());
        lista->Post();
    }
    // Appending leaves each list on its last added row, so both are moved back to the top.
    Dlg.CDS1->First();
    Dlg.CDS2->First();
}

void MontarGruposParada(TControlesParada& C, QWidget* Pagina, int Topo, int AlturaOpcoes)
{
    C.grpEmbarque = new TKyGroupBox(QStringLiteral(" Local de embarque "), Pagina);
    C.grpEmbarque->setObjectName(QStringLiteral("grpEmbarque"));
    C.grpEmbarque->setGeometry(10, Topo, 450, 70);
    C.grpOpcoes = new TKyGroupBox(QStringLiteral(" Opções "), Pagina);
    C.grpOpcoes->setObjectName(QStringLiteral("grpOpcoes"));
    // The first box is 70 high, so an offset of 80 leaves a gap of 10: with Topo 100 it ends at
    // 170 and the options start at 180.
    C.grpOpcoes->setGeometry(10, Topo + 80, 450, AlturaOpcoes);
}

void MontarControlesParada(TControlesParada& C, TKyDataSource* Fonte)
{
    C.edtPortaoEmbarque = controleDB<TKyDBEdit>(C.grpEmbarque, "edtPortaoEmbarque", Fonte, "PortaoEmbarque",
                                                QStringLiteral("Portão"), QRect(10, 36, 150, 21));
    C.edtPlataformaEmbarque = controleDB<TKyDBEdit>(C.grpEmbarque, "edtPlataformaEmbarque", Fonte, "PlataformaEmbarque",
                                                    QStringLiteral("Plataforma"), QRect(170, 36, 150, 21));
    // The options are 24 apart, each 20 high. The last one ends at 88, so AlturaOpcoes must exceed
    // that, and a further option would go at 92.
    C.chkTrocaMotorista = OpcaoParada(C.grpOpcoes, Fonte, "chkTrocaMotorista", "TrocaMotorista",
                                      "Permite troca de motorista neste seccionamento", 20);
    C.chkTrocaCobrador = OpcaoParada(C.grpOpcoes, Fonte, "chkTrocaCobrador", "TrocaCobrador",
                                     "Permite troca de cobrador neste seccionamento", 44);
    C.chkIntervaloMotorista = OpcaoParada(C.grpOpcoes, Fonte, "chkIntervaloMotorista", "IntervaloMotorista",
                                          "Permite intervalo de descanso para motorista", 68);
}

TKyDBCheckBox* OpcaoParada(TKyGroupBox* Opcoes, TKyDataSource* Fonte, const char* Nome, const char* Campo,
                           const char* Texto, int Topo)
{
    auto* c = new TKyDBCheckBox(Opcoes);
    c->setObjectName(QString::fromLatin1(Nome));
    c->setText(QString::fromUtf8(Texto));
    // Ticked and unticked stand for these exact texts, so the bound field must use "Sim" and
    // "Não", accent included.
    c->setValueChecked(QStringLiteral("Sim"));
    c->setValueUnchecked(QStringLiteral("Não"));
    c->setDataSource(Fonte);
    c->setDataField(QString::fromLatin1(Campo));
    c->setGeometry(10, Topo, 430, 20);
    return c;
}
