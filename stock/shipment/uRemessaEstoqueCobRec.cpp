/*
 * Builds the receiving page for collector shipments on top of the common receiving screen, adding
 * a grid of trips beside the shipment list. A change of the current row in dtsRemessa reloads the
 * trips, and the step from the list to the items passes only once the shipment has a collector.
 * The query object QViagem is owned here while dtsViagem merely points at it, so the two are
 * always released in that order: source detached first, query freed second. The list's SQL and the
 * object that carries out the receipt are handed to the base class through overrides.
 */
#include "uRemessaEstoqueCobRec.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyDB.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "RemessaEstoqueCob.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

TFRemessaEstoqueCobRec::TFRemessaEstoqueCobRec(QWidget* AOwner) : TFBaseRemessaEstoqueRec(AOwner)
{
    setObjectName(QStringLiteral("FRemessaEstoqueCobRec"));
    setWindowTitle(QStringLiteral("Recebimento de remessa de estoque para cobrador"));
    // The source must exist before the layout below, which takes its pointer for the grid. It has
    // no data set until AtualizarViagens gives it one.
    dtsViagem = new TKyDataSource(nullptr, this);
    dtsViagem->setObjectName(QStringLiteral("dtsViagem"));
    dtsViagem->setAutoEdit(false);
    MontarPagina(
        this, {.Name = "pagRemessa",
               .Rows = {{.Kind = ckLabel, .Name = "lblViagem", .Caption = "Viagens"},
                        {.Kind = ckGrid, .Name = "grdViagem", .Lines = 6, .Source = dtsViagem, .Into = &grdViagem}}});
    grdViagem->setReadOnly(true);
    // A double click on a trip moves on to the items of the shipment, not of that trip; with no
    // current shipment it does nothing.
    grdViagem->OnDblClick = [this](TDBGrid&) {
        if (RemessaAtual() != 0)
            Assistente->setActivePage(pagItem);
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagItem", .Rows = {
        LinhaLeitura({.Name = "edtRemessa_SeccOrigem", .Field = "SeccOrigem", .Caption = "Seccionamento de origem",
                      .Source = dtsRemessa, .Into = &edtRemessa_SeccOrigem}),
        LinhaLeitura({.Name = "edtRemessa_Cobrador", .Field = "Cobrador", .Caption = "Cobrador", .Beside = true,
                      .Source = dtsRemessa, .Into = &edtRemessa_Cobrador}),
    }});
    // clang-format on
    FEventos.Conectar(dtsRemessa, &DataSource::dataChange, this, [this](Field* f) {
        // A null field means the record as a whole changed, by scrolling or reopening; a change to
        // a single field leaves the trips as they are.
        if (!f)
            AtualizarViagens();
    });
}

TFRemessaEstoqueCobRec::~TFRemessaEstoqueCobRec() = default;

// Lists confirmed shipments that are neither received nor reversed and have at least one item. The
// collector is reached by left joins, so a shipment without one stays in the list with Cobrador
// null, and nomearCobrador can then ask for him. Filtro_Id null lets every such shipment through;
// otherwise it narrows the other conditions and does not replace them.
QString TFRemessaEstoqueCobRec::SqlRemessa() const
{
    return QStringLiteral(R"(
        SELECT RemessaEstoqueCob.Id, RemessaEstoqueCob.DataRemessa, RemessaEstoqueCob.HoraRemessa,
               RemessaEstoqueCob.Pessoa_Id_Cobrador, CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS SeccOrigem,
               IF(FuncionarioCobrador.Pessoa_Id IS NULL, NULL,
                  CONCAT(FuncionarioCobrador.Codigo, ' - ', Cobrador.NomeUsual)) AS Cobrador
          FROM RemessaEstoqueCob
          JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoqueCob.Seccionamento_Id_Origem
          JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoqueCob.Seccionamento_Id_Destino
          LEFT JOIN Pessoa AS Cobrador ON Cobrador.Id = RemessaEstoqueCob.Pessoa_Id_Cobrador
          LEFT JOIN PessoaFuncionario AS FuncionarioCobrador
            ON FuncionarioCobrador.Pessoa_Id = RemessaEstoqueCob.Pessoa_Id_Cobrador
         WHERE RemessaEstoqueCob.Confirmada <> 0
           AND RemessaEstoqueCob.DataRecebimento IS NULL
           AND Destino.Codigo = :SeccDestino_Codigo
           AND EXISTS(SELECT 1 FROM RemessaEstoqueCobItem
                       WHERE RemessaEstoqueCobItem.RemessaEstoqueCob_Id = RemessaEstoqueCob.Id)
           AND NOT EXISTS(SELECT 1 FROM EstornoRemessaEstoqueCob
                           WHERE EstornoRemessaEstoqueCob.RemessaEstoqueCob_Id = RemessaEstoqueCob.Id)
           AND (:Filtro_Id IS NULL OR RemessaEstoqueCob.Id = :Filtro_Id)
         ORDER BY RemessaEstoqueCob.Id)");
}

void TFRemessaEstoqueCobRec::QRemessaAfterOpen()
{
    TFBaseRemessaEstoqueRec::QRemessaAfterOpen();
    QRemessa->FieldByName("Pessoa_Id_Cobrador").setVisible(false);
    QRemessa->FieldByName("SeccOrigem").setDisplayLabel(QStringLiteral("Origem"));
    QRemessa->FieldByName("SeccOrigem").setDisplayWidth(30);
    QRemessa->FieldByName("Cobrador").setDisplayLabel(QStringLiteral("Cobrador"));
    QRemessa->FieldByName("Cobrador").setDisplayWidth(30);
}

std::unique_ptr<TBaseRecebimentoRemessa> TFRemessaEstoqueCobRec::CriarRecebimento()
{
    return std::make_unique<TRecebimentoRemessaCob>(DM->Connection, edtSeccDestino_Codigo->Text().trimmed());
}

void TFRemessaEstoqueCobRec::AtualizarViagens()
{
    // Detached before the reset, since the grid would otherwise read through a pointer to a
    // destroyed query. With no current shipment the method stops here and the grid stays empty.
    dtsViagem->setDataSet(nullptr);
    QViagem.reset();
    const int id = RemessaAtual();
    if (id == 0)
        return;
    QViagem = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Linha.Codigo AS Linha_Codigo, Viagem.DataSaida, Viagem.HoraSaida, Horario.Sentido,
               Func_ViagemDescricao(Viagem.Id) AS Descricao
          FROM RemessaEstoqueCobViagem
          JOIN Viagem ON Viagem.Id = RemessaEstoqueCobViagem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE RemessaEstoqueCobViagem.RemessaEstoqueCob_Id = :Id
         ORDER BY Viagem.DataSaida, Viagem.HoraSaida)"),
                          {{"Id", id}});
    estoque::RotularCampos(*QViagem, {{"Linha_Codigo", "Linha", 6},
                                      {"DataSaida", "Data saída", 10},
                                      {"HoraSaida", "Hora saída", 5},
                                      {"Sentido", "Sentido", 5},
                                      {"Descricao", "Descrição", 50}});
    QViagem->FieldByName("HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    dtsViagem->setDataSet(QViagem.get());
}

// True means the items may be opened: there is no shipment to check, it already has a collector,
// or one was just named. Answering no, or leaving the search without a choice, gives false and
// changes nothing.
bool TFRemessaEstoqueCobRec::nomearCobrador()
{
    const int id = RemessaAtual();
    TOperacoesRemessaCob r(DM->Connection);
    if (id == 0 || !r.SemCobrador(id))
        return true;
    if (MessageDlgDef(QStringLiteral("É obrigatório informar o cobrador para receber esta remessa.\r"
                                     "Deseja informar o cobrador agora?"),
                      mtConfirmation, {mbYes, mbNo}, mbYes)
        != mrYes)
        return false;
    TFuncionario f;
    if (!GetBusca().Funcionario(f, false, QString()))
        return false;
    r.NomearCobrador(id, f.Id);
    // The list shows the named collector, on the same shipment.
    AtualizarRemessas();
    // The id was read before the list was reloaded, so the cursor can be put back on the same
    // shipment wherever the reload left it.
    QRemessa->Locate(QStringLiteral("Id"), Variant(id));
    return true;
}

void TFRemessaEstoqueCobRec::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    const bool itens = ToPage == pagItem && Assistente->activePage() == pagRemessa;
    // The check applies only to the step from the list to the items. The abort leaves before the
    // base handler runs, so a refused collector stops the page change without loading anything.
    if (itens && !nomearCobrador())
        throw EAbort();
    TFBaseRemessaEstoqueRec::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagItem)
        cdsItem->FieldByName("DataValidade").setVisible(false);
    // Back on the first page the trips belong to a list about to be asked for again, so they are
    // dropped, source first.
    if (ToPage == pagMestre) {
        dtsViagem->setDataSet(nullptr);
        QViagem.reset();
    }
}

TFRemessaEstoqueCobRec* ExibirRemessaEstoqueCobRec()
{
    return ShowForm<TFRemessaEstoqueCobRec>(nullptr);
}
