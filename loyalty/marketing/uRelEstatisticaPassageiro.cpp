/*
 * Runs a wizard that shows, per selling agency, how complete the passenger data is, and opens two
 * listings for the agency of the selected row. EntrarResultado checks the period, loads the
 * statistics into cdsDados and writes the period into the page's subtitle. Listar takes the agency
 * from the current row and the period from the pickers, loads cdsListagem, logs the access and
 * shows the dialog. The two datasets are separate, so opening a listing leaves the statistics and
 * their selected row in place.
 */
#include "uRelEstatisticaPassageiro.h"

#include "DataModule.h"
#include "Demonstrativos.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridComandos.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "RelMarketing.h"
#include "Wizard.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"

namespace {
// Shared by the statistics query and both listings, so the waiting text is the same for all of
// them.
const QString SAguardeEstatistica = QStringLiteral("Aguarde enquanto o sistema busca os dados...");
}

TFRelEstatisticaPassageiro::TFRelEstatisticaPassageiro(QWidget* AOwner) : TFBaseDemonstrativo(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelEstatisticaPassageiro"));
    setWindowTitle(QStringLiteral("Relatório de estatísticas de dados de passageiros"));
    resize(760, 520);
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros necessários e clique em Avançar para gerar o relatório.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8,
                              .OnButtonClick = evento([this] {
                                  // A cancelled search leaves the code and name untouched.
                                  TSeccionamento s;
                                  if (!GetBusca().SeccionamentoAgencia(s, true))
                                      return;
                                  edtAgencia_Codigo->setText(s.Codigo);
                                  edtAgencia_Nome->setText(s.Nome);
                                  // Code and name both come from the search, so the field is
                                  // marked as validated to spare the lookup in
                                  // edtAgencia_CodigoValidate.
                                  edtAgencia_Codigo->setValidated(true);
                              }),
                              .StrZero = 4, .OnValidate = evento([this] { edtAgencia_CodigoValidate(); }),
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                           .Default = TDateTime::today(), .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
                           .Default = TDateTime::today(), .Into = &edtDataFinal}),
            LinhasCodigoNome({.Name = "edtUF_Sigla", .Caption = "UF", .Width = 5,
                              .OnButtonClick = evento([this] {
                                  TUF u;
                                  if (!GetBusca().UF(u))
                                      return;
                                  edtUF_Sigla->setText(u.Sigla);
                                  // The search fills only the abbreviation; validating it brings
                                  // the name through edtUF_SiglaValidate.
                                  edtUF_Sigla->Validate();
                              }),
                              .CharCase = ecUpperCase, .OnValidate = evento([this] { edtUF_SiglaValidate(); }),
                              .Into = &edtUF_Sigla},
                             "edtUF_Nome", &edtUF_Nome),
        })});
    // clang-format on
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    // Created here because no wizard page shows this dataset: it goes only to the listing dialog.
    // The form is its parent and deletes it.
    cdsListagem = new TKyClientDataSet(this);
    cdsListagem->setObjectName(QStringLiteral("cdsListagem"));
    TKywwDBNavigator* navDados = nullptr;
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Demonstrativo",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsDados,
               .Rows = {{.Kind = ckNavigator, .Name = "navDados", .Buttons = {nbsCustom}, .Into = &navDados},
                        {.Kind = ckGrid, .Name = "cxGridDados", .Into = &cxGridDados}}});
    PaginasResultado = {pagResultado};
    // Both buttons call Listar, and the flag alone selects the listing. The result it returns is
    // not used here.
    navPassagens = BotaoNavegador(navDados, {.Name = "navPassagens",
                                             .Caption = "Passagens",
                                             .Icon = QStyle::SP_FileDialogDetailedView,
                                             .OnClick = [this] { Listar(false); }});
    navNovosCadastros = BotaoNavegador(navDados, {.Name = "navNovosCadastros",
                                                  .Caption = "Novos cadastros",
                                                  .Icon = QStyle::SP_FileDialogNewFolder,
                                                  .OnClick = [this] { Listar(true); }});
    popDados = ComandosGrade(*cxGridDados, "popDados", nullptr, feQuatro);
}

void TFRelEstatisticaPassageiro::FormShow()
{
    // The base class prepares the form first; the dates are set afterwards, so each showing starts
    // with today's period whatever the pickers held before.
    TFBaseDemonstrativo::FormShow();
    edtDataInicial->setDate(TDateTime::today());
    edtDataFinal->setDate(TDateTime::today());
}

void TFRelEstatisticaPassageiro::edtAgencia_CodigoValidate()
{
    // A code the user may not see, or of no section, leaves the name empty without a message.
    const QString codigo = edtAgencia_Codigo->Text().trimmed();
    // The lookup is skipped for an empty code, which simply clears the name.
    edtAgencia_Nome->setText(codigo.isEmpty() ? QString() : DM->Seccionamento_Nome(codigo, true));
}

void TFRelEstatisticaPassageiro::edtUF_SiglaValidate()
{
    edtUF_Nome->setText(NomeUF(DM->Connection, edtUF_Sigla->Text()));
}

// Uses the pickers' own text, so the dates read exactly as on the parameter page. The result
// page's subtitle and the listing dialog both take the period from here.
QString TFRelEstatisticaPassageiro::TextoPeriodo() const
{
    return QStringLiteral("Período de ") + edtDataInicial->Text() + QStringLiteral(" até ") + edtDataFinal->Text();
}

void TFRelEstatisticaPassageiro::EntrarResultado(WizardPage*)
{
    // The 30-day limit applies even when an agency is given. The check precedes the detaching
    // below, so a rejected period keeps the previous result on the page.
    if (const TFalhaPeriodo f = VerificarPeriodoDemonstrativo(edtDataInicial->Date(), edtDataFinal->Date(), 30))
        RaiseControlError(edtDataInicial, f.Mensagem);
    dtsDados->setDataSet(nullptr);
    Aguardar(SAguardeEstatistica, [this] {
        // The braces fill TParametrosEstatistica by position: start, end, agency, state.
        // Reordering its fields would swap the two codes without a compile error, as both are
        // strings.
        CarregarEstatisticaPassageiro(
            DM->Connection,
            {edtDataInicial->Date(), edtDataFinal->Date(), edtAgencia_Codigo->Text(), edtUF_Sigla->Text()}, *cdsDados);
    });
    dtsDados->setDataSet(cdsDados);
    // Set after the load, so a query that raises does not put the new period over a page without
    // its rows.
    pagResultado->setSubtitle(TextoPeriodo());
}

bool TFRelEstatisticaPassageiro::Listar(bool NovosCadastros)
{
    // Without a loaded row there is no agency to list, and false tells the caller that nothing was
    // opened.
    if (!cdsDados->Active() || cdsDados->IsEmpty())
        return false;
    // The agency comes from the selected row and not from the parameter field, which may be empty.
    // Only the first four characters are taken, the width of an agency code here: a value starting
    // with 0123 filters by 0123. The state stays empty because the agency already decides the
    // rows.
    const TParametrosEstatistica p{edtDataInicial->Date(),
                                   edtDataFinal->Date(),
                                   cdsDados->FieldByName(QStringLiteral("AgenciaEmitente")).AsString().left(4),
                                   {}};
    // The lambda holds p and the flag by reference, so the load has to finish before Aguardar
    // returns; the dialog below also needs the filled dataset.
    Aguardar(SAguardeEstatistica, [&] {
        if (NovosCadastros)
            CarregarNovosCadastros(DM->ConnectionLeitura, p, *cdsListagem);
        else
            CarregarPassagensAgencia(DM->ConnectionLeitura, p, *cdsListagem);
    });
    // The listing shows named persons: its access is logged before it shows, and a failed log
    // row keeps it from showing.
    DM->LogSistemaLGPD(0, QString::fromUtf8(SSistemaLGPDDemonstrativo), QString::fromUtf8(SOperacaoLGPDDemonstrativo),
                       windowTitle()
                           + (NovosCadastros ? QStringLiteral(" / Novos cadastros") : QStringLiteral(" / Passagens")));
    const QString subtitulo = NovosCadastros
                                  ? QStringLiteral("Listagem de novos cadastros feitos pela agência selecionada.")
                                  : QStringLiteral("Listagem de passagens com filtro pela agência selecionada. ");
    // The dialog is 40 pixels smaller than the form in both directions, so at the initial 760 by
    // 520 it measures 720 by 480. The carriage return puts the period on a second line under the
    // description.
    ConsultaDlg(cdsListagem, width() - 40, height() - 40,
                NovosCadastros ? QStringLiteral("Novos cadastros") : QStringLiteral("Passagens"),
                subtitulo + QLatin1Char('\r') + TextoPeriodo());
    // True means the dialog was opened; a ticket listing without rows also gets here.
    return true;
}

TFRelEstatisticaPassageiro* ExibirRelEstatisticaPassageiro()
{
    return ShowForm<TFRelEstatisticaPassageiro>(nullptr);
}
