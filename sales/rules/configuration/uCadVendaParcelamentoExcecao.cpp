/*
 * Edits the instalment exceptions one record at a time on a single page. Preparar describes the
 * master dataset, hooks the rules to its events and opens it on a filter no row meets, so the form
 * starts empty until the search or a new record fills it. The minutes box is bound to no field and
 * is carried by hand: MostrarMinutos fills it after an open or a post, and VerificarSalvar turns
 * it into the expiry before a post. The check that no sale used the exception runs when an edit or
 * delete begins and again while the change is written.
 */
#include "uCadVendaParcelamentoExcecao.h"

#include "Configuracoes.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "SqlConnection.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

TFCadVendaParcelamentoExcecao::TFCadVendaParcelamentoExcecao(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FCadVendaParcelamentoExcecao"));
    setWindowTitle(QStringLiteral("Exceções para parcelamento de vendas"));
    resize(700, 420);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Exceções para parcelamento de vendas.",
        .Subtitle = "Cadastro e manuteção de exceções para parcelamento de vendas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckComboEdit, .Name = "edtSeccionamentoCodigo", .Field = "Seccionamento_Codigo",
             .Caption = "Seccionamento", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtSeccionamentoCodigoButtonClick(); }, .StrZero = 4,
             .Into = &edtSeccionamentoCodigo},
            {.Kind = ckEdit, .Name = "edtSeccionamentoNome", .Field = "Seccionamento_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtQtdMaxVenda", .Field = "QtdMaxVendas", .Caption = "Qtd. Vendas Permitidas",
             .Width = 8, .MaxLength = 3, .Into = &edtQtdMaxVenda},
            {.Kind = ckEdit, .Name = "edtQtdMaxParcelas", .Field = "QtdMaxParcelas", .Caption = "Qtd. Máx. Parcelas",
             .Width = 8, .Beside = true, .MaxLength = 3, .Into = &edtQtdMaxParcelas},
            {.Kind = ckSpinEdit, .Name = "edtExpiracao", .Caption = "Expiração em Minutos", .Width = 8,
             .Beside = true, .Into = &edtExpiracao},
            {.Kind = ckCheckBox, .Name = "chkAtiva", .Field = "Ativo", .Caption = "Exceção Ativa?", .Into = &chkAtiva},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFCadVendaParcelamentoExcecao::FormCreate()
{
    TFBaseAssDB::FormCreate();
    Preparar();
}

void TFCadVendaParcelamentoExcecao::FormShow()
{
    TFBaseAssDB::FormShow();
    // The box takes 0 up to the system's maximum as read when the form is shown. VerificarSalvar
    // asks for the limits again, so this range helps the typing and is not the final check.
    edtExpiracao->setMinValue(0);
    edtExpiracao->setMaxValue(LimitesExcecaoParcelamento().TempoMaxMinutos);
}

void TFCadVendaParcelamentoExcecao::Preparar()
{
    TFBaseAssDB::Preparar();
    TEvento& evento = GetEvento();
    // Fields carrying these flags are the ones the form stores. Those without them, such as the
    // code and name joined from Seccionamento, are there for display or lookup.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "VendaParcelamentoExcecao",
                                   .Joins = "LEFT JOIN Seccionamento"
                                            " ON Seccionamento.Id = VendaParcelamentoExcecao.Seccionamento_Id",
                                   .Filter = "VendaParcelamentoExcecao.Id IS NULL",
                                   .Order = "VendaParcelamentoExcecao.Id"}, {
        {.FieldName = "Id", .Origin = "VendaParcelamentoExcecao.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Usuarios_Id", .Origin = "VendaParcelamentoExcecao.Usuarios_Id", .DataType = ftInteger,
         .DisplayLabel = "Usuário", .Flags = editado | ffHide},
        {.FieldName = "DataHoraRegistro", .Origin = "VendaParcelamentoExcecao.DataHoraRegistro",
         .DataType = ftDateTime, .DisplayLabel = "Data Hora Registro", .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Id", .Origin = "VendaParcelamentoExcecao.Seccionamento_Id", .DataType = ftInteger,
         .DisplayLabel = "Cód. Seccionamento", .Flags = editado | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Cód. Seccionamento", .Flags = 0,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // Typing a code has to change three fields together: the id, which is what gets
             // stored, and the code and name, which come from the join. The lambda holds a
             // reference to the object GetEvento returned, so that object must outlive the
             // dataset.
             evento.SeccionamentoSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                         QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                         t, false);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Seccionamento", .Flags = ffReadOnly},
        {.FieldName = "DataExpiracao", .Origin = "VendaParcelamentoExcecao.DataExpiracao", .DataType = ftDateTime,
         .DisplayLabel = "Expiração", .Flags = editado},
        {.FieldName = "QtdMaxVendas", .Origin = "VendaParcelamentoExcecao.QtdMaxVendas", .DataType = ftInteger,
         .DisplayLabel = "Quantidade Máx. Vendas", .Flags = editado},
        {.FieldName = "QtdMaxParcelas", .Origin = "VendaParcelamentoExcecao.QtdMaxParcelas", .DataType = ftInteger,
         .DisplayLabel = "Quantidade Máx. Parcelas", .Flags = editado},
        {.FieldName = "Ativo", .Origin = "VendaParcelamentoExcecao.Ativo", .DataType = ftInteger,
         .DisplayLabel = "Ativo", .DefaultValue = 1, .Flags = editado},
    });
    // clang-format on
    // A sale that used the exception freezes it: asked before the change, and again inside its write
    // with the exception's row locked.
    const auto semVenda = [this](const QString& mensagem) {
        // The Id is read when the check runs, not when it is hooked, so one lambda serves
        // whichever row is current. It queries through the dataset's own connection, which lets
        // the call made during the write see the same transaction.
        VerificarExcecaoSemVenda(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                 mensagem);
    };
    FEventos.Ligar(dsMestre->BeforeEdit, [semVenda](DataSet&) { semVenda(SMsgExcecaoVendaEditar); });
    FEventos.Ligar(dsMestre->BeforeDelete, [this, semVenda](DataSet&) {
        // With no current row there is no Id to check for sales, so the empty case gets its own
        // message first.
        if (dsMestre->IsEmpty())
            RaiseError(QStringLiteral("Nenhum registro encontrado."));
        semVenda(SMsgExcecaoVendaExcluir);
    });
    // An insert matches neither branch and passes, since a new exception can have no sales yet.
    FEventos.Ligar(dsMestre, &TKyZDataSet::BeforeUpdate, [semVenda](DataSet&, TUpdateKind kind) {
        if (kind == ukModify)
            semVenda(SMsgExcecaoVendaEditar);
        else if (kind == ukDelete)
            semVenda(SMsgExcecaoVendaExcluir);
    });
    // Hooked before the post so that the user and expiry it sets go out with the same write, and
    // so that an error raised in it stops the save.
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { VerificarSalvar(); });
    // The registration stamped by the server shows once the row is read again.
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) {
        // The row is read again first, then the minutes are asked for by its Id, so the box ends
        // up showing the stored duration and not the typed one.
        dsMestre->RefreshRecord();
        MostrarMinutos();
    });
    // Linked before Open so that the first opening passes through it too. Filtering from the
    // search opens the dataset on the chosen row, and the minutes follow it.
    FEventos.Ligar(dsMestre->AfterOpen, [this](DataSet&) { MostrarMinutos(); });
    dsMestre->Open();
}

void TFCadVendaParcelamentoExcecao::MostrarMinutos()
{
    // Without a current row there is no Id to ask about, so the box keeps what it shows.
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return;
    edtExpiracao->setValue(
        MinutosExcecaoParcelamento(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger()));
}

// Runs before each post. It stamps the session's user, checks the values against the system limits
// and sets the expiry. With 30 in the box, a save at 10:00 on the server expires at 10:30, and
// saving again at 10:20 moves that to 10:50, even if no other value changed.
void TFCadVendaParcelamentoExcecao::VerificarSalvar()
{
    const auto campo = [this](const char* nome) -> Field& { return dsMestre->FieldByName(QLatin1String(nome)); };
    campo("Usuarios_Id").setAsInteger(GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
    TExcecaoParcelamento e{.Seccionamento_Id = campo("Seccionamento_Id").AsInteger(),
                           .QtdMaxVendas = campo("QtdMaxVendas").AsInteger(),
                           .QtdMaxParcelas = campo("QtdMaxParcelas").AsInteger(),
                           .Minutos = edtExpiracao->Value()};
    // Must come before the expiry is set: a refused value raises here and the post ends with
    // DataExpiracao untouched.
    VerificarExcecaoParcelamento(e, LimitesExcecaoParcelamento());
    // Every save starts the duration again from the server's moment.
    campo("DataExpiracao").setValue(ExpiracaoExcecaoParcelamento(*dsMestre->Connection(), e.Minutos));
}

void TFCadVendaParcelamentoExcecao::navMestreLocalizarClick()
{
    TVendaParcelamentoExcecao v;
    // A cancelled search leaves the current record and filter as they are.
    if (GetBusca().VendaParcelamentoExececao(v))
        Filtrar(dsMestre, QStringLiteral("VendaParcelamentoExcecao.Id = ") + QString::number(v.Id));
}

void TFCadVendaParcelamentoExcecao::edtSeccionamentoCodigoButtonClick()
{
    TSeccionamento s;
    // Leaving before EnsureEditing means a cancelled search does not put the record into edit
    // mode.
    if (!GetBusca().Seccionamento(s, false))
        return;
    dsMestre->EnsureEditing();
    // The three values are set together so that the code and name on screen stay those of the
    // stored id. They come from the row just picked, so the code needs no second lookup.
    dsMestre->ForceValue(QStringLiteral("Seccionamento_Id"), Variant(s.Id));
    dsMestre->ForceValue(QStringLiteral("Seccionamento_Codigo"), Variant(s.Codigo));
    dsMestre->ForceValue(QStringLiteral("Seccionamento_Nome"), Variant(s.Nome));
}

TFCadVendaParcelamentoExcecao* ExibirCadVendaParcelamentoExcecao()
{
    return ShowForm<TFCadVendaParcelamentoExcecao>(nullptr);
}
