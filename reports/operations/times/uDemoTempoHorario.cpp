/*
 * Builds the performance and effectiveness form, runs its report and opens a trip's details from
 * it. The controls are read in one place, Parametros, which serves both the full report and the
 * stop-by-stop list of a single trip. A run detaches both grids, processes, sets the percentage
 * formats, attaches the grids again and then refreshes the trips and buttons. Cell colours are
 * added on top of the handlers the grids already had. The two trip buttons follow the current trip
 * row through HabilitarControles, and their click handlers repeat the same test.
 */
#include "uDemoTempoHorario.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uAreaTrabalho.h"
#include "uCargaDemonstrativo.h"
#include "uConsCarroTransito.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"

#include <QStyle>

TFDemoTempoHorario::TFDemoTempoHorario(QWidget* AOwner) : TFBaseDemoHorario(AOwner)
{
    setObjectName(QStringLiteral("FDemoTempoHorario"));
    setWindowTitle(QStringLiteral("Demonstrativo de desempenho e efetividade"));
    // Takes the initial state as an argument because the boxes differ: the three situations start
    // unmarked, while departures and arrivals and the inactive-section compensation start marked.
    const auto marca = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool ao, bool marcado) {
        return TKyLayoutRow{
            .Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = ao, .Default = marcado, .Into = into};
    };
    // clang-format off
    MontarProprios({
        {.Kind = ckRadioGroup, .Name = "rdgFiltroViagem", .Caption = "  Considerar viagens  ", .Stretch = 0,
         .Items = {"Adiantadas", "Atrasadas"}, .Default = 0, .OnChange = [this](QObject*) { rdgFiltroViagemClick(); },
         .Into = &rdgFiltroViagem},
        {.Kind = ckRadioGroup, .Name = "rdgFiltroViagemAtrasadas", .Caption = "  Considerar filtros  ", .Stretch = 0,
         .Beside = true, .Items = {"Efetividade", "Compensação", "Inconformidade"}, .Default = 0,
         .Into = &rdgFiltroViagemAtrasadas},
        {.Kind = ckGroup, .Caption = "  Situações da viagem  ", .Beside = true, .Rows = {
            marca("chkViagemConcluida", "Concluída", &chkViagemConcluida, false, false),
            marca("chkViagemBloqueada", "Bloqueada", &chkViagemBloqueada, true, false),
            marca("chkViagemCancelada", "Cancelada", &chkViagemCancelada, true, false)}},
        {.Kind = ckGroup, .Caption = "  Modalidade  ", .Stretch = 0, .Rows = {
            {.Kind = ckComboBox, .Name = "cbxOperacao_Tipo", .Caption = "Tipo de operação", .Width = 12,
             .Items = {"", "Próprios", "Terceiros"}, .Style = csDropDownList, .Default = -1,
             .Into = &cbxOperacao_Tipo}}},
        {.Kind = ckGroup, .Caption = "  Filtros extras  ", .Beside = true, .Rows = {
            marca("chkConsiderar_PartidasChegadas", "Considerar partidas e chegadas",
                  &chkConsiderar_PartidasChegadas, false, true),
            marca("chkConsiderar_EfetividadeAgencia", "Considerar efetividade de agências",
                  &chkConsiderar_EfetividadeAgencia, true, false),
            marca("chkConsiderar_CompensacaoSeccInativos", "Considerar compensação de seccionamentos inativos",
                  &chkConsiderar_CompensacaoSeccInativos, false, true)}},
    });
    // clang-format on
    MontarDemo("Dados do demonstrativo de desempenho e efetividade");
    // The trip registry is not opened from here.
    navViagemDetalhes->setVisible(false);
    // Both buttons sit in the trip navigator and depend on a current trip; HabilitarControles
    // switches them together.
    navViagemTempos = BotaoNavegador(navViagem, {.Name = "navViagemTempos",
                                                 .Caption = "Tempos trecho a trecho",
                                                 .Icon = QStyle::SP_FileDialogDetailedView,
                                                 .Hint = "Tempos trecho a trecho",
                                                 .TextBeside = true,
                                                 .OnClick = [this] { navViagemTemposClick(); }});
    navCarroEmTransito = BotaoNavegador(navViagem, {.Name = "navCarroEmTransito",
                                                    .Caption = "Detalhes do carro em trânsito",
                                                    .Icon = QStyle::SP_FileDialogContentsView,
                                                    .TextBeside = true,
                                                    .OnClick = [this] { navCarroEmTransitoClick(); }});
    // Matches the initial choice, "Adiantadas" at index 0; the second filter opens up only for
    // "Atrasadas", in rdgFiltroViagemClick.
    rdgFiltroViagemAtrasadas->setEnabled(false);
    // The capture copies the handler in place before the assignment replaces it, so the earlier
    // colouring still runs, and runs first. What is set afterwards wins over it.
    grdHorario->OnGetColor = [prev = grdHorario->OnGetColor, this](TKyDBGrid& g, const Field& f, QColor& fundo,
                                                                   QColor& fonte) {
        if (prev)
            prev(g, f, fundo, fonte);
        // The value is read at the row being painted, not at the dataset's cursor, which stays on
        // the selected schedule. A negative row has no record behind it and keeps the colours it
        // has.
        const int r = g.DrawnRow();
        if (r >= 0 && f.FieldName() == QLatin1String("Erros") && cdsHorario->ViewValue(r, f).toInt() > 0)
            fonte = Qt::red;
    };
    grdViagem->OnGetColor = [prev = grdViagem->OnGetColor, this](TKyDBGrid& g, const Field& f, QColor& fundo,
                                                                 QColor& fonte) {
        if (prev)
            prev(g, f, fundo, fonte);
        const int r = g.DrawnRow();
        // One prefix test covers the whole family of error columns, so a new field named with
        // "Erro_" is coloured without a change here. With a count of 2 the cell turns green with
        // black text; with 0 it keeps the colours of the earlier handler.
        if (r >= 0 && f.FieldName().startsWith(QLatin1String("Erro_")) && cdsViagem->ViewValue(r, f).toInt() > 0) {
            fundo = QColor(192, 220, 192);
            fonte = Qt::black;
        }
    };
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    CentrarNaAreaDeTrabalho(this);
}

TFDemoTempoHorario::~TFDemoTempoHorario() = default;

void TFDemoTempoHorario::Preparar()
{
    // The base step runs first, then the report's own preparation gets the same Demo() that
    // ProcessarDemonstrativo later passes on.
    TFBaseDemoHorario::Preparar();
    PrepararTempoHorario(Demo());
}

// Goes back to index 0, "Efetividade", on every change in either direction. A choice such as
// "Inconformidade" therefore does not survive a switch to "Adiantadas" and back, and Parametros
// never picks up a leftover value from the disabled group.
void TFDemoTempoHorario::rdgFiltroViagemClick()
{
    rdgFiltroViagemAtrasadas->setEnabled(rdgFiltroViagem->ItemIndex() == 1);
    rdgFiltroViagemAtrasadas->setItemIndex(0);
}

void TFDemoTempoHorario::HabilitarControles()
{
    TFBaseDemoHorario::HabilitarControles();
    // Until the constructor has created the buttons there is nothing to switch, so a call made
    // while the form is still being built ends here. One test serves for both, as
    // navCarroEmTransito is created right after this one.
    if (!navViagemTempos)
        return;
    // The stops are of one trip: with no trip row current there is nothing to list.
    const bool viagem = cdsViagem->Active() && !cdsViagem->IsEmpty() && !cdsViagem->FieldByName("Viagem_Id").IsNull();
    navViagemTempos->setEnabled(viagem);
    navCarroEmTransito->setEnabled(viagem);
}

void TFDemoTempoHorario::ValidarParametros()
{
    VerificarComuns(true);
}

TParametrosTempoHorario TFDemoTempoHorario::Parametros() const
{
    TParametrosTempoHorario p;
    // Copies the shared filters into the base part of the structure; the assignments below then
    // replace each of this form's own options with what the controls hold.
    static_cast<TParametrosDemoHorario&>(p) = ParametrosComuns();
    p.Concluida = chkViagemConcluida->isChecked();
    p.Bloqueada = chkViagemBloqueada->isChecked();
    p.Cancelada = chkViagemCancelada->isChecked();
    p.PartidasChegadas = chkConsiderar_PartidasChegadas->isChecked();
    p.FiltroViagem = rdgFiltroViagem->ItemIndex();
    // An index of -1, meaning nothing selected, becomes 0, which is the first filter.
    p.FiltroAtrasadas = qMax(0, rdgFiltroViagemAtrasadas->ItemIndex());
    p.EfetividadeAgencia = chkConsiderar_EfetividadeAgencia->isChecked();
    p.CompensacaoSeccInativos = chkConsiderar_CompensacaoSeccInativos->isChecked();
    // The combo starts at -1 and its item 0 is blank; both end up as 0, any fleet. "Próprios"
    // gives 1 and "Terceiros" gives 2, the numbering TOpcoesTrechos expects.
    p.Operacao = qMax(0, cbxOperacao_Tipo->ItemIndex());
    return p;
}

void TFDemoTempoHorario::ProcessarDemonstrativo()
{
    // The grids are detached so that they do not follow the datasets while these are being filled;
    // religar must run on every way out, or the grids would stay empty.
    grdHorario->setDataSource(nullptr);
    grdViagem->setDataSource(nullptr);
    const auto religar = [this] {
        grdHorario->setDataSource(dtsHorario);
        grdViagem->setDataSource(dtsViagem);
    };
    try {
        ProcessarTempoHorario(Demo(), DM->ConnectionLeitura, Parametros());
    } catch (...) {
        // Attaches the grids before passing the error on, so a failed or interrupted run leaves
        // the form usable for the next one.
        religar();
        throw;
    }
    // FindField with a null test lets the run go on when one of these columns is not in the
    // dataset. The formats are set before the grids are attached, so the first painting already
    // uses them.
    for (const char* f : {"Ef_Percurso", "Ef_Agencia", "Efetividade"})
        if (Field* c = cdsViagem->FindField(QLatin1String(f)))
            c->setDisplayFormat(QStringLiteral("#,##0.00%"));
    religar();
    // The trips are brought in line with the current schedule first; the buttons come last because
    // their state depends on the trip row that results.
    cdsHorarioAfterScroll();
    HabilitarControles();
}

void TFDemoTempoHorario::navViagemTemposClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty() || cdsViagem->FieldByName("Viagem_Id").IsNull())
        return;
    SqlBinds binds;
    // A trip id above 0 narrows the per-stop query to that trip, while the other options still
    // come from the form's controls at the moment of the click.
    const QString sql = MontarSQLTrechos(Parametros(), cdsViagem->FieldByName("Viagem_Id").AsInteger(), binds);
    auto q = AbrirDemonstrativo(DM->ConnectionLeitura, sql, binds, {.Cancelar = false, .ExigirRegistros = true});
    // These columns serve as keys or repeat what the trip row already tells. Hiding works by
    // exclusion: a column added to the query later shows up in the dialog unless it is listed
    // here. FieldByName returns a reference, so each name has to exist in the query.
    for (const char* f :
         {"Linha_Id", "Linha_Codigo", "Linha_Tipo", "Viagem_Descricao", "Viagem_Situacao", "Horario_Sentido",
          "Viagem_Id", "Viagem_DataSaida", "Viagem_HoraSaida", "Viagem_Tipo", "Horario_Id", "P_H_Percurso",
          "P_H_Parada", "R_H_Percurso", "R_H_Parada", "ProxParada_PrevTempoChegada", "ProxParada_RealTempoChegada"})
        q->FieldByName(QLatin1String(f)).setVisible(false);
    const struct {
        const char *campo, *rotulo;
        int largura;
        const char* formato;
    } colunas[] = {{"Seccionamento_Codigo", "Código", 8, nullptr},
                   {"Seccionamento_Nome", "Nome", 25, nullptr},
                   {"Itinerario", "Itinerário", 35, nullptr},
                   {"Viagem_KmPercurso", "Km percurso", 12, "#,##0"},
                   {"P_TempoTotal", "Tempo percurso", 12, "#,##0"},
                   {"P_Chegada", "Chegada prevista", 18, nullptr},
                   {"P_Saida", "Saída prevista", 18, nullptr},
                   {"R_Chegada", "Chegada realizada", 18, nullptr},
                   {"R_Saida", "Saída realizada", 18, nullptr},
                   {"P_M_Percurso", "Percurso prev.", 12, "#,##0"},
                   {"P_M_Parada", "Parada prev.", 12, "#,##0"},
                   {"R_M_Percurso", "Percurso real.", 12, "#,##0"},
                   {"R_M_Parada", "Parada real.", 12, "#,##0"},
                   {"D_M_Percurso", "Desvio percurso", 12, "#,##0"},
                   {"D_A_M_Percurso", "Atraso desvio percurso", 12, "#,##0"},
                   {"D_M_Agencia", "Desvio agência", 12, "#,##0"},
                   {"D_A_M_Agencia", "Atraso desvio agência", 12, "#,##0"}};
    // Columns without a format, the texts and the arrival and departure times, get an empty
    // string. The others use "#,##0", which shows 1234 with a thousands separator and no decimals.
    for (const auto& c : colunas)
        SetFieldDisplay(*q, QLatin1String(c.campo), QString::fromUtf8(c.rotulo), c.largura,
                        c.formato ? QLatin1String(c.formato) : QString());
    // The dialog receives a bare pointer; q keeps ownership and has to live until the call
    // returns.
    ConsultaDlg(q.get(), 800, 500, QStringLiteral("Tempos trecho a trecho"),
                QStringLiteral("Lista todos os seccionamentos que fazem parte da viagem trecho a trecho."));
}

void TFDemoTempoHorario::navCarroEmTransitoClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty() || cdsViagem->FieldByName("Viagem_Id").IsNull())
        return;
    const QString linha = cdsViagem->FieldByName("Linha_Codigo").AsString();
    // The line's description is looked up by its code through the data module instead of being
    // read from the trip row. Date and time come from two fields, each giving only its own part.
    AbrirConsCarroTransito(linha, DM->Linha_Descricao(linha), cdsViagem->FieldByName("Horario_Sentido").AsString(),
                           cdsViagem->FieldByName("Viagem_DataSaida").AsDateTime().datePart(),
                           cdsViagem->FieldByName("Viagem_HoraSaida").AsDateTime().timePart());
}

TFDemoTempoHorario* ExibirDemoTempoHorario()
{
    return ShowForm<TFDemoTempoHorario>(nullptr);
}
