#include "uBaseRemessaEstoqueRec.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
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
        p.setColor(QPalette::Disabled, QPalette::Base, cor);
        e->setPalette(p);
        e->setEnabled(false);
    }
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
    if (cdsItem->FieldCount() > 0)
        return;
    cdsItem->Criar({{"Id", ftInteger, 0, "Id", 0},
                    {"Produto_Id", ftInteger, 0, "Produto_Id", 0},
                    {"Codigo", ftString, 6, "Código", 7},
                    {"Descricao", ftString, 30, "Descrição", 25},
                    {"Empresa", ftString, 8, "Empresa", 8},
                    {"Modelo", ftString, 8, "Modelo", 8},
                    {"Serie", ftString, 5, "Série", 5},
                    {"NumeroInicial", ftInteger, 0, "Nº inicial", 7},
                    {"NumeroFinal", ftInteger, 0, "Nº final", 7},
                    {"DataValidade", ftDate, 0, "Validade", 10},
                    {"Extraviado", ftBoolean, 0, "Extraviado", 0}});
    for (const char* oculto : {"Id", "Produto_Id", "Extraviado"})
        cdsItem->FieldByName(QLatin1String(oculto)).setVisible(false);
}

void TFBaseRemessaEstoqueRec::ParametrosRemessa(SqlBinds&) const {}

void TFBaseRemessaEstoqueRec::Filtrar(int Remessa_Id)
{
    FFiltro_Id = Remessa_Id;
}

void TFBaseRemessaEstoqueRec::AtualizarRemessas()
{
    dtsRemessa->setDataSet(nullptr);
    QRemessa.reset();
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
    cdsItem->EmptyDataSet();
    FMostradas.clear();
    const int id = RemessaAtual();
    if (id == 0)
        return;
    FMostradas = CriarRecebimento()->CarregarItens(id);
    for (const TFaixaRecebimento& f : FMostradas) {
        cdsItem->Append();
        cdsItem->FieldByName("Id").setAsInteger(f.Id);
        cdsItem->FieldByName("Produto_Id").setAsInteger(f.Produto_Id);
        cdsItem->FieldByName("Codigo").setAsString(f.Codigo);
        cdsItem->FieldByName("Descricao").setAsString(f.Descricao);
        cdsItem->FieldByName("Empresa").setAsString(f.Empresa);
        cdsItem->FieldByName("Modelo").setAsString(f.Modelo);
        cdsItem->FieldByName("Serie").setAsString(f.Serie);
        cdsItem->FieldByName("NumeroInicial").setAsInt64(f.NumeroInicial);
        cdsItem->FieldByName("NumeroFinal").setAsInt64(f.NumeroFinal);
        if (f.DataValidade.isValid())
            cdsItem->FieldByName("DataValidade").setAsDateTime(TDateTime::fromQDate(f.DataValidade));
        cdsItem->FieldByName("Extraviado").setAsBoolean(f.Extraviado);
        cdsItem->Post();
    }
}

void TFBaseRemessaEstoqueRec::navItemReceberClick()
{
    const int id = RemessaAtual();
    const auto recebimento = CriarRecebimento();
    recebimento->VerificarSelecao(id, FMostradas);
    if (MessageDlgDef(QStringLiteral("Confirma o recebimento da remessa?"), mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (!ExecutarConfSenhaDlg())
        return;
    {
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
