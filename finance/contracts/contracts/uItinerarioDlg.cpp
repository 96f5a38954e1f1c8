/*
 * Lets the user enter four stops, price the lines between them and pick one row of the result.
 * Each stop lives twice, in its edits and in FItinerario, and preencher writes both together,
 * whether the section was typed or searched for. A changed code empties the priced rows, so the
 * grid does not show fares of earlier stops. btnFiltrarClick refills the rows, and FormCloseQuery
 * copies the current one into FItinerario on OK before calling VerificarEscolha. The Executar
 * functions run the dialog modally and write to the caller's record only after OK.
 */
#include "uItinerarioDlg.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "PassagemRequisitada.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QApplication>
#include <QScopedValueRollback>

#include <memory>

namespace itinerarioDlg {

const QString SSecaoNaoCadastrada = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");
const QString SAguarde = QStringLiteral("Aguarde enquanto o sistema busca os dados...");

} // namespace itinerarioDlg

// Without the quantity edtQuantidade stays null, so code shared with the contract's dialog has to
// test it before use.
TFItinerarioDlg::TFItinerarioDlg(QWidget* AOwner) : TFItinerarioDlg(AOwner, false) {}

// Builds the dataset first, then the controls bound to it, then the grid's handlers, since each
// step uses pointers set by the one before.
TFItinerarioDlg::TFItinerarioDlg(QWidget* AOwner, bool ComQuantidade) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FItinerarioDlg"));
    setWindowTitle(QStringLiteral("Itinerário"));
    resize(760, 460);
    pagMestre->setTitle(QStringLiteral("Escolha o itinerário"));
    pagMestre->setSubtitle(
        QStringLiteral("Informe os seccionamentos de origem e destino, clique em Filtrar. Em seguida, "
                       "selecione a linha e a categoria desejadas e clique em Ok."));
    cdsLinhas = new TKyClientDataSet(this);
    cdsLinhas->setObjectName(QStringLiteral("cdsLinhas"));
    dtsLinhas = new TKyDataSource(cdsLinhas, this);
    dtsLinhas->setObjectName(QStringLiteral("dtsLinhas"));
    dtsLinhas->setAutoEdit(false);
    // The two ids are hidden columns: the user sees codes and descriptions, and FormCloseQuery
    // takes the ids from the same row.
    cdsLinhas->Criar({{"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
                      {"Linha_Codigo", ftString, 5, "Linha", 6},
                      {"Linha_Descricao", ftString, 63, "Descrição", 30},
                      {"TipoVeiculo_Id", ftInteger, 0, nullptr, 0, coOculto},
                      {"TipoVeiculo_Descricao", ftString, 40, "Categoria", 12},
                      {"Tarifa", ftCurrency, 0, "Tarifa", 8},
                      {"Seguro", ftCurrency, 0, "Seguro", 8},
                      {"Adicional", ftCurrency, 0, "Adicional", 8},
                      {"TaxaEmbarque", ftCurrency, 0, "Tx. emb.", 8},
                      {"DescontoRecurso", ftCurrency, 0, "Recurso", 8},
                      {"Total", ftCurrency, 0, "Total", 8}});
    for (const char* campo : {"Tarifa", "Seguro", "Adicional", "TaxaEmbarque", "DescontoRecurso", "Total"})
        cdsLinhas->FieldByName(QLatin1String(campo)).setDisplayFormat(QStringLiteral("#,##0.00"));

    // Takes the address of the member, not its value, because the edit does not exist until
    // MontarControles stores it there through Into. The handlers read *membro only when they run.
    const auto codigo = [this](const char* nome, const char* rotulo, TKyComboEdit** membro) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 8,
                            .OnButtonClick = [this, membro](QObject*) { buscarSecao(*membro); },
                            .StrZero = 4,
                            .OnChange = [this](QObject*) { codigoMudou(); },
                            .OnValidate = [this, membro](QObject*) { ValidarCodigo(*membro); },
                            .Into = membro};
    };
    std::vector<TKyLayoutRow> secoes = JuntarLinhas({
        LinhasCodigoNome(codigo("edtOrigem_Codigo", "Origem", &edtOrigem_Codigo), "edtOrigem_Nome", &edtOrigem_Nome),
        LinhasCodigoNome(codigo("edtEmbarque_Codigo", "Embarque", &edtEmbarque_Codigo), "edtEmbarque_Nome",
                         &edtEmbarque_Nome),
        LinhasCodigoNome(codigo("edtDestino_Codigo", "Destino", &edtDestino_Codigo), "edtDestino_Nome",
                         &edtDestino_Nome),
        LinhasCodigoNome(codigo("edtDesembarque_Codigo", "Desembarque", &edtDesembarque_Codigo), "edtDesembarque_Nome",
                         &edtDesembarque_Nome),
    });
    // Starts at 1, so an untouched quantity passes the contract's check for a value above 0.
    if (ComQuantidade)
        secoes.push_back({.Name = "edtQuantidade",
                          .Caption = "Quantidade",
                          .Width = 8,
                          .DataType = dtInteger,
                          .Default = 1,
                          .Into = &edtQuantidade});
    // clang-format off
    MontarControles(pagMestre, {
        {.Kind = ckGroup, .Name = "grpSeccionamentos", .Caption = ComQuantidade ? "" : "Seccionamentos",
         .Rows = secoes, .Into = &grpSeccionamentos},
        {.Kind = ckButton, .Name = "btnFiltrar", .Caption = "Filtrar", .Width = 12,
         .OnChange = [this](QObject*) { btnFiltrarClick(); }, .Into = &btnFiltrar},
        {.Kind = ckGrid, .Name = "grdLinhas", .Source = dtsLinhas, .Into = &grdLinhas},
    });
    // clang-format on
    if (edtQuantidade)
        edtQuantidade->setAlignment(TAlignment::Right);
    grdLinhas->setReadOnly(true);
    grdLinhas->setExOptions(grdLinhas->ExOptions() >> dgAllowDelete >> dgAllowInsert);
    // A double click counts as OK only with rows present. FormCloseQuery tests for this same mrOk
    // before copying the row.
    grdLinhas->OnDblClick = [this](TDBGrid&) {
        if (cdsLinhas->Active() && !cdsLinhas->IsEmpty())
            setModalResult(mrOk);
    };
    connect(dtsLinhas, &DataSource::dataSetChange, this, [this] { AtualizarBotoes(); });
    setActiveControl(edtOrigem_Codigo);
    AtualizarBotoes();
}

// Maps a code edit to its name edit and its stop. Registro points into FItinerario, so writing
// through it changes the dialog's record at once. Whatever is not one of the first three edits is
// taken as the alighting stop, so callers must pass one of the four code edits.
TFItinerarioDlg::TSecaoDlg TFItinerarioDlg::secao(TKyComboEdit* Codigo)
{
    if (Codigo == edtOrigem_Codigo)
        return {edtOrigem_Codigo, edtOrigem_Nome, &FItinerario.SeccInicial};
    if (Codigo == edtEmbarque_Codigo)
        return {edtEmbarque_Codigo, edtEmbarque_Nome, &FItinerario.SeccEmbarque};
    if (Codigo == edtDestino_Codigo)
        return {edtDestino_Codigo, edtDestino_Nome, &FItinerario.SeccFinal};
    return {edtDesembarque_Codigo, edtDesembarque_Nome, &FItinerario.SeccDesembarque};
}

// FApresentando is raised so that the setText calls do not each empty the rows through
// codigoMudou; esvaziar does it once at the end. The rollback restores the previous value on every
// way out, exceptions included.
void TFItinerarioDlg::preencher(TKyComboEdit* Codigo, const TSeccionamento& S)
{
    const QScopedValueRollback apresentando(FApresentando, true);
    const TSecaoDlg s = secao(Codigo);
    *s.Registro = S;
    s.Codigo->setText(S.Codigo);
    s.Nome->setText(S.Nome);
    // Origin and destination fill an empty boarding and alighting with themselves.
    TKyComboEdit* par = Codigo == edtOrigem_Codigo    ? edtEmbarque_Codigo
                        : Codigo == edtDestino_Codigo ? edtDesembarque_Codigo
                                                      : nullptr;
    // Only a section with a positive Id is copied, and never over a code already there. Example:
    // origin 0012 is found with Id 7; a blank boarding also becomes 0012, but one holding 0030
    // stays 0030.
    if (par && S.Id > 0 && par->Text().trimmed().isEmpty()) {
        const TSecaoDlg p = secao(par);
        *p.Registro = S;
        p.Codigo->setText(S.Codigo);
        p.Nome->setText(S.Nome);
    }
    esvaziar();
}

// Hands the result to preencher, found or not. A code without a match goes on with an empty name,
// which is what btnFiltrarClick later tests to refuse it.
void TFItinerarioDlg::ValidarCodigo(TKyComboEdit* Codigo)
{
    const QString texto = Codigo->Text().trimmed();
    TSeccionamento s;
    s.Codigo = texto;
    if (!texto.isEmpty()) {
        const auto q =
            KyOpenQuery(DM->Connection, QStringLiteral("SELECT Id, Nome FROM Seccionamento WHERE Codigo = :Codigo"),
                        {{"Codigo", texto}});
        if (!q->IsEmpty()) {
            s.Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
            s.Nome = q->FieldByName(QStringLiteral("Nome")).AsString();
        }
    }
    // Clearing a code clears only its own section.
    if (texto.isEmpty()) {
        const QScopedValueRollback apresentando(FApresentando, true);
        const TSecaoDlg d = secao(Codigo);
        *d.Registro = TSeccionamento();
        d.Nome->setText(QString());
        esvaziar();
        return;
    }
    preencher(Codigo, s);
}

// When the search returns false the stop keeps what it had. A picked section takes the same way as
// a typed one, so it too can fill an empty boarding or alighting.
void TFItinerarioDlg::buscarSecao(TKyComboEdit* Codigo)
{
    TSeccionamento s;
    if (GetBusca().Seccionamento(s, false))
        preencher(Codigo, s);
}

// The record is copied first, because secao hands out pointers into FItinerario and the loop reads
// the texts through them. Codes and names are shown as they come, with no lookup and no filling of
// empty stops. The line and fares stay as received until OK overwrites them.
void TFItinerarioDlg::Apresentar(const TItinerario& Itinerario)
{
    FItinerario = Itinerario;
    const QScopedValueRollback apresentando(FApresentando, true);
    for (TKyComboEdit* c : {edtOrigem_Codigo, edtEmbarque_Codigo, edtDestino_Codigo, edtDesembarque_Codigo}) {
        const TSecaoDlg s = secao(c);
        s.Codigo->setText(s.Registro->Codigo);
        s.Nome->setText(s.Registro->Nome);
    }
    esvaziar();
}

// Changes made by the dialog itself have no effect here, as the method making them empties the
// rows on its own.
void TFItinerarioDlg::codigoMudou()
{
    if (!FApresentando)
        esvaziar();
}

// The buttons are refreshed even when there was nothing to empty: the first character typed into
// the destination can be what enables Filtrar.
void TFItinerarioDlg::esvaziar()
{
    if (cdsLinhas->Active() && !cdsLinhas->IsEmpty())
        cdsLinhas->EmptyDataSet();
    AtualizarBotoes();
}

void TFItinerarioDlg::AtualizarBotoes()
{
    TFBaseDlg::AtualizarBotoes();
    // Null until MontarControles has made the button, so an earlier call goes no further.
    if (!btnFiltrar)
        return;
    btnFiltrar->setEnabled(!edtOrigem_Codigo->Text().trimmed().isEmpty()
                           && !edtDestino_Codigo->Text().trimmed().isEmpty());
    pagMestre->setButtonEnabled(TKyJvWizardButtonKind::Finish, cdsLinhas->Active() && !cdsLinhas->IsEmpty());
}

// Ends with either the full list or, if the pricing or filling raises, an empty dataset and the
// same exception passed on.
void TFItinerarioDlg::btnFiltrarClick()
{
    using namespace itinerarioDlg;
    // A filled name is the sign that the code was found. The order is origin, boarding,
    // destination, alighting, and the first stop without a name gets the error.
    for (TKyComboEdit* c : {edtOrigem_Codigo, edtEmbarque_Codigo, edtDestino_Codigo, edtDesembarque_Codigo})
        if (secao(c).Nome->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(c, SSecaoNaoCadastrada, {c->Text().trimmed()});
    const TSecoesItinerario secoes{edtOrigem_Codigo->Text().trimmed(), edtEmbarque_Codigo->Text().trimmed(),
                                   edtDestino_Codigo->Text().trimmed(), edtDesembarque_Codigo->Text().trimmed()};
    {
        // Keeps the bound controls still while rows are emptied and appended. The inner block ends
        // this before the buttons, the message and the focus are dealt with.
        const DisabledControls quieto(*cdsLinhas);
        cdsLinhas->EmptyDataSet();
        try {
            const std::vector<TLinhaItinerario> candidatos = CandidatosItinerario(DM->Connection, secoes);
            TKyProgressDlg progresso;
            progresso.setCaption(SAguarde);
            progresso.setMax(int(candidatos.size()));
            progresso.setShowCancel(true);
            progresso.Show();
            const TDateTime data = DM->Seccionamento_DataHora().datePart();
            // The range is evaluated once, ahead of the loop body, so a failure in that call comes
            // before the first Append.
            for (const TLinhaItinerario& l :
                 PrecificarItinerario(DM->Connection, secoes, candidatos, data, [&] { progresso.StepIt(true); })) {
                cdsLinhas->Append();
                cdsLinhas->FieldByName(QStringLiteral("Linha_Id")).setAsInteger(l.Linha_Id);
                cdsLinhas->FieldByName(QStringLiteral("Linha_Codigo")).setAsString(l.Linha_Codigo);
                // Cut to the 63 characters the field was created with.
                cdsLinhas->FieldByName(QStringLiteral("Linha_Descricao")).setAsString(l.Linha_Descricao.left(63));
                cdsLinhas->FieldByName(QStringLiteral("TipoVeiculo_Id")).setAsInteger(l.TipoVeiculo_Id);
                cdsLinhas->FieldByName(QStringLiteral("TipoVeiculo_Descricao")).setAsString(l.TipoVeiculo_Descricao);
                cdsLinhas->FieldByName(QStringLiteral("Tarifa")).setAsCurrency(l.Tarifa);
                cdsLinhas->FieldByName(QStringLiteral("Seguro")).setAsCurrency(l.Seguro);
                cdsLinhas->FieldByName(QStringLiteral("Adicional")).setAsCurrency(l.Adicional);
                cdsLinhas->FieldByName(QStringLiteral("TaxaEmbarque")).setAsCurrency(l.TaxaEmbarque);
                cdsLinhas->FieldByName(QStringLiteral("DescontoRecurso")).setAsCurrency(l.DescontoRecurso);
                cdsLinhas->FieldByName(QStringLiteral("Total")).setAsCurrency(l.Total);
                cdsLinhas->Post();
            }
        } catch (...) {
            // Cancel drops a row appended but not yet posted, then the posted ones go too, so that
            // a partial list cannot be chosen.
            cdsLinhas->Cancel();
            cdsLinhas->EmptyDataSet();
            throw;
        }
        cdsLinhas->First();
    }
    AtualizarBotoes();
    if (cdsLinhas->IsEmpty()) {
        InfoMsg(SMsgNenhumaLinha);
        return;
    }
    // With the focus on the grid the next Enter is no longer Filtrar; see FormKeyDown.
    if (grdLinhas->isVisible())
        grdLinhas->setFocus();
}

void TFItinerarioDlg::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Enter filters while the stops have the focus, and is OK anywhere else.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && grpSeccionamentos
        && grpSeccionamentos->isAncestorOf(QApplication::focusWidget())) {
        // The key is consumed even when Filtrar is disabled, so Enter among the stops does not
        // reach the base's handling.
        Key = 0;
        if (btnFiltrar->isEnabled())
            btnFiltrar->click();
        return;
    }
    TFBaseDlg::FormKeyDown(Key, Shift);
}

// Acts only when the base agrees to close and the result is OK. The stops need no copy, since
// preencher keeps them in FItinerario all along. Total is left out because TItinerario has no
// field for it.
void TFItinerarioDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    if (!cdsLinhas->Active() || cdsLinhas->IsEmpty()) {
        CanClose = false;
        return;
    }
    const auto valor = [this](const char* campo) { return cdsLinhas->FieldByName(QLatin1String(campo)).AsCurrency(); };
    FItinerario.Linha_Id = cdsLinhas->FieldByName(QStringLiteral("Linha_Id")).AsInteger();
    FItinerario.TipoVeiculo_Id = cdsLinhas->FieldByName(QStringLiteral("TipoVeiculo_Id")).AsInteger();
    FItinerario.Tarifa = valor("Tarifa");
    FItinerario.Seguro = valor("Seguro");
    FItinerario.Adicional = valor("Adicional");
    FItinerario.TaxaEmbarque = valor("TaxaEmbarque");
    FItinerario.DescontoRecurso = valor("DescontoRecurso");
    // Comes last because the contract's override reads the fare and the stops from FItinerario. It
    // returns nothing, so it can object only by raising.
    VerificarEscolha();
}

// Passing true makes the base build edtQuantidade, which Quantidade and VerificarEscolha use
// without a null test.
TFItinerarioContratoDlg::TFItinerarioContratoDlg(QWidget* AOwner) : TFItinerarioDlg(AOwner, true)
{
    setObjectName(QStringLiteral("FItinerarioContratoDlg"));
}

// A blank edit counts as 0 and so fails the check in VerificarEscolha.
int TFItinerarioContratoDlg::Quantidade() const
{
    return edtQuantidade->Text().trimmed().isEmpty() ? 0 : edtQuantidade->AsInteger();
}

// The quantity is tested first because the balance check takes it. That check gets Tarifa alone,
// not the total, and the states check gets origin and destination, not boarding and alighting.
void TFItinerarioContratoDlg::VerificarEscolha()
{
    if (Quantidade() <= 0)
        RaiseControlErrorFmt(edtQuantidade, QStringLiteral("Valor inválido no campo '%s'"),
                             {edtQuantidade->LabelCaption()});
    VerificarSaldoItinerario(DM->Connection, FContrato_Id, FItinerario.Tarifa, Quantidade());
    VerificarUFsItinerario(DM->Connection, FContrato_Id, FItinerario.SeccInicial.Id, FItinerario.SeccFinal.Id);
}

// The unique_ptr destroys the dialog on either return. After a cancel Itinerario keeps its values.
bool ExecutarItinerarioDlg(TItinerario& Itinerario)
{
    std::unique_ptr<TFItinerarioDlg> dlg(CreateForm<TFItinerarioDlg>());
    dlg->Apresentar(Itinerario);
    if (dlg->ShowModal() != mrOk)
        return false;
    Itinerario = dlg->FItinerario;
    return true;
}

// The contract id has to be in place before ShowModal, as VerificarEscolha reads it when OK is
// given. After a cancel both outputs keep their values.
bool ExecutarItinerarioContratoDlg(int Contrato_Id, TItinerario& Itinerario, int& Quantidade)
{
    std::unique_ptr<TFItinerarioContratoDlg> dlg(CreateForm<TFItinerarioContratoDlg>());
    dlg->FContrato_Id = Contrato_Id;
    dlg->Apresentar(Itinerario);
    if (dlg->ShowModal() != mrOk)
        return false;
    Itinerario = dlg->FItinerario;
    Quantidade = dlg->Quantidade();
    return true;
}
