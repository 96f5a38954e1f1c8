/*
 * Shows the trips that still need an in-transit vehicle entry at one agency and opens other
 * screens from the current row. Rows reach the client dataset cdsDados through
 * PreencherPendencias, either from a query handed in by the caller or from one that
 * CarregarAgencia opens for a chosen section. The grid and the navigator work on that in-memory
 * copy, and the click handlers take their arguments from its current row. FAgencia_Codigo and
 * FAgencia_Nome hold the agency passed on to the typing form, so they have to change together with
 * the agency box and the list.
 */
#include "uConsCarroTransitoPendente.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "PendenciasCarroTransito.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsCarroTransito.h"
#include "uConsultaDlg.h"
#include "uDigitacaoCarroTransito.h"
#include "uLayoutPagina.h"
#include "uMenuPrincipal.h"

#include <QLabel>

// Builds the window with an empty list; the rows come later, from PreencherPendencias. The order
// matters: the dataset must exist before the data source, the data source before the page that
// binds to it, and the page before the navigator buttons and the agency box are used.
TFConsCarroTransitoPendente::TFConsCarroTransitoPendente(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsCarroTransitoPendente"));
    setWindowTitle(QStringLiteral("Informação"));
    resize(820, 480);
    Preparar();
    dtsDados = new TKyDataSource(cdsDados, this);
    dtsDados->setAutoEdit(false);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Digitação de carro em trânsito pendente",
        .Subtitle = "Esta agência/agente estão obrigados a solucionarem as digitações de carro em trânsito pendentes"
                    " abaixo.",
        .VisibleButtons = {K::Cancel}, .EnabledButtons = {K::Cancel}, .Source = dtsDados, .Rows = {
            {.Kind = ckComboEdit, .Name = "edtAgencia_Descricao", .Caption = "Agência", .Width = 50,
             .OnButtonClick = EventoDe(this, &TFConsCarroTransitoPendente::edtAgencia_DescricaoButtonClick),
             .ReadOnly = true, .Into = &edtAgencia_Descricao},
            {.Kind = ckNavigator, .Name = "navViagem", .Buttons = {nbsFirst, nbsPrior, nbsNext, nbsLast},
             .Into = &navViagem},
            {.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados},
            {.Kind = ckLabel, .Name = "pnlTotaRegistros", .Caption = "0 registros encontrados", .Into = &pnlTotaRegistros},
        }});
    // clang-format on
    grdDados->setReadOnly(true);
    // navViagem is only set once MontarPagina has written it through Into, so the buttons can't be
    // added any earlier.
    navViagemTempos = BotaoNavegador(navViagem, {.Name = "navViagemTempos",
                                                 .Caption = "Trechos obrigados a digitar",
                                                 .Icon = QStyle::SP_FileDialogDetailedView,
                                                 .TextBeside = true,
                                                 .OnClick = [this] { navViagemTemposClick(); }});
    navViagemConsulta = BotaoNavegador(navViagem, {.Name = "navViagemConsulta",
                                                   .Caption = "Consultar digitação de carro",
                                                   .Icon = QStyle::SP_FileDialogContentsView,
                                                   .TextBeside = true,
                                                   .OnClick = [this] { navViagemConsultaClick(); }});
    navViagemDigitacao = BotaoNavegador(navViagem, {.Name = "navViagemDigitacao",
                                                    .Caption = "Realizar digitação de carro",
                                                    .Icon = QStyle::SP_DialogSaveButton,
                                                    .TextBeside = true,
                                                    .OnClick = [this] { navViagemDigitacaoClick(); }});
    // The agency starts as the session's section, which the typing form receives unless another is
    // picked.
    FAgencia_Codigo = GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo"));
    FAgencia_Nome = GetSession().GetAsString(QStringLiteral("Seccionamento_Nome"));
    edtAgencia_Descricao->setText(FAgencia_Codigo + QLatin1Char(' ') + FAgencia_Nome);
    // The box is read-only, so its button is the only way to change the agency here; hiding it
    // keeps users without this permission on their own.
    edtAgencia_Descricao->setButtonVisible(DM->ActionList.Permitido("actVisualizarPendenciaOutraAgencia"));
}

void TFConsCarroTransitoPendente::Preparar()
{
    cdsDados = new TKyClientDataSet(this);
    cdsDados->setObjectName(QStringLiteral("cdsDados"));
    // The hidden columns still have a use: Viagem_Id and Linha_Descricao feed the click handlers.
    // A field renamed here must also be renamed in PreencherPendencias and in those handlers,
    // which look fields up by name.
    cdsDados->Criar({
        {"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Linha_Codigo", ftString, 5, "Linha", 6},
        {"Linha_Descricao", ftString, 65, nullptr, 0, coOculto},
        {"Viagem_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Viagem_Descricao", ftString, 65, "Descrição da viagem", 60},
        {"Viagem_DataSaida", ftDateTime, 0, nullptr, 0, coOculto},
        {"Viagem_HoraSaida", ftDateTime, 0, nullptr, 0, coOculto},
        {"Viagem_Saida", ftDateTime, 0, "Saída", 15},
        {"Horario_Sentido", ftString, 5, "Sentido", 7},
        {"Viagem_Tipo", ftString, 12, "Tp", 1},
        {"Viagem_VizoViagem", ftInteger, 0, "Vizo man.", 10},
        {"Viagem_PrevisaoChegada", ftDateTime, 0, "Previsão chegada", 15},
    });
    for (const char* f : {"Viagem_Saida", "Viagem_PrevisaoChegada"})
        cdsDados->FieldByName(QLatin1String(f)).setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    // Only the displayed text is cut to the first letter, to fit the one-character column; the
    // stored value stays whole.
    cdsDados->FieldByName(QStringLiteral("Viagem_Tipo")).OnGetText = [](const Field& f, QString& texto, bool) {
        texto = f.AsString().left(1);
    };
}

// Reads the query from its first row to the end, whatever its position on entry, and leaves it
// there. An empty query gives an empty list and a count of 0.
void PreencherPendencias(TFConsCarroTransitoPendente* Form, DataSet& Query)
{
    TKyClientDataSet& d = *Form->cdsDados;
    d.EmptyDataSet();
    int n = 0;
    {
        // The inner block limits how long the controls stay disabled: they are released at its
        // closing brace, after the cursor is back on the first row and before the count is shown.
        DisabledControls quieto(d);
        for (Query.First(); !Query.Eof(); Query.Next()) {
            d.Append();
            // These fields have the same name in the query and in the list, so both forms of the
            // query must return them all.
            for (const char* f :
                 {"Linha_Id", "Linha_Codigo", "Linha_Descricao", "Viagem_Id", "Viagem_Descricao", "Viagem_DataSaida",
                  "Viagem_HoraSaida", "Horario_Sentido", "Viagem_Tipo", "Viagem_PrevisaoChegada"})
                d.FieldByName(QLatin1String(f)).setValue(Query.FieldByName(QLatin1String(f)).Value());
            // Copied apart from the loop because the query calls this field Viagem_Vizo.
            d.FieldByName(QStringLiteral("Viagem_VizoViagem")).setValue(Query.FieldByName("Viagem_Vizo").Value());
            const TDateTime data = Query.FieldByName("Viagem_DataSaida").AsDateTime();
            const TDateTime hora = Query.FieldByName("Viagem_HoraSaida").AsDateTime();
            // Joins the date of one field with the time of the other, the time being a fraction of
            // a day. A date of 10/03 and a time of 22:30 (0.9375) give 10/03 22:30; any time held
            // in the date field or date held in the time field is dropped.
            d.FieldByName(QStringLiteral("Viagem_Saida"))
                .setAsDateTime(data.datePart().addDays(hora.timePart().value()));
            d.Post();
            ++n;
        }
        d.First();
    }
    // Only exactly 1 takes the singular, so 0 reads "0 registros encontrados", the same text the
    // label starts with.
    Form->pnlTotaRegistros->setText(
        QString::number(n)
        + (n == 1 ? QStringLiteral(" registro encontrado") : QStringLiteral(" registros encontrados")));
}

void TFConsCarroTransitoPendente::edtAgencia_DescricaoButtonClick()
{
    // When the search returns false, the agency, the box and the list all stay as they were.
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, QStringLiteral("Seccionamento.DigitacaoCarroRequerida"), false))
        return;
    FAgencia_Codigo = s.Codigo;
    FAgencia_Nome = s.Nome;
    edtAgencia_Descricao->setText(s.Codigo + QLatin1Char(' ') + s.Nome);
    CarregarAgencia(s.Id);
}

// Opens the query for the given section and replaces the list while the wait dialog is up.
void TFConsCarroTransitoPendente::CarregarAgencia(int Seccionamento_Id)
{
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        auto q = KyOpenQuery(DM->ConnectionLeitura, SqlCarroTransitoPendente(true),
                             {{"Seccionamento_Id", Seccionamento_Id}});
        if (q->IsEmpty()) {
            // The list and count are cleared before the error is raised, so the previous agency's
            // trips don't remain under the new agency's name.
            cdsDados->EmptyDataSet();
            pnlTotaRegistros->setText(QStringLiteral("0 registros encontrados"));
            RaiseError(QStringLiteral("Nenhum registro encontrado."));
        }
        PreencherPendencias(this, *q);
    });
}

void TFConsCarroTransitoPendente::navViagemTemposClick()
{
    // Without rows there is no current trip to take an id from; the other two buttons have the
    // same guard.
    if (cdsDados->IsEmpty())
        return;
    auto q = AbrirTrechosObrigados(DM->ConnectionLeitura, cdsDados->FieldByName("Viagem_Id").AsInteger());
    ConsultaDlg(q.get(), 790, 470, QStringLiteral("Trechos e tempos da viagem"),
                QStringLiteral("Trechos e tempos previstos e realizados para os seccionamentos da viagem."));
}

void TFConsCarroTransitoPendente::navViagemConsultaClick()
{
    if (cdsDados->IsEmpty())
        return;
    // Splits the joined departure back into the separate date and time the query screen takes:
    // 10/03 22:30 is passed as 10/03 and 22:30.
    const TDateTime saida = cdsDados->FieldByName("Viagem_Saida").AsDateTime();
    AbrirConsCarroTransito(cdsDados->FieldByName("Linha_Codigo").AsString(),
                           cdsDados->FieldByName("Linha_Descricao").AsString(),
                           cdsDados->FieldByName("Horario_Sentido").AsString(), saida.datePart(), saida.timePart());
}

// Identifies the trip by Viagem_VizoViagem, not by the Viagem_Id that the stops query uses.
void TFConsCarroTransitoPendente::navViagemDigitacaoClick()
{
    if (cdsDados->IsEmpty())
        return;
    // The typing opens at the agency whose pending entries are listed.
    AbrirDigitacaoCarroTransito(cdsDados->FieldByName("Viagem_VizoViagem").AsInteger(), false, FAgencia_Codigo,
                                FAgencia_Nome);
}

// Reuses the window if one is already open and creates it otherwise. The list is refilled before
// the window comes to the front, so it appears with the new rows.
TFConsCarroTransitoPendente* ExibirCarroTransitoPendente(DataSet& Query)
{
    auto* form = FindForm<TFConsCarroTransitoPendente>();
    if (!form)
        form = CreateForm<TFConsCarroTransitoPendente>(nullptr);
    PreencherPendencias(form, Query);
    BringFormToFront(form);
    return form;
}
