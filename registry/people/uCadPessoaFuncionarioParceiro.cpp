// The employee and partner pages of the person registry: the employee row with its leaves, and
// the partner row with its users of the partner web site.

#include "uCadPessoa.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KywwDBNavigator.h"
#include "PessoaPapeis.h"
#include "uAcessoAuditoriaLogLGPD.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uPessoaParceiroUsuarioDlg.h"
#include "uRegistros.h"

namespace cadPessoaPapeis {

// Puts a browsing row into edit before a search result is written to it. A row already being
// edited or inserted is left as it is, so values typed so far stay, and a closed dataset is not
// touched. On the employee dataset Edit() first runs the payroll import check set in BeforeEdit;
// when that refuses, the exception leaves the calling handler before it writes a value.
void Editar(DataSet& ds)
{
    // The test is for dsBrowse and not for "not editing", because a new row in dsInsert must stay
    // an insert and must not be turned into an edit.
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
}

// A section picked in the search, with no sector restriction, into the row's three section fields.
void BuscarSeccionamento(TKyZDataSet& ds)
{
    // Filled by the search, and read only after the search has returned true.
    TSeccionamento s;
    // When the search gives no section the method returns before Editar, so looking without
    // picking leaves the row unchanged and still in browse.
    if (!GetBusca().Seccionamento(s, false))
        return;
    // The row goes into edit only once there is a section to write, and before the first write.
    Editar(ds);
    // Of the three fields, Seccionamento_Id is the one stored in the row's own table, for employee
    // and partner alike. Code and name belong to the joined table Seccionamento and are written so
    // that the page shows the pick at once. All three must be set together, or the page would show
    // one section and save another.
    ds.ForceValue(QStringLiteral("Seccionamento_Id"), Variant(s.Id));
    ds.ForceValue(QStringLiteral("Seccionamento_Codigo"), Variant(s.Codigo));
    ds.ForceValue(QStringLiteral("Seccionamento_Nome"), Variant(s.Nome));
}

// A group of two commission edits; each edit is named "edt" before its field.
TKyLayoutRow Comissoes(const char* grupo, const char* titulo, const char* avista, const char* acredito, bool beside)
{
    // The field name is the edit name moved on by three characters: "edtComissaoAVista_Estadual" +
    // 3 points at "ComissaoAVista_Estadual" within the same literal. An edit name without the
    // three-letter prefix would bind to a field that does not exist. The arguments must be string
    // literals or live as long as the layout uses them, since the pointers are passed on without a
    // copy here.
    return {.Kind = ckGroup,
            .Name = grupo,
            .Caption = titulo,
            .Beside = beside,
            .Rows = {{.Kind = ckEdit, .Name = avista, .Field = avista + 3, .Caption = "À vista", .Width = 8},
                     {.Kind = ckEdit,
                      .Name = acredito,
                      .Field = acredito + 3,
                      .Caption = "À crédito",
                      .Width = 8,
                      .Beside = true}}};
}

} // namespace cadPessoaPapeis

// Builds both pages from layout tables and binds each box by field name to what
// PrepararFuncionarioParceiro describes, so a field renamed there must be renamed here too. The
// data sources are read while the tables are built and must already exist. HabilitarBloqueio uses
// the block box and its reason list without a null test, so this method has to run before the
// partner dataset is opened with its events set.
void TFCadPessoa::MontarPaginasFuncionarioParceiro()
{
    using cadPessoaPapeis::Comissoes;
    // Shared by the navigators of the employee, the leaves and the partner: those rows can be
    // edited but get no insert or delete button on these pages. The partner's users have their own
    // set, with both.
    const TSet<TKywwNavButtonStyle> satelite = {nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // Filled through .Into while the page is built; it is needed afterwards to add the audit
    // button, so it has no meaning before MontarPagina returns.
    TKywwDBNavigator* navFuncionario = nullptr;
    // Where a box shows a code or number of another table, a second box beside it shows the name
    // or description. That second box is read-only and out of the tab order, because its text
    // follows the code. The leaves have their own dataset, so the navigator and the grid in their
    // group name dtsAfastamento in place of the page's source.
    pagFuncionario = MontarPagina(
        this,
        {.Name = "pagFuncionario",
         .Title = "Funcionário",
         .Subtitle = "Dados do funcionário e seus afastamentos.",
         .Source = dtsFuncionario,
         .Rows = {
             {.Kind = ckNavigator, .Name = "navFuncionario", .Buttons = satelite, .Into = &navFuncionario},
             {.Kind = ckComboEdit,
              .Name = "edtEmpresa_Codigo",
              .Field = "Empresa_Codigo",
              .Caption = "Código da empresa",
              .Width = 8,
              .OnButtonClick = [this](QObject*) { edtEmpresa_CodigoButtonClick(); }},
             {.Kind = ckEdit,
              .Name = "edtEmpresa_Nome",
              .Field = "Empresa_Nome",
              .Beside = true,
              .ReadOnly = true,
              .TabStop = false},
             {.Kind = ckEdit, .Name = "edtFuncionarioCodigo", .Field = "Codigo", .Caption = "Código", .Width = 10},
             {.Kind = ckEdit,
              .Name = "edtCodigoZVD",
              .Field = "CodigoZVD",
              .Caption = "Código ZVD",
              .Width = 8,
              .Beside = true},
             {.Kind = ckComboEdit,
              .Name = "edtTipoRMD",
              .Field = "TipoRMD",
              .Caption = "Tipo do RMD",
              .Width = 8,
              .OnButtonClick = [this](QObject*) { edtTipoRMDButtonClick(); },
              .Beside = true},
             {.Kind = ckEdit,
              .Name = "edtAdmissao",
              .Field = "Admissao",
              .Caption = "Data de admissão",
              .Width = 12,
              .Beside = true},
             {.Kind = ckComboEdit,
              .Name = "edtFuncao_Id",
              .Field = "Funcao_Id",
              .Caption = "Cargo/função",
              .Width = 8,
              .OnButtonClick = [this](QObject*) { edtFuncao_IdButtonClick(); }},
             {.Kind = ckEdit,
              .Name = "edtFuncao_Descricao",
              .Field = "Funcao_Descricao",
              .Beside = true,
              .ReadOnly = true,
              .TabStop = false},
             {.Kind = ckCheckBox, .Name = "chkFuncionarioAtivo", .Field = "Ativo", .Caption = "Ativo"},
             {.Kind = ckCheckBox,
              .Name = "chkAutorizaCortesiaDesconto",
              .Field = "AutorizaCortesiaDesconto",
              .Caption = "Autoriza cortesia e desconto",
              .Beside = true},
             {.Kind = ckCheckBox,
              .Name = "chkVendedorViaWhatsApp",
              .Field = "VendedorViaWhatsApp",
              .Caption = "Vendedor via WhatsApp",
              .Beside = true},
             {.Kind = ckGroup,
              .Name = "grpMotorista",
              .Caption = "Opções para motorista",
              .Rows = {{.Kind = ckCheckBox,
                        .Name = "chkMotoristaEscala",
                        .Field = "MotoristaEscala",
                        .Caption = "Escalável"},
                       {.Kind = ckCheckBox,
                        .Name = "chkMotoristaTerceirizado",
                        .Field = "MotoristaTerceirizado",
                        .Caption = "Terceirizado",
                        .Beside = true},
                       {.Kind = ckComboEdit,
                        .Name = "edtSeccionamento_Codigo",
                        .Field = "Seccionamento_Codigo",
                        .Caption = "Seccionamento de origem",
                        .Width = 8,
                        .OnButtonClick = [this](QObject*) { edtSeccionamento_CodigoButtonClick(); }},
                       {.Kind = ckEdit,
                        .Name = "edtSeccionamento_Nome",
                        .Field = "Seccionamento_Nome",
                        .Beside = true,
                        .ReadOnly = true,
                        .TabStop = false}}},
             {.Kind = ckGroup,
              .Name = "grpAfastamento",
              .Caption = "Afastamentos",
              .Rows = {{.Kind = ckNavigator, .Name = "navAfastamento", .Buttons = satelite, .Source = dtsAfastamento},
                       {.Kind = ckGrid,
                        .Name = "grdAfastamento",
                        .Lines = 6,
                        .Source = dtsAfastamento,
                        .Into = &grdAfastamento}}},
         }});
    // Ativo is an integer column in the leaves, so the grid is told which values mean on and off:
    // 1 and 0. This must come after MontarPagina, which sets grdAfastamento.
    grdAfastamento->setBooleanFields({QStringLiteral("Ativo=1,0")});
    // The button is added to the finished navigator, as the layout's button set holds standard
    // buttons alone. The pointer is kept in a member so that other code of the form can reach it.
    navFuncionarioAuditoriaLGPD = navFuncionario->AddButton(QStringLiteral("navFuncionarioAuditoriaLGPD"),
                                                            QStringLiteral("Acesso a auditoria de log LGPD"));
    // Nothing is captured or passed on: the audit window opens without being told which employee
    // is on screen.
    navFuncionarioAuditoriaLGPD->OnClick = [](QObject*) { ExibirAcessoAuditoriaLogLGPD(); };

    // The section box has another name here than on the employee page, though both bind to a field
    // called Seccionamento_Codigo: the datasets differ, and so do the button handlers. The first
    // commission group starts a new line and the other two stand beside it. The users' group
    // carries its own source, since its rows come from dsPessoaParceiroUsuario and not from the
    // partner row.
    pagParceiro = MontarPagina(
        this,
        {.Name = "pagParceiro",
         .Title = "Parceiro",
         .Subtitle = "Dados do parceiro de vendas e seus usuários no site de parceiros.",
         .Source = dtsPessoaParceiro,
         .Rows = {
             {.Kind = ckNavigator, .Name = "navPessoaParceiro", .Buttons = satelite},
             {.Kind = ckEdit,
              .Name = "edtNumeroContrato",
              .Field = "NumeroContrato",
              .Caption = "Número do contrato",
              .Width = 10},
             {.Kind = ckEdit,
              .Name = "edtLimiteDeVenda",
              .Field = "LimiteDeVenda",
              .Caption = "Limite de venda",
              .Width = 12,
              .Beside = true},
             {.Kind = ckComboBox,
              .Name = "cbxFrequenciaDeFaturamento",
              .Field = "FrequenciaDeFaturamento",
              .Caption = "Frequência de faturamento",
              .Width = 12,
              .Beside = true,
              .Items = {"Semanal", "Quinzenal", "Mensal"},
              .Style = csDropDownList},
             {.Kind = ckComboEdit,
              .Name = "edtParceiroSeccionamento_Codigo",
              .Field = "Seccionamento_Codigo",
              .Caption = "Seccionamento responsável",
              .Width = 8,
              .OnButtonClick = [this](QObject*) { edtParceiroSeccionamento_CodigoButtonClick(); }},
             {.Kind = ckEdit,
              .Name = "edtParceiroSeccionamento_Nome",
              .Field = "Seccionamento_Nome",
              .Beside = true,
              .ReadOnly = true,
              .TabStop = false},
             {.Kind = ckComboEdit,
              .Name = "edtSupervisor_Id",
              .Field = "Supervisor_Id",
              .Caption = "Supervisor",
              .Width = 8,
              .OnButtonClick = [this](QObject*) { edtSupervisor_IdButtonClick(); }},
             {.Kind = ckEdit,
              .Name = "edtSupervisor_Nome",
              .Field = "Supervisor_Nome",
              .Beside = true,
              .ReadOnly = true,
              .TabStop = false},
             Comissoes("grpComissaoEstadual", "Comissão venda estadual", "edtComissaoAVista_Estadual",
                       "edtComissaoACredito_Estadual", false),
             Comissoes("grpComissaoFederal", "Comissão venda federal", "edtComissaoAVista_Federal",
                       "edtComissaoACredito_Federal", true),
             Comissoes("grpComissaoInternacional", "Comissão venda internacional", "edtComissaoAVista_Internacional",
                       "edtComissaoACredito_Internacional", true),
             {.Kind = ckCheckBox,
              .Name = "chkNotificarVendaPorEmail",
              .Field = "NotificarVendaPorEmail",
              .Caption = "Notificar venda por e-mail"},
             {.Kind = ckCheckBox, .Name = "chkParceiroAtivo", .Field = "Ativo", .Caption = "Ativo", .Beside = true},
             {.Kind = ckCheckBox,
              .Name = "chkBloqueado",
              .Field = "Bloqueado",
              .Caption = "Bloqueado",
              .Beside = true,
              .OnChange = [this](QObject*) { chkBloqueadoClick(); },
              .Into = &chkBloqueado},
             {.Kind = ckComboBox,
              .Name = "cbxBloqueadoSituacao",
              .Field = "BloqueadoSituacao",
              .Width = 25,
              .Beside = true,
              .Items = {"", "Inadimplência", "Falta de retorno de contrato"},
              .Style = csDropDownList,
              .Into = &cbxBloqueadoSituacao},
             {.Kind = ckGroup,
              .Name = "grpPessoaParceiroUsuario",
              .Caption = "Usuários com acesso ao site de parceiros",
              .Source = dtsPessoaParceiroUsuario,
              .Rows = {{.Kind = ckNavigator,
                        .Name = "navPessoaParceiroUsuario",
                        .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                       {.Kind = ckGrid, .Name = "grdPessoaParceiroUsuario", .Into = &grdPessoaParceiroUsuario}}},
         }});
    // A user's login and password are typed in the user dialog only.
    grdPessoaParceiroUsuario->setOptions(grdPessoaParceiroUsuario->Options().with(dgEditing, false));
}

// Describes the four datasets of the two pages and sets their events. The master must already have
// its connection, because each dataset here copies it; with one connection, the extra writes made
// in the BeforeUpdate handlers belong to the same transaction as the row being saved. Fields taken
// from joined tables are for display, and each has a stored id in the row's own table beside it.
void TFCadPessoa::PrepararFuncionarioParceiro()
{
    // The usual flags of a column the user may change: written on insert and on update, and marked
    // for the history. The hidden columns that link a row to its owner are written too but leave
    // ffHistory out.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // The bind_front calls below store the address of this object, not a copy, and run long after
    // this method has ended. The object returned by GetEvento must therefore outlive the datasets.
    TEvento& evento = GetEvento();

    // The connection is taken from the master, so BeforeUpdate can delete the leaves and check the
    // code within the save of the employee.
    dsFuncionario->setConnection(dsMestre->Connection());
    // Names the key column, which is hidden and read-only in the description below.
    dsFuncionario->setIdField(QStringLiteral("Id"));
    // The joins are LEFT joins so that an employee without a job, company or section is still
    // read, with those names empty. The company needs two of them: its name is in Pessoa, under
    // the alias Empresa, and its code in PessoaEmpresa. The column Pessoa_Id_Empresa is known to
    // the rest of the code as Empresa_Id.
    dsFuncionario->Metadata().Describe(
        {.TableName = "PessoaFuncionario",
         .Joins = "LEFT JOIN Funcao ON Funcao.Id = PessoaFuncionario.Funcao_Id"
                  " LEFT JOIN Pessoa AS Empresa ON Empresa.Id = PessoaFuncionario.Pessoa_Id_Empresa"
                  " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Empresa.Id"
                  " LEFT JOIN Seccionamento ON Seccionamento.Id = PessoaFuncionario.Seccionamento_Id"},
        {
            {.FieldName = "Id",
             .Origin = "PessoaFuncionario.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Pessoa_Id",
             .Origin = "PessoaFuncionario.Pessoa_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "Empresa_Id",
             .Origin = "PessoaFuncionario.Pessoa_Id_Empresa",
             .DataType = ftInteger,
             .DisplayLabel = "Empresa",
             .Flags = editado | ffHide},
            {.FieldName = "Empresa_Codigo",
             .Origin = "PessoaEmpresa.Codigo",
             .DataType = ftString,
             .DisplayLabel = "Código da empresa",
             .Flags = {},
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // A typed company code has to end up in the same three fields that the search
                     // button fills. The code field has no write flags, so Empresa_Id is what
                     // reaches the table.
                     GetEvento().EmpresaSetText(*dsFuncionario, QStringLiteral("Empresa_Id"),
                                                QStringLiteral("Empresa_Codigo"), QStringLiteral("Empresa_Nome"), text);
                 }},
            {.FieldName = "Empresa_Nome",
             .Origin = "Empresa.Nome",
             .DataType = ftString,
             .DisplayLabel = "Empresa",
             .Flags = ffReadOnly},
            {.FieldName = "Codigo",
             .Origin = "PessoaFuncionario.Codigo",
             .DataType = ftString,
             .DisplayLabel = "Código",
             .Flags = editado,
             .ValidChars = "0123456789"},
            {.FieldName = "Funcao_Id",
             .Origin = "PessoaFuncionario.Funcao_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Cargo/função",
             .Flags = editado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // The job is typed by its Id, looked up in the table Funcao, and its
                     // Descricao goes with it to the box beside. The text with %d is the message
                     // for a number that is not found or not available. The field is required, so
                     // an employee cannot be saved without a job.
                     GetEvento().LookupSetText(dsFuncionario->FieldByName(QStringLiteral("Funcao_Id")),
                                               dsFuncionario->FieldByName(QStringLiteral("Funcao_Descricao")),
                                               QStringLiteral("Id"), QStringLiteral("Descricao"),
                                               QStringLiteral("Funcao"), QString(), text,
                                               QStringLiteral("Cargo/função não cadastrado ou indisponível: %d"));
                 }},
            {.FieldName = "Funcao_Descricao",
             .Origin = "Funcao.Descricao",
             .DataType = ftString,
             .DisplayLabel = "Cargo/função descrição",
             .Flags = ffReadOnly},
            // Six characters: a longer code would lose its end to the zero fill.
            {.FieldName = "CodigoZVD",
             .Origin = "PessoaFuncionario.CodigoZVD",
             .DataType = ftString,
             .Size = 6,
             .DisplayLabel = "Código ZVD",
             .Flags = editado,
             .OnSetText =
                 [](Field& f, const QString& text) {
                     // The text is brought to its stored form before it enters the field, so the
                     // row already holds what VerificarCodigoZVD will later be given on saving.
                     const QString codigo = CodigoZVDArmazenado(text);
                     // No code is kept as null and not as an empty text, so employees without one
                     // do not all share the same empty value.
                     if (codigo.isEmpty())
                         f.Clear();
                     else
                         f.setAsString(codigo);
                 }},
            {.FieldName = "TipoRMD",
             .Origin = "PessoaFuncionario.TipoRMD",
             .DataType = ftString,
             .DisplayLabel = "Tipo do RMD",
             .Flags = editado,
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // The type is stored by its code in the employee row itself. There is no id
                     // and no description field to fill, unlike company, job and section.
                     GetEvento().TipoRmdSetText(*dsFuncionario, QStringLiteral("TipoRMD"), QString(), text);
                 }},
            {.FieldName = "Admissao",
             .Origin = "PessoaFuncionario.Admissao",
             .DataType = ftDate,
             .DisplayLabel = "Data de admissão",
             .Flags = editado,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
            {.FieldName = "Ativo",
             .Origin = "PessoaFuncionario.Ativo",
             .DataType = ftInteger,
             .DisplayLabel = "Ativo",
             .DefaultValue = 1,
             .Flags = editado | ffRequired},
            {.FieldName = "AutorizaCortesiaDesconto",
             .Origin = "PessoaFuncionario.AutorizaCortesiaDesconto",
             .DataType = ftInteger,
             .DisplayLabel = "Autoriza cortesia e desconto",
             .DefaultValue = 0,
             .Flags = editado | ffRequired},
            {.FieldName = "VendedorViaWhatsApp",
             .Origin = "PessoaFuncionario.VendedorViaWhatsApp",
             .DataType = ftInteger,
             .DisplayLabel = "Vendedor via WhatsApp",
             .DefaultValue = 0,
             .Flags = editado | ffRequired},
            {.FieldName = "MotoristaEscala",
             .Origin = "PessoaFuncionario.MotoristaEscala",
             .DataType = ftInteger,
             .DisplayLabel = "Escalável",
             .DefaultValue = 0,
             .Flags = editado},
            {.FieldName = "MotoristaTerceirizado",
             .Origin = "PessoaFuncionario.MotoristaTerceirizado",
             .DataType = ftInteger,
             .DisplayLabel = "Terceirizado",
             .DefaultValue = 0,
             .Flags = editado},
            {.FieldName = "Seccionamento_Id",
             .Origin = "PessoaFuncionario.Seccionamento_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Seccionamento de origem",
             .Flags = editado | ffHide},
            {.FieldName = "Seccionamento_Codigo",
             .Origin = "Seccionamento.Codigo",
             .DataType = ftString,
             .DisplayLabel = "Seccionamento de origem",
             .Flags = {},
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // Typing a section code must fill the same three fields as
                     // BuscarSeccionamento does after a search. If the id were left behind, the
                     // old section would be saved under the new code on screen.
                     GetEvento().SeccionamentoSetText(*dsFuncionario, QStringLiteral("Seccionamento_Id"),
                                                      QStringLiteral("Seccionamento_Codigo"),
                                                      QStringLiteral("Seccionamento_Nome"), text, false);
                 }},
            {.FieldName = "Seccionamento_Nome",
             .Origin = "Seccionamento.Nome",
             .DataType = ftString,
             .DisplayLabel = "Seccionamento de origem nome",
             .Flags = ffReadOnly},
        });
    // This also covers the search buttons, since they enter edit through Editar. The check raises
    // an exception, so the row never leaves browse when the person is held by the payroll import.
    dsFuncionario->BeforeEdit = [this](DataSet&) { VerificarImportadoFolha(); };
    // Deleting needs its own hook, because it does not pass through BeforeEdit.
    dsFuncionario->BeforeDelete = [this](DataSet&) { VerificarImportadoFolha(); };
    // Leaves refer to the employee by PessoaFuncionario_Id, so on a delete they go first and the
    // employee row after them. ExcluirTudo works on dsAfastamento, which must still hold the
    // leaves of the employee being deleted. On an insert or a change the code is checked instead,
    // at the moment of writing and on the connection that writes; a delete skips that check, since
    // the code goes away with the row.
    dsFuncionario->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // In the save's own transaction: a failed delete of the employee keeps its leaves.
        if (kind == ukDelete)
            ExcluirTudo({dsAfastamento});
        else
            VerificarCodigoZVD(*dsFuncionario->Connection(),
                               dsFuncionario->FieldByName(QStringLiteral("CodigoZVD")).AsString());
    };

    // On the same connection as the employee, so that deleting the leaves is undone when the
    // employee's delete fails.
    dsAfastamento->setConnection(dsMestre->Connection());
    dsAfastamento->setIdField(QStringLiteral("Id"));
    // The order by DataInicial lists the leaves from the earliest to the latest. Reason and dates
    // are read-only and Ativo can be modified but not inserted, which fits a list whose rows are
    // not created here.
    dsAfastamento->Metadata().Describe(
        {.TableName = "PessoaFuncionarioAfastamento", .Order = "PessoaFuncionarioAfastamento.DataInicial"},
        {
            {.FieldName = "Id",
             .Origin = "PessoaFuncionarioAfastamento.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "PessoaFuncionario_Id",
             .Origin = "PessoaFuncionarioAfastamento.PessoaFuncionario_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "Motivo",
             .Origin = "PessoaFuncionarioAfastamento.Motivo",
             .DataType = ftString,
             .DisplayLabel = "Motivo",
             .DisplayWidth = 30,
             .Flags = ffReadOnly},
            {.FieldName = "DataInicial",
             .Origin = "PessoaFuncionarioAfastamento.DataInicial",
             .DataType = ftDate,
             .DisplayLabel = "Data inicial",
             .DisplayWidth = 12,
             .Flags = ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
            {.FieldName = "DataFinal",
             .Origin = "PessoaFuncionarioAfastamento.DataFinal",
             .DataType = ftDate,
             .DisplayLabel = "Data final",
             .DisplayWidth = 12,
             .Flags = ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
            {.FieldName = "Ativo",
             .Origin = "PessoaFuncionarioAfastamento.Ativo",
             .DataType = ftInteger,
             .DisplayLabel = "Ativo?",
             .Flags = ffModify | ffHistory},
        });
    // Leaves come from the payroll import; here they are only switched on or off.
    dsAfastamento->BeforeInsert = [](DataSet&) { throw EAbort(); };

    // Shares the master's connection, which BeforeUpdate below passes on to record the situation
    // of a new partner.
    dsPessoaParceiro->setConnection(dsMestre->Connection());
    dsPessoaParceiro->setIdField(QStringLiteral("Id"));
    // One description for the six commissions, which differ in name, column and label. The value
    // must lie between 0 and 25, so 12.5 is accepted and 30 is not. There is no default and no
    // ffRequired, so a commission left untouched stays without a value.
    const auto comissao = [editado](const char* campo, const char* origem, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = campo,
                               .Origin = origem,
                               .DataType = ftCurrency,
                               .DisplayFormat = "#,##0.00%",
                               .DisplayLabel = rotulo,
                               .Flags = editado,
                               .MinValue = 0,
                               .MaxValue = 25};
    };
    // The partner's yes/no columns are integers that start at 0. A new partner is therefore
    // inactive, not blocked and without sale notices until someone ticks the boxes, whereas a new
    // employee starts with Ativo at 1.
    const auto marca = [editado](const char* campo, const char* origem, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = campo,
                               .Origin = origem,
                               .DataType = ftInteger,
                               .DisplayLabel = rotulo,
                               .DefaultValue = 0,
                               .Flags = editado};
    };
    // The supervisor is a row of Pessoa as well, joined under the alias Supervisor to get the
    // name. Contract number, section, supervisor and billing frequency are required. For the
    // section the required field is the hidden Seccionamento_Id; it carries the same label as the
    // visible code, so both go by the name the user sees on the page.
    dsPessoaParceiro->Metadata().Describe(
        {.TableName = "PessoaParceiro",
         .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = PessoaParceiro.Seccionamento_Id"
                  " LEFT JOIN Pessoa AS Supervisor ON Supervisor.Id = PessoaParceiro.Supervisor_Id"},
        {
            {.FieldName = "Id",
             .Origin = "PessoaParceiro.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Pessoa_Id",
             .Origin = "PessoaParceiro.Pessoa_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "NumeroContrato",
             .Origin = "PessoaParceiro.NumeroContrato",
             .DataType = ftInteger,
             .DisplayLabel = "Número do contrato",
             .Flags = editado | ffRequired},
            {.FieldName = "LimiteDeVenda",
             .Origin = "PessoaParceiro.LimiteDeVenda",
             .DataType = ftCurrency,
             .DisplayFormat = "#,##0.00",
             .DisplayLabel = "Limite de venda",
             .DefaultValue = 0,
             .Flags = editado},
            {.FieldName = "Seccionamento_Id",
             .Origin = "PessoaParceiro.Seccionamento_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Seccionamento responsável",
             .Flags = editado | ffRequired | ffHide},
            {.FieldName = "Seccionamento_Codigo",
             .Origin = "Seccionamento.Codigo",
             .DataType = ftString,
             .DisplayLabel = "Seccionamento responsável",
             .Flags = {},
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // Works on the partner's own section fields. They have the same names as the
                     // employee's but belong to dsPessoaParceiro, so the dataset passed here
                     // decides which row changes.
                     GetEvento().SeccionamentoSetText(*dsPessoaParceiro, QStringLiteral("Seccionamento_Id"),
                                                      QStringLiteral("Seccionamento_Codigo"),
                                                      QStringLiteral("Seccionamento_Nome"), text, false);
                 }},
            {.FieldName = "Seccionamento_Nome",
             .Origin = "Seccionamento.Nome",
             .DataType = ftString,
             .DisplayLabel = "Seccionamento responsável nome",
             .Flags = ffReadOnly},
            {.FieldName = "Supervisor_Id",
             .Origin = "PessoaParceiro.Supervisor_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Supervisor",
             .Flags = editado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // The supervisor is typed by the person's id, and the name goes to the
                     // read-only field beside it. Supervisor_Id is the field that is stored, and
                     // it is required.
                     GetEvento().PessoaSetText(*dsPessoaParceiro, QStringLiteral("Supervisor_Id"),
                                               QStringLiteral("Supervisor_Nome"), text, QString(),
                                               QStringLiteral("Pessoa não cadastrada ou indisponível: %d"));
                 }},
            {.FieldName = "Supervisor_Nome",
             .Origin = "Supervisor.Nome",
             .DataType = ftString,
             .DisplayLabel = "Supervisor nome",
             .Flags = ffReadOnly},
            {.FieldName = "FrequenciaDeFaturamento",
             .Origin = "PessoaParceiro.FrequenciaDeFaturamento",
             .DataType = ftString,
             .DisplayLabel = "Frequência de faturamento",
             .Flags = editado | ffRequired},
            comissao("ComissaoAVista_Estadual", "PessoaParceiro.ComissaoAVista_Estadual", "Comissão à vista estadual"),
            comissao("ComissaoACredito_Estadual", "PessoaParceiro.ComissaoACredito_Estadual",
                     "Comissão à crédito estadual"),
            comissao("ComissaoAVista_Federal", "PessoaParceiro.ComissaoAVista_Federal", "Comissão à vista federal"),
            comissao("ComissaoACredito_Federal", "PessoaParceiro.ComissaoACredito_Federal",
                     "Comissão à crédito federal"),
            comissao("ComissaoAVista_Internacional", "PessoaParceiro.ComissaoAVista_Internacional",
                     "Comissão à vista internacional"),
            comissao("ComissaoACredito_Internacional", "PessoaParceiro.ComissaoACredito_Internacional",
                     "Comissão à crédito internacional"),
            marca("NotificarVendaPorEmail", "PessoaParceiro.NotificarVendaPorEmail", "Notificar venda por e-mail"),
            marca("Ativo", "PessoaParceiro.Ativo", "Ativo"),
            marca("Bloqueado", "PessoaParceiro.Bloqueado", "Bloqueado"),
            {.FieldName = "BloqueadoSituacao",
             .Origin = "PessoaParceiro.BloqueadoSituacao",
             .DataType = ftString,
             .DisplayLabel = "Situação do bloqueio",
             .Flags = editado},
        });
    // The block and its reason are checked as a pair when the row is posted and not while typing,
    // because the reason can be chosen only after the box is ticked.
    dsPessoaParceiro->BeforePost = [this](DataSet&) {
        // Read from the fields and not from the controls, so the check sees what will be saved.
        // Just the value 1 counts as blocked.
        VerificarBloqueioParceiro(dsPessoaParceiro->FieldByName(QStringLiteral("Bloqueado")).AsInteger() == 1,
                                  dsPessoaParceiro->FieldByName(QStringLiteral("BloqueadoSituacao")).AsString());
    };
    // The situation of a new partner goes with the partner's row: a cancelled partner leaves none.
    dsPessoaParceiro->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Changes and deletes of a partner record no situation here. The row is written for the
        // person in the master, whose Id must therefore be known by now, and under the user of the
        // session.
        if (kind == ukInsert)
            RegistrarSituacaoNovoParceiro(*dsPessoaParceiro->Connection(),
                                          dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                          GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
    };
    // One handler for the events after which the reason list may be wrong without a click on the
    // block box: another partner is shown, a cancel brings the old Bloqueado back, or a post ends
    // the editing. Entering edit needs no call, because an unblocked row keeps the list disabled
    // until the box is ticked, and chkBloqueadoClick handles that.
    const DataSetNotifyEvent bloqueio = [this](DataSet&) { HabilitarBloqueio(); };
    dsPessoaParceiro->AfterOpen = bloqueio;
    dsPessoaParceiro->AfterScroll = bloqueio;
    dsPessoaParceiro->AfterCancel = bloqueio;
    dsPessoaParceiro->AfterPost = bloqueio;

    // The partner's users are saved on the master's connection, like the other datasets here.
    dsPessoaParceiroUsuario->setConnection(dsMestre->Connection());
    dsPessoaParceiroUsuario->setIdField(QStringLiteral("Id"));
    // Login takes up to 30 characters. Senha is required but hidden, so it does not appear as a
    // column of the grid. DataUltimaVenda is read-only, as this page just shows it. Ativo starts
    // at 0: a new user stays inactive until someone changes it.
    dsPessoaParceiroUsuario->Metadata().Describe(
        {.TableName = "PessoaParceiroUsuario", .Order = "PessoaParceiroUsuario.Codigo"},
        {
            {.FieldName = "Id",
             .Origin = "PessoaParceiroUsuario.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "PessoaParceiro_Id",
             .Origin = "PessoaParceiroUsuario.PessoaParceiro_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide},
            {.FieldName = "Codigo",
             .Origin = "PessoaParceiroUsuario.Codigo",
             .DataType = ftString,
             .DisplayLabel = "Código",
             .DisplayWidth = 10,
             .Flags = editado | ffRequired},
            {.FieldName = "Login",
             .Origin = "PessoaParceiroUsuario.Login",
             .DataType = ftString,
             .Size = 30,
             .DisplayLabel = "Login",
             .DisplayWidth = 35,
             .Flags = editado | ffRequired},
            {.FieldName = "Senha",
             .Origin = "PessoaParceiroUsuario.Senha",
             .DataType = ftString,
             .DisplayLabel = "Senha",
             .Flags = editado | ffRequired | ffHide},
            {.FieldName = "DataUltimaVenda",
             .Origin = "PessoaParceiroUsuario.DataUltimaVenda",
             .DataType = ftDate,
             .DisplayLabel = "Data última venda",
             .DisplayWidth = 15,
             .Flags = ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
            {.FieldName = "DataRegistro",
             .Origin = "PessoaParceiroUsuario.DataRegistro",
             .DataType = ftDate,
             .DisplayLabel = "Data de registro",
             .DisplayWidth = 15,
             .DefaultValue = "{Date}",
             .Flags = editado | ffRequired,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
            {.FieldName = "Ativo",
             .Origin = "PessoaParceiroUsuario.Ativo",
             .DataType = ftInteger,
             .Alignment = faLeft,
             .DisplayLabel = "Ativo?",
             .DisplayWidth = 5,
             .DefaultValue = 0,
             .Flags = editado,
             .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        });
    // A user belongs to a partner row already saved: a new one has no id to point to yet.
    dsPessoaParceiroUsuario->BeforeInsert = [this](DataSet&) {
        // A closed dataset and an empty one have no partner row at all. The state test is for a
        // partner still being typed, which counts as a row but has not been saved. A saved partner
        // that is being edited passes, since its id already exists. The error is raised before the
        // insert begins, so no half-made user row is left.
        if (!dsPessoaParceiro->Active() || dsPessoaParceiro->IsEmpty()
            || dsPessoaParceiro->State() == TDataSetState::dsInsert)
            RaiseError(QStringLiteral("Salve os dados do parceiro antes de incluir usuários do site de parceiros."));
    };
    // Runs once the row is already in insert or edit, so the dialog works on the dataset's current
    // row. Any code that calls Insert or Edit on this dataset opens the dialog too, not just the
    // navigator buttons.
    const DataSetNotifyEvent dialogo = [this](DataSet&) { ExecutarPessoaParceiroUsuarioDlg(dsPessoaParceiroUsuario); };
    dsPessoaParceiroUsuario->AfterInsert = dialogo;
    dsPessoaParceiroUsuario->AfterEdit = dialogo;
}

// Decides whether the reason of a block can be chosen. It is called by the dataset events set in
// PrepararFuncionarioParceiro and by a click on the block box, and it changes nothing but the
// enabled state of the list.
void TFCadPessoa::HabilitarBloqueio()
{
    // The order of the tests matters: the field is read only when the dataset is open and has a
    // row.
    const bool bloqueado = dsPessoaParceiro->Active() && !dsPessoaParceiro->IsEmpty()
                           && dsPessoaParceiro->FieldByName(QStringLiteral("Bloqueado")).AsInteger() == 1;
    // The second half is for a box just ticked whose value may not have reached the field yet.
    // With Bloqueado at 0 and the row in edit, ticking the box makes the first half false and the
    // second true, so the list opens at once. In browse with Bloqueado at 0 both halves are false
    // and the list is closed.
    cbxBloqueadoSituacao->setEnabled(bloqueado || (dsPessoaParceiro->IsEditing() && chkBloqueado->isChecked()));
}

// Runs on each change of the box. The test for dsEdit also keeps a change that happens while
// browsing from writing to the row.
void TFCadPessoa::chkBloqueadoClick()
{
    // On a new partner the reason typed so far stays; an existing one loses it with the block.
    if (!chkBloqueado->isChecked() && dsPessoaParceiro->State() == TDataSetState::dsEdit)
        dsPessoaParceiro->FieldByName(QStringLiteral("BloqueadoSituacao")).Clear();
    // Ticking the box raises none of the dataset events that refresh the reason list, so it is
    // refreshed here, after the reason has been cleared.
    HabilitarBloqueio();
    Reavaliar();
}

// The search counterpart of typing a company code. Both ways must fill id, code and name.
void TFCadPessoa::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    // Leaving the search without a company returns before Editar, so the row is not put into edit
    // for nothing.
    if (!GetBusca().Empresa(e, false))
        return;
    // May raise the refusal of the payroll import check; the row then keeps its old company, as
    // nothing has been written yet.
    cadPessoaPapeis::Editar(*dsFuncionario);
    // Stored in the column Pessoa_Id_Empresa. The code and name written next come from the joined
    // tables and serve the page until the row is read again.
    dsFuncionario->ForceValue(QStringLiteral("Empresa_Id"), Variant(e.Id));
    dsFuncionario->ForceValue(QStringLiteral("Empresa_Codigo"), Variant(e.Codigo));
    dsFuncionario->ForceValue(QStringLiteral("Empresa_Nome"), Variant(e.Nome));
}

// Fills the job from the search. Here the id is itself the number shown in the box, so there are
// two fields to set and not three.
void TFCadPessoa::edtFuncao_IdButtonClick()
{
    TFuncao f;
    if (!GetBusca().Funcao(f, false))
        return;
    // From here on the row is in edit, and the new job is saved or dropped along with the user's
    // other changes.
    cadPessoaPapeis::Editar(*dsFuncionario);
    dsFuncionario->ForceValue(QStringLiteral("Funcao_Id"), Variant(f.Id));
    dsFuncionario->ForceValue(QStringLiteral("Funcao_Descricao"), Variant(f.Descricao));
}

// The employee row keeps the code of the type and no id, so this single field is both what is
// shown and what is stored.
void TFCadPessoa::edtTipoRMDButtonClick()
{
    TTipoRmd t;
    if (!GetBusca().TipoRmd(t))
        return;
    cadPessoaPapeis::Editar(*dsFuncionario);
    dsFuncionario->ForceValue(QStringLiteral("TipoRMD"), Variant(t.Codigo));
}

// Shares its steps with the partner page, which works because both datasets use the same three
// section field names. Renaming them in one dataset would break BuscarSeccionamento for it.
void TFCadPessoa::edtSeccionamento_CodigoButtonClick()
{
    // Entering edit inside the helper runs the employee's payroll import check.
    cadPessoaPapeis::BuscarSeccionamento(*dsFuncionario);
}

void TFCadPessoa::edtParceiroSeccionamento_CodigoButtonClick()
{
    // The same helper on the partner row. No BeforeEdit check is set on that dataset here, so the
    // payroll import does not hold back a change of the partner's section.
    cadPessoaPapeis::BuscarSeccionamento(*dsPessoaParceiro);
}

// Picks the supervisor among the persons of the registry; the last argument is the caption that
// tells the user what the person is being picked for.
void TFCadPessoa::edtSupervisor_IdButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false, QString(), QStringLiteral("Supervisor responsável")))
        return;
    cadPessoaPapeis::Editar(*dsPessoaParceiro);
    // The id goes to the required column of the partner row. The name comes from the join under
    // the alias Supervisor and is set with it, so that the read-only box does not keep showing the
    // previous supervisor.
    dsPessoaParceiro->ForceValue(QStringLiteral("Supervisor_Id"), Variant(p.Id));
    dsPessoaParceiro->ForceValue(QStringLiteral("Supervisor_Nome"), Variant(p.Nome));
}
