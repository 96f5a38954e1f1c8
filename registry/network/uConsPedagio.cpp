/*
 * Extends the itinerary filter wizard with a result page that lists tolls per section and vehicle
 * type. Moving onto that page validates the inherited filter and then runs CarregarPedagio, which
 * settles the vehicle types, queries the database and copies the rows into the in-memory table
 * cdsTarifa. Moving off it empties the table. FCarregando links the loader to the table's
 * BeforeInsert handler, so that rows can be added during a load and at no other time.
 */
#include "uConsPedagio.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyAmpulheta.h"
#include "KyComCtrls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "Pedagios.h"
#include "uLayoutPagina.h"

#include <QScopeGuard>

// The TMontarDepois base constructor leaves the filter controls unbuilt, so this form can hand its
// own date row to MontarFiltro. The controls of the filter don't exist before that call.
TFConsPedagio::TFConsPedagio(QWidget* AOwner) : TFFiltroItinerarioDlg(AOwner, TMontarDepois{})
{
    setObjectName(QStringLiteral("FConsPedagio"));
    setWindowTitle(QStringLiteral("Consultar pedágio calculado"));
    setBorderStyle(bsSizeable);
    setBorderIcons(biSystemMenu | biMinimize | biMaximize);
    resize(820, 520);
    pagMestre->setTitle(QStringLiteral("Principal"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para filtrar os itinerários e clique em Avançar."));

    // The form's own date takes the place of the authority's validity dates, which stay on the
    // form (the filter still demands one) but hidden.
    MontarFiltro({.TipoVeiculo = {{.Kind = ckDateTimePicker,
                                   .Name = "edtDataVigencia",
                                   .Caption = "Vigência",
                                   .Width = 12,
                                   .Into = &edtDataVigencia}}});
    edtDataVigencia->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cbxDataVigencia->setVisible(false);

    // Created ahead of the result page, whose description takes dtsTarifa as its source.
    cdsTarifa = new TKyClientDataSet(this);
    cdsTarifa->setObjectName(QStringLiteral("cdsTarifa"));
    dtsTarifa = new TKyDataSource(cdsTarifa, this);
    dtsTarifa->setObjectName(QStringLiteral("dtsTarifa"));
    dtsTarifa->setAutoEdit(false);

    // clang-format off
    pagPedagio = MontarPagina(this, {.Name = "pagPedagio", .Title = "Pedágios",
        .Subtitle = "Resultado do valor do pedágio por trecho e veículo.", .Source = dtsTarifa, .Rows = {
            {.Name = "edtLinha_DescricaoPedagio", .Field = "Linha_Descricao", .Caption = "Descrição da linha",
             .ReadOnly = true, .Into = &edtLinha_DescricaoPedagio},
            {.Name = "edtPoderConcedentePedagio", .Caption = "Poder concedente", .Beside = true, .ReadOnly = true,
             .Into = &edtPoderConcedentePedagio},
            {.Name = "edtDataVigenciaPedagio", .Caption = "Vigência", .Width = 12, .Beside = true, .ReadOnly = true,
             .Into = &edtDataVigenciaPedagio},
            {.Kind = ckGrid, .Name = "grdPedagio", .Into = &grdPedagio},
        }});
    // clang-format on
    grdPedagio->setReadOnly(true);
}

void TFConsPedagio::FormCreate()
{
    TFFiltroItinerarioDlg::FormCreate();
    // Has to follow the inherited FormCreate, which sets the flag to true. With false,
    // ValidarFiltro accepts a filter that has neither a line nor a full origin and destination.
    FValidaItinerarioLinha = false;
    edtDataVigencia->setDate(QDate::currentDate());
    Preparar();
}

void TFConsPedagio::Preparar()
{
    TFFiltroItinerarioDlg::Preparar();
    // Linha_Descricao is marked coOculto and appears in the edit bound to it above the grid, so
    // that text follows the current row.
    cdsTarifa->Criar({
        {"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Linha_Codigo", ftString, 5, "Linha", 6},
        {"Linha_Descricao", ftString, 65, nullptr, 0, coOculto},
        {"TipoVeiculo_Descricao", ftString, 15, "Veículo", 14},
        {"SeccInicial_Codigo", ftString, 4, "Origem"},
        {"SeccInicial_Nome", ftString, 30, "Seccionamento origem", 20},
        {"SeccFinal_Codigo", ftString, 4, "Destino"},
        {"SeccFinal_Nome", ftString, 30, "Seccionamento destino", 20},
        {"pedagioIda", ftCurrency, 0, "Pedágio Ida", 12},
        {"pedagioVolta", ftCurrency, 0, "Pedágio Volta", 12},
    });
    for (const char* c : {"pedagioIda", "pedagioVolta"})
        cdsTarifa->FieldByName(c).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Rows come only from the query.
    cdsTarifa->BeforeInsert = [this](DataSet&) {
        // Throwing in BeforeInsert stops the insert before a row exists; CarregarPedagio raises
        // the flag around its own Append calls.
        if (!FCarregando)
            throw EAbort();
    };
}

std::vector<int> TFConsPedagio::BuscarTiposVeiculoLinha()
{
    return TiposVeiculoLinha(DM->Connection, edtLinha_Codigo->Text());
}

void TFConsPedagio::CarregarPedagio()
{
    TAmpulheta ampulheta;
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    const DisabledControls quieto(*cdsTarifa);
    FCarregando = true;
    // Lowers the flag on every way out, including an exception from the query; otherwise the table
    // would go on accepting inserts.
    const auto restaurar = qScopeGuard([this] { FCarregando = false; });
    cdsTarifa->EmptyDataSet();

    // A typed vehicle type becomes a list of one; a blank one is replaced by the types of the
    // line.
    const std::vector<int> tipos =
        edtTipoVeiculo_Id->IsNull() ? BuscarTiposVeiculoLinha() : std::vector<int>{edtTipoVeiculo_Id->AsInteger()};
    // A blank authority is passed as no value rather than as a number. The hidden validity list
    // decides whether a date is sent at all, while the date itself comes from the visible picker.
    TFiltroPedagio filtro{
        .Empresa_Codigo = edtEmpresa_Codigo->Text(),
        .PoderConcedente_Id =
            edtPoderConcedente_Id->IsNull() ? std::nullopt : std::optional(edtPoderConcedente_Id->AsInteger()),
        .Linha_Codigo = edtLinha_Codigo->Text(),
        .SeccInicial_Codigo = edtSeccInicial_Codigo->Text(),
        .SeccFinal_Codigo = edtSeccFinal_Codigo->Text(),
        .DataVigencia = cbxDataVigencia->Text().isEmpty() ? std::nullopt : std::optional(edtDataVigencia->date()),
    };
    if (!tipos.empty()) {
        auto q = ConsultarPedagio(DM->Connection, filtro, tipos);
        for (q->First(); !q->Eof(); q->Next()) {
            cdsTarifa->Append();
            for (const char* c : {"Linha_Codigo", "Linha_Descricao", "TipoVeiculo_Descricao", "SeccInicial_Codigo",
                                  "SeccInicial_Nome", "SeccFinal_Codigo", "SeccFinal_Nome"})
                cdsTarifa->FieldByName(c).setValue(q->FieldByName(c).Value());
            // Copied apart from the loop above, which uses one name for both sides: here the
            // query's field names differ in case from the table's.
            cdsTarifa->FieldByName("pedagioIda").setValue(q->FieldByName("PedagioIda").Value());
            cdsTarifa->FieldByName("pedagioVolta").setValue(q->FieldByName("PedagioVolta").Value());
            cdsTarifa->Post();
        }
    }
    if (!tipos.empty()) {
        cdsTarifa->First();
        edtPoderConcedentePedagio->setText(edtPoderConcedente_Descricao->Text());
        edtDataVigenciaPedagio->setText(DateToStr(TDateTime::fromQDate(edtDataVigencia->date())));
    }
}

void TFConsPedagio::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The inherited handler goes first because it receives ToPage by reference and may change it;
    // a null page ends the handling here.
    TFFiltroItinerarioDlg::AssistenteActivePageChanging(ToPage);
    if (!ToPage)
        return;
    WizardPage* atual = Assistente->activePage();
    if (atual == pagPedagio && ToPage != pagPedagio)
        cdsTarifa->EmptyDataSet();
    // Testing the current page as well keeps a move from the result page to itself from loading
    // again. ValidarFiltro raises at the first bad field, so the query isn't run on an incomplete
    // filter.
    if (ToPage == pagPedagio && atual != pagPedagio) {
        ValidarFiltro();
        CarregarPedagio();
    }
}

TFConsPedagio* ExibirConsPedagio()
{
    return ShowForm<TFConsPedagio>(nullptr);
}
