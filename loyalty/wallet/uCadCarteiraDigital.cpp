/*
 * Shows one wallet at a time on three pages: the customer, the statement and the situations. The
 * constructor lays out the pages, FormCreate links them to their datasets, and Preparar describes
 * the tables, attaches the rules and opens the wallet dataset with a filter that finds nothing.
 * Locating a wallet refilters that dataset, and entering the items page recomputes the statement
 * from its current row. The wallet is read-only throughout; only situations can be added.
 */
#include "uCadCarteiraDigital.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "Formats.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "SqlConnection.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QScopeGuard>

namespace cadCarteiraDigital {

// Raised by the handlers in Preparar whenever an insertion, edit or deletion of the wallet is
// tried.
const QString SBloqueado = QStringLiteral("Cadastro bloqueado para novo registro ou editar registro. Apensas "
                                          "visualização e alteração de situação!");
// The choices offered in the Situacao column of the grid.
const QStringList SSituacoes = {QStringLiteral("Normal"), QStringLiteral("Bloqueado")};

// Same pattern as the amount columns of the statement, so that the totals and the grid read alike.
QString Dinheiro(Currency Valor)
{
    return FormatCurr(QStringLiteral("#,##0.00"), Valor);
}

} // namespace cadCarteiraDigital

// Lays out the pages and creates the datasets behind them. No table is described or opened here;
// that waits for Preparar, which needs dsSituacao to exist already.
TFrmCadCarteiraDigital::TFrmCadCarteiraDigital(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    using namespace cadCarteiraDigital;
    setObjectName(QStringLiteral("FrmCadCarteiraDigital"));
    setWindowTitle(QStringLiteral("Cadastro e manutenção da carteira digital"));
    resize(900, 600);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Carteira digital",
        .Subtitle = "Cadastro e manutenção da carteira digital.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro", .Caption = "Data hora registro",
             .Width = 18, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpCliente", .Caption = "  Dados do cliente   ", .Rows = {
                {.Kind = ckEdit, .Name = "edtPessoa_CPF", .Field = "Pessoa_CPF", .Caption = "CPF", .Width = 16,
                 .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtPessoa_Nome", .Field = "Pessoa_Nome", .Caption = "Nome completo",
                 .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtPessoa_Telefone", .Field = "Pessoa_Telefone", .Caption = "Telefone",
                 .Width = 16, .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtPessoa_Email", .Field = "Pessoa_Email", .Caption = "E-Mail",
                 .Beside = true, .ReadOnly = true, .TabStop = false},
            }},
        }});
    // The statement lives in memory, and its source is kept in a member because GerarExtrato has
    // to detach it while the rows are replaced.
    dtsResultado = FontePagina(this, "Resultado", cdsResultado, false);
    // The page is kept because AssistenteActivePageChanging compares against it to know when the
    // statement is needed.
    pagItens = MontarPagina(this, {.Name = "pagItens", .Title = "Itens",
        .Subtitle = "Transações que compõem a carteira digital.", .Source = dtsResultado,
        .Rows = {
            {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado},
            LinhaLeitura({.Name = "edtTotalCredito", .Caption = "Total em crédito", .Width = 14,
                          .Into = &edtTotalCredito}),
            LinhaLeitura({.Name = "edtTotalDebito", .Caption = "Total em débito", .Width = 14, .Beside = true,
                          .Into = &edtTotalDebito}),
            LinhaLeitura({.Name = "edtSaldo", .Caption = "Saldo disponível", .Width = 14, .Beside = true,
                          .Into = &edtSaldo}),
        }});
    // Situations are a detail of the wallet, tied to it by CarteiraDigital_Id.
    dsSituacao = CriarDetalhe("CarteiraDigitalSituacao", dtsSituacao, QStringLiteral("CarteiraDigital_Id"));
    // The navigator has no edit or delete button, in step with the handlers in Preparar that abort
    // both.
    pagSituacao = MontarPagina(this, {.Name = "pagSituacao", .Title = "Situação",
        .Subtitle = "Situação atual da carteira digital.", .Source = dtsSituacao,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navSituacao", .Buttons = {nbsInsert, nbsPost, nbsCancel, nbsRefresh},
             .Into = &navSituacao},
            {.Kind = ckGrid, .Name = "grdSituacao", .Into = &grdSituacao},
        }});
    // clang-format on
    grdResultado->setReadOnly(true);
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Wallets are reached one at a time, through "Localizar", and are never written here.
    for (QAction* a : {mniMostrarTodosRegistros, mniFiltroPersonalizado, mniFiltroSQL})
        a->setVisible(false);
    // A button may be absent, hence the test. Disabling them only covers the mouse; the Before
    // events set in Preparar refuse the same operations however they are started.
    for (TKywwNavButton* b : {navMestreNovo, navMestreAlterar, navMestreExcluir, navMestreSalvar})
        if (b)
            b->setEnabled(false);
}

// The base class goes first, and the links are in place before Preparar opens the wallet. The
// wallet page is linked with paPost alone because Preparar opens dsMestre itself, while the
// situations are also linked for opening and closing.
void TFrmCadCarteiraDigital::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagSituacao, {dsSituacao}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes both tables, then attaches the handlers, and opens dsMestre last so that the
// description and the rules already hold for the first row loaded.
void TFrmCadCarteiraDigital::Preparar()
{
    using namespace cadCarteiraDigital;
    TFBaseAssDBMap::Preparar();
    // The filter asks for a null key, which no stored wallet has, so the form opens empty until
    // one is located. The left join keeps a customer without a PessoaFisica row, whose CPF is then
    // null; the inner join requires the Pessoa row.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "CarteiraDigital",
        .Joins = "JOIN Pessoa ON Pessoa.Id = CarteiraDigital.Pessoa_Id"
                 " LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id",
        .Filter = "CarteiraDigital.Id IS NULL", .Order = "CarteiraDigital.Id"}, {
        {.FieldName = "Id", .Origin = "CarteiraDigital.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 5, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Pessoa_Id", .Origin = "CarteiraDigital.Pessoa_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffHistory | ffRequired},
        {.FieldName = "DataHoraRegistro", .Origin = "CarteiraDigital.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayFormat = "dd/mm/yyyy hh:nn:ss", .DisplayLabel = "Data hora registro",
         .Flags = ffInsert | ffModify | ffHistory | ffRequired},
        {.FieldName = "Pessoa_CPF", .Origin = "PessoaFisica.CPF", .DataType = ftString, .Size = 20,
         .DisplayLabel = "CPF", .Flags = ffReadOnly},
        {.FieldName = "Pessoa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome completo", .Flags = ffReadOnly},
        {.FieldName = "Pessoa_Telefone", .Origin = "Pessoa.Telefone1", .DataType = ftString, .Size = 30,
         .DisplayLabel = "Telefone", .Flags = ffReadOnly},
        {.FieldName = "Pessoa_Email", .Origin = "Pessoa.Email", .DataType = ftString, .Size = 100,
         .DisplayLabel = "E-Mail", .Flags = ffReadOnly},
    });
    // The moment of a situation is the server's, stamped by the table on insert, so that the
    // newest row by Id is also the newest by its moment.
    dsSituacao->setIdField(QStringLiteral("Id"));
    // The left join keeps a situation in the list even when its user no longer exists. Only fields
    // flagged ffInsert take part in a new row, and none carries ffModify, which matches the rule
    // that situations are not edited. Situacao and Obs must both be filled in.
    dsSituacao->Metadata().Describe({.TableName = "CarteiraDigitalSituacao",
        .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = CarteiraDigitalSituacao.Usuario_Id",
        .Order = "CarteiraDigitalSituacao.Id"}, {
        {.FieldName = "Id", .Origin = "CarteiraDigitalSituacao.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "CarteiraDigital_Id", .Origin = "CarteiraDigitalSituacao.CarteiraDigital_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffHide | ffHistory},
        {.FieldName = "Situacao", .Origin = "CarteiraDigitalSituacao.Situacao", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Situação", .DisplayWidth = 10, .Flags = ffInsert | ffRequired | ffHistory},
        {.FieldName = "Usuario_Id", .Origin = "CarteiraDigitalSituacao.Usuario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide | ffHistory},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Usuário", .DisplayWidth = 30, .Flags = ffReadOnly},
        {.FieldName = "DataHoraRegistro", .Origin = "CarteiraDigitalSituacao.DataHoraRegistro",
         .DataType = ftDateTime, .DisplayFormat = "dd/mm/yyyy hh:nn", .DisplayLabel = "Data", .DisplayWidth = 16,
         .Flags = ffReadOnly},
        {.FieldName = "Obs", .Origin = "CarteiraDigitalSituacao.Obs", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Observação", .DisplayWidth = 50, .Flags = ffInsert | ffRequired | ffHistory},
    });
    // clang-format on
    const auto bloquear = [](DataSet&) { RaiseError(SBloqueado); };
    // These three speak up with a message, unlike the situation handlers below, which abort with
    // EAbort.
    FEventos.Ligar(dsMestre->BeforeInsert, bloquear);
    FEventos.Ligar(dsMestre->BeforeEdit, bloquear);
    FEventos.Ligar(dsMestre->BeforeDelete, bloquear);
    // Stored situations are kept as written: a new one is appended, none changed or deleted.
    FEventos.Ligar(dsSituacao->BeforeEdit, [](DataSet&) { throw EAbort(); });
    FEventos.Ligar(dsSituacao->BeforeDelete, [](DataSet&) { throw EAbort(); });
    // Fills in who is adding the situation. Only Usuario_Id is meant for the table; the name and
    // the date are read-only columns, so ForceValue puts them in the row just for display. The
    // date is today's without a time, a stopgap until the row is posted.
    FEventos.Ligar(dsSituacao->AfterInsert, [this](DataSet& ds) {
        TKySession& s = GetSession();
        ds.FieldByName(QStringLiteral("Usuario_Id")).setAsInteger(s.GetAsInteger(QStringLiteral("Usuario_Id")));
        dsSituacao->ForceValue(QStringLiteral("Usuario_Nome"),
                               KyScalar(*dsSituacao->Connection(),
                                        QStringLiteral("SELECT Nome FROM Usuarios WHERE IdUser = :Id"),
                                        {{"Id", s.GetAsInteger(QStringLiteral("Usuario_Id"))}}));
        dsSituacao->ForceValue(QStringLiteral("DataHoraRegistro"), Variant(TDateTime::today()));
    });
    // Rereads the posted row, so that the server's moment and the joined user name replace the
    // values forced in on insertion.
    FEventos.Ligar(dsSituacao->AfterPost, [this](DataSet&) { dsSituacao->RefreshRecord(); });
    // Set after the dataset opens, and again each time it is reopened.
    FEventos.Ligar(dsSituacao->AfterOpen,
                   [this](DataSet&) { grdSituacao->SetPickList(QStringLiteral("Situacao"), SSituacoes); });
    dsMestre->Open();
}

// The base class runs first because it receives ToPage by reference and may change it; the test
// then looks at the page really being entered. The statement is recomputed on every entry, so it
// follows a newly located wallet.
void TFrmCadCarteiraDigital::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagItens)
        GerarExtrato();
}

// Recreates the statement for the current wallet and shows its totals. If it raises, FTotais and
// the three edits keep their previous values, since they are assigned only after
// GerarExtratoCarteira returns.
void TFrmCadCarteiraDigital::GerarExtrato()
{
    using namespace cadCarteiraDigital;
    // With no wallet located there is no Id to read, so this stops early with the same prefix that
    // GerarExtratoCarteira uses.
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        RaiseError(QStringLiteral("Erro ao gerar o extrato da carteira digital: Nenhum registro encontrado."));
    {
        // The grid is cut off while cdsResultado is closed and rebuilt, so it does not follow the
        // dataset through those steps. The guard attaches it again when the block ends, also when
        // the statement raises.
        dtsResultado->setDataSet(nullptr);
        const auto mostrar = qScopeGuard([this] { dtsResultado->setDataSet(cdsResultado); });
        FTotais = GerarExtratoCarteira(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                       *cdsResultado);
    }
    edtTotalCredito->setText(Dinheiro(FTotais.Credito));
    edtTotalDebito->setText(Dinheiro(FTotais.Debito));
    edtSaldo->setText(Dinheiro(FTotais.Disponivel));
}

// When the search gives no wallet, the one on screen stays. Otherwise the filter is narrowed to
// the chosen Id, so dsMestre holds at most one row.
void TFrmCadCarteiraDigital::navMestreLocalizarClick()
{
    TCarteiraDigital c;
    if (GetBusca().CarteiraDigital(c))
        Filtrar(dsMestre, QStringLiteral("CarteiraDigital.Id = ") + QString::number(c.Id));
}

TFrmCadCarteiraDigital* ExibirCadCarteiraDigital()
{
    return ShowForm<TFrmCadCarteiraDigital>(nullptr);
}
