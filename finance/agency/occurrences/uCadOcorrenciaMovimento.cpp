/*
 * Runs the entry form of one occurrence movement at a time on the record set dsMestre. The
 * constructor lays out the page and the two commands, then FormCreate links the page and calls
 * Preparar, which describes the fields, hooks the set's events and opens it with no row until a
 * search filters one in. A typed code and a search button fill the same id, code and name fields,
 * and the value's sign is worked out again when the type changes. Confirming and returning to
 * pending are written by the functions of Ocorrencias.h, past the record set, so the record is
 * read again after each.
 */
#include "uCadOcorrenciaMovimento.h"

#include "DataModule.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyZDataSet.h"
#include "Ocorrencias.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <QAction>

// Each .Field must match a FieldName described in Preparar, so a renamed field is changed in both
// places. The names beside the codes are read-only because the lookups fill them.
TFCadOcorrenciaMovimento::TFCadOcorrenciaMovimento(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadOcorrenciaMovimento"));
    setWindowTitle(QStringLiteral("Lançamento do movimento de ocorrência"));
    resize(760, 460);
    // Taken once, when the form is built, and used for each new record: a form opened on the 3rd
    // at 14:20 gives DataMovimento the 3rd and DataHoraRegistro the 3rd at 14:20, even for a
    // record begun at 15:00.
    FAbertura = TDateTime::now();
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Lançamento e manutenção do movimento de ocorrência.", .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDataMovimento", .Field = "DataMovimento", .Caption = "Data do movimento",
             .Width = 12, .Beside = true, .Into = &edtDataMovimento},
            {.Kind = ckEdit, .Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data e hora de registro", .Width = 18, .Beside = true, .ReadOnly = true, .TabStop = false,
             .Into = &edtDataHoraRegistro},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtEmpresa_CodigoButtonClick(); }, .StrZero = 5,
             .Into = &edtEmpresa_Codigo},
            {.Kind = ckEdit, .Name = "edtEmpresa_NomeUsual", .Field = "Empresa_NomeUsual", .Caption = "Nome da empresa",
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtEmpresa_NomeUsual},
            {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Agência", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtSeccionamento_CodigoButtonClick(); },
             .Into = &edtSeccionamento_Codigo},
            {.Kind = ckEdit, .Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome",
             .Caption = "Nome da agência", .Beside = true, .ReadOnly = true, .TabStop = false,
             .Into = &edtSeccionamento_Nome},
            {.Kind = ckComboEdit, .Name = "edtAgente_Codigo", .Field = "Agente_Codigo", .Caption = "Agente",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtAgente_CodigoButtonClick(); },
             .Into = &edtAgente_Codigo},
            {.Kind = ckEdit, .Name = "edtAgente_Nome", .Field = "Agente_Nome", .Caption = "Nome do agente",
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtAgente_Nome},
            {.Kind = ckComboEdit, .Name = "edtOcorrenciaTipo_Id", .Field = "OcorrenciaTipo_Id", .Caption = "Tipo",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtOcorrenciaTipo_IdButtonClick(); },
             .Into = &edtOcorrenciaTipo_Id},
            {.Kind = ckEdit, .Name = "edtOcorrenciaTipo_Descricao", .Field = "OcorrenciaTipo_Descricao",
             .Caption = "Descrição", .Beside = true, .ReadOnly = true, .TabStop = false,
             .Into = &edtOcorrenciaTipo_Descricao},
            {.Kind = ckEdit, .Name = "edtOcorrenciaTipo_Tipo", .Field = "OcorrenciaTipo_Tipo", .Caption = "Entrada/Saída",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtOcorrenciaTipo_Tipo},
            {.Kind = ckEdit, .Name = "edtValor", .Field = "Valor", .Caption = "Valor", .Width = 14,
             .OnExit = [this](QObject*) { VerificaValor(); }, .Into = &edtValor},
            {.Kind = ckEdit, .Name = "edtUsuario_Nome", .Field = "Usuario_Nome", .Caption = "Usuário",
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtUsuario_Nome},
            {.Kind = ckEdit, .Name = "edtObservacao", .Field = "Observacao", .Caption = "Observação",
             .CharCase = ecUpperCase, .Into = &edtObservacao},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Neither command carries a condition here; the handlers decide whether the movement on screen
    // allows it.
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniVoltarPendente =
        AdicionarComandoMenu("mniVoltarPendente", "Voltar pendente", [this] { mniVoltarPendenteClick(); });
}

// Preparar goes last because it ends by opening dsMestre, and the page must be linked to the set
// by then.
void TFCadOcorrenciaMovimento::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

void TFCadOcorrenciaMovimento::Preparar()
{
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    // The flags shared by the columns the user fills in. Confirmado is left without ffModify, as
    // its later changes belong to ConfirmarOcorrencia and VoltarPendenteOcorrencia and not to a
    // post of this form.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory | ffRequired;
    // The filter below, Id IS NULL, matches no stored movement, so the form opens empty until
    // navMestreLocalizarClick filters by a real id. The joins are LEFT so that a movement with a
    // missing type, agent or agency still shows.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "OcorrenciaMovimento",
        .Joins = "LEFT JOIN OcorrenciaTipo ON OcorrenciaTipo.Id = OcorrenciaMovimento.OcorrenciaTipo_Id"
                 " LEFT JOIN Usuarios ON Usuarios.IdUser = OcorrenciaMovimento.Usuario_Id"
                 " LEFT JOIN Pessoa AS Agente ON Agente.Id = OcorrenciaMovimento.Pessoa_Id"
                 " LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = OcorrenciaMovimento.Pessoa_Id"
                 " LEFT JOIN Pessoa AS Empresa ON Empresa.Id = OcorrenciaMovimento.Empresa_Id"
                 " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = OcorrenciaMovimento.Empresa_Id"
                 " LEFT JOIN Seccionamento ON Seccionamento.Id = OcorrenciaMovimento.Seccionamento_Id",
        .Filter = "OcorrenciaMovimento.Id IS NULL", .Order = "OcorrenciaMovimento.Id"}, {
        {.FieldName = "Id", .Origin = "OcorrenciaMovimento.Id", .DataType = ftInteger, .DisplayLabel = "Id",
         .DisplayWidth = 6, .Flags = ffKey | ffReadOnly},
        {.FieldName = "DataMovimento", .Origin = "OcorrenciaMovimento.DataMovimento", .DataType = ftDate,
         .DisplayLabel = "Data do movimento", .Flags = editado,
         .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
        {.FieldName = "DataHoraRegistro", .Origin = "OcorrenciaMovimento.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayLabel = "Data e hora de registro", .Flags = editado | ffReadOnly},
        {.FieldName = "Usuario_Id", .Origin = "OcorrenciaMovimento.Usuario_Id", .DataType = ftInteger,
         .DefaultValue = "{KySession.Usuario_Id}", .Flags = ffInsert | ffRequired | ffHide},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Usuário", .DefaultValue = "{KySession.Usuario_Nome}", .Flags = ffReadOnly},
        {.FieldName = "Confirmado", .Origin = "OcorrenciaMovimento.Confirmado", .DataType = ftInteger,
         .Alignment = faRight, .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = ffInsert | ffHistory,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        {.FieldName = "Empresa_Id", .Origin = "OcorrenciaMovimento.Empresa_Id", .DataType = ftInteger,
         .DisplayLabel = "Id da empresa", .Flags = editado},
        {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Código da empresa", .Flags = ffRequired,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // Only Empresa_Id belongs to the movement's own table; the code and the names come
             // from joined tables and are there for the user to type and read.
             evento.EmpresaSetText(*dsMestre, QStringLiteral("Empresa_Id"), QStringLiteral("Empresa_Codigo"),
                                   QStringLiteral("Empresa_Nome"), QStringLiteral("Empresa_NomeUsual"), t);
         }},
        {.FieldName = "Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
        {.FieldName = "Empresa_NomeUsual", .Origin = "Empresa.NomeUsual", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Id", .Origin = "OcorrenciaMovimento.Seccionamento_Id", .DataType = ftInteger,
         .DisplayLabel = "Agência", .Flags = editado | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Código da agência", .Flags = ffRequired,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // Only the user's own agencies, unless the user may see every sector.
             evento.SeccionamentoSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                         QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                         t, DM->RestringirSetor());
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome da agência", .Flags = ffReadOnly},
        {.FieldName = "Agente_Id", .Origin = "OcorrenciaMovimento.Pessoa_Id", .DataType = ftInteger,
         .DisplayLabel = "Agente", .DefaultValue = "{KySession.Funcionario_Id}", .Flags = editado | ffHide},
        {.FieldName = "Agente_Codigo", .Origin = "PessoaFuncionario.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Agente código", .DefaultValue = "{KySession.Funcionario_Codigo}", .Flags = ffRequired,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // Agente_Id is stored in the column Pessoa_Id, so it holds the person's id, and the
             // joins to Pessoa and PessoaFuncionario both rest on that.
             evento.FuncionarioSetText(*dsMestre, QStringLiteral("Agente_Id"), QStringLiteral("Agente_Codigo"),
                                       QStringLiteral("Agente_Nome"), QString(), t, QString());
         }},
        {.FieldName = "Agente_Nome", .Origin = "Agente.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome do agente", .DefaultValue = "{KySession.Funcionario_Nome}", .Flags = ffReadOnly},
        {.FieldName = "OcorrenciaTipo_Id", .Origin = "OcorrenciaMovimento.OcorrenciaTipo_Id", .DataType = ftInteger,
         .DisplayLabel = "Tipo", .DisplayWidth = 8, .Flags = editado,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // Fills OcorrenciaTipo_Tipo as well as the id and description, which the sign check
             // after it depends on.
             evento.OcorrenciaTipoSetText(*dsMestre, QStringLiteral("OcorrenciaTipo_Id"),
                                          QStringLiteral("OcorrenciaTipo_Descricao"),
                                          QStringLiteral("OcorrenciaTipo_Tipo"), t);
             // Must follow the lookup, since it reads the new type's text: with 50,00 typed for an
             // "Entrada", a change to a "Saída" makes the value -50,00.
             VerificaValor();
         }},
        {.FieldName = "OcorrenciaTipo_Descricao", .Origin = "OcorrenciaTipo.Descricao", .DataType = ftString,
         .Size = 100, .DisplayLabel = "Descrição", .Flags = ffReadOnly},
        {.FieldName = "OcorrenciaTipo_Tipo", .Origin = "OcorrenciaTipo.Tipo", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Tipo", .Flags = ffReadOnly},
        {.FieldName = "Valor", .Origin = "OcorrenciaMovimento.Valor", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Observacao", .Origin = "OcorrenciaMovimento.Observacao", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Observação", .Flags = editado},
    });
    // clang-format on
    FEventosMovimento.Ligar(dsMestre->OnNewRecord, [this](DataSet&) {
        // DataMovimento is a proposal the user may change and takes the day alone;
        // DataHoraRegistro is read-only on the page and keeps the time too.
        dsMestre->ForceValue(QStringLiteral("DataMovimento"), Variant(FAbertura.datePart()));
        dsMestre->ForceValue(QStringLiteral("DataHoraRegistro"), Variant(FAbertura));
    });
    // Stops the edit or delete of a confirmed movement, going by the flag last read into the set.
    // That is why the two commands refresh the record: with a stale 0 a movement just confirmed
    // would still open for editing.
    const auto confirmado = [this](DataSet&) {
        if (dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() == 1)
            RaiseError(SMsgOcorrenciaConfirmada);
    };
    FEventosMovimento.Ligar(dsMestre->BeforeEdit, confirmado);
    FEventosMovimento.Ligar(dsMestre->BeforeDelete, confirmado);
    // Catches a value whose sign was not yet put right by leaving the field or choosing the type,
    // before the row is written.
    FEventosMovimento.Ligar(dsMestre->BeforePost, [this](DataSet&) { VerificaValor(); });
    // Opened last, once the fields, the filter and the events are in place.
    dsMestre->Open();
}

// The id of the stored movement on screen, or 0 when the set is closed or empty or the record is
// still being inserted and so has no row to confirm or return.
int TFCadOcorrenciaMovimento::MovimentoAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Gives Valor the sign of its type. It is called on leaving the field, after both ways of choosing
// a type and before each post; a repeated call finds the sign right and writes nothing.
void TFCadOcorrenciaMovimento::VerificaValor()
{
    // An empty set may still have its first record being typed, so it is left out only when
    // nothing is being edited.
    if (!dsMestre->Active() || (dsMestre->IsEmpty() && !dsMestre->IsEditing()))
        return;
    Field& valor = dsMestre->FieldByName(QStringLiteral("Valor"));
    // A blank value stays blank and does not turn into 0, so the required field still counts as
    // not filled in.
    if (valor.IsNull())
        return;
    const Currency v = valor.AsCurrency();
    // The leading :: picks the free function of Ocorrencias.h; without it the name finds this
    // method, which takes no arguments. A "Saída" with 120,00 gives -120,00, and a record with no
    // type chosen keeps its value.
    const Currency certo = ::VerificaValor(dsMestre->FieldByName(QStringLiteral("OcorrenciaTipo_Tipo")).AsString(), v);
    // Returning before Edit matters: otherwise merely leaving the field would put a browsed record
    // into edit, and on a confirmed movement would raise an error.
    if (certo == v)
        return;
    // The field can be left while the record is only browsed. On a confirmed movement this Edit
    // raises through BeforeEdit, and the value is not touched.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    valor.setAsCurrency(certo);
}

void TFCadOcorrenciaMovimento::navMestreLocalizarClick()
{
    TOcorrenciaMovimento m;
    // When the search gives no movement the filter stays as it was, and so does the record on
    // screen.
    if (GetBusca().OcorrenciaMovimento(m))
        Filtrar(dsMestre, QStringLiteral("OcorrenciaMovimento.Id = ") + QString::number(m.Id));
}

void TFCadOcorrenciaMovimento::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, true))
        return;
    // Fills the same four fields that a typed company code does, so both ways leave the record
    // alike.
    PreencherDaBusca(*dsMestre, {{"Empresa_Id", Variant(e.Id)},
                                 {"Empresa_Codigo", Variant(e.Codigo)},
                                 {"Empresa_Nome", Variant(e.Nome)},
                                 {"Empresa_NomeUsual", Variant(e.NomeUsual)}});
}

void TFCadOcorrenciaMovimento::edtSeccionamento_CodigoButtonClick()
{
    TSeccionamento s;
    // The same sector restriction as for a typed code, so the search does not offer an agency that
    // typing it would refuse.
    if (!GetBusca().Seccionamento(s, DM->RestringirSetor()))
        return;
    PreencherDaBusca(*dsMestre, {{"Seccionamento_Id", Variant(s.Id)},
                                 {"Seccionamento_Codigo", Variant(s.Codigo)},
                                 {"Seccionamento_Nome", Variant(s.Nome)}});
}

void TFCadOcorrenciaMovimento::edtAgente_CodigoButtonClick()
{
    TFuncionario f;
    if (!GetBusca().Funcionario(f, false, QString()))
        return;
    // The id goes in together with the code and the name, so that what is stored and what is shown
    // belong to the same agent.
    PreencherDaBusca(
        *dsMestre,
        {{"Agente_Id", Variant(f.Id)}, {"Agente_Codigo", Variant(f.Codigo)}, {"Agente_Nome", Variant(f.NomeUsual)}});
}

void TFCadOcorrenciaMovimento::edtOcorrenciaTipo_IdButtonClick()
{
    TOcorrenciaTipo t;
    if (!GetBusca().OcorrenciaTipo(t, false))
        return;
    PreencherDaBusca(*dsMestre, {{"OcorrenciaTipo_Id", Variant(t.Id)},
                                 {"OcorrenciaTipo_Descricao", Variant(t.Descricao)},
                                 {"OcorrenciaTipo_Tipo", Variant(t.Tipo)}});
    // Comes after the fields are filled, because the sign is taken from the record's
    // OcorrenciaTipo_Tipo and not from t.
    VerificaValor();
}

// The checks run first without a lock, so that the user is not asked a question and a password for
// a movement that cannot be confirmed. They hold only for that moment, as the dialogs may stay
// open for long.
void TFCadOcorrenciaMovimento::mniConfirmarClick()
{
    // The checks read the stored movement, so changes still open on screen are dealt with first;
    // otherwise the value confirmed could differ from the one seen.
    VerificarSalvar();
    SqlConnection& c = *dsMestre->Connection();
    // Read once, before the dialogs, so that the movement checked is the one confirmed. With no
    // movement it is 0, which the check answers with "Nenhum registro encontrado."
    const int id = MovimentoAtual();
    VerificarConfirmacaoOcorrencia(c, id);
    // "No" is the default button, so a stray Enter leaves the movement pending.
    if (MessageDlgDef(SPerguntaConfirmarOcorrencia, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // The password is asked last, after the checks and the question; without it nothing has been
    // written.
    if (!ExecutarConfSenhaDlg())
        return;
    // The checks again under the movement's lock, in the confirmation's own transaction.
    try {
        ConfirmarOcorrencia(c, id);
    } catch (...) {
        // A failure can mean that another workstation changed the movement meanwhile, so its
        // stored state is shown before the error goes on to the caller.
        dsMestre->RefreshRecord();
        throw;
    }
    // The flag was written straight to the table; until this read the set still holds Confirmado 0
    // and its edit and delete guard would let the movement through.
    dsMestre->RefreshRecord();
}

// Does nothing, and says nothing, when there is no stored movement or it is still pending.
void TFCadOcorrenciaMovimento::mniVoltarPendenteClick()
{
    const int id = MovimentoAtual();
    if (id == 0 || dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() != 1)
        return;
    // Whole days are compared, not hours: a movement of the 10th can go back until midnight and is
    // refused at 00:05 on the 11th. This early test uses the record on screen and saves the user
    // the question.
    if (dsMestre->FieldByName(QStringLiteral("DataMovimento")).AsDateTime().datePart() != Hoje().datePart())
        RaiseError(SMsgOcorrenciaOutroDia);
    if (MessageDlgDef(SPerguntaVoltarPendenteOcorrencia, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    try {
        // Hoje() is asked again here, so a question left open past midnight is judged by the new
        // day.
        VoltarPendenteOcorrencia(*dsMestre->Connection(), id, Hoje());
    } catch (...) {
        dsMestre->RefreshRecord();
        throw;
    }
    // Brings Confirmado back as 0, which lets the movement be edited and deleted again.
    dsMestre->RefreshRecord();
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

TFCadOcorrenciaMovimento* ExibirCadOcorrenciaMovimento()
{
    return ShowForm<TFCadOcorrenciaMovimento>(nullptr);
}
