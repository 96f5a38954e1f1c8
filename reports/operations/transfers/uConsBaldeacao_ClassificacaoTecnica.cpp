/*
 * A wizard lists transfers whose technical classification is pending and opens the classification
 * of the current row. Moving to the result page validates the filters, copies them into FUltimos
 * and fills the in-memory dataset cdsDados, which feeds the grid. Classifying a row reloads from
 * FUltimos and not from the controls, so the list keeps the search that produced it. The departure
 * time has its own trip lookup, which fills both the time and the line.
 */
#include "uConsBaldeacao_ClassificacaoTecnica.h"

#include "ConsultaBaldeacao.h"
#include "DataModule.h"
#include "Exception.h"
#include "FiltrosTransito.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyTextoRegistros.h"
#include "KywwDBNavigator.h"
#include "uBaldeacaoItemClassificacaoDlg.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLocalizarViagemDlg.h"

#include <QBoxLayout>
#include <QLabel>

using namespace filtrosTransito;

TFConsBaldeacao_ClassificacaoTecnica::TFConsBaldeacao_ClassificacaoTecnica(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsBaldeacao_ClassificacaoTecnica"));
    setWindowTitle(QStringLiteral("Consulta pendências de classificação técnica para as baldeações"));
    setMinimumSize(800, 575);
    resize(900, 600);
    MontarParametros();
    MontarResultado();
}

// The controls are created first, which fills the edit pointers that the links and the click
// handler at the end depend on.
void TFConsBaldeacao_ClassificacaoTecnica::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Consulta pendências de classificação técnica para as baldeações."));
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});
    // clang-format off
    MontarControles(pagMestre, {
        {.Kind = ckGroup, .Caption = "  Data da baldeação  ", .Width = 28, .Rows = LinhasPeriodo(
            {.Name = "edtDataOperacao_Inicial", .Into = &edtDataOperacao_Inicial},
            {.Name = "edtDataOperacao_Final", .Into = &edtDataOperacao_Final})},
        {.Kind = ckGroup, .Caption = "  Vizo de viagem  ", .Width = 26, .Beside = true, .Rows = {
            {.Name = "edtVizoViagemInicial", .Caption = "Número inicial", .Width = 10, .DataType = dtInteger,
             .Into = &edtVizoViagemInicial},
            {.Name = "edtVizoViagemFinal", .Caption = "Número final", .Width = 10, .Beside = true,
             .DataType = dtInteger, .Into = &edtVizoViagemFinal},
        }},
        {.Kind = ckGroup, .Caption = "  Veículo  ", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtVeiculo_Codigo", .Caption = "Código", .Width = 8,
             .Into = &edtVeiculo_Codigo},
            LinhaLeitura({.Name = "edtVeiculo_Placa", .Caption = "Placa", .Width = 10, .Beside = true,
                .Into = &edtVeiculo_Placa}),
            LinhaLeitura({.Name = "edtVeiculo_Empresa", .Caption = "Empresa", .Width = 25, .Beside = true,
                .Into = &edtVeiculo_Empresa}),
        }},
        {.Kind = ckGroup, .Rows = JuntarLinhas({
            {{.Kind = ckComboEdit, .Name = "edtHorario", .Caption = "Horário", .Width = 9, .DataType = dtTime,
              .DisplayFormat = "hh:nn:ss", .Into = &edtHorario}},
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .Beside = true,
                              .StrZero = 5, .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            LinhasCodigoNome({.Name = "edtMotivoBaldeacao_Id", .Caption = "Motivo baldeação", .Width = 6,
                              .DataType = dtInteger, .Into = &edtMotivoBaldeacao_Id},
                             "edtMotivoBaldeacao_Descricao", &edtMotivoBaldeacao_Descricao),
            {LinhaSimNao({.Name = "cbxEmTrecho", .Caption = "Em trecho?", .Width = 6, .Beside = true,
                          .Into = &cbxEmTrecho}, true)},
        })},
    });
    // clang-format on
    LigarCodigo(edtVeiculo_Codigo, {edtVeiculo_Placa, edtVeiculo_Empresa}, LigacaoVeiculoBaldeacao());
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, LigacaoLinhaBaldeacao());
    LigarCodigo(edtMotivoBaldeacao_Id, {edtMotivoBaldeacao_Descricao}, LigacaoMotivoBaldeacao(true));
    // The time's button is wired by hand instead of through LigarCodigo, because choosing a trip
    // sets two filters, the time and the line.
    edtHorario->OnButtonClick = [this](QObject*) { edtHorarioButtonClick(); };
}

// The dataset and its source are prepared once, here; later searches refill the same dataset, so
// the grid's binding does not have to be renewed.
void TFConsBaldeacao_ClassificacaoTecnica::MontarResultado()
{
    using K = TKyJvWizardButtonKind;
    // Has to come first: cdsDados starts out null, is handed over here, and is dereferenced on the
    // next line.
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    PrepararPendenciasClassificacao(*cdsDados);
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Resultado",
               .Subtitle = "Resultado da pesquisa para as pendências de classificação técnica para as baldeações.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsDados,
               .Rows = {
                   {.Kind = ckNavigator, .Name = "navClassificacaoTecnica", .Into = &navClassificacaoTecnica},
                   {.Kind = ckGrid, .Name = "grdViagem", .Into = &grdViagem},
                   {.Kind = ckLabel,
                    .Name = "pnlTotaRegistros",
                    .Caption = "Nenhum registro encontrado",
                    .Into = &pnlTotaRegistros},
               }});
    // Runs before the classification button is added, so it hides just the buttons the navigator
    // starts with.
    for (int i = 0; i < navClassificacaoTecnica->ButtonCount(); ++i)
        navClassificacaoTecnica->Buttons(i)->setVisible(false);
    navClassificacaoTecnicaClassificacaoTecnica = BotaoNavegador(
        navClassificacaoTecnica, {.Name = "navClassificacaoTecnicaClassificacaoTecnica",
                                  .Caption = "Classificação técnica",
                                  .Icon = QStyle::SP_FileDialogDetailedView,
                                  .TextBeside = true,
                                  .OnClick = [this] { navClassificacaoTecnicaClassificacaoTecnicaClick(); }});
    grdViagem->setReadOnly(true);
    // The font is changed on a copy, which has no effect on the label until it is set back.
    QFont f = pnlTotaRegistros->font();
    f.setBold(true);
    pnlTotaRegistros->setFont(f);
    // The programmed changes are listed in red and not counted.
    grdViagem->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        // The row being painted need not be the record under the cursor, so the reason is read by
        // row position, without moving the cursor. A negative row keeps the default colour.
        const int r = g.DrawnRow();
        if (r >= 0
            && TrocaVeiculoProgramada(
                cdsDados->ViewValue(r, cdsDados->FieldByName("Baldeacao_MotivoDescricao")).toString()))
            fonte = Qt::red;
    };
}

// Each period error is raised against a date's editor, so the message is tied to a control. The
// blank checks come first because the comparison needs both dates.
void TFConsBaldeacao_ClassificacaoTecnica::ValidarPeriodo()
{
    const QString vazio = QStringLiteral("O campo '%s' não pode ficar em branco.");
    if (edtDataOperacao_Inicial->IsNull())
        RaiseControlErrorFmt(edtDataOperacao_Inicial->Editor(), vazio, {Variant(QStringLiteral("Data inicial"))});
    if (edtDataOperacao_Final->IsNull())
        RaiseControlErrorFmt(edtDataOperacao_Final->Editor(), vazio, {Variant(QStringLiteral("Data final"))});
    // Only the date parts are compared and equal dates pass: from the 10th to the 10th is a valid
    // one-day period, from the 10th to the 9th is refused.
    if (edtDataOperacao_Final->AsDate().datePart() < edtDataOperacao_Inicial->AsDate().datePart())
        RaiseControlErrorFmt(edtDataOperacao_Inicial->Editor(), QStringLiteral("Período inválido."), {});
    // The list mixes TKyComboEdit and TKyEdit pointers, and a braced list in a range loop needs a
    // single element type, hence the casts.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtVeiculo_Codigo), static_cast<TKyEdit*>(edtLinha_Codigo),
                       static_cast<TKyEdit*>(edtMotivoBaldeacao_Id), static_cast<TKyEdit*>(edtHorario),
                       edtVizoViagemInicial, edtVizoViagemFinal})
        e->Validate();
}

// A blank date-independent filter such as the trip numbers, the time or the reason is not assigned
// at all, so the struct's own default stands. The text codes are copied even when empty.
TParametrosPendenciaClassificacao TFConsBaldeacao_ClassificacaoTecnica::Parametros() const
{
    TParametrosPendenciaClassificacao p;
    p.DataInicial = edtDataOperacao_Inicial->AsDate();
    p.DataFinal = edtDataOperacao_Final->AsDate();
    if (!edtVizoViagemInicial->IsNull())
        p.VizoViagem_Inicial = edtVizoViagemInicial->AsInteger();
    if (!edtVizoViagemFinal->IsNull())
        p.VizoViagem_Final = edtVizoViagemFinal->AsInteger();
    p.Veiculo_Codigo = edtVeiculo_Codigo->Text().trimmed();
    if (!edtHorario->IsNull())
        p.HoraSaida = edtHorario->AsTime();
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    if (!edtMotivoBaldeacao_Id->IsNull())
        p.MotivoBaldeacao_Id = edtMotivoBaldeacao_Id->AsInteger();
    p.EmTrecho = SimNao(cbxEmTrecho);
    return p;
}

// Reads with the stored FUltimos, so edits made to the controls since the last search have no
// effect on a reload.
void TFConsBaldeacao_ClassificacaoTecnica::CarregarDados()
{
    // Captured by reference and filled inside the wait call, so the label can be written only
    // after that call. The number comes from the loader, not from the dataset's row count, and the
    // two can differ when programmed changes are listed.
    int n = 0;
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        n = CarregarPendenciasClassificacao(*cdsDados, DM->ConnectionLeitura, FUltimos);
    });
    pnlTotaRegistros->setText(TextoRegistrosEncontrados(n));
}

// Does nothing on an empty list, where there is no current record to take Baldeacao_Id from. The
// reload happens whatever was done in the classification, even if nothing was changed. When the
// last pending row leaves, the page stays with an empty grid, because the "no records" exception
// belongs to the page change and not to the load.
void TFConsBaldeacao_ClassificacaoTecnica::navClassificacaoTecnicaClassificacaoTecnicaClick()
{
    if (cdsDados->IsEmpty())
        return;
    ExibirClassificacaoTecnica(cdsDados->FieldByName("Baldeacao_Id").AsInteger());
    // What was classified leaves the list.
    CarregarDados();
}

// Lets the user choose a trip, then reads that trip's line code and departure time from the
// database and puts them into the two filters together.
void TFConsBaldeacao_ClassificacaoTecnica::edtHorarioButtonClick()
{
    TViagem v;
    // With a blank initial date the lookup receives a default TDateTime. The line code typed so
    // far is passed along as well.
    const TDateTime data = edtDataOperacao_Inicial->IsNull() ? TDateTime() : edtDataOperacao_Inicial->AsDate();
    // When no trip is chosen the time is cleared, while the line stays as it was typed.
    if (!LocalizarViagemPorLinha(v, edtLinha_Codigo->Text().trimmed(), QString(), data)) {
        edtHorario->setText(QString());
        return;
    }
    auto q = KyOpenQuery(DM->ConnectionLeitura, QStringLiteral(R"(
        SELECT Linha.Codigo AS Linha_Codigo, Viagem.HoraSaida
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Viagem.Id = :Id)"),
                         {{"Id", v.Id}});
    // The inner joins give no row when the trip, its schedule or its line is not found; both edits
    // then keep their contents.
    if (q->IsEmpty())
        return;
    edtLinha_Codigo->setText(q->FieldByName("Linha_Codigo").AsString());
    edtHorario->setAsTime(q->FieldByName("HoraSaida").AsDateTime());
    // The time was just read from the database, so it is marked as already validated.
    edtHorario->setValidated(true);
    // The line gets the opposite treatment: the flag is cleared so that Validate runs for the new
    // code and its description is refreshed.
    edtLinha_Codigo->setValidated(false);
    edtLinha_Codigo->Validate();
}

// Acts only when the result page is being entered from another page; other moves end after the
// base class has run.
void TFConsBaldeacao_ClassificacaoTecnica::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage != pagResultado || Assistente->activePage() == pagResultado)
        return;
    // Validation comes before the assignment, so a rejected filter leaves FUltimos with the last
    // accepted search.
    ValidarPeriodo();
    FUltimos = Parametros();
    CarregarDados();
    // Tested after the load, so by now the rows of the previous search are already gone and the
    // count label has been rewritten. The exception then interrupts the page change with the
    // message.
    if (cdsDados->IsEmpty())
        throw EInformation(QStringLiteral("Nenhum registro encontrado."));
}

TFConsBaldeacao_ClassificacaoTecnica* ExibirConsBaldeacao_ClassificacaoTecnica()
{
    return ShowForm<TFConsBaldeacao_ClassificacaoTecnica>(nullptr);
}
