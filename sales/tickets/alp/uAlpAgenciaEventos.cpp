// The agency voucher screen's handlers: opening, the new remittance, the checks around posting
// and deleting, the look-ups, the rights and labels, the issued tickets and the confirmation.

#include "uAlpAgencia.h"

#include "AgenciaAlp.h"
#include "AlpModelo.h"
#include "ConfirmacaoAlp.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyControlKeys.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KywwDBDateTimePicker.h"
#include "PaginaLinhasAlp.h"
#include "TelaAlp.h"
#include "uBilhetes.h"
#include "uBusca.h"
#include "uServicos.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <memory>

// Named, not anonymous: the library is compiled in batches of files.
namespace telaAlpEventos {

// Extra form height while the two EstornoSite labels are shown; AtualizarRotulos adds it to
// FAlturaBase.
constexpr int SAlturaEstorno = 28;

// True when the dataset has a current row whose fields can be read. A first record still being
// inserted counts too, even if the dataset reports itself empty, and a closed dataset ends the
// test before the other calls.
bool comRegistro(const DataSet& ds)
{
    return ds.Active() && (!ds.IsEmpty() || ds.State() == TDataSetState::dsInsert);
}

// Read-only and focus change together: a locked control is also skipped by Tab and by a click, and
// unlocking restores both.
template <class Controle> void editavel(Controle* c, bool sim)
{
    c->setReadOnly(!sim);
    c->setFocusPolicy(sim ? Qt::StrongFocus : Qt::NoFocus);
}

class TAbrirAlpAgencia : public IAbrirAlp {
public:
    // The leading :: reaches the free function; without it the name would resolve to this method,
    // which would call itself without end.
    void AbrirAlp(const QString& Alp_Id) override { ::AbrirAlp(Alp_Id); }
};

} // namespace telaAlpEventos

// ---- Opening

void AbrirAlp(const QString& Alp_Id)
{
    // Text that gives no id opens the screen through ClassExibir, with no voucher chosen. With an
    // id the function builds a form of its own, positions it before showing it, blocks until it
    // closes and then destroys it.
    const std::optional<int> id = agenciaAlp::IdAlp(Alp_Id);
    if (!id) {
        TFBase::ClassExibir<TFAlpAgencia>();
        return;
    }
    std::unique_ptr<TFAlpAgencia> form(CreateForm<TFAlpAgencia>());
    form->Abrir(id);
    form->ShowModal();
}

void RegistrarAlp()
{
    // Lets callers open a voucher through the IAbrirAlp interface without depending on this form's
    // class; the registration has to run before they ask for it.
    TServico<IAbrirAlp>::Registrar(QStringLiteral("AbrirAlp"), std::make_unique<telaAlpEventos::TAbrirAlpAgencia>());
}

void TFAlpAgencia::Abrir(std::optional<int> Alp_Id)
{
    // Pending changes are dealt with first, because the steps below change the page and reopen the
    // master under them.
    VerificarSalvar();
    Assistente->setActivePage(pagMestre);
    telaAlp::AbrirMestre(*dsMestre, Alp_Id, [this](const QString& Filtro) { Filtrar(dsMestre, Filtro); });
}

int TFAlpAgencia::AlpAtual() const
{
    return telaAlp::AlpAtual(*dsMestre);
}

QString TFAlpAgencia::agenciaEmitente() const
{
    // A closed master gives an empty code, so the manual form's checks can ask for the agency at
    // any time.
    return dsMestre->Active() ? dsMestre->FieldByName(QStringLiteral("AgenciaEmitente_Codigo")).AsString() : QString();
}

void TFAlpAgencia::navMestreLocalizarClick()
{
    VerificarSalvar();
    TAlpAgencia alp;
    if (!GetBusca().AlpAgencia(alp))
        return;
    // The validity check comes before Abrir, so a voucher it refuses leaves the current one on
    // screen.
    agenciaAlp::VerificarLocalizar(alp.DataValidade);
    Abrir(alp.Id);
}

// ---- Pages

void TFAlpAgencia::HabilitarPaginas()
{
    TFBaseAssDB::HabilitarPaginas();
    const bool atual = telaAlpEventos::comRegistro(*dsMestre);
    // The manual form belongs to vouchers not flagged as computerised, and the refund page needs a
    // refund date. Without a record both pages are off, and the short-circuit keeps their fields
    // from being read.
    pagAlpManual->setPageEnabled(atual && dsMestre->FieldByName(QStringLiteral("Informatizada")).AsInteger() != 1);
    pagDevolucao->setPageEnabled(atual && !dsMestre->FieldByName(QStringLiteral("Devolucao_DataOperacao")).IsNull());
}

void TFAlpAgencia::dtsMestreStateChange()
{
    TFBaseAssDB::dtsMestreStateChange();
    AtualizarInformatizada();
    AtualizarRotulos();
}

void TFAlpAgencia::dsMestreAfterCancel()
{
    TFBaseAssDB::dsMestreAfterCancel();
    // Cancelling an edit stops here and keeps the row. Cancelling an insert goes on to leave the
    // master empty, so the user does not land on some other voucher.
    if (!FInsercaoCancelada)
        return;
    FInsercaoCancelada = false;
    telaAlp::MestreVazio(*dsMestre);
}

// ---- The master's events

void TFAlpAgencia::ligarEventos()
{
    using namespace telaAlpEventos;
    // An insert passes through three handlers in this order: this one asks for the type and can
    // abort, OnNewRecord fills the defaults, and AfterInsert binds the collector and checks the
    // partner.
    FEventos.Ligar(dsMestre->BeforeInsert, [this](DataSet&) { novaAlp(); });
    FEventos.Ligar(dsMestre->OnNewRecord, [this](DataSet&) {
        // The section's own clock: the voucher is dated where it is issued, when it is created.
        const TDateTime agora = DM->Seccionamento_DataHora();
        const TKySession& s = GetSession();
        // FTipoNovo was set by novaAlp just before. The dates and the time below come from the
        // single clock reading above, so a voucher created around midnight cannot pair one day's
        // date with the next day's time.
        dsMestre->ForceValue(QStringLiteral("Tipo"), FTipoNovo);
        dsMestre->ForceValue(QStringLiteral("DataOperacao"), agora.datePart());
        dsMestre->ForceValue(QStringLiteral("DataValidade"),
                             alpModelo::DataValidadeInicial(*dsMestre->Connection(), agora.datePart()));
        dsMestre->ForceValue(QStringLiteral("DataRegistro"), agora.datePart());
        dsMestre->ForceValue(QStringLiteral("HoraRegistro"), agora.timePart());
        dsMestre->ForceValue(QStringLiteral("AgenciaEmitente_Id"), s.GetAsInteger("Seccionamento_Id"));
        dsMestre->ForceValue(QStringLiteral("AgenciaEmitente_Codigo"), s.GetAsString("Seccionamento_Codigo"));
        dsMestre->ForceValue(QStringLiteral("AgenciaEmitente_Nome"), s.GetAsString("Seccionamento_Nome"));
        dsMestre->ForceValue(QStringLiteral("AgenteEmitente_Id"), s.GetAsInteger("Funcionario_Id"));
        dsMestre->ForceValue(QStringLiteral("AgenteEmitente_Codigo"), s.GetAsString("Funcionario_Codigo"));
        dsMestre->ForceValue(QStringLiteral("AgenteEmitente_Nome"), s.GetAsString("Funcionario_NomeUsual"));
    });
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) {
        Verificacao.VincularNovo(*dsMestre);
        // VincularNovo settles which fields hold the collector; this passes the result to the
        // controls, so it has to come second.
        AplicarLigacaoColetor();
        try {
            DM->validarAgenciaParceira();
        } catch (...) {
            // A card-product partner issues no voucher here: the new one goes again.
            dsMestre->Cancel();
            // Cancel has already run the cancel handlers in insert state, so the master was
            // emptied as for a cancel by the user. Rethrowing lets the reason reach the user.
            throw;
        }
        AtualizarInformatizada();
        AtualizarRotulos();
        // The box may have been disabled by AtualizarInformatizada just above, and a disabled
        // control cannot take the focus.
        if (cbxInformatizada->isEnabled())
            cbxInformatizada->setFocus();
    });
    // The state is noted before the cancel because it is no longer dsInsert when
    // dsMestreAfterCancel needs to know.
    FEventos.Ligar(dsMestre->BeforeCancel,
                   [this](DataSet&) { FInsercaoCancelada = dsMestre->State() == TDataSetState::dsInsert; });
    FEventos.Ligar(dsMestre->BeforeEdit, [this](DataSet&) { verificarEdicao(); });
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { verificarGravacao(); });
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) {
        // The totals are derived from the row as written.
        dsMestre->RefreshRecord();
        // Pages and labels read the master's fields, so they wait for the refreshed row.
        HabilitarPaginas();
        AtualizarRotulos();
    });
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) { verificarExclusao(); });
    // The lines and the manual form go in the voucher's own delete transaction, checked again under
    // its row lock.
    FEventos.Ligar(dsMestre->BeforeUpdate, [this](DataSet& ds, TUpdateKind kind) {
        // Inserts and updates pass untouched. On a delete the dependent rows go before the voucher
        // they refer to, and an exception here stops the voucher's own delete.
        if (kind == ukDelete)
            alpModelo::Excluir(*dsMestre->Connection(), ds.FieldByName(QStringLiteral("Id")).AsInteger(), false);
    });
    // Shared by opening and scrolling, since the collector binding, the pages and the rights all
    // depend on which voucher is current.
    const auto registro = [this](DataSet&) {
        Verificacao.VincularAoAbrir(*dsMestre);
        AplicarLigacaoColetor();
        AtualizarInformatizada();
        HabilitarPaginas();
        AtualizarRotulos();
    };
    FEventos.Ligar(dsMestre->AfterOpen, registro);
    FEventos.Ligar(dsMestre->AfterScroll, registro);
    FEventos.Ligar(dsMestre->OnCalcFields, [](DataSet& ds) {
        const Field& data = ds.FieldByName(QStringLiteral("DataRegistro"));
        Field& momento = ds.FieldByName(QStringLiteral("DataHoraRegistro"));
        if (data.IsNull()) {
            momento.Clear();
            return;
        }
        const Field& hora = ds.FieldByName(QStringLiteral("HoraRegistro"));
        // The date counts whole days and the time is a fraction of a day, so their sum is the
        // moment: day 45000 at 06:00 gives 45000.25. A missing time counts as midnight, while a
        // missing date has already left the result blank.
        momento.setAsDateTime(TDateTime(data.AsDateTime().datePart().value()
                                        + (hora.IsNull() ? 0.0 : hora.AsDateTime().timePart().value())));
    });

    // The voucher's guard speaks before the form's own blanks.
    FEventos.Ligar(dsAlpManual->BeforeRequired,
                   [this](DataSet&) { alpModelo::VerificarAlteracao(*dsMestre->Connection(), AlpAtual()); });
    FEventos.Ligar(dsAlpManual->BeforePost,
                   [this](DataSet&) { TVerificacaoAlp::VerificarManual(*dsAlpManual, agenciaEmitente()); });
    FEventos.Ligar(dsAlpManual->BeforeDelete,
                   [this](DataSet&) { alpModelo::VerificarAlteracao(*dsMestre->Connection(), AlpAtual()); });
    // Saving the manual form rereads the voucher, so the master row on screen does not stay behind
    // what was written.
    FEventos.Ligar(dsAlpManual->AfterPost, [this](DataSet&) { dsMestre->RefreshRecord(); });

    // The delete button follows the same right in AtualizarRotulos; testing it here also covers
    // deletes started some other way.
    FEventos.Ligar(dsAlpPassagemEmitida->BeforeDelete, [](DataSet&) {
        if (!DM->ActionList.Permitido("actExcluirPassagemALP"))
            RaiseErrorFmt(agenciaAlp::SSemPermissao, {QStringLiteral("Excluir passagem da ALP")});
    });
    // The ticket goes to the voucher's last pending line of its own stretch, looked up in the
    // insert's transaction.
    FEventos.Ligar(dsAlpPassagemEmitida->BeforeUpdate, [this](DataSet& ds, TUpdateKind kind) {
        if (kind != ukInsert)
            return;
        // The line already in the row is passed in as well, and the result replaces it before the
        // insert is written. An exception from the look-up keeps the ticket from being inserted.
        const int linha = agenciaAlp::LinhaDaPassagemEmitida(
            *dsAlpPassagemEmitida->Connection(), AlpAtual(), ds.FieldByName(QStringLiteral("MVDQA50_Id")).AsInteger(),
            ds.FieldByName(QStringLiteral("AlpPassagem_Id")).AsInteger());
        dsAlpPassagemEmitida->ForceValue(QStringLiteral("AlpPassagem_Id"), linha);
    });
    // The line may have been changed during the insert, so the row is reread to show what belongs
    // to it.
    FEventos.Ligar(dsAlpPassagemEmitida->AfterPost, [this](DataSet&) { dsAlpPassagemEmitida->RefreshRecord(); });
    ligarLinhas();
}

void TFAlpAgencia::novaAlp()
{
    agenciaAlp::VerificarNovaRemessa();
    int escolha = 0;
    // The list has one entry, so the index only tells a choice from a cancel and the type is set
    // directly below. A second entry would need the index mapped to its type. EAbort leaves
    // BeforeInsert early, so no record is started.
    if (!TKyRadioDlg::ClassExecute(agenciaAlp::STipoAlp, {alpModelo::TipoRemessa}, escolha) || escolha < 0)
        throw EAbort();
    FTipoNovo = alpModelo::TipoRemessa;
}

void TFAlpAgencia::verificarEdicao()
{
    // The voucher is read again through the connection instead of from the dataset, so a change
    // made at another workstation counts. One reading serves both checks.
    const alpModelo::TAlp alp = alpModelo::LerAlp(*dsMestre->Connection(), AlpAtual());
    alpModelo::VerificarRequisitada(alp);
    alpModelo::VerificarAlteracao(alp);
}

void TFAlpAgencia::verificarGravacao()
{
    // BeforeEdit has checked this already, but the voucher may have changed while the user was
    // typing. An insert has no stored row to check, so it goes straight to the collector and field
    // checks.
    if (dsMestre->State() == TDataSetState::dsEdit)
        alpModelo::VerificarAlteracao(*dsMestre->Connection(), AlpAtual());
    Verificacao.VerificarColetor(*dsMestre);
    agenciaAlp::VerificarGravacao(*dsMestre);
}

void TFAlpAgencia::verificarExclusao()
{
    alpModelo::VerificarExclusao(alpModelo::LerAlp(*dsMestre->Connection(), AlpAtual()));
}

// ---- Rights, labels and the computerised flag

void TFAlpAgencia::AtualizarInformatizada()
{
    using namespace telaAlpEventos;
    const bool atual = comRegistro(*dsMestre);
    const bool sim = atual && dsMestre->FieldByName(QStringLiteral("Informatizada")).AsInteger() == 1;
    // A computerised voucher is the session's own: its date, agency and agent are not typed.
    editavel(edtDataOperacao, !sim);
    for (TKyDBComboEdit* e : {edtAgenciaEmitente_Codigo, edtAgenteEmitente_Codigo}) {
        editavel(e, !sim);
        e->setButtonVisible(!sim);
    }
    // The type is compared without regard to case. A web voucher's flag is locked, so the user
    // cannot turn it into a manual one or back.
    const bool internet = atual
                          && dsMestre->FieldByName(QStringLiteral("Tipo"))
                                     .AsString()
                                     .compare(alpModelo::TipoInternet, Qt::CaseInsensitive)
                                 == 0;
    cbxInformatizada->setReadOnly(internet);
    cbxInformatizada->setEnabled(!internet);
}

void TFAlpAgencia::AtualizarRotulos()
{
    using namespace telaAlpEventos;
    const bool atual = comRegistro(*dsMestre);
    // A voucher not yet posted has no id above zero, so no ticket can be linked to it until it is
    // saved.
    const bool salva = AlpAtual() > 0;
    navPassagemNovo->setEnabled(salva && DM->ActionList.Permitido("actIncluirPassagemALP"));
    navPassagemExcluir->setEnabled(DM->ActionList.Permitido("actExcluirPassagemALP") && dsAlpPassagemEmitida->Active()
                                   && !dsAlpPassagemEmitida->IsEmpty());
    edtValorDinheiro->setEnabled(DM->ActionList.Permitido("actLiberarEmissaoDinheiroALP"));
    const bool desconto = DM->ActionList.Permitido("actPermitirDescontoALP");
    editavel(edtValorDesconto, desconto);
    edtValorDesconto->setButtonVisible(desconto);

    // The after-sale and support commands follow their rights; a web voucher's refund has its own.
    const bool internet = atual
                          && dsMestre->FieldByName(QStringLiteral("Tipo"))
                                     .AsString()
                                     .compare(alpModelo::TipoInternet, Qt::CaseInsensitive)
                                 == 0;
    // One right decides, never both: for a web voucher actDevolverALP has no effect, and for the
    // others actDevolverALPWeb has none. Printing the refund follows the same answer.
    const bool devolver = DM->ActionList.Permitido(internet ? "actDevolverALPWeb" : "actDevolverALP");
    mniDevolver->setEnabled(devolver);
    mniImprimirDevolucao->setEnabled(devolver);
    mniAlterarOrigem->setEnabled(DM->ActionList.Permitido("actMudarAgenciaEmitenteALP"));
    // The second right is a block and wins: a user granted both cannot change the destination.
    mniAlterarDestino->setEnabled(DM->ActionList.Permitido("actMudarAgenciaDestinoALP")
                                  && !DM->ActionList.Permitido("actBloqueioMudarAgenciaDestinoALP"));
    mniVoltarPendente->setEnabled(DM->ActionList.Permitido("actVoltarPendenteAlp"));
    // Without this right the command is hidden, not just greyed, and the contested label further
    // down stays hidden too, even on a contested voucher.
    const bool contestar = DM->ActionList.Permitido("actPermitirMarcarContestada");
    mniContestarCompra->setVisible(contestar);
    mniContestarCompra->setEnabled(contestar);
    btnAlterarDataCaixa->setEnabled(DM->ActionList.Permitido("actAlterarDataCaixaALP"));
    btnAlterarTaxaDespesa->setEnabled(DM->ActionList.Permitido("actAlterarTaxaDespesaALp"));
    btnProrrogarValidade->setEnabled(DM->ActionList.Permitido("actLiberarImpSaidaAlp"));
    btnDevolucaoAgenciaEmitente->setEnabled(DM->ActionList.Permitido("actAlterarAgenciaEmitenteDevolucao"));
    btnDevolucaoDataCaixa->setEnabled(DM->ActionList.Permitido("actAlterarDataCaixaDevolucaoALP"));
    btnContraPartidaGerar->setEnabled(DM->ActionList.Permitido("actGerarContraPartidaAlp"));
    btnContraPartidaAgenciaEmitente->setEnabled(DM->ActionList.Permitido("actTrocarAgenciaEmitenteCP"));
    btnContraPartidaDataOperacao->setEnabled(DM->ActionList.Permitido("actAlterarEmissaoContraPartidaAlp"));
    btnContraPartidaDataCaixa->setEnabled(DM->ActionList.Permitido("actAlterarDataCaixaContraPartidaALP"));
    btnContraPartidaExcluir->setEnabled(DM->ActionList.Permitido("actExcluirContraPartidaAlp"));
    atualizarLinhas();

    lblContestada->setVisible(atual && contestar
                              && dsMestre->FieldByName(QStringLiteral("Contestada")).AsInteger() == 1);
    const bool estorno = atual && dsMestre->FieldByName(QStringLiteral("EstornoSite")).AsString() == agenciaAlp::SSim;
    // Acts on a change only, so scrolling between similar vouchers leaves the form's size alone.
    // isHidden gives the label's own setting, whereas isVisible would be false for every label
    // while the form is not shown yet.
    if (estorno != !lblEstornoSite->isHidden()) {
        lblEstornoSite->setVisible(estorno);
        lblEstornoImpressao->setVisible(estorno);
        // A shown form of fixed border keeps its size fixed: it grows by fixing the new one.
        const int altura = FAlturaBase + (estorno ? SAlturaEstorno : 0);
        // The height is always worked out from FAlturaBase, not from the current height, so
        // switching the labels on and off repeatedly does not add up.
        if (isVisible())
            setFixedSize(width(), altura);
        else
            resize(width(), altura);
    }
}

void TFAlpAgencia::AplicarLigacaoColetor()
{
    // The three controls are pointed at the fields named by the binding, so the same boxes can
    // show different columns. Locking applies to the name and the telephone; the document stays
    // open so that another collector can be entered.
    const TLigacaoColetor l = Verificacao.Ligacao();
    edtColetorDocumento->setDataField(QLatin1String(l.Documento));
    edtColetorNome->setDataField(QLatin1String(l.Nome));
    edtColetorTelefone->setDataField(QLatin1String(l.Telefone));
    for (TKyDBEdit* e : {edtColetorNome, edtColetorTelefone})
        telaAlpEventos::editavel(e, !l.SomenteLeitura);
}

// ---- Look-ups

void TFAlpAgencia::edtAgenciaEmitente_CodigoButtonClick()
{
    TSeccionamento s;
    // The issuing agency is searched under the sector restriction of DM, unlike the destination,
    // whose search passes false.
    if (!GetBusca().Seccionamento(s, DM->RestringirSetor()))
        return;
    // Editing begins only after a pick, so a cancelled search does not put the voucher into edit
    // state. It can also raise, since BeforeEdit checks the stored voucher, and then nothing is
    // written.
    dsMestre->EnsureEditing();
    agenciaAlp::AgenciaEmitenteEscolhida(*dsMestre, s);
}

void TFAlpAgencia::edtAgenteEmitente_CodigoButtonClick()
{
    TFuncionario f;
    if (!GetBusca().Funcionario(f, false, agenciaAlp::SFiltroAgenteAtivo))
        return;
    dsMestre->EnsureEditing();
    agenciaAlp::AgenteEmitenteEscolhido(*dsMestre, f);
}

void TFAlpAgencia::edtAgenciaDestino_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    dsMestre->EnsureEditing();
    agenciaAlp::AgenciaDestinoEscolhida(*dsMestre, s);
}

void TFAlpAgencia::edtPessoa_CPFCNPJ_ClienteButtonClick()
{
    // Here editing has to begin before the search, because BuscarCliente is given the dataset
    // itself and no picked record comes back to this method.
    dsMestre->EnsureEditing();
    Verificacao.BuscarCliente(*dsMestre);
}

void TFAlpAgencia::edtColetorDocumentoButtonClick()
{
    dsMestre->EnsureEditing();
    // The binding is read back even when the age rule refused the person (the collector is
    // cleared then).
    auto ligar = qScopeGuard([this] { AplicarLigacaoColetor(); });
    // The guard above does its work in its destructor, so the controls are bound again both after
    // a normal return and while an exception leaves this call.
    Verificacao.BuscarColetor(*dsMestre);
}

void TFAlpAgencia::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, false))
        return;
    // The manual form's dataset may still be closed at this point. It is opened after the pick, so
    // a cancelled search leaves it as it was.
    if (!dsAlpManual->Active())
        dsAlpManual->Open();
    dsAlpManual->EnsureEditing();
    TVerificacaoAlp::ManualEmpresaEscolhida(*dsAlpManual, e, agenciaEmitente());
}

// ---- Cash and discount

void TFAlpAgencia::edtValorDescontoButtonClick()
{
    if (!telaAlpEventos::comRegistro(*dsMestre))
        return;
    // The voucher stores the discount as an amount; the percentage exists only for the dialog. It
    // is derived from the ticket total, limited to 0 to 100 and turned back into an amount against
    // that same total.
    const Currency passagens = dsMestre->FieldByName(QStringLiteral("TotalPassagens")).AsCurrency();
    Currency percentual =
        agenciaAlp::PercentualDesconto(dsMestre->FieldByName(QStringLiteral("ValorDesconto")).AsCurrency(), passagens);
    if (!TKyFloatDlg::ClassExecute(agenciaAlp::SDesconto, agenciaAlp::SPercentual, Currency(), Currency(100),
                                   percentual))
        return;
    dsMestre->PostValue(QStringLiteral("ValorDesconto"), agenciaAlp::DescontoDoPercentual(percentual, passagens));
}

// ---- Issued tickets

void TFAlpAgencia::navPassagemNovoClick()
{
    paginaLinhasAlp::VincularPassagem(*dsAlpPassagemEmitida, AlpAtual());
}

void TFAlpAgencia::navPassagemDetalhesClick()
{
    paginaLinhasAlp::AbrirDetalhe(*dsAlpPassagemEmitida, "Empresa", "Bilhete");
}

// ---- Print and confirmation

void TFAlpAgencia::mniImprimirClick()
{
    // Printing is given only the id, so edits still pending on screen have to be settled first.
    VerificarSalvar();
    ImprimirAlp(AlpAtual());
}

void TFAlpAgencia::AssistenteFinishButtonClick()
{
    confirmar();
}

void TFAlpAgencia::confirmar()
{
    // The checks below work from the id and the stored voucher, so typed changes must be written
    // first. The post runs verificarGravacao, and a refusal there ends the confirmation.
    if (dsMestre->Active() && dsMestre->IsEditing())
        dsMestre->Post();
    const int id = AlpAtual();
    VerificarConfirmacaoAlp(id, false);
    // Read after the post, so the checks and the payment choice see the saved values. The checks
    // raise before any question is asked, and the operator's check applies to computerised
    // vouchers alone.
    alpModelo::TAlp alp = alpModelo::LerAlp(*dsMestre->Connection(), id);
    VerificarAgenciaCartaoAlp(alp);
    if (alp.Informatizada)
        VerificarConfirmacaoOperador(alp);
    // No is the default button, so a hasty Enter does not confirm the voucher.
    if (MessageDlgDef(SDesejaConfirmarAlp, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;

    // No value means the question was cancelled and ends the confirmation; an expense of zero is a
    // valid answer and goes on.
    const std::optional<Currency> despesa = PerguntarDespesaConfirmacao(alp);
    if (!despesa)
        return;
    // An unchanged expense causes no write. A changed one is stored here because ConfirmarAlp
    // receives only the id, not the amount.
    if (*despesa != alp.ValorDespesa)
        dsMestre->PostValue(QStringLiteral("ValorDespesa"), *despesa);

    bool cartao = false;
    bool exigirItinerario = false;
    // Sets the two arguments of ConfirmarAlp. They stay false for a payment in cash, so the
    // branches without a choice have nothing to assign.
    switch (PagamentoConfirmacaoAlp(alp)) {
    case TPagamentoAlp::Escolher: {
        int forma = 0;
        if (!TKyRadioDlg::ClassExecute(SFormaPagamento, {SPagamentoDinheiro, SPagamentoOutrasFormas}, forma)
            || forma < 0)
            return;
        // The answers count from zero in the order listed: 0 is cash and leaves cartao false, 1 is
        // the other forms and makes it true. The itinerary is demanded on this branch for either
        // answer.
        cartao = forma == 1;
        exigirItinerario = true;
        break;
    }
    case TPagamentoAlp::SomenteDinheiro:
        if (MessageDlgDef(SConfirmarSomenteDinheiro, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
            return;
        break;
    // Cash goes on without a further question, unlike the case above, which asks first. Nenhum
    // leaves without confirming.
    case TPagamentoAlp::Dinheiro: break;
    case TPagamentoAlp::Nenhum: return;
    }
    // If this raises, the message, the refresh and the printing are skipped. Afterwards the row is
    // reread, since the confirmation worked from the id and not through the dataset on screen.
    const TAlpConfirmada confirmada = ConfirmarAlp(id, cartao, exigirItinerario);
    InfoMsg(confirmada.Mensagem);
    Assistente->setActivePage(pagMestre);
    dsMestre->RefreshRecord();
    // Printed after the commit: a failing print leaves the voucher confirmed.
    ImprimirAlp(id);
}
