/*
 * Lists the shipments a stock point may receive, shows the ranges of the current one and receives
 * it as a whole. AtualizarRemessas opens the derived class's statement behind dtsRemessa;
 * CarregarItens gets the ranges from a receipt object, keeps them in FMostradas and copies them to
 * cdsItem for the grid. navItemReceberClick hands that same FMostradas to a new receipt object, so
 * what is received is what was shown, and cdsItem is only a view of it. Preparar has to create the
 * columns of cdsItem before ranges are loaded.
 */
#include "uBaseRemessaEstoqueRec.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "RemessaEstoque.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsProdutoIndividual.h"
#include "uLayoutPagina.h"

namespace remessaEstoqueRec {

using F = TFaixaRecebimento;

// The same table creates the fields (Criar) and copies the ranges into them (Preencher). The
// hidden Extraviado still has to be here, as the grid's colour handler reads it by name.
const TKyColunasLista<F> colunasItem{
    {"Id", ftInteger, 0, "Id", 0, &F::Id, coOculto},
    {"Produto_Id", ftInteger, 0, "Produto_Id", 0, &F::Produto_Id, coOculto},
    {"Codigo", ftString, 6, "Código", 7, &F::Codigo},
    {"Descricao", ftString, 30, "Descrição", 25, &F::Descricao},
    {"Empresa", ftString, 8, "Empresa", 8, &F::Empresa},
    {"Modelo", ftString, 8, "Modelo", 8, &F::Modelo},
    {"Serie", ftString, 5, "Série", 5, &F::Serie},
    {"NumeroInicial", ftInteger, 0, "Nº inicial", 7, &F::NumeroInicial},
    {"NumeroFinal", ftInteger, 0, "Nº final", 7, &F::NumeroFinal},
    {"DataValidade", ftDate, 0, "Validade", 10,
     [](const F& f) {
         // A range without a valid date gives null in the column, not a converted invalid date.
         return f.DataValidade.isValid() ? Variant(TDateTime::fromQDate(f.DataValidade)) : Variant::null();
     }},
    {"Extraviado", ftBoolean, 0, "Extraviado", 0, &F::Extraviado, coOculto},
};

} // namespace remessaEstoqueRec

// The page is built first because MontarPaginaItens stores the controls through Into, and the
// button, the swatches and the colour handler use those pointers.
TFBaseRemessaEstoqueRec::TFBaseRemessaEstoqueRec(QWidget* AOwner) : TFBaseRecebimento(AOwner)
{
    // clang-format off
    MontarPaginaItens({
            LinhaLeitura({.Name = "edRemessa_Id", .Field = "Id", .Caption = "Id", .Width = 8, .Source = dtsRemessa,
                .Into = &edRemessa_Id}),
            LinhaLeitura({.Name = "edtRemessa_DataRemessa", .Field = "DataRemessa", .Caption = "Data emissão",
                .Width = 11, .Beside = true, .Source = dtsRemessa, .Into = &edtRemessa_DataRemessa}),
            LinhaLeitura({.Name = "edtRemessa_HoraRemessa", .Field = "HoraRemessa", .Caption = "Hora emissão",
                .Width = 8, .Beside = true, .Source = dtsRemessa, .Into = &edtRemessa_HoraRemessa}),
            {.Kind = ckNavigator, .Name = "navItem", .Into = &navItem},
            {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem},
            {.Name = "edtLegendaDisponivel", .Caption = "Disponível", .Width = 6, .ReadOnly = true, .TabStop = false,
             .Into = &edtLegendaDisponivel},
            {.Name = "edtLegendaExtraviado", .Caption = "Extraviado", .Width = 6, .Beside = true, .ReadOnly = true,
             .TabStop = false, .Into = &edtLegendaExtraviado},
        });
    // clang-format on
    navItemConsultaIndividual = BotaoNavegador(navItem, {.Name = "navItemConsultaIndividual",
                                                         .Caption = "Consulta individual",
                                                         .Icon = QStyle::SP_FileDialogContentsView,
                                                         .OnClick = [this] { navItemConsultaIndividualClick(); }});
    // The legend's swatches are disabled and their colours are the rows' own.
    for (auto [e, cor] :
         {std::pair{edtLegendaDisponivel, QColor(Qt::black)}, std::pair{edtLegendaExtraviado, QColor(Qt::red)}}) {
        QPalette p = e->palette();
        // Qt paints a disabled widget with the Disabled group of its palette, so a colour set for
        // the active group alone would not show.
        p.setColor(QPalette::Disabled, QPalette::Base, cor);
        e->setPalette(p);
        e->setEnabled(false);
    }
    // The row being drawn need not be the current record, so its value is read by row number; a
    // negative row keeps the default colour.
    grdItem->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0 && cdsItem->ViewValue(r, cdsItem->FieldByName(QStringLiteral("Extraviado"))).toBool())
            fonte = Qt::red;
    };
}

void TFBaseRemessaEstoqueRec::FormCreate()
{
    TFBaseRecebimento::FormCreate();
    Preparar();
}

void TFBaseRemessaEstoqueRec::Preparar()
{
    TFBaseAssMap::Preparar();
    // Preparar is public and FormCreate calls it too, so existing fields mean that the columns
    // were already created and must not be added twice.
    if (cdsItem->FieldCount() > 0)
        return;
    remessaEstoqueRec::colunasItem.Criar(*cdsItem);
}

// A kind whose statement has further parameters overrides this and adds to a list that already
// holds SeccDestino_Codigo and Filtro_Id.
void TFBaseRemessaEstoqueRec::ParametrosRemessa(SqlBinds&) const {}

void TFBaseRemessaEstoqueRec::Filtrar(int Remessa_Id)
{
    // Only stores the id: the list on screen changes at the next AtualizarRemessas.
    FFiltro_Id = Remessa_Id;
}

void TFBaseRemessaEstoqueRec::AtualizarRemessas()
{
    // The data source lets go of the old query before it is destroyed, and gets the new one only
    // once its fields are labelled.
    dtsRemessa->setDataSet(nullptr);
    QRemessa.reset();
    // Filtro_Id is bound in both cases, as the statement is fixed: after Filtrar(42) it is 42,
    // after Filtrar(0) it is null.
    SqlBinds binds = {{"SeccDestino_Codigo", edtSeccDestino_Codigo->Text().trimmed()},
                      {"Filtro_Id", FFiltro_Id == 0 ? Variant() : Variant(FFiltro_Id)}};
    ParametrosRemessa(binds);
    QRemessa = KyOpenQuery(DM->Connection, SqlRemessa(), binds);
    QRemessaAfterOpen();
    dtsRemessa->setDataSet(QRemessa.get());
    HabilitarPaginas();
    AtualizarBotoes();
}

void TFBaseRemessaEstoqueRec::QRemessaAfterOpen()
{
    estoque::RotularCampos(*QRemessa,
                           {{"Id", "Id", 8}, {"DataRemessa", "Data remessa", 10}, {"HoraRemessa", "Hora remessa", 5}});
    QRemessa->FieldByName("HoraRemessa").setDisplayFormat(QStringLiteral("hh:nn"));
}

void TFBaseRemessaEstoqueRec::CarregarItens()
{
    const DisabledControls quieto(*cdsItem, DisabledControls::FirstRecord);
    // Grid and FMostradas are emptied before the id is tested, so with no current shipment neither
    // keeps the ranges of the previous one.
    cdsItem->EmptyDataSet();
    FMostradas.clear();
    const int id = RemessaAtual();
    if (id == 0)
        return;
    FMostradas = CriarRecebimento()->CarregarItens(id);
    remessaEstoqueRec::colunasItem.Preencher(*cdsItem, FMostradas);
}

void TFBaseRemessaEstoqueRec::navItemReceberClick()
{
    const int id = RemessaAtual();
    const auto recebimento = CriarRecebimento();
    // The result is not used, so this check can stop the receipt only by raising, which happens
    // before the user is asked anything.
    recebimento->VerificarSelecao(id, FMostradas);
    if (MessageDlgDef(QStringLiteral("Confirma o recebimento da remessa?"), mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (!ExecutarConfSenhaDlg())
        return;
    {
        // The block destroys the wait dialog before the success message, and also when Receber
        // raises; in that case neither the message nor the page change is reached.
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeProcessando);
        // The checks run again inside the receipt's transaction, under the shipment's lock.
        recebimento->Receber(id, FMostradas);
    }
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    Assistente->setActivePage(pagRemessa);
    AtualizarRemessas();
}

void TFBaseRemessaEstoqueRec::navItemConsultaIndividualClick()
{
    if (cdsItem->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    ExibirConsProdutoIndividual(cdsItem->FieldByName("Codigo").AsString(),
                                cdsItem->FieldByName("NumeroInicial").AsInt64(),
                                cdsItem->FieldByName("NumeroFinal").AsInt64());
}
