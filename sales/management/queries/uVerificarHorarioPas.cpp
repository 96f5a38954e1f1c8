/*
 * Builds a two-page wizard that collects search parameters, runs the schedule check over the
 * tickets and lists those it reports. Leaving the parameters page forwards drives the work:
 * AssistenteActivePageChanging validates the input, then VerificarPassagens hands the values from
 * Parametros() and the FPassagem dataset to VerificarHorariosPassagens. The grid of the second
 * page reads that same dataset through dtsPassagem. The progress callback pumps events during the
 * run, so two flags tie the parts together: btnCancelarClick sets FCancelar, which the callback
 * reads, and emExecucao sets FExecutando, which keeps the form from closing.
 */
#include "uLigarCodigo.h"
#include "uVerificarHorarioPas.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>

using namespace parametrosGestao;

TFVerificarHorarioPas::TFVerificarHorarioPas(QWidget* AOwner)
    : TFBaseAssMap(AOwner), FPassagem(std::make_unique<TKyClientDataSet>())
{
    setObjectName(QStringLiteral("FVerificarHorarioPas"));
    setWindowTitle(QStringLiteral("Verificar os horários das passagens"));
    resize(860, 560);
    FPassagem->setObjectName(QStringLiteral("cdsPassagem"));
    // The dataset is prepared before the pages are built, because MontarResultado hangs the data
    // source and the grid on it.
    PrepararVerificacaoHorarios(*FPassagem);
    MontarParametros();
    MontarResultado();
}

// Defined here and not in the header, which only forward-declares TKyClientDataSet: unique_ptr
// needs the complete type to delete it.
TFVerificarHorarioPas::~TFVerificarHorarioPas() = default;

void TFVerificarHorarioPas::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    // Each option starts ticked, and the pointer given in `into` receives the created check box,
    // which Parametros() reads later.
    const auto opcao = [](const char* nome, const char* texto, TKyCheckBox** into) {
        return TKyLayoutRow{.Kind = ckCheckBox, .Name = nome, .Caption = texto, .Default = true, .Into = into};
    };
    // The section's own day, not the workstation's clock.
    const TDateTime agora = DM->Seccionamento_DataHora();
    // A zero date from the section falls back to the workstation's date. datePart drops the time,
    // so both ends of the period start as the same whole day.
    const TDateTime hoje = (agora.isZero() ? TDateTime::today() : agora).datePart();
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para encontrar as passagens cujos horários estão com "
                    "problemas.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasPeriodo({.Name = "edtDataInicial", .Caption = "Data saída inicial", .Default = hoje,
                           .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Caption = "Data saída final", .Default = hoje,
                           .Into = &edtDataFinal}),
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .CharCase = ecUpperCase,
                              .StrZero = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .CharCase = ecUpperCase, .StrZero = 5,
                              .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            {{.Kind = ckComboEdit, .Name = "edtHoraSaida", .Caption = "Hora saída", .Width = 7,
              .OnButtonClick = [this](QObject*) { edtHoraSaidaButtonClick(); }, .DataType = dtShortTime,
              .DisplayFormat = "hh:nn", .Into = &edtHoraSaida},
             {.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 10, .Beside = true,
              .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Into = &cbxSentido},
             {.Kind = ckGroup, .Name = "grpOpcoes", .Caption = " Opções ", .Rows = {
                 opcao("chkVerificarECF", "Verificar passagens emitidas por ECF", &chkVerificarECF),
                 opcao("chkVerificarReserva", "Verificar reservas", &chkVerificarReserva),
                 opcao("chkVerificarSemPoltrona", "Verificar passagens sem poltrona", &chkVerificarSemPoltrona),
                 opcao("chkParalisado", "Verificar horários paralisados", &chkParalisado),
                 opcao("chkBloqueado", "Verificar viagens e horários bloqueados", &chkBloqueado),
                 opcao("chkSemFreq", "Verificar frequência", &chkSemFreq),
                 opcao("chkCancelado", "Verificar viagens e horários cancelados", &chkCancelado),
                 opcao("chkConcluido", "Verificar viagens concluídas", &chkConcluido),
             }},
             {.Kind = ckGroup, .Name = "grpProgresso", .Caption = " Progresso ", .Rows = {
                 {.Kind = ckButton, .Name = "btnCancelar", .Caption = "Cancelar", .Width = 12,
                  .OnChange = [this](QObject*) { btnCancelarClick(); }, .Into = &btnCancelar},
             }, .Into = &grpProgresso}},
        })});
    // clang-format on
    barProgresso = new QProgressBar(grpProgresso);
    barProgresso->setObjectName(QStringLiteral("barProgresso"));
    // Position 0 puts the bar above the Cancelar button, which the page builder has already placed
    // in the group.
    if (auto* caixa = qobject_cast<QBoxLayout*>(grpProgresso->layout()))
        caixa->insertWidget(0, barProgresso);
    // The run's progress shows on this page: its room is kept while it is hidden, so the window
    // opens as tall as the run needs and keeps its size on every page.
    QSizePolicy lugar = grpProgresso->sizePolicy();
    lugar.setRetainSizeWhenHidden(true);
    grpProgresso->setSizePolicy(lugar);
    grpProgresso->setVisible(false);
    // The links must be made before the loop below, which wraps the line's handlers as they stand
    // at that point.
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    // The company of the line's owner comes with a line chosen or validated.
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
    for (TNotifyEvent* evento : {&edtLinha_Codigo->OnValidate, &edtLinha_Codigo->OnButtonClick}) {
        // The handler is copied before its slot is overwritten. Calling through the pointer from
        // inside the new handler would make it call itself without end. The old step runs first
        // because linhaEscolhida relies on the description being filled.
        const TNotifyEvent passo = *evento;
        *evento = [this, passo](QObject* s) {
            passo(s);
            linhaEscolhida();
        };
    }
}

void TFVerificarHorarioPas::MontarResultado()
{
    using K = TKyJvWizardButtonKind;
    // FPassagem stays owned by the form's unique_ptr; the data source only gets a raw pointer to
    // it.
    dtsPassagem = new TKyDataSource(FPassagem.get(), this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    dtsPassagem->setAutoEdit(false);
    // clang-format off
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagens",
        .Subtitle = "Passagens cujo horários estão com problemas.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsPassagem, .Rows = {
            {.Kind = ckGrid, .Name = "grdPassagem", .ReadOnly = true, .Into = &grdPassagem},
        }});
    // clang-format on
    grdPassagem->setReadOnly(true);
    KyCarregarTextosGrade(*grdPassagem);
    stbStatus = new QStatusBar(grdPassagem->parentWidget());
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    stbStatus->setSizeGripEnabled(false);
    // Each pair holds the address of a member pointer and the object name for its label, so the
    // loop fills pnlTotal, pnlProcessadas and pnlProblemas. The equal stretch of 1 shares the
    // width of the bar evenly. The labels have no text until a run is completed.
    for (auto [painel, nome] : {std::pair{&pnlTotal, "pnlTotal"}, std::pair{&pnlProcessadas, "pnlProcessadas"},
                                std::pair{&pnlProblemas, "pnlProblemas"}}) {
        *painel = new QLabel(stbStatus);
        (*painel)->setObjectName(QLatin1String(nome));
        stbStatus->addWidget(*painel, 1);
    }
    grdPassagem->parentWidget()->layout()->addWidget(stbStatus);
}

// Fills the company from the line's owner, after a line is validated or picked. A blank code or an
// empty description means there is no known line to go by, and the company fields are left as they
// are.
void TFVerificarHorarioPas::linhaEscolhida()
{
    const QString linha = edtLinha_Codigo->Text().trimmed();
    if (linha.isEmpty() || edtLinha_Descricao->Text().isEmpty())
        return;
    // Only an owner flagged as a company counts. Should it have several PessoaEmpresa rows, the
    // one with the lowest Id gives the code, so the same line gives the same company each time.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT PessoaEmpresa.Codigo, Pessoa.NomeUsual
          FROM Linha
          JOIN Pessoa ON Pessoa.Id = Linha.Pessoa_Id AND Pessoa.eEmpresa = 1
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id
         WHERE Linha.Codigo = :Codigo
         ORDER BY PessoaEmpresa.Id
         LIMIT 1)"),
                         {{"Codigo", linha}});
    if (q->IsEmpty())
        return;
    edtEmpresa_Codigo->setText(q->FieldByName("Codigo").AsString());
    edtEmpresa_Nome->setText(q->FieldByName("NomeUsual").AsString());
    // Code and name were just read together from the database, so the field is marked as
    // validated, unlike a code that was typed.
    edtEmpresa_Codigo->setValidated(true);
}

// Lets the user pick a departure among those of the line typed on the page. Time and direction are
// taken from the same chosen schedule so that they agree; giving up the search changes neither.
void TFVerificarHorarioPas::edtHoraSaidaButtonClick()
{
    THorario h;
    if (!GetBusca().HorarioLinha(h, edtLinha_Codigo->Text().trimmed()))
        return;
    edtHoraSaida->setAsShortTime(h.HoraSaida);
    edtHoraSaida->setValidated(true);
    SelecionarItem(cbxSentido, h.Sentido);
}

// Takes a snapshot of the page without checking it, so ValidarParametros has to come first when
// the values are meant for a run. Codes are trimmed, and a blank direction is passed on as empty
// text.
TParametrosVerificacaoHorarios TFVerificarHorarioPas::Parametros() const
{
    TParametrosVerificacaoHorarios p;
    p.DataInicial = Data(edtDataInicial);
    p.DataFinal = Data(edtDataFinal);
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.HoraSaida = Hora(edtHoraSaida);
    p.Sentido = cbxSentido->Text();
    p.VerificarECF = chkVerificarECF->isChecked();
    p.VerificarReserva = chkVerificarReserva->isChecked();
    p.VerificarSemPoltrona = chkVerificarSemPoltrona->isChecked();
    // The flags go by position, and this order is not the one on the page: there the frequency box
    // stands third, here it is the last argument. Swapping two of them would still compile.
    p.Validacao =
        ValidacaoVerificacaoHorarios(chkParalisado->isChecked(), chkBloqueado->isChecked(), chkCancelado->isChecked(),
                                     chkConcluido->isChecked(), chkSemFreq->isChecked());
    // Read again for each run, so a window left open past midnight uses the new day as reference,
    // even though its date fields still hold the old default.
    const TDateTime agora = DM->Seccionamento_DataHora();
    p.DataRef = (agora.isZero() ? TDateTime::today() : agora).datePart();
    return p;
}

// Raises on the first problem found and returns normally only if all of them pass. The order
// matters: pending edits are settled first, then both dates must be present before they are
// compared, and the codes come last.
void TFVerificarHorarioPas::ValidarParametros()
{
    // The casts give the list a single element type, since the combo edits are a class derived
    // from TKyEdit. The line's OnValidate also fills the company, so both codes are judged only
    // after this loop.
    for (TKyEdit* e : {edtDataInicial, edtDataFinal, static_cast<TKyEdit*>(edtEmpresa_Codigo),
                       static_cast<TKyEdit*>(edtLinha_Codigo), static_cast<TKyEdit*>(edtHoraSaida)})
        e->Validate();
    ExigirPreenchido(edtDataInicial);
    ExigirPreenchido(edtDataFinal);
    // Equal dates are accepted and mean a period of one day; only an end before the start is
    // refused.
    if (Data(edtDataFinal) < Data(edtDataInicial))
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome, QStringLiteral("Empresa não cadastrada ou indisponível: %s"));
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
}

// Switches the window between idle and running. VerificarPassagens calls it in pairs, true before
// the run and false on every way out of it.
void TFVerificarHorarioPas::emExecucao(bool Executando)
{
    FExecutando = Executando;
    grpProgresso->setVisible(Executando);
    // The search is recursive, so the check boxes inside the options group are reached too. Inputs
    // within the progress group would be spared, as that group has to stay usable during a run.
    for (QWidget* c : pagMestre->findChildren<QWidget*>()) {
        const bool controle =
            qobject_cast<TKyEdit*>(c) || qobject_cast<TKyComboBox*>(c) || qobject_cast<TKyCheckBox*>(c);
        if (controle && !grpProgresso->isAncestorOf(c))
            c->setEnabled(!Executando);
    }
    // Events are still handled during a run, so without this a second click on Next could start
    // another run inside the first.
    pagMestre->setButtonEnabled(TKyJvWizardButtonKind::Next, !Executando);
    pagMestre->setButtonEnabled(TKyJvWizardButtonKind::Cancel, !Executando);
    // The schedule search works on a line, so its button is shown only when a line code is filled
    // in.
    edtHoraSaida->setButtonVisible(!edtLinha_Codigo->Text().trimmed().isEmpty());
    grdPassagem->setEnabled(!Executando);
}

bool TFVerificarHorarioPas::VerificarPassagens()
{
    // Cleared at the start, or a cancellation of the previous run would stop this one at its first
    // progress call.
    FCancelar = false;
    barProgresso->setValue(0);
    TResultadoVerificacaoHorarios r;
    {
        emExecucao(true);
        // The guard restores the controls on normal end, cancellation and exception alike. The
        // inner block makes that happen before the result is looked at.
        const auto fim = qScopeGuard([this] { emExecucao(false); });
        r = VerificarHorariosPassagens(DM->Connection, Parametros(), *FPassagem, [this](int Lidas, int Total) {
            // Qt shows a busy indicator for a range of 0 to 0, so the maximum is at least 1. The
            // value is capped as well, because QProgressBar ignores one beyond its range: with 50
            // in total, a count of 51 is shown as 50.
            barProgresso->setMaximum(std::max(Total, 1));
            barProgresso->setValue(std::min(Lidas, barProgresso->maximum()));
            // This is where a click on Cancelar gets through; the return value below then tells
            // the run to stop.
            QApplication::processEvents();
            return !FCancelar;
        });
    }
    // Leaving here keeps FResultado and the three labels as the last completed run left them.
    if (!r.Concluida)
        return false;
    FResultado = r;
    FPassagem->First();
    const QString formato = QStringLiteral("#,##0");
    pnlTotal->setText(QStringLiteral(" Total: ") + FormatFloat(formato, r.Total));
    pnlProcessadas->setText(QStringLiteral(" Processadas: ") + FormatFloat(formato, r.Processadas));
    pnlProblemas->setText(QStringLiteral(" Problemas: ") + FormatFloat(formato, r.Problemas));
    return true;
}

// Runs the check as part of the page change, so the second page opens only on a finished result.
// ValidarParametros and the final EAbort both stop the change by throwing. Going back skips
// validation and run alike.
void TFVerificarHorarioPas::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    // Compares page positions, since the event does not say whether the user pressed Next or Back.
    const bool avancando = Assistente->indexOf(ToPage) > Assistente->indexOf(daPagina);
    if (avancando && daPagina == pagMestre)
        ValidarParametros();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // A cancelled run keeps the parameters page.
    if (avancando && daPagina == pagMestre && !VerificarPassagens())
        throw EAbort();
}

// The base class answers first and a running check then overrides it with a refusal. Closing in
// the middle would take the form away while VerificarPassagens is still on the call stack and
// using its widgets.
void TFVerificarHorarioPas::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    if (FExecutando)
        CanClose = false;
}

// Only raises the flag; the run ends at its next progress call. The click is handled inside that
// callback's processEvents, so the run stands still while the question is open, and answering no
// lets it go on.
void TFVerificarHorarioPas::btnCancelarClick()
{
    if (ConfirmMsg(QStringLiteral("Deseja cancelar esta operação?")))
        FCancelar = true;
}

TFVerificarHorarioPas* ExibirVerificarHorarioPas()
{
    return ShowForm<TFVerificarHorarioPas>(nullptr);
}
