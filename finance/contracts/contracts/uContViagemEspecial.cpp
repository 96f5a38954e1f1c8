/*
 * Runs charter contracts from entry through approval, cancellation, finalisation and return to
 * pending. A contract has a charter row with prices or courtesy terms, trips under that row, and
 * receivable titles; three detail datasets show them by Contrato_Id. Trips and status changes are
 * written by separate functions on the master's connection, so the commands refresh the datasets
 * afterwards to show the result. Status commands also hand the affected title ids to
 * AtualizarContasReceberZARK. When the form is shown, the section's pending contracts are offered
 * for viewing.
 */
#include "uContViagemEspecial.h"

#include "Contratos.h"
#include "DataModule.h"
#include "Exception.h"
#include "Faturas.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "Requisicoes.h"
#include "SqlTransaction.h"
#include "ViagemEspecial.h"
#include "uAbridores.h"
#include "uBaseFat.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uContContasRecDlg.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uRSClientZeos.h"
#include "uViagemEspecialViagensDlg.h"

#include <QAction>

namespace contViagemEspecial {

// Adds ffHistory to the two write flags. It is used for the charter's own columns, while the
// approver's code and name, which come from joins, go without it.
const TKyMetaFieldFlags kAuditado = ffInsert | ffModify | ffHistory;
const QString SPendentes = QStringLiteral(
    "Existem contratos pendentes!\rTodos os contratos devem ser concluídos ou finalizados para não causar erros no "
    "fechamento de caixa.\r\rDeseja visualizar os contratos pendentes agora?");

bool perguntar(const QString& Pergunta)
{
    // "No" is the default button, and any result other than mrYes counts as a refusal, so pressing
    // Enter by habit does not confirm a command.
    return MessageDlgDef(Pergunta, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

int secao()
{
    // The check on new contracts and the pending list both take the section from here, so they
    // look at the same one.
    return GetSession().GetAsInteger(QStringLiteral("Seccionamento_Id"));
}

} // namespace contViagemEspecial

TFContViagemEspecial::TFContViagemEspecial(QWidget* AOwner) : TFBaseContModel(AOwner)
{
    using namespace contViagemEspecial;
    setObjectName(QStringLiteral("FContViagemEspecial"));
    setWindowTitle(QStringLiteral("Viagem especial"));
    setMinimumSize(900, 640);
    pagMestre->setSubtitle(QStringLiteral("Registros de contratos de viagem especial e detalhamento das viagens."));
    dsCharter = CriarDetalhe("Charter", dtsCharter, QStringLiteral("Contrato_Id"));
    dsViagens = CriarDetalhe("Viagens", dtsViagens, QStringLiteral("Contrato_Id"));
    dsTitulos = CriarDetalhe("Titulos", dtsTitulos, QStringLiteral("Contrato_Id"));
    // Not made with CriarDetalhe, because the list of reasons is the same for every contract. It
    // only feeds the courtesy reason lookup, and it gets its connection in PrepararItem.
    dsMotivos = new TKyZDataSet(this);
    dsMotivos->setObjectName(QStringLiteral("dsMotivos"));
    dtsMotivos = new TKyDataSource(dsMotivos, this);
    dtsMotivos->setObjectName(QStringLiteral("dtsMotivos"));
    // Each page goes right before the text, so the order of the calls is the order on screen:
    // charter, titles, then the contract's text.
    const auto antesDoTexto = [this](const char* nome) {
        auto* pagina = new WizardPage;
        pagina->setObjectName(QLatin1String(nome));
        Assistente->insertPage(Assistente->indexOf(pagContrato), pagina);
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = {
        LinhaLeitura({.Kind = ckEdit, .Name = "edtDataCaixa", .Field = "DataCaixa", .Caption = "Data de caixa",
                      .Width = 12}),
    }});
    // The name must match the one given to MontarPagina on the next statement, since the inserted
    // page itself is not handed over.
    antesDoTexto("pagViagemEspecial");
    pagViagemEspecial = MontarPagina(this, {.Name = "pagViagemEspecial", .Title = "Viagem especial",
        .Subtitle = "Detalhamento das viagens especiais deste contrato", .Source = dtsCharter, .Rows = {
            {.Kind = ckGroup, .Name = "grpDetalhes", .Caption = "  Detalhes viagem  ", .Rows = {
                {.Kind = ckNavigator, .Name = "navCharter", .Buttons = {nbsPost, nbsCancel, nbsRefresh}},
                {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo do contrato", .Width = 14,
                 .Items = {"Manual", "Informatizado"}, .Style = csDropDownList},
                {.Name = "edtValorKm", .Field = "ValorKm", .Caption = "Valor km", .Width = 10, .Beside = true},
                {.Name = "edtValorKmExcedente", .Field = "ValorKmExcedente", .Caption = "Valor km excedente",
                 .Width = 10, .Beside = true},
                {.Name = "edtValorDiaExcedente", .Field = "ValorDiaExcedente", .Caption = "Valor dia excedente",
                 .Width = 10, .Beside = true},
                {.Kind = ckCheckBox, .Name = "chkCortesia", .Field = "eCortesia", .Caption = "Cortesia?"},
                {.Kind = ckComboEdit, .Name = "edtAutorizou_Codigo", .Field = "Autorizou_Codigo",
                 .Caption = "Aprovado por", .Width = 8,
                 .OnButtonClick = [this](QObject*) { edtAutorizouButtonClick(); }, .Beside = true},
                LinhaLeitura({.Name = "edtAutorizou_Nome", .Field = "Autorizou_Nome", .Beside = true}),
                {.Kind = ckLookupComboBox, .Name = "cbbMotivo", .Field = "ViagemEspecialMotivo_Id",
                 .Caption = "Motivo", .Width = 30, .Beside = true, .ListSource = dtsMotivos, .KeyField = "Id",
                 .ListField = "Descricao"},
            }},
            LinhaBotao({.Name = "btnNovaViagem", .Caption = "Novo", .Into = &btnNovaViagem},
                       [this] { EditarViagem(true); }),
            LinhaBotao({.Name = "btnAlterarViagem", .Caption = "Alterar", .Beside = true, .Into = &btnAlterarViagem},
                       [this] { EditarViagem(false); }),
            LinhaBotao({.Name = "btnExcluirViagem", .Caption = "Excluir", .Beside = true, .Into = &btnExcluirViagem},
                       [this] { btnExcluirViagemClick(); }),
            LinhaBotao({.Name = "btnAtualizarViagens", .Caption = "Atualizar", .Beside = true},
                       [this] { dsViagens->Refresh(); }),
            {.Kind = ckGrid, .Name = "grdViagens", .Source = dtsViagens, .Into = &grdViagens},
        }});
    antesDoTexto("pagTitulos");
    pagTitulos = MontarPagina(this, {.Name = "pagTitulos", .Title = "Contas à Receber",
        .Subtitle = "Promove a geração de títulos de contas a receber referente ao contrato", .Source = dtsTitulos,
        .Rows = {
            LinhaLeitura({.Name = "edtTitulosPlano", .Field = "PlanoPagto_Descricao", .Caption = "Plano de pagamento",
                          .Source = dtsMestre}),
            LinhaBotao({.Name = "btnAlterarTitulos", .Caption = "&Alterar", .Into = &btnAlterarTitulos},
                       [this] { btnAlterarTitulosClick(); }),
            LinhaBotao({.Name = "btnAtualizarTitulos", .Caption = "Atualizar", .Beside = true},
                       [this] { dsTitulos->Refresh(); }),
            LinhaBotao({.Name = "btnDiferencaTitulo", .Caption = "Acréscimos ou descontos do título", .Beside = true,
                        .Into = &btnDiferencaTitulo},
                       [this] { btnDiferencaTituloClick(); }),
            {.Kind = ckGrid, .Name = "grdTitulos", .Into = &grdTitulos},
        }});
    // clang-format on
    grdViagens->setReadOnly(true);
    // Titles are changed through the dialog behind btnAlterarTitulos, not by typing in the grid.
    grdTitulos->setReadOnly(true);
    FEventos.Ligar(grdViagens, &TDBGrid::OnDblClick, [this](TDBGrid&) {
        // A double click runs the same edit as the button. Errors such as a missing trip or a
        // contract that is no longer pending are handled here and do not leave the grid's event.
        try {
            EditarViagem(false);
        } catch (...) {
            HandleControlException();
        }
    });
    // These checks sit in the Before events, so they run ahead of the change of state whether it
    // was started by a navigator button or by the code of this form.
    FEventos.Ligar(dsCharter, &DataSet::BeforeEdit, [this](DataSet&) { VerificarPendente(); });
    FEventos.Ligar(dsCharter, &DataSet::BeforeInsert, [this](DataSet&) { VerificarPendente(); });
    FEventos.Ligar(dsTitulos, &DataSet::BeforeEdit, [this](DataSet&) { VerificarPendente(); });
    FEventos.Ligar(dsTitulos, &DataSet::BeforeDelete, [this](DataSet&) { VerificarPendente(); });
    // A section with a pending charter contract opens no other.
    FEventos.Ligar(dsMestre->BeforeInsert, [](DataSet&) { VerificarNovoContratoViagem(DM->Connection, secao()); });
    // Ticking the courtesy box and moving to another contract both end up here, so the editable
    // fields follow the row being shown.
    FEventos.Conectar(dtsCharter, &DataSource::dataChange, this, [this](Field*) { aplicarCortesia(); });

    mniExportarTitulos =
        AdicionarComandoMenu("mniExportarTitulos", "Exportar títulos", [this] { mniExportarTitulosClick(); });
    mniImprimirFatura =
        AdicionarComandoMenu("mniImprimirFatura", "Imprimir fatura", [this] { mniImprimirFaturaClick(); });
    mniAlterarDataCaixa =
        AdicionarComandoMenu("mniAlterarDataCaixa", "Alterar data de caixa", [this] { mniAlterarDataCaixaClick(); });
    // Left out of the rights applied in FormCreate, so this item does not depend on an action. It
    // runs the same check that FormShow makes when the form appears.
    mniContratosPendentes = AdicionarComandoMenu(
        "mniContratosPendentes", "Contratos não concluídos", [this] { ContratosPendentes(); },
        QKeySequence(Qt::Key_F3));
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFContViagemEspecial::FormCreate()
{
    TFBaseContModel::FormCreate();
    // Both datasets belong to one page: the charter row at the top and the trips in the grid below
    // it.
    FPageLinks->Add(pagViagemEspecial, {dsCharter, dsViagens}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagTitulos, {dsTitulos}, {paOpen, paClose, paPost});
    VincularAcoes("actAprovarContViagemEspecial", "actCancelarContViagemEspecial", "actFinalizarContratoViagemEspecial",
                  "actVoltarPendenteContViagemEspecial");
    const std::pair<QAction*, const char*> outros[] = {{mniExportarTitulos, "actExportarTitulosViagemEspecial"},
                                                       {mniImprimirFatura, "actImprimirFatura"},
                                                       {mniAlterarDataCaixa, "actContratoViagemAlterarDataCaixa"}};
    // An action that is not found hides its item, the same as one that is not visible. An action
    // that is visible but disabled leaves the item shown and greyed, which tells the user that the
    // command exists.
    for (const auto& [item, nome] : outros) {
        const QAction* acao = DM->ActionList.Action(QLatin1String(nome));
        item->setVisible(acao && acao->isVisible());
        item->setEnabled(acao && acao->isVisible() && acao->isEnabled());
    }
    // The button needs the titles registry, so it is shown only if an opener is registered under
    // this name.
    btnDiferencaTitulo->setVisible(static_cast<bool>(Abridor(QStringLiteral("ExibirCadContaReceber"))));
}

void TFContViagemEspecial::FormShow()
{
    TFBaseContModel::FormShow();
    try {
        // Closing the pending list without a choice throws EAbort. It is swallowed here so that
        // the form still opens; other exceptions go on to the caller.
        ContratosPendentes();
    } catch (const EAbort&) {
    }
}

// Besides the type and the filter, this sets the inherited statement that updates the contract's
// total. It sums Valor over all trips of the contract's charter rows: trips of 1000 and 500 give
// 1500, and a contract without trips gets 0 through IFNULL rather than null.
void TFContViagemEspecial::PrepararMestre()
{
    TFBaseContModel::PrepararMestre();
    TKyMetadata& m = dsMestre->Metadata();
    m.FieldByName(QStringLiteral("Tipo")).DefaultValue = Variant(STipoViagemEspecial);
    // Added to the base's filter with AND, so contracts of other types stay out without losing the
    // base's condition.
    m.setConstFilter(ConcatSep(m.ConstFilter(), QStringLiteral(" AND "),
                               QStringLiteral("Contrato.TipoContrato = ") + QuotedSQL(STipoViagemEspecial)));
    // The screen keeps the total as the sum of its trips.
    FSQLAtualizarContrato = QStringLiteral(
        "UPDATE Contrato SET TotalContrato = (SELECT IFNULL(SUM(Viagem.Valor), 0) FROM ViagemEspecialViagens Viagem"
        " JOIN ViagemEspecial ON ViagemEspecial.Id = Viagem.ViagemEspecial_Id WHERE ViagemEspecial.Contrato_Id ="
        " Contrato.Id) WHERE Contrato.Id = :Contrato_Id");
}

// The charter's join to the employee table takes the lowest employee id of the approving person.
// Someone with records 12 and 40 is matched to 12 only; a plain join would return the charter row
// twice. Of the approver's fields only Pessoa_Id_AutorizouCortesia is stored, while code and name
// are looked up from it.
void TFContViagemEspecial::PrepararItem()
{
    using namespace contViagemEspecial;
    // clang-format off
    dsCharter->Metadata().Describe({.TableName = "ViagemEspecial",
        .Joins = "LEFT JOIN Pessoa Autorizou ON Autorizou.Id = ViagemEspecial.Pessoa_Id_AutorizouCortesia"
                 " LEFT JOIN PessoaFuncionario AutorizouFuncionario ON AutorizouFuncionario.Id ="
                 "   (SELECT MIN(f.Id) FROM PessoaFuncionario f WHERE f.Pessoa_Id = Autorizou.Id)",
        .Order = "ViagemEspecial.Id"}, {
        {.FieldName = "Id", .Origin = "ViagemEspecial.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "ViagemEspecial.Contrato_Id", .DataType = ftInteger,
         .Flags = kAuditado | ffHide},
        {.FieldName = "Tipo", .Origin = "ViagemEspecial.Tipo", .DataType = ftString, .DisplayLabel = "Tipo do contrato",
         .DefaultValue = "Informatizado", .Flags = kAuditado | ffRequired},
        {.FieldName = "ValorKm", .Origin = "ViagemEspecial.ValorKm", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00##", .DisplayLabel = "Valor km", .DefaultValue = 0, .Flags = kAuditado},
        {.FieldName = "ValorKmExcedente", .Origin = "ViagemEspecial.ValorKmExcedente", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor km excedente", .DefaultValue = 0, .Flags = kAuditado},
        {.FieldName = "ValorDiaExcedente", .Origin = "ViagemEspecial.ValorDiaExcedente", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor dia excedente", .DefaultValue = 0, .Flags = kAuditado},
        {.FieldName = "eCortesia", .Origin = "ViagemEspecial.eCortesia", .DataType = ftInteger,
         .DisplayLabel = "Cortesia?", .DefaultValue = 0, .Flags = kAuditado | ffRequired},
        {.FieldName = "Pessoa_Id_AutorizouCortesia", .Origin = "ViagemEspecial.Pessoa_Id_AutorizouCortesia",
         .DataType = ftInteger, .DisplayLabel = "Aprovado por", .Flags = kAuditado},
        {.FieldName = "Autorizou_Codigo", .Origin = "AutorizouFuncionario.Codigo", .DataType = ftString,
         .DisplayLabel = "Aprovado por", .Flags = 0,
         .OnSetText = [this](Field&, const QString& t) { AutorizouSetText(t); }},
        {.FieldName = "Autorizou_Nome", .Origin = "Autorizou.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "ViagemEspecialMotivo_Id", .Origin = "ViagemEspecial.ViagemEspecialMotivo_Id",
         .DataType = ftInteger, .DisplayLabel = "Motivo", .Flags = kAuditado},
    });
    // The connection has to be set before the Open below.
    dsMotivos->setConnection(dsMestre->Connection());
    dsMotivos->Metadata().Describe({.TableName = "ViagemEspecialMotivo", .Order = "ViagemEspecialMotivo.Descricao"}, {
        {.FieldName = "Id", .Origin = "ViagemEspecialMotivo.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "ViagemEspecialMotivo.Descricao", .DataType = ftString,
         .Flags = ffReadOnly},
    });
    // Opened once here and not linked to a page, since the reasons do not change with the
    // contract.
    dsMotivos->Open();
    // Trips have no contract column; Contrato_Id is taken from the parent charter row through the
    // join, which is what lets them follow the master. CONCAT_WS skips nulls, so place "Centro"
    // with description "Portaria" reads "Centro (Portaria)", and an empty description, turned into
    // null by NULLIF, leaves just "Centro". All the fields are read only because trips are edited
    // in a dialog.
    dsViagens->Metadata().Describe({.TableName = "ViagemEspecialViagens",
        .Joins = "JOIN ViagemEspecial ON ViagemEspecial.Id = ViagemEspecialViagens.ViagemEspecial_Id"
                 " LEFT JOIN Localidade Origem ON Origem.Id = ViagemEspecialViagens.Localidade_Id_Origem"
                 " LEFT JOIN Localidade Destino ON Destino.Id = ViagemEspecialViagens.Localidade_Id_Destino",
        .Order = "ViagemEspecialViagens.DataViagem, ViagemEspecialViagens.Id"}, {
        {.FieldName = "Id", .Origin = "ViagemEspecialViagens.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "ViagemEspecial.Contrato_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "DataViagem", .Origin = "ViagemEspecialViagens.DataViagem", .DataType = ftDate,
         .DisplayLabel = "Data da viagem", .DisplayWidth = 12, .Flags = ffReadOnly},
        {.FieldName = "Origem", .Origin = "CONCAT_WS(' (', Origem.Nome, CONCAT(NULLIF(ViagemEspecialViagens.DescricaoOrigem, ''), ')'))",
         .DataType = ftString, .DisplayLabel = "Origem", .DisplayWidth = 35, .Flags = ffReadOnly},
        {.FieldName = "Destino", .Origin = "CONCAT_WS(' (', Destino.Nome, CONCAT(NULLIF(ViagemEspecialViagens.DescricaoDestino, ''), ')'))",
         .DataType = ftString, .DisplayLabel = "Destino", .DisplayWidth = 35, .Flags = ffReadOnly},
        {.FieldName = "KmTotal", .Origin = "ViagemEspecialViagens.KmTotal", .DataType = ftFloat,
         .DisplayFormat = "#,##0.0", .DisplayLabel = "Km", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Valor", .Origin = "ViagemEspecialViagens.Valor", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor", .DisplayWidth = 12, .Flags = ffReadOnly},
    });
    // The LEFT JOIN keeps a title that has no document type in the list, with an empty
    // description; an inner join would hide it.
    dsTitulos->Metadata().Describe({.TableName = "ContaReceber",
        .Joins = "LEFT JOIN TipoDocumento ON TipoDocumento.Id = ContaReceber.TipoDocumento_Id",
        .Order = "ContaReceber.Id"}, {
        {.FieldName = "Id", .Origin = "ContaReceber.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "ContaReceber.Contrato_Id", .DataType = ftInteger, .Flags = ffHide},
        {.FieldName = "Descricao", .Origin = "TipoDocumento.Descricao", .DataType = ftString,
         .DisplayLabel = "Tipo documento", .DisplayWidth = 35, .Flags = ffReadOnly},
        {.FieldName = "Numero", .Origin = "ContaReceber.Numero", .DataType = ftString, .DisplayLabel = "Número",
         .DisplayWidth = 15},
        {.FieldName = "DataVencimento", .Origin = "ContaReceber.DataVencimento", .DataType = ftDate,
         .DisplayLabel = "Vencimento", .DisplayWidth = 15},
        {.FieldName = "Valor", .Origin = "ContaReceber.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Valor", .DisplayWidth = 15},
    });
    // clang-format on
}

void TFContViagemEspecial::ExcluirItens(int Contrato_Id)
{
    SqlConnection& c = *dsMestre->Connection();
    // Trips go first because they are found through their charter row. Once the next statement has
    // removed that row, the join would match nothing and the trips would be left behind.
    KyExecSQL(
        c,
        QStringLiteral("DELETE Viagem FROM ViagemEspecialViagens Viagem JOIN ViagemEspecial ON ViagemEspecial.Id ="
                       " Viagem.ViagemEspecial_Id WHERE ViagemEspecial.Contrato_Id = :Id"),
        {{"Id", Contrato_Id}});
    KyExecSQL(c, QStringLiteral("DELETE FROM ViagemEspecial WHERE Contrato_Id = :Id"), {{"Id", Contrato_Id}});
    // Titles carry the contract's id themselves, so this delete does not depend on the two before
    // it.
    KyExecSQL(c, QStringLiteral("DELETE FROM ContaReceber WHERE Contrato_Id = :Id"), {{"Id", Contrato_Id}});
}

bool TFContViagemEspecial::cortesia() const
{
    // Without a charter row the answer is false, so the contract is treated as a paid one. The
    // first two tests also keep the field from being read on a closed or empty dataset.
    return dsCharter->Active() && !dsCharter->IsEmpty()
           && dsCharter->FieldByName(QStringLiteral("eCortesia")).AsInteger() == 1;
}

void TFContViagemEspecial::aplicarCortesia()
{
    const bool c = cortesia();
    // The two groups are opposites. With eCortesia at 1 the three prices are locked and the
    // approver and reason can be filled in; with 0 it is the other way round. Only the right to
    // type changes here, not the values already in the row.
    for (const char* campo : {"ValorKm", "ValorKmExcedente", "ValorDiaExcedente"})
        dsCharter->FieldByName(QLatin1String(campo)).setReadOnly(c);
    for (const char* campo : {"Autorizou_Codigo", "ViagemEspecialMotivo_Id"})
        dsCharter->FieldByName(QLatin1String(campo)).setReadOnly(!c);
}

void TFContViagemEspecial::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // ToPage is a reference that the base may change, so the tests below look at it after the base
    // has run.
    TFBaseContModel::AssistenteActivePageChanging(ToPage);
    // Trips hang from a charter row, so the first visit to this page creates one. The contract
    // must already be saved, the dataset open and empty, and the status, read from the database,
    // still pending; merely looking at a closed contract therefore adds nothing.
    if (ToPage == pagViagemEspecial && ContratoAtual() > 0 && dsCharter->Active() && dsCharter->IsEmpty()
        && SituacaoContrato(*dsMestre->Connection(), ContratoAtual()).compare(SContratoPendente, Qt::CaseInsensitive)
               == 0) {
        dsCharter->Append();
        dsCharter->FieldByName(QStringLiteral("eCortesia")).setAsInteger(0);
        // Posted at once, so the row is stored before the user adds the first trip.
        dsCharter->Post();
    }
    // Decided on each entry, because the courtesy flag can have been changed on the charter page
    // since the last visit. The titles of a courtesy contract are not altered from here.
    if (ToPage == pagTitulos)
        btnAlterarTitulos->setEnabled(!cortesia());
}

void TFContViagemEspecial::EditarViagem(bool Nova)
{
    VerificarRegistro();
    // Checked before the dialog opens, so nobody fills in a trip for a contract that can no longer
    // take it.
    VerificarPendente();
    // Prices still being typed are saved first, so the trip is worked out and written against the
    // charter row as stored.
    if (dsCharter->IsEditing())
        dsCharter->Post();
    TViagemEspecialViagem v;
    if (!Nova) {
        if (!dsViagens->Active() || dsViagens->IsEmpty())
            RaiseError(SMsgNenhumRegistro);
        // The grid holds only some of the trip's columns, with the places already joined into
        // text, so the full trip is read again by its id. For a new trip v keeps its initial
        // values.
        v = LerViagemEspecial(*dsMestre->Connection(), dsViagens->FieldByName(QStringLiteral("Id")).AsInteger());
    }
    // Falls back to a zero price per km when the contract has no charter row.
    const Currency valorKm = dsCharter->Active() && !dsCharter->IsEmpty()
                                 ? dsCharter->FieldByName(QStringLiteral("ValorKm")).AsCurrency()
                                 : Currency();
    // Leaving the dialog without confirming writes nothing and skips the refreshes.
    if (!ExecutarViagemEspecialViagensDlg(v, valorKm, cortesia()))
        return;
    GravarViagemEspecial(*dsMestre->Connection(), ContratoAtual(), v);
    // The trip was written outside the datasets, so the charter, the trip list and the contract's
    // record are all read again; the last one brings the new total to the screen.
    dsCharter->Refresh();
    dsViagens->Refresh();
    dsMestre->RefreshRecord();
}

void TFContViagemEspecial::AutorizouSetText(const QString& Codigo)
{
    const auto campo = [this](const char* nome) -> Field& { return dsCharter->FieldByName(QLatin1String(nome)); };
    // A blank code clears code, name and id together. Leaving the id would keep an approver stored
    // behind a field that looks empty.
    if (Codigo.trimmed().isEmpty()) {
        for (const char* nome : {"Autorizou_Codigo", "Autorizou_Nome", "Pessoa_Id_AutorizouCortesia"})
            dsCharter->ForceValue(QLatin1String(nome), Variant::null());
        return;
    }
    // The code alone is not enough: the employee must also be marked as allowed to authorise
    // courtesies.
    const auto q =
        KyOpenQuery(*dsMestre->Connection(),
                    QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, PessoaFuncionario.Codigo FROM"
                                   " PessoaFuncionario JOIN Pessoa ON Pessoa.Id = PessoaFuncionario.Pessoa_Id"
                                   " WHERE PessoaFuncionario.Codigo = :Codigo AND"
                                   " PessoaFuncionario.AutorizaCortesiaDesconto = 1"),
                    {{"Codigo", Codigo.trimmed()}});
    // Raised before any field is written, so a wrong code leaves the previous approver in place.
    if (q->IsEmpty())
        RaiseFieldError(&campo("Autorizou_Codigo"),
                        QStringLiteral("Funcionário não cadastrado ou não autorizado: %1").arg(Codigo.trimmed()));
    // Indexes follow the SELECT: 0 is the person's id, 1 the name, 2 the code. The code is written
    // as stored in the table, not as it was typed.
    dsCharter->ForceValue(QStringLiteral("Pessoa_Id_AutorizouCortesia"), q->FieldAt(0).Value());
    dsCharter->ForceValue(QStringLiteral("Autorizou_Nome"), q->FieldAt(1).Value());
    dsCharter->ForceValue(QStringLiteral("Autorizou_Codigo"), q->FieldAt(2).Value());
}

void TFContViagemEspecial::edtAutorizouButtonClick()
{
    TFuncionario f;
    // The condition is the same as in AutorizouSetText, so the search offers only people whose
    // code will then be accepted. Keep the two in step.
    if (!GetBusca().Funcionario(f, false, QStringLiteral("PessoaFuncionario.AutorizaCortesiaDesconto = 1")))
        return;
    // Choosing from the search can happen while the row is only being browsed, so editing is
    // started before the fields are written.
    if (!dsCharter->IsEditing())
        dsCharter->Edit();
    // The choice goes through the same path as a typed code, so both fill in the same three
    // fields.
    AutorizouSetText(f.Codigo);
}

void TFContViagemEspecial::btnExcluirViagemClick()
{
    VerificarRegistro();
    if (!dsViagens->Active() || dsViagens->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    // Asked once a current trip is certain, since the question is about that row.
    if (!contViagemEspecial::perguntar(QStringLiteral("Confirma a exclusão do registro?")))
        return;
    ExcluirViagemEspecial(*dsMestre->Connection(), ContratoAtual(),
                          dsViagens->FieldByName(QStringLiteral("Id")).AsInteger());
    dsViagens->Refresh();
    // Removing a trip changes the contract's total, so the master record is read again along with
    // the list.
    dsMestre->RefreshRecord();
}

void TFContViagemEspecial::btnAlterarTitulosClick()
{
    VerificarRegistro();
    VerificarPendente();
    // Comes before the contract's data is copied into dados, so that the dialog starts from
    // settled values.
    VerificarSalvar();
    TDadosContasReceberDlg dados;
    CarregaDadosRecDlg(dados);
    // The right to exchange plan and document is passed to the dialog as a flag. An action that is
    // missing, hidden or disabled gives false.
    const QAction* troca = DM->ActionList.Action(QStringLiteral("actTrocaPlanoDocumento"));
    const bool alterou = ExecutarContContasRecDlg(dados, troca && troca->isVisible() && troca->isEnabled());
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    // dados makes a round trip: filled from the contract, edited in the dialog, and written back
    // to the master here. The dataset must be in an editing state for that, hence the Edit above.
    AtualizaTipoPagto(dados);
    dsMestre->Post();
    // The dialog works outside dsTitulos, so the list is reopened to show the result. It stays
    // closed only if nothing was altered and it was not open before.
    if (alterou || dsTitulos->Active()) {
        dsTitulos->Close();
        dsTitulos->Open();
    }
}

void TFContViagemEspecial::btnDiferencaTituloClick()
{
    // The difference dialog is tied to the pending state too, as are edits and deletions in
    // dsTitulos.
    VerificarPendente();
    // Asked, then the titles registry on that title, as the invoice screens open it.
    AbrirDiferencaTitulo(*dsTitulos);
}

void TFContViagemEspecial::mniAprovarContratoClick()
{
    VerificarRegistro();
    VerificarPendente();
    // Approval needs the merged text on the contract, and blanks alone do not count as text.
    if (dsMestre->FieldByName(QStringLiteral("Contrato")).AsString().trimmed().isEmpty())
        RaiseError(QStringLiteral("É necessário mesclar o modelo de contrato antes de aprová-lo."));
    if (!contViagemEspecial::perguntar(QStringLiteral("Confirma a aprovação deste contrato?")))
        return;
    VerificarSalvar();
    SqlConnection& c = *dsMestre->Connection();
    const int id = ContratoAtual();
    // Declared outside the block because the list is still needed after the transaction has ended.
    QList<int> titulos;
    {
        // The charter's checks, the approval and the titles in one transaction; the finance system
        // hears of them only once it has committed.
        SqlTransaction tx(c);
        // The three steps stand or fall together: an exception from one of them leaves the block
        // before commit is reached, so an approved contract without active titles is not
        // committed.
        VerificarAprovacaoViagemEspecial(c, id);
        AprovarContrato(c, id, GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
        titulos = AtivarTitulosContrato(c, id);
        tx.commit();
    }
    dsMestre->RefreshRecord();
    // Approval and export pass 'I'; cancelling, finalising and returning to pending pass 'E'.
    AtualizarContasReceberZARK(QLatin1Char('I'), titulos);
}

void TFContViagemEspecial::mniCancelarContratoClick()
{
    VerificarRegistro();
    SqlConnection& c = *dsMestre->Connection();
    const int id = ContratoAtual();
    // The status is read from the database and not from the screen's row, since another user may
    // have changed the contract meanwhile.
    if (!VerificarComandoContrato(TComandoContrato::Cancelar, SituacaoContrato(c, id)))
        return;
    if (!contViagemEspecial::perguntar(QStringLiteral("Confirma o cancelamento deste contrato?")))
        return;
    TKyEditDlg motivo;
    motivo.setTitle(QStringLiteral("Cancelar contrato"));
    motivo.setCaption(QStringLiteral("Motivo..:"));
    motivo.setMaxLength(150);
    motivo.setRequired(true);
    motivo.setTrimText(true);
    motivo.setEditWidth(200);
    // The tests run from left to right: the password is asked only once there is a reason that is
    // not blank. Stopping at either dialog leaves the contract untouched.
    if (!motivo.Execute() || motivo.Value().trimmed().isEmpty() || !ExecutarConfSenhaDlg())
        return;
    // Returns the ids of the titles concerned, which are passed on after the record has been
    // refreshed.
    const QList<int> titulos = CancelarContViagemEspecial(c, id, motivo.Value());
    dsMestre->RefreshRecord();
    AtualizarContasReceberZARK(QLatin1Char('E'), titulos);
}

void TFContViagemEspecial::mniFinalizarContratoClick()
{
    VerificarRegistro();
    SqlConnection& c = *dsMestre->Connection();
    const int id = ContratoAtual();
    // Read once and used for both the comparison and the check below, so the two cannot disagree.
    const QString situacao = SituacaoContrato(c, id);
    // A different value means the row on screen is stale. It is refreshed before the check, so if
    // the command is refused the user already sees the status that caused it.
    if (situacao != dsMestre->FieldByName(QStringLiteral("StatusContrato")).AsString())
        dsMestre->RefreshRecord();
    VerificarSituacaoPendente(situacao);
    if (!contViagemEspecial::perguntar(QStringLiteral("Confirma a finalização deste contrato?")))
        return;
    TKyEditDlg motivo;
    motivo.setTitle(QStringLiteral("Finalizar contrato"));
    motivo.setCaption(QStringLiteral("Motivo..:"));
    motivo.setMaxLength(150);
    motivo.setRequired(true);
    motivo.setTrimText(true);
    motivo.setEditWidth(200);
    // Cancelling the reason stops the command.
    if (!motivo.Execute() || motivo.Value().trimmed().isEmpty())
        return;
    // The finalisation takes today's date from the clock of the machine running the program.
    const QList<int> titulos = FinalizarContViagemEspecial(c, id, motivo.Value(), QDate::currentDate());
    dsMestre->RefreshRecord();
    AtualizarContasReceberZARK(QLatin1Char('E'), titulos);
}

void TFContViagemEspecial::mniVoltarPendenteClick()
{
    VerificarRegistro();
    SqlConnection& c = *dsMestre->Connection();
    const int id = ContratoAtual();
    // The question is put only if the command is allowed in the current status, because || stops
    // at the first true test.
    if (!VerificarComandoContrato(TComandoContrato::VoltarPendente, SituacaoContrato(c, id))
        || !contViagemEspecial::perguntar(QStringLiteral("Voltar este registro pendente?")))
        return;
    const QList<int> titulos = VoltarPendenteContViagemEspecial(c, id);
    // The whole master set is read again here, where the other status commands refresh just the
    // current record.
    dsMestre->Close();
    dsMestre->Open();
    AtualizarContasReceberZARK(QLatin1Char('E'), titulos);
}

void TFContViagemEspecial::mniExportarTitulosClick()
{
    VerificarRegistro();
    if (!VerificarComandoContrato(TComandoContrato::ExportarTitulos,
                                  SituacaoContrato(*dsMestre->Connection(), ContratoAtual())))
        return;
    const QList<int> titulos = TitulosAtivos();
    // Stops with a message when there are no titles to send. Without this, an empty list could end
    // in the success message below although nothing was exported.
    if (titulos.isEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    // Failures are listed by the hand-over itself; success is said only when none failed.
    if (AtualizarContasReceberZARK(QLatin1Char('I'), titulos) == 0)
        InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

void TFContViagemEspecial::mniImprimirFaturaClick()
{
    // A report without a contract would have no id to pass, so it stops here. The status does not
    // matter for printing.
    if (ContratoAtual() <= 0)
        RaiseError(SMsgNenhumRegistro);
    TRSClientZeos rs;
    rs.setConnection(dsMestre->Connection());
    rs.setRelatorio(116);
    rs.ParamByName("Contrato_Id").setAsInteger(ContratoAtual());
    rs.Execute();
}

void TFContViagemEspecial::mniAlterarDataCaixaClick()
{
    if (ContratoAtual() <= 0)
        RaiseError(SMsgNenhumRegistro);
    // The dialog starts from the date now on the contract and returns the new one in the same
    // variable.
    TDateTime data = dsMestre->FieldByName(QStringLiteral("DataCaixa")).AsDateTime();
    if (!TKyDateDlg::ClassExecute(QStringLiteral("Data de caixa"), QStringLiteral("Data:"), data))
        return;
    if (!contViagemEspecial::perguntar(QStringLiteral("Confirma a alteração da data de caixa?")))
        return;
    // An emptied date is stored as null, which clears the cash date instead of writing a zero one.
    AlterarDataCaixaContrato(*dsMestre->Connection(), ContratoAtual(), data.isZero() ? Variant::null() : Variant(data));
    // The date was changed directly in the database, so the record is read again for the read-only
    // DataCaixa box to show it.
    dsMestre->RefreshRecord();
}

bool TFContViagemEspecial::ContratosPendentes()
{
    auto lista = AbrirContratosViagemPendentes(*dsMestre->Connection(), contViagemEspecial::secao());
    // False covers both no pending contracts and a user who declines to see them, and the list is
    // not shown in either case.
    if (lista->IsEmpty() || !contViagemEspecial::perguntar(contViagemEspecial::SPendentes))
        return false;
    SetFieldsDisplay(*lista, {{"Id", "Ident.", 8},
                              {"Numero", "Número", 10},
                              {"Emissao", "Emissão", 10},
                              {"Cliente", "Cliente", 35},
                              {"Total", "Total", 12}});
    lista->FieldByName(QStringLiteral("Total")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Once the user has agreed to see the list, closing it without a choice is reported as EAbort
    // rather than false. FormShow catches it, so opening the form goes on.
    if (!MsgDadosSelecionar(lista.get(), 600, 400, QStringLiteral("Contrato"),
                            QStringLiteral("Lista de contratos pendentes. Escolha um contrato e confirme.")))
        throw EAbort();
    // The chosen contract becomes the only one in the master, ready to be concluded.
    Filtrar(dsMestre,
            QStringLiteral("Contrato.Id = ") + QString::number(lista->FieldByName(QStringLiteral("Id")).AsInteger()));
    return true;
}

void TFContViagemEspecial::navMestreLocalizarClick()
{
    TContrato c;
    // The search and the constant filter use the same type, so the contract found can be shown
    // here. If the search is left without a choice, the filter does not change.
    if (GetBusca().Contrato(c, STipoViagemEspecial, QString()))
        Filtrar(dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(c.Id));
}

TFContViagemEspecial* ExibirContViagemEspecial()
{
    return ShowForm<TFContViagemEspecial>(nullptr);
}
