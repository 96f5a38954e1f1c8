/*
 * Runs a two-page wizard that authorises an operation on one sold ticket. Page one takes the
 * agency, the ticket's keys and the reason; moving on to page two checks them in order and reads
 * the ticket through a query that page two shows read-only. That step also remembers the agency's
 * and the ticket's Ids, which the finish button later hands to the grant together with the reason
 * and any exemption options. The kind chosen at construction selects the definition, and with it
 * the texts, the reserved-ticket refusal and whether the option boxes exist at all.
 */
#include "uAutorizacaoPassagem.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRegistros.h"

// Builds both pages once from the kind's definition. Field rows are gathered in blocks so that the
// exemption's boxes can be added before the page is made, and the finish button is routed to this
// form's own handler.
TFAutorizacaoPassagem::TFAutorizacaoPassagem(TTipoAutorizacao Tipo, QWidget* AOwner) : TFBaseAssMap(AOwner), FTipo(Tipo)
{
    using K = TKyJvWizardButtonKind;
    const TDefinicaoAutorizacao& d = DefinicaoAutorizacao(Tipo);
    setWindowTitle(QString::fromUtf8(d.Caption));
    resize(760, 520);
    // clang-format off
    std::vector<std::vector<TKyLayoutRow>> blocos{
        LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 6,
            .StrZero = 4,
            .Into = &edtAgencia_Codigo}, "edtAgencia_Nome", &edtAgencia_Nome),
        LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 6,
            .StrZero = 5,
            .Into = &edtEmpresa_Codigo}, "edtEmpresa_Nome", &edtEmpresa_Nome),
        {{.Name = "edtModelo", .Caption = "Modelo", .Width = 12, .CharCase = ecUpperCase, .MaxLength = 10,
          .Into = &edtModelo},
         {.Name = "edtSerie", .Caption = "Série", .Width = 7, .Beside = true, .CharCase = ecUpperCase, .MaxLength = 5,
          .Into = &edtSerie},
         {.Name = "edtBilhete", .Caption = "Bilhete", .Width = 12, .Beside = true, .StrZero = 10,
          .DataType = dtInteger, .MaxLength = 10, .Into = &edtBilhete},
         {.Name = "edtMotivo", .Caption = "Motivo", .CharCase = ecUpperCase, .MaxLength = 150, .Into = &edtMotivo}},
    };
    // Only this kind gets the three boxes, so for the others their pointers stay null. Code that
    // touches them must test the pointer, as FormShow does, or the kind, as the finish handler
    // does.
    if (Tipo == TTipoAutorizacao::SubstituicaoIsencao)
        blocos.push_back({
            {.Kind = ckCheckBox, .Name = "ckbIsentarMulta",
             .Caption = "Permite isentar multa de substituição/remarcação.", .Into = &ckbIsentarMulta},
            {.Kind = ckCheckBox, .Name = "ckbIsentarDiferenca",
             .Caption = "Permite isentar diferença de trecho do itinerário.", .Into = &ckbIsentarDiferenca},
            {.Kind = ckCheckBox, .Name = "ckbTrocarTrecho",
             .Caption = "Permite trocar o trecho ( itinerário da substituição )", .Into = &ckbTrocarTrecho},
        });
    std::vector<TKyLayoutRow> linhas;
    for (std::vector<TKyLayoutRow>& b : blocos)
        linhas = JuntarLinhas(std::move(linhas), b);
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = d.SubtituloPrincipal,
                        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
                        .Rows = std::move(linhas)});
    // The source starts without a dataset because no ticket has been read yet; LerPassagem
    // attaches the query when page two is entered.
    dtsPassagem = new TKyDataSource(nullptr, this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    dtsPassagem->setAutoEdit(false);
    const auto campo = [](const char* nome, const char* campo, const char* rotulo, bool ao_lado) {
        return TKyLayoutRow{.Name = nome, .Field = campo, .Caption = rotulo, .Beside = ao_lado, .ReadOnly = true,
                            .TabStop = false};
    };
    // The rows with a field name follow the ticket query through the data source, so these names
    // must match that query's columns. The two in the request group have no field: the requesting
    // agency and the reason come from page one, and LerPassagem sets them as plain text.
    pagAutorizacao = MontarPagina(this, {.Name = "pagAutorizacao", .Title = "Autorização",
        .Subtitle = d.SubtituloAutorizacao, .VisibleButtons = {K::Back, K::Finish, K::Cancel},
        .EnabledButtons = {K::Back, K::Finish, K::Cancel}, .Source = dtsPassagem,
        .Rows = {
            campo("edtOrigem", "Origem", "Origem", false), campo("edtDestino", "Destino", "Destino", true),
            campo("edtEmbarque", "Embarque", "Embarque", false),
            campo("edtDesembarque", "Desembarque", "Desembarque", true),
            campo("edtAgenciaEmitente", "Agencia", "Agência emitente", false),
            campo("edtSituacao", "Situacao", "Situação", true),
            campo("edtLinha", "Linha", "Linha", false),
            campo("edtPassageiro_Nome", "Passageiro_Nome", "Nome", false),
            campo("edtPassageiro_Telefone", "Passageiro_Telefone", "Telefone", true),
            {.Kind = ckGroup, .Name = "grpSolicitacao", .Caption = "  Solicitação  ", .Rows = {
                {.Name = "edtAgenciaSolicitante", .Caption = "Agência solicitante", .ReadOnly = true, .TabStop = false,
                 .Into = &edtAgenciaSolicitante},
                {.Name = "edtMotivoAutorizacao", .Caption = "Motivo", .ReadOnly = true, .TabStop = false,
                 .Into = &edtMotivoAutorizacao},
            }},
        }});
    // clang-format on
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, ligacaoCodigo::Seccionamento(true));
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    Assistente->button(K::Finish)->setText(QStringLiteral("&Concluir"));
    // A modal result of zero keeps the click from closing the dialog by itself, since the question
    // or the password may still be refused. The handler sets mrOk once the grant is done.
    Assistente->button(K::Finish)->setModalResult(0);
    Assistente->onFinishButtonClick = [this] { AssistenteFinishButtonClick(); };
}

TFAutorizacaoPassagem::~TFAutorizacaoPassagem() = default;

void TFAutorizacaoPassagem::FormShow()
{
    TFBaseAssMap::FormShow();
    // The finer options follow the user's rights each time; the fine keeps its state.
    if (ckbIsentarDiferenca) {
        // Besides being shown or hidden by the right, each box is cleared, so a tick from an
        // earlier showing does not carry over.
        ckbIsentarDiferenca->setVisible(DM->ActionList.Permitido("actPermitirIsentarDiferencaTrecho"));
        ckbIsentarDiferenca->setChecked(false);
        ckbTrocarTrecho->setVisible(DM->ActionList.Permitido("actPermitirTrocaDeTrecho"));
        ckbTrocarTrecho->setChecked(false);
    }
}

// Checks page one from top to bottom and stops at the first fault by raising. Field faults are
// raised on the editor concerned, the reserved-ticket refusal without one.
void TFAutorizacaoPassagem::VerificarPrincipal()
{
    const auto exigir = [](TKyEdit* e, const char* rotulo) {
        if (e->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(e->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {QString::fromUtf8(rotulo)});
    };
    // The code is validated before it and its name are read. A blank code is refused first; a
    // filled code with an empty name is then reported as not registered or unavailable.
    edtAgencia_Codigo->Validate();
    exigir(edtAgencia_Codigo, "Agência");
    if (edtAgencia_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtAgencia_Codigo->Editor(), QStringLiteral("Agência não cadastrada ou indisponível: %s"),
                             {edtAgencia_Codigo->Text().trimmed()});
    edtEmpresa_Codigo->Validate();
    exigir(edtEmpresa_Codigo, "Empresa");
    if (edtEmpresa_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo->Editor(), QStringLiteral("Empresa não cadastrada ou indisponível: %s"),
                             {edtEmpresa_Codigo->Text().trimmed()});
    exigir(edtModelo, "Modelo");
    exigir(edtSerie, "Série");
    // Applies to the kinds whose definition asks for it. The model is compared without regard to
    // case and the series exactly: "reserva" with "99999" is refused, "RESERVA" with "99998" goes
    // on to the ticket number.
    if (DefinicaoAutorizacao(FTipo).RecusaReserva
        && edtModelo->Text().trimmed().compare(QLatin1String("RESERVA"), Qt::CaseInsensitive) == 0
        && edtSerie->Text().trimmed() == QLatin1String("99999"))
        RaiseError(QStringLiteral("Operação não permitida para este tipo de passagem."));
    edtBilhete->Validate();
    exigir(edtBilhete, "Bilhete");
    exigir(edtMotivo, "Motivo");
}

void TFAutorizacaoPassagem::LerPassagem()
{
    // The ticket is read into a local first, so if the read raises, the previous query and Ids are
    // still in place.
    auto q = LerPassagemAutorizacao(
        DM->Connection, FTipo,
        TChavePassagem::De(edtEmpresa_Codigo->Text(), edtModelo->Text(), edtSerie->Text(), edtBilhete->Text()));
    FAgencia_Id = KyScalar(DM->Connection, QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = :Codigo"),
                           {{"Codigo", edtAgencia_Codigo->Text().trimmed()}})
                      .toInt();
    FMVDQA50_Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
    edtAgenciaSolicitante->setText(edtAgencia_Codigo->Text().trimmed() + QStringLiteral(" - ")
                                   + edtAgencia_Nome->Text());
    edtMotivoAutorizacao->setText(edtMotivo->Text());
    // The source is moved to the new query before FPassagem takes it over. That assignment
    // destroys the previous query, and in the opposite order the source would for a moment point
    // at a destroyed dataset.
    dtsPassagem->setDataSet(q.get());
    FPassagem = std::move(q);
}

void TFAutorizacaoPassagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The current page is noted before the base class runs, and only the step from page one to
    // page two checks and reads. Going back does nothing here, so each new move forward reads the
    // ticket afresh.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (daPagina == pagMestre && ToPage == pagAutorizacao) {
        VerificarPrincipal();
        LerPassagem();
    }
}

void TFAutorizacaoPassagem::AssistenteFinishButtonClick()
{
    const TDefinicaoAutorizacao& d = DefinicaoAutorizacao(FTipo);
    TOpcoesIsencao opcoes;
    QString pergunta = QString::fromUtf8(d.Confirmacao);
    if (FTipo == TTipoAutorizacao::SubstituicaoIsencao) {
        opcoes = {.Multa = ckbIsentarMulta->isChecked(),
                  .Diferenca = ckbIsentarDiferenca->isVisible() && ckbIsentarDiferenca->isChecked(),
                  .Trecho = ckbTrocarTrecho->isVisible() && ckbTrocarTrecho->isChecked()};
        // With no option ticked there is nothing to authorise, so it is refused before the
        // question is put.
        const QStringList textos = TextosOpcoesIsencao(opcoes);
        if (textos.isEmpty())
            RaiseError(QStringLiteral("Favor informar uma opção para autorizar uma substituição/remarcação!"));
        // The question becomes the kind's opening text, the chosen options one per line, and its
        // closing text.
        pergunta += textos.join(QLatin1Char('\r')) + QString::fromUtf8(d.ConfirmacaoFim);
    }
    // The password is asked only after a yes. Refusing either one returns with nothing written and
    // page two still showing.
    if (!WarningConfirmMsg(pergunta) || !ExecutarConfSenhaDlg())
        return;
    // The Ids are the ones remembered when page two was entered, so the grant falls on the ticket
    // that was shown.
    GravarAutorizacaoPassagem(DM->Connection, {.Tipo = FTipo,
                                               .Agencia_Id = FAgencia_Id,
                                               .MVDQA50_Id = FMVDQA50_Id,
                                               .Usuario_Id = GetSession().GetAsInteger(QStringLiteral("Usuario_Id")),
                                               .Motivo = edtMotivo->Text().trimmed(),
                                               .Opcoes = opcoes});
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    // A modal form closes and tells its caller of the success. Otherwise the wizard goes back to
    // page one, ready for another ticket.
    if (IsShowingModal()) {
        setModalResult(mrOk);
        return;
    }
    Assistente->setActivePage(pagMestre);
}
