/*
 * Builds and drives the common contract form: one page bound to dsMestre, the master dataset over
 * the Contrato table, and four menu commands that approve, cancel, finish or reactivate, and
 * return a contract to pending. The constructor lays out the controls and hooks the dataset
 * events; Preparar then describes the fields and opens the dataset. Edits and approval pass
 * through VerificarPendente, while the other three commands read the stored situation themselves
 * and ask VerificarComandoContrato. The rules that change a contract are free functions called
 * with the dataset's connection; the handlers here add the questions, the reason and the reread of
 * the row. Titles go to the finance system through AtualizarContasReceberZARK, with a list of ids
 * that must be right at the moment of the call.
 */
#include "uBaseCont.h"

#include "Contratos.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uRepasseTitulos.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QMenu>

namespace baseCont {

const QString SConfirmaAprovacao = QStringLiteral("Confirma a aprovação deste registro?");
const QString SConfirmaCancelamento = QStringLiteral("Deseja realmente cancelar este registro?");
const QString SConfirmaFinalizacao = QStringLiteral("Confirma a finalização deste contrato?");
const QString SConfirmaReativacao = QStringLiteral("Confirma a reativação deste contrato?");
const QString SConfirmaVoltarPendente = QStringLiteral("Voltar este registro pendente?");
// The %s in this text and the next two is not filled here: PrepararMestre hands the raw text to
// the GetEvento() setters together with what the user typed.
const QString SClienteNaoCadastrado = QStringLiteral("Cliente não cadastrado ou indisponível: %s");
const QString SPlanoNaoCadastrado = QStringLiteral("Plano de pagamento não cadastrado ou indisponível: %s");
const QString STipoDocumentoNaoCadastrado = QStringLiteral("Tipo de documento não cadastrado ou indisponível: %s");

// Flags for a column that is written on insert and on change and also kept in the history. Columns
// read through a join carry ffReadOnly or ffRequired instead, and the Contrato memo and the
// issuing user are written without history.
const TKyMetaFieldFlags kAuditado = ffInsert | ffModify | ffHistory;

// The reason typed for a cancellation or a finishing; empty when the window was cancelled.
QString pedirMotivo(const QString& Titulo)
{
    // The reason is required and trimmed, so an empty return can be read by the callers as a
    // cancelled window. At most 150 characters are accepted.
    TKyEditDlg motivo;
    motivo.setTitle(Titulo);
    motivo.setCaption(QStringLiteral("Motivo..:"));
    motivo.setMaxLength(150);
    motivo.setRequired(true);
    motivo.setTrimText(true);
    motivo.setEditWidth(200);
    return motivo.Execute() ? motivo.Value() : QString();
}

bool perguntar(const QString& Pergunta)
{
    // No is the default button, so a stray Enter does not confirm. An answer other than mrYes,
    // such as closing the window, counts as a refusal.
    return MessageDlgDef(Pergunta, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

} // namespace baseCont

// Builds the page first, because the .Into entries fill the control pointers (edtStatusContrato
// among them) that later lines and derived screens use. The menu items come next and the dataset
// events last; the dataset is not opened here but in Preparar, so the handlers are in place before
// the first row is read.
TFBaseCont::TFBaseCont(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setMinimumSize(760, 560);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 10, .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "dtpEmissao", .Field = "DataEmissao", .Caption = "Emissão", .Width = 12,
             .Beside = true},
            {.Kind = ckDatePicker, .Name = "dtpValidade", .Field = "DataValidade", .Caption = "Validade", .Width = 12,
             .Beside = true},
            {.Kind = ckEdit, .Name = "edtStatusContrato", .Field = "StatusContrato", .Caption = "Situação", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtStatusContrato},
            {.Kind = ckEdit, .Name = "edtAprovadoEm", .Field = "AprovadoEm", .Caption = "Data aprovação", .Width = 18,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Responsável", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtSeccionamento_CodigoButtonClick(); }, .StrZero = 4,
             .Into = &edtSeccionamento_Codigo},
            {.Kind = ckEdit, .Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtEmpresa_CodigoButtonClick(); }, .StrZero = 5,
             .Into = &edtEmpresa_Codigo},
            {.Kind = ckEdit, .Name = "edtEmpresa_Nome", .Field = "Empresa_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtCliente_Id", .Field = "Cliente_Id", .Caption = "Cliente", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtCliente_IdButtonClick(); }, .Into = &edtCliente_Id},
            {.Kind = ckEdit, .Name = "edtCliente_NomeUsual", .Field = "Cliente_NomeUsual", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCliente_Nome", .Field = "Cliente_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtComplemento", .Field = "Complemento", .Caption = "Complemento (Empenho / Processo)",
             .Hint = "Este complemento será apresentado no sistema da agência.", .Into = &edtComplemento},
            {.Kind = ckEdit, .Name = "edtUsuarioEmitente_Nome", .Field = "UsuarioEmitente_Nome",
             .Caption = "Usuário emitente", .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNomeUsuario", .Field = "NomeUsuario", .Caption = "Usuário aprovou",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpValores", .Caption = "Valores", .Rows = {
                {.Kind = ckEdit, .Name = "edtSubTotal", .Field = "SubTotal", .Caption = "SubTotal", .Width = 14,
                 .Into = &edtSubTotal},
                {.Kind = ckEdit, .Name = "edtAcrescimo", .Field = "Acrescimo", .Caption = "Acréscimo", .Width = 10,
                 .Beside = true, .Into = &edtAcrescimo},
                {.Kind = ckEdit, .Name = "edtDesconto", .Field = "Desconto", .Caption = "Desconto", .Width = 10,
                 .Beside = true, .Into = &edtDesconto},
                {.Kind = ckEdit, .Name = "edtTotal", .Field = "Total", .Caption = "Total", .Width = 14, .Beside = true,
                 .ReadOnly = true, .TabStop = false, .Into = &edtTotal},
            }},
            {.Kind = ckMemo, .Name = "memObs", .Field = "Obs", .Caption = "Observações", .Lines = 4, .Into = &memObs},
        }});
    // clang-format on
    edtStatusContrato->setStyleSheet(QStringLiteral("color: red;"));

    // The click handlers check the contract's situation themselves when they run. Whether an item
    // is shown or enabled is a separate matter, settled by VincularAcoes.
    mniAprovarContrato = AdicionarComandoMenu(
        "mniAprovarContrato", "Aprovar contrato", [this] { mniAprovarContratoClick(); }, QKeySequence(Qt::Key_F9));
    mniCancelarContrato = AdicionarComandoMenu(
        "mniCancelarContrato", "Cancelar contrato", [this] { mniCancelarContratoClick(); }, QKeySequence(Qt::Key_F5));
    mniFinalizarContrato = AdicionarComandoMenu(
        "mniFinalizarContrato", "Finalizar contrato", [this] { mniFinalizarContratoClick(); },
        QKeySequence(Qt::Key_F6));
    mniVoltarPendente =
        AdicionarComandoMenu("mniVoltarPendente", "Voltar pendente", [this] { mniVoltarPendenteClick(); });
    popMestre->insertSeparator(mniSepAjuda);

    // A contract is cancelled or finished, never deleted: the navigator's delete button does nothing.
    FEventosCont.Ligar(navMestre->BeforeAction, [](TKywwNavButtonStyle estilo) {
        // The exception leaves the handler before the navigator carries out its own action, which
        // is what stops the delete. Other button styles pass through untouched.
        if (estilo == nbsDelete)
            throw EAbort();
    });
    // A new record needs its section code applied again after the defaults are in, which
    // dsMestreAfterInsert does. Edit and delete are both held back by the same check on the stored
    // situation.
    FEventosCont.Ligar(dsMestre->AfterInsert, [this](DataSet&) { dsMestreAfterInsert(); });
    FEventosCont.Ligar(dsMestre->BeforeEdit, [this](DataSet&) { VerificarPendente(); });
    FEventosCont.Ligar(dsMestre->BeforeDelete, [this](DataSet&) { VerificarPendente(); });
    FEventosCont.Ligar(dsMestre->BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        // The contract's items are removed before the delete of its own row is applied, while the
        // Id can still be read from the dataset. Inserts and changes skip this.
        if (kind == ukDelete)
            ExcluirItens(dsMestre->FieldByName(QStringLiteral("Id")).AsInteger());
    });
    FEventosCont.Ligar(dsMestre->AfterUpdate, [this](DataSet&, TUpdateKind kind) {
        // Only a fresh insert without a number takes one. The check waits for AfterUpdate because
        // NumerarContrato works on the contract by its Id, so the row has to be there first. A
        // number already present is kept, and later changes never renumber.
        if (kind == ukInsert && dsMestre->FieldByName(QStringLiteral("Numero")).IsNull())
            ProximoNumero();
    });
    // The number taken in the insert's transaction shows once the row is read again.
    FEventosCont.Ligar(dsMestre->AfterPost, [this](DataSet&) {
        if (dsMestre->FieldByName(QStringLiteral("Numero")).IsNull())
            dsMestre->RefreshRecord();
    });
    // Total is not stored: it is worked out for display on each calculation. The surcharge and the
    // discount enter it only when Tipo equals STipoVendaVeiculo; for the other types it repeats
    // SubTotal, whatever the two percentages hold.
    FEventosCont.Ligar(dsMestre->OnCalcFields, [this](DataSet&) {
        const QString tipo = dsMestre->FieldByName(QStringLiteral("Tipo")).AsString();
        dsMestre->FieldByName(QStringLiteral("Total"))
            .setAsCurrency(tipo == STipoVendaVeiculo ? CalcularTotalContrato()
                                                     : dsMestre->FieldByName(QStringLiteral("SubTotal")).AsCurrency());
    });
}

// Preparar comes last because it opens dsMestre, and by then the base form and the link between
// the page and the dataset must be set up.
void TFBaseCont::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// The order matters: Open builds its query from the metadata, so the master and the item
// descriptions must both be complete before it. A derived form that changes the metadata has to do
// so before dsMestre is opened.
void TFBaseCont::Preparar()
{
    TFBaseAssDBMap::Preparar();
    PrepararMestre();
    PrepararItem();
    dsMestre->Open();
}

// Describes dsMestre: the text handlers for the typed fields, the joins, the columns with their
// defaults and flags, and the fixed sector filter. The handlers are local lambdas that capture
// this and are copied into the field descriptions, so they go on working after the method returns.
void TFBaseCont::PrepararMestre()
{
    using namespace baseCont;
    // Runs when a section code is typed, and also when dsMestreAfterInsert sets the default code
    // again. It resolves the code into id and name, then carries the section's company into the
    // three Empresa fields, replacing a company chosen before.
    const auto secao = [this](Field&, const QString& texto) {
        GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                         QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                         texto, true);
        // The company follows the section.
        if (dsMestre->FieldByName(QStringLiteral("Seccionamento_Nome")).AsString().isEmpty())
            return;
        // The section and its company share the same Pessoa_Id, and that is the link used to reach
        // the company code. The code then goes through EmpresaSetText, the same path as a typed
        // one, so id, code and name are filled together.
        const QString empresa =
            KyScalar(*dsMestre->Connection(), QStringLiteral(R"(
            SELECT PessoaEmpresa.Codigo
              FROM Seccionamento
              JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Seccionamento.Pessoa_Id
             WHERE Seccionamento.Id = :Id)"),
                     {{"Id", dsMestre->FieldByName(QStringLiteral("Seccionamento_Id")).AsInteger()}})
                .toString();
        GetEvento().EmpresaSetText(*dsMestre, QStringLiteral("Empresa_Id"), QStringLiteral("Empresa_Codigo"),
                                   QStringLiteral("Empresa_Nome"), empresa);
    };
    const auto empresa = [this](Field&, const QString& texto) {
        GetEvento().EmpresaSetText(*dsMestre, QStringLiteral("Empresa_Id"), QStringLiteral("Empresa_Codigo"),
                                   QStringLiteral("Empresa_Nome"), texto);
    };
    // Besides the id and the names, the client setter receives Cliente_ePublico, so the
    // public-body mark read from PessoaJuridica changes together with the client.
    const auto cliente = [this](Field&, const QString& texto) {
        GetEvento().ClienteSetText(*dsMestre, QStringLiteral("Cliente_Id"), QStringLiteral("Cliente_Nome"),
                                   QStringLiteral("Cliente_NomeUsual"), QStringLiteral("Cliente_ePublico"), texto,
                                   QString(), SClienteNaoCadastrado);
    };
    const auto plano = [this](Field&, const QString& texto) {
        GetEvento().PlanoPagtoSetText(*dsMestre, QStringLiteral("PlanoPagto_Id"),
                                      QStringLiteral("PlanoPagto_Descricao"), texto, QString(), SPlanoNaoCadastrado);
    };
    const auto documento = [this](Field&, const QString& texto) {
        GetEvento().TipoDocumentoSetText(*dsMestre, QStringLiteral("TipoDocumento_Id"),
                                         QStringLiteral("TipoDocumento_Descricao"), texto, QString(),
                                         STipoDocumentoNaoCadastrado);
    };
    const auto data = [](Field& f, const QString& texto) { GetEvento().DataSetText(f, texto); };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The joins are LEFT joins, so a contract still without a client, payment plan or approval is
    // listed. Pessoa is joined twice, as company and as client, and Usuarios twice, as approver
    // and as issuer; a new column must name the right alias. The filter on a null key matches no
    // row, so the form opens empty. SubTotal is the stored TotalContrato column, while Total has
    // no origin and is filled in OnCalcFields. Acrescimo and Desconto are percentages limited to
    // 100.
    dsMestre->Metadata().Describe(
        {.TableName = "Contrato",
         .Joins = "LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa"
                  " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Empresa.Id"
                  " LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente"
                  " LEFT JOIN PessoaJuridica ClienteJuridica ON ClienteJuridica.Pessoa_Id = Cliente.Id"
                  " LEFT JOIN Seccionamento ON Seccionamento.Id = Contrato.Seccionamento_Id_Responsavel"
                  " LEFT JOIN TipoDocumento ON TipoDocumento.Id = Contrato.TipoDocumento_Id"
                  " LEFT JOIN PlanoPagto ON PlanoPagto.Id = Contrato.PlanoPagto_Id"
                  " LEFT JOIN Usuarios ON Usuarios.IdUser = Contrato.Usuario_Id_AprovadoPor"
                  " LEFT JOIN Usuarios UsuarioEmitente ON UsuarioEmitente.IdUser = Contrato.Usuario_Id_Emitente",
         .Filter = "Contrato.Id IS NULL", .Order = "Contrato.Id"},
        {
            {.FieldName = "Id", .Origin = "Contrato.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Numero", .Origin = "Contrato.Numero", .DataType = ftInteger, .DisplayLabel = "Número",
             .Flags = kAuditado | ffReadOnly},
            {.FieldName = "DataEmissao", .Origin = "Contrato.Emissao", .DataType = ftDate,
             .DisplayLabel = "Data de emissão", .DefaultValue = "{Date}", .Flags = kAuditado | ffRequired,
             .OnSetText = data},
            {.FieldName = "Seccionamento_Id", .Origin = "Contrato.Seccionamento_id_Responsavel", .DataType = ftInteger,
             .DisplayLabel = "Responsável", .DefaultValue = "{KySession.Seccionamento_id}",
             .Flags = kAuditado | ffRequired},
            {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
             .DisplayLabel = "Código do seccionamento", .DefaultValue = "{KySession.Seccionamento_Codigo}",
             .Flags = ffRequired, .OnSetText = secao},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
             .DisplayLabel = "Nome do seccionamento", .DefaultValue = "{KySession.Seccionamento_Nome}",
             .Flags = ffReadOnly},
            {.FieldName = "Empresa_Id", .Origin = "Contrato.Pessoa_Id_Empresa", .DataType = ftInteger,
             .DisplayLabel = "Empresa", .Flags = kAuditado | ffRequired},
            {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString,
             .DisplayLabel = "Código da empresa", .Flags = ffRequired, .OnSetText = empresa},
            {.FieldName = "Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString,
             .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
            {.FieldName = "Cliente_Id", .Origin = "Contrato.Pessoa_Id_Cliente", .DataType = ftInteger,
             .DisplayLabel = "Cliente", .Flags = kAuditado | ffRequired, .OnSetText = cliente},
            {.FieldName = "Cliente_Nome", .Origin = "Cliente.Nome", .DataType = ftString,
             .DisplayLabel = "Nome do cliente", .Flags = ffReadOnly},
            {.FieldName = "Cliente_NomeUsual", .Origin = "Cliente.NomeUsual", .DataType = ftString,
             .DisplayLabel = "Nome do cliente", .Flags = ffReadOnly},
            {.FieldName = "Cliente_ePublico", .Origin = "ClienteJuridica.ePublico", .DataType = ftInteger,
             .DisplayLabel = "Público", .Flags = ffReadOnly},
            {.FieldName = "DataValidade", .Origin = "Contrato.ValidoAte", .DataType = ftDate,
             .DisplayLabel = "Data de validade", .Flags = kAuditado, .OnSetText = data},
            {.FieldName = "DiasFatRequisicao", .Origin = "Contrato.DiasFatRequisicao", .DataType = ftInteger,
             .DisplayLabel = "Faturamento Requisição", .Flags = kAuditado, .MaxValue = 31},
            {.FieldName = "SubTotal", .Origin = "Contrato.TotalContrato", .DataType = ftCurrency,
             .DisplayFormat = "#,##0.00", .DisplayLabel = "Subtotal", .DefaultValue = 0, .Flags = kAuditado},
            {.FieldName = "Acrescimo", .Origin = "Contrato.Acrescimo", .DataType = ftCurrency,
             .DisplayFormat = "#,##0.00%", .DisplayLabel = "Acrescimo", .DefaultValue = 0, .Flags = kAuditado,
             .MaxValue = 100},
            {.FieldName = "Desconto", .Origin = "Contrato.Desconto", .DataType = ftCurrency,
             .DisplayFormat = "#,##0.00%", .DisplayLabel = "Desconto", .DefaultValue = 0, .Flags = kAuditado,
             .MaxValue = 100},
            {.FieldName = "Total", .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "Total",
             .DefaultValue = 0, .Flags = ffCalc},
            {.FieldName = "Obs", .Origin = "Contrato.Obs", .DataType = ftMemo, .DisplayLabel = "Observações",
             .Flags = kAuditado},
            {.FieldName = "Tipo", .Origin = "Contrato.TipoContrato", .DataType = ftString, .Flags = kAuditado},
            {.FieldName = "StatusContrato", .Origin = "Contrato.StatusContrato", .DataType = ftString,
             .DisplayLabel = "Status do Contrato", .DefaultValue = "Pendente", .Flags = kAuditado},
            {.FieldName = "DataCaixa", .Origin = "Contrato.DataCaixa", .DataType = ftDate,
             .DisplayLabel = "Data de caixa", .Flags = ffReadOnly},
            {.FieldName = "UsuarioEmitente_Id", .Origin = "Contrato.Usuario_Id_Emitente", .DataType = ftInteger,
             .DisplayLabel = "Usuário emitente", .DefaultValue = "{KySession.Usuario_Id}", .Flags = ffInsert | ffModify},
            {.FieldName = "UsuarioEmitente_Nome", .Origin = "UsuarioEmitente.Nome", .DataType = ftString,
             .DisplayLabel = "Usuário emitente", .DefaultValue = "{KySession.Usuario_Nome}", .Flags = ffReadOnly},
            {.FieldName = "Usuario_Id_AprovadoPor", .Origin = "Contrato.Usuario_Id_AprovadoPor", .DataType = ftInteger,
             .DisplayLabel = "Aprovado por", .Flags = kAuditado},
            {.FieldName = "AprovadoEm", .Origin = "Contrato.AprovadoEm", .DataType = ftDateTime,
             .DisplayLabel = "Aprovado em", .Flags = kAuditado},
            {.FieldName = "NomeUsuario", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Aprovado por",
             .Flags = ffReadOnly},
            {.FieldName = "Complemento", .Origin = "Contrato.Complemento", .DataType = ftString, .Flags = kAuditado},
            {.FieldName = "NumeroProcesso", .Origin = "Contrato.NumeroProcesso", .DataType = ftString,
             .Flags = kAuditado},
            {.FieldName = "Contrato", .Origin = "Contrato.Contrato", .DataType = ftMemo, .Flags = ffInsert | ffModify},
            {.FieldName = "OpcaoFaturamento", .Origin = "Contrato.OpcaoFaturamento", .DataType = ftString,
             .DefaultValue = "Data Fixa", .Flags = kAuditado},
            {.FieldName = "PlanoPagto_Id", .Origin = "Contrato.PlanoPagto_Id", .DataType = ftInteger,
             .Flags = kAuditado, .OnSetText = plano},
            {.FieldName = "PlanoPagto_Descricao", .Origin = "PlanoPagto.Descricao", .DataType = ftString,
             .Flags = ffReadOnly},
            {.FieldName = "TipoDocumento_Id", .Origin = "Contrato.TipoDocumento_Id", .DataType = ftInteger,
             .Flags = kAuditado, .OnSetText = documento},
            {.FieldName = "TipoDocumento_Descricao", .Origin = "TipoDocumento.Descricao", .DataType = ftString,
             .Flags = ffReadOnly},
        });
    // clang-format on
    dsMestre->Metadata().setConstFilter(DM->FiltroSetor(QStringLiteral("Contrato.Seccionamento_Id_Responsavel")));
}

// Returns 0 when there is no stored contract to act on: dataset closed, no rows, or a record still
// being inserted. Real ids are above 0, and VerificarPendente relies on this to let a new record
// through.
int TFBaseCont::ContratoAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

Currency TFBaseCont::CalcularTotalContrato() const
{
    const auto valor = [this](const char* campo) { return dsMestre->FieldByName(QLatin1String(campo)).AsCurrency(); };
    // The leading :: is needed: without it the name would find this method, which takes no
    // arguments, instead of the free function that does the calculation. The values come from the
    // current record, so amounts edited but not yet posted are counted.
    return ::CalcularTotalContrato(valor("SubTotal"), valor("Acrescimo"), valor("Desconto"));
}

// Fills the receivables dialog from the current record. Ids travel as text, and AtualizaTipoPagto
// turns the document type and the payment plan back into numbers when the dialog's choice returns
// to the contract.
void TFBaseCont::CarregaDadosRecDlg(TDadosContasReceberDlg& DadosDlg) const
{
    const auto texto = [this](const char* campo) { return dsMestre->FieldByName(QLatin1String(campo)).AsString(); };
    DadosDlg.Contrato_Id = texto("Id");
    DadosDlg.Seccionamento_Id_Responsavel = texto("Seccionamento_Id");
    // The titles belong to the contract itself, so an invoice id left in the structure from an
    // earlier use must not go along.
    DadosDlg.Fatura_Id.clear();
    DadosDlg.Pessoa_Id_Cliente = texto("Cliente_Id");
    DadosDlg.TipoDocumento_Id = texto("TipoDocumento_Id");
    DadosDlg.TipoDocumento_Descricao = texto("TipoDocumento_Descricao");
    DadosDlg.PlanoPagto_Id = texto("PlanoPagto_Id");
    DadosDlg.PlanoPagto_Descricao = texto("PlanoPagto_Descricao");
    DadosDlg.ValorTotal = CalcularTotalContrato().toDouble();
    DadosDlg.NumeroPadrao = NumeroPadraoContrato(*dsMestre->Connection(), ContratoAtual());
}

// Brings the document type and payment plan chosen in the dialog back into the contract. The
// record is left in edit mode: posting it is up to the caller.
void TFBaseCont::AtualizaTipoPagto(const TDadosContasReceberDlg& DadosDlg)
{
    // Edit fires BeforeEdit and with it VerificarPendente, so a contract that is no longer pending
    // is refused here before a field changes. A record already in edit or insert keeps its state
    // and the changes typed so far.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    // An empty id becomes null rather than 0, so that no reference to a missing row is written: ""
    // gives null, "12" gives 12.
    const auto inteiro = [](const QString& t) { return t.isEmpty() ? Variant::null() : Variant(t.toInt()); };
    dsMestre->ForceValue(QStringLiteral("TipoDocumento_Id"), inteiro(DadosDlg.TipoDocumento_Id));
    // The descriptions are joined columns that are not saved with the contract. They are set
    // beside their ids so that the screen shows the new choice without rereading the row.
    dsMestre->ForceValue(QStringLiteral("TipoDocumento_Descricao"), Variant(DadosDlg.TipoDocumento_Descricao));
    dsMestre->ForceValue(QStringLiteral("PlanoPagto_Id"), inteiro(DadosDlg.PlanoPagto_Id));
    dsMestre->ForceValue(QStringLiteral("PlanoPagto_Descricao"), Variant(DadosDlg.PlanoPagto_Descricao));
}

// Sends exactly the titles listed. Use this form after a change of situation, with the ids that
// the change returned.
std::size_t TFBaseCont::AtualizarContasReceberZARK(QChar Operacao, const QList<int>& Titulos)
{
    return RepassarTitulosComEspera(Operacao, Titulos);
}

// Sends the titles that are active at the moment of the call. Titles deactivated just before would
// be left out, so those have to be listed through the other overload.
std::size_t TFBaseCont::AtualizarContasReceberZARK(QChar Operacao)
{
    return AtualizarContasReceberZARK(Operacao, TitulosAtivos());
}

// Reads the ids from the database, not from the screen, in ascending order. Without a stored
// contract the search runs for id 0, as ContratoAtual returns it.
QList<int> TFBaseCont::TitulosAtivos() const
{
    QList<int> titulos;
    const auto q =
        KyOpenQuery(*dsMestre->Connection(),
                    QStringLiteral("SELECT Id FROM ContaReceber WHERE Contrato_Id = :Id AND Ativo = 1 ORDER BY Id"),
                    {{"Id", ContratoAtual()}});
    for (q->First(); !q->Eof(); q->Next())
        titulos << q->FieldAt(0).AsInteger();
    return titulos;
}

// Guards edit, delete and approval. The situation is read from the database because another user
// may have changed it since the row was loaded. The method returns nothing, so a refusal reaches
// the dataset event only as an exception from VerificarSituacaoPendente.
void TFBaseCont::VerificarPendente()
{
    // A record being inserted has no stored situation yet, so there is nothing to check.
    const int id = ContratoAtual();
    if (id <= 0)
        return;
    const QString situacao = SituacaoContrato(*dsMestre->Connection(), id);
    // When the screen is out of date the row is read again, so that the user sees why the action
    // was refused. This happens only in browse state, since a reread during an edit would run over
    // the values being typed.
    if (situacao.compare(dsMestre->FieldByName(QStringLiteral("StatusContrato")).AsString(), Qt::CaseInsensitive) != 0
        && dsMestre->State() == TDataSetState::dsBrowse)
        dsMestre->RefreshRecord();
    // The check takes the value just read, not the field, so it holds even when the row was not
    // refreshed.
    VerificarSituacaoPendente(situacao);
}

// Runs the statement held in FSQLAtualizarContrato, if there is one, for the current contract. The
// statement must take the contract's id under the name Contrato_Id.
void TFBaseCont::AtualizarContrato()
{
    if (FSQLAtualizarContrato.isEmpty())
        return;
    {
        // The inner block closes the transaction before the row is read again, so the reread finds
        // the committed values. If the statement throws, commit is not reached and neither is the
        // refresh.
        SqlTransaction tx(*dsMestre->Connection());
        KyExecSQL(*dsMestre->Connection(), FSQLAtualizarContrato, {{"Contrato_Id", ContratoAtual()}});
        tx.commit();
    }
    // The dataset's controls stay disabled until the method ends, so the reread does not disturb
    // the screen bound to it.
    const DisabledControls quieto(*dsMestre);
    dsMestre->RefreshRecord();
}

// Takes a number for the contract according to its Tipo, so Tipo must be filled before the insert
// is posted. It is called from AfterUpdate for an insert that came without a number.
int TFBaseCont::ProximoNumero()
{
    const int numero =
        int(NumerarContrato(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                            dsMestre->FieldByName(QStringLiteral("Tipo")).AsString()));
    // The field is flagged read-only for the user, so the number goes in through ForceValue.
    dsMestre->ForceValue(QStringLiteral("Numero"), Variant(numero));
    return numero;
}

// Takes the widgets out of use and out of the tab order. The pointers are used without a test, so
// each must already have been created by the page layout.
void TFBaseCont::DesabilitaEdits(std::initializer_list<QWidget*> Edits)
{
    for (QWidget* e : Edits) {
        e->setEnabled(false);
        e->setFocusPolicy(Qt::NoFocus);
    }
}

// Reverses DesabilitaEdits, but does not recall the earlier focus policy: each widget ends with
// StrongFocus (tab and click), even if it had another one before.
void TFBaseCont::HabilitaEdits(std::initializer_list<QWidget*> Edits)
{
    for (QWidget* e : Edits) {
        e->setEnabled(true);
        e->setFocusPolicy(Qt::StrongFocus);
    }
}

// Ties the four menu items to named actions in the data module, so that the rights applied to
// those actions also govern this menu. The state is copied once; if an action changes later, this
// must be called again.
void TFBaseCont::VincularAcoes(const char* Aprovar, const char* Cancelar, const char* Finalizar,
                               const char* VoltarPendente)
{
    const std::pair<QAction*, const char*> itens[] = {{mniAprovarContrato, Aprovar},
                                                      {mniCancelarContrato, Cancelar},
                                                      {mniFinalizarContrato, Finalizar},
                                                      {mniVoltarPendente, VoltarPendente}};
    for (const auto& [item, nome] : itens) {
        const QAction* acao = DM->ActionList.Action(QLatin1String(nome));
        // A name with no action hides the item. A visible but disabled action leaves the item
        // shown in grey. A hidden item is disabled too, so its shortcut key does not fire.
        item->setVisible(acao && acao->isVisible());
        item->setEnabled(acao && acao->isVisible() && acao->isEnabled());
    }
}

// Approves the current contract in the name of the session's user. The pending check comes before
// the question, so the user is not asked about a contract that can no longer be approved.
void TFBaseCont::mniAprovarContratoClick()
{
    VerificarRegistro();
    VerificarPendente();
    if (!baseCont::perguntar(baseCont::SConfirmaAprovacao))
        return;
    AprovarContrato(*dsMestre->Connection(), ContratoAtual(), GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
    dsMestre->RefreshRecord();
}

// Cancels the contract in stages, each of which can stop it with nothing written: the situation,
// the requisitions, the question, the reason and the password. Only then is CancelarContrato
// called.
void TFBaseCont::mniCancelarContratoClick()
{
    using namespace baseCont;
    VerificarRegistro();
    SqlConnection& c = *dsMestre->Connection();
    const int id = ContratoAtual();
    const QString situacao = SituacaoContrato(c, id);
    // Brings an outdated screen up to date before the command is judged. The decision itself uses
    // situacao, the value just read.
    if (situacao != dsMestre->FieldByName(QStringLiteral("StatusContrato")).AsString())
        dsMestre->RefreshRecord();
    if (!VerificarComandoContrato(TComandoContrato::Cancelar, situacao))
        return;
    // Checked before the question, so a refusal over requisitions comes before the user has typed
    // a reason.
    VerificarRequisicoesContrato(c, id);
    if (!perguntar(SConfirmaCancelamento))
        return;
    const QString motivo = pedirMotivo(QStringLiteral("Cancelar contrato"));
    // The test for an empty reason comes first, so the password window does not open when the
    // reason window was cancelled.
    if (motivo.isEmpty() || !ExecutarConfSenhaDlg())
        return;
    CancelarContrato(c, id, motivo);
    dsMestre->RefreshRecord();
}

// One command works both ways: a contract already finished is reactivated, another one that the
// command accepts is finished. The branch follows the situation read from the database, so it does
// not depend on an outdated screen.
void TFBaseCont::mniFinalizarContratoClick()
{
    using namespace baseCont;
    VerificarRegistro();
    SqlConnection& c = *dsMestre->Connection();
    const int id = ContratoAtual();
    const QString situacao = SituacaoContrato(c, id);
    if (situacao != dsMestre->FieldByName(QStringLiteral("StatusContrato")).AsString())
        dsMestre->RefreshRecord();
    if (!VerificarComandoContrato(TComandoContrato::Finalizar, situacao))
        return;
    // Compared without regard to case, so "FINALIZADO" also leads to the reactivation. That path
    // asks for a confirmation but no reason, while finishing needs one.
    if (situacao.compare(SContratoFinalizado, Qt::CaseInsensitive) == 0) {
        if (!perguntar(SConfirmaReativacao))
            return;
        ReativarContrato(c, id);
    } else {
        if (!perguntar(SConfirmaFinalizacao))
            return;
        const QString motivo = pedirMotivo(QStringLiteral("Finalizar contrato"));
        if (motivo.isEmpty())
            return;
        FinalizarContrato(c, id, motivo);
    }
    dsMestre->RefreshRecord();
}

// Returns the contract to pending and then passes its titles on to the finance system.
void TFBaseCont::mniVoltarPendenteClick()
{
    using namespace baseCont;
    VerificarRegistro();
    SqlConnection& c = *dsMestre->Connection();
    const int id = ContratoAtual();
    const QString situacao = SituacaoContrato(c, id);
    if (situacao != dsMestre->FieldByName(QStringLiteral("StatusContrato")).AsString())
        dsMestre->RefreshRecord();
    // The question is asked only when the situation allows the command, because the second test is
    // skipped once the first has failed.
    if (!VerificarComandoContrato(TComandoContrato::VoltarPendente, situacao) || !perguntar(SConfirmaVoltarPendente))
        return;
    // The situation is committed first; the finance system changes only after it, and its failures
    // are listed without undoing it.
    const QList<int> titulos = VoltarContratoPendente(c, id);
    dsMestre->RefreshRecord();
    // The ids are those returned by VoltarContratoPendente, not a new search with TitulosAtivos,
    // which would read the titles as they stand after the change.
    AtualizarContasReceberZARK(QLatin1Char('E'), titulos);
}

// Completes a new record once its default values are in place.
void TFBaseCont::dsMestreAfterInsert()
{
    dsMestre->FocusFirstEditField();
    const QString codigo = dsMestre->FieldByName(QStringLiteral("Seccionamento_Codigo")).AsString();
    // The defaults fill the section's id, code and name but not the company, which is required.
    // Setting the same code as text runs the field's OnSetText handler, and that one looks up the
    // company. A session without a section code skips this, and the user types the section.
    if (!codigo.isEmpty())
        dsMestre->FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(codigo);
}

// Fills id, code and name together from the row picked in the search, so that the three never
// describe different sections. A cancelled search leaves the record as it was; the company and
// client buttons below work the same way.
void TFBaseCont::edtSeccionamento_CodigoButtonClick()
{
    TSeccionamento s;
    if (GetBusca().Seccionamento(s, true))
        PreencherDaBusca(*dsMestre, {{"Seccionamento_Id", Variant(s.Id)},
                                     {"Seccionamento_Codigo", Variant(s.Codigo)},
                                     {"Seccionamento_Nome", Variant(s.Nome)}});
}

void TFBaseCont::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (GetBusca().Empresa(e, true))
        PreencherDaBusca(
            *dsMestre,
            {{"Empresa_Id", Variant(e.Id)}, {"Empresa_Codigo", Variant(e.Codigo)}, {"Empresa_Nome", Variant(e.Nome)}});
}

void TFBaseCont::edtCliente_IdButtonClick()
{
    TCliente c;
    if (GetBusca().Cliente(c, true))
        PreencherDaBusca(*dsMestre, {{"Cliente_Id", Variant(c.Id)},
                                     {"Cliente_NomeUsual", Variant(c.NomeUsual)},
                                     {"Cliente_Nome", Variant(c.Nome)}});
}
