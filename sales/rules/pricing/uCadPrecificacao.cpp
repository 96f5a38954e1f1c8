/*
 * Builds and runs the registry form of the dynamic pricing rules. The constructor lays out the
 * pages in wizard order, FormCreate ties each page to its datasets, and Preparar then describes
 * the fields, hooks the events and opens the master. Scope lists are delegated to FListas and
 * confirmation, situation and validity periods to FCiclo, while the occupancy page is built and
 * described here by hand. The master row's PermitirPrecificacaoPoltrona decides which of the seats
 * and occupancy pages is enabled, and HabilitarPaginas applies that whenever the master inserts,
 * scrolls or posts.
 */
#include "uCadPrecificacao.h"

#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KywwDBNavigator.h"
#include "ListasRegra.h"
#include "Precificacao.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uMenuPrincipal.h"

namespace cadPrecificacao {

// Serves both as the grid's pick list and as the words accepted when typing, so the two cannot
// drift apart. The chosen word goes into Tipo, a text field of size 10, so a new level must fit in
// it.
const QStringList SAproveitamentos = {QStringLiteral("Mínimo"), QStringLiteral("Médio"), QStringLiteral("Bom"),
                                      QStringLiteral("Ótimo")};

} // namespace cadPrecificacao

TFCadPrecificacao::TFCadPrecificacao(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadPrecificacao"));
    setWindowTitle(TituloTarifaDinamica());
    resize(900, 600);
    // Created before FListas, which takes it as an argument; both must exist before the pages
    // below are built through them.
    FCiclo = new TCicloRegra(this, VariacaoPrecificacao());
    FListas = new TListasRegra(this, FCiclo);
    FListas->MsgRegraExcecao = SMsgPrecificacaoRegraExcecao;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Regras determinantes para precificação nas vendas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true,
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtSituacao},
            {.Kind = ckCheckBox, .Name = "chkPermitirPrecificacaoPoltrona", .Field = "PermitirPrecificacaoPoltrona",
             .Caption = "Permitir precificação por poltrona", .Into = &chkPermitirPrecificacaoPoltrona},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // The pointers kept in Linha, Categoria and the others point into the std::deque of FListas,
    // whose elements keep their addresses when it grows at its end. A std::vector there would
    // leave the earlier pointers dangling as more lists are added.
    const auto lista = [this](TDefLista d) { return &FListas->Criar(d); };
    // RegraExcecao stays false here, so one rule may hold both "Regra" and "Exceção" lines; only
    // the same line twice is refused.
    Linha = lista({.Item = TItemLista::Linha,
                   .Tabela = "PrecificacaoLinha",
                   .Titulo = "Linha",
                   .Subtitulo = "Define as linhas para a precificação.",
                   .Tipo = TTipoLista::Visivel,
                   .Duplicado = true,
                   .Maiusculas = false});
    // The hidden type keeps each row at "Regra", so a category cannot be entered as an exception.
    // The confirmation in seat mode counts this table's rows.
    Categoria = lista({.Item = TItemLista::Categoria,
                       .Tabela = "PrecificacaoCategoria",
                       .Titulo = "Categoria",
                       .Subtitulo = "Define as categorias para a precificação.",
                       .Tipo = TTipoLista::Oculto,
                       .Duplicado = true});
    Horario = lista({.Item = TItemLista::Horario,
                     .Tabela = "PrecificacaoHorario",
                     .Titulo = "Horário",
                     .Subtitulo = "Define os horários para a precificação.",
                     .Tipo = TTipoLista::Visivel,
                     .Maiusculas = false});
    // Rows are all "Regra" or all "Exceção": once a "Regra" trip is stored, an "Exceção" one is
    // refused with MsgRegraExcecao.
    Viagem = lista({.Item = TItemLista::Viagem,
                    .Tabela = "PrecificacaoViagem",
                    .Titulo = "Viagem",
                    .Subtitulo = "Define as viagens para a precificação.",
                    .Tipo = TTipoLista::Visivel,
                    .RegraExcecao = true});
    Itinerario = lista({.Item = TItemLista::Itinerario,
                        .Tabela = "PrecificacaoItinerario",
                        .Titulo = "Itinerário",
                        .Subtitulo = "Define os itinerários para a precificação.",
                        .Tipo = TTipoLista::Visivel,
                        .Duplicado = true,
                        .Maiusculas = false});

    // The occupancy levels, with the section the occupancy pricing starts from below them.
    dsPrecificacaoAproveitamento =
        CriarDetalhe("PrecificacaoAproveitamento", dtsPrecificacaoAproveitamento, QStringLiteral("Precificacao_Id"));
    // These two datasets come from CriarDetalhe and not from FListas, so their fields, page links
    // and life cycle ties have to be set by this form itself.
    dsPrecificacaoAproveitamento->setIdField(QStringLiteral("Id"));
    dsPrecificacaoAproveitamentoSeccionamento =
        CriarDetalhe("PrecificacaoAproveitamentoSeccionamento", dtsPrecificacaoAproveitamentoSeccionamento,
                     QStringLiteral("Precificacao_Id"));
    // clang-format off
    pagPrecificacaoAproveitamento = MontarPagina(this, {.Name = "pagPrecificacaoAproveitamento",
        .Title = "Aproveitamento",
        .Subtitle = "Informe o aproveitamento da precificação realizada e o seccionamento inicial.",
        .Source = dtsPrecificacaoAproveitamento, .Rows = {
            {.Kind = ckNavigator, .Name = "navPrecificacaoAproveitamento",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
            {.Kind = ckGrid, .Name = "grdPrecificacaoAproveitamento", .Into = &grdPrecificacaoAproveitamento},
            {.Kind = ckComboEdit, .Name = "edtAproveitamentoSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Seccionamento inicial", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtAproveitamentoSeccionamento_CodigoButtonClick(); },
             .StrZero = 4, .Source = dtsPrecificacaoAproveitamentoSeccionamento,
             .Into = &edtAproveitamentoSeccionamento_Codigo},
            {.Kind = ckEdit, .Name = "edtAproveitamentoSeccionamento_Nome", .Field = "Seccionamento_Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false, .Source = dtsPrecificacaoAproveitamentoSeccionamento},
        }});
    // clang-format on
    grdPrecificacaoAproveitamento->setCharCase(ecUpperCase);

    // This page and the occupancy page exclude each other; HabilitarPaginas enables it only while
    // the current rule is in seat mode.
    Poltrona = lista({.Item = TItemLista::Poltrona,
                      .Tabela = "PrecificacaoPoltrona",
                      .Titulo = "Poltronas",
                      .Subtitulo = "Define as poltronas para a precificação.",
                      .Tipo = TTipoLista::Oculto,
                      .Duplicado = true,
                      .Maiusculas = false});
    // This table's section column is not the default Seccionamento_Id of TDefLista, so it has to
    // be named.
    Agencia = lista({.Item = TItemLista::Agencia,
                     .Tabela = "PrecificacaoAgencia",
                     .Titulo = "Agência",
                     .Subtitulo = "Define as agências para a precificação.",
                     .Tipo = TTipoLista::Visivel,
                     .RegraExcecao = true,
                     .Duplicado = true,
                     .ColunaAgencia = "Seccionamento_Id_Agencia"});
    Funcionario = lista({.Item = TItemLista::Funcionario,
                         .Tabela = "PrecificacaoFuncionario",
                         .Titulo = "Funcionário",
                         .Subtitulo = "Define os funcionários para a precificação.",
                         .Tipo = TTipoLista::Oculto,
                         .Duplicado = true});
    // The first argument picks the period: false for the date of sale, true for the date of
    // travel. FormCreate later reads both sets back from FCiclo, so both pages must be created
    // here.
    FCiclo->CriarPaginaFrequencia(false, "Frequência venda",
                                  "Determina a frequência para a precificação por data de venda.");
    FCiclo->CriarPaginaFrequencia(true, "Frequência viagem",
                                  "Determina a frequência para a precificação por data de viagem.");
    FCiclo->CriarPaginaSituacao("Situação", "Situação da precificação");
    FCiclo->CriarMenu();
}

// Links every page to the datasets it shows and only then calls Preparar, which ends by opening
// the master. The constructor must have run first, since the pages, lists and datasets used here
// are made there.
void TFCadPrecificacao::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master is linked without paOpen or paClose because Preparar opens it directly; it has to
    // stay open while the detail pages come and go.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // A list added in the constructor through FListas gets its link here without further code; a
    // page built by hand needs its own Add.
    for (TListasRegra::TLista& l : FListas->Listas())
        FPageLinks->Add(l.Pagina, {l.DS}, {paOpen, paClose, paPost});
    // Both datasets share the one page, so they are linked together; the section edit below the
    // grid has its own source.
    FPageLinks->Add(pagPrecificacaoAproveitamento,
                    {dsPrecificacaoAproveitamento, dsPrecificacaoAproveitamentoSeccionamento},
                    {paOpen, paClose, paPost});
    for (TCicloRegra::TFrequencias* f : {FCiclo->FrequenciasVenda(), FCiclo->FrequenciasViagem()})
        FPageLinks->Add(f->Pagina, {f->DS, f->DSVigencia}, {paOpen, paClose, paPost});
    // Linked without paPost, unlike the editable pages.
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    Preparar();
}

int TFCadPrecificacao::RegraAtual() const
{
    return FCiclo->RegraAtual();
}

// The base form's check comes first; if it raises, the life cycle's check is not reached.
void TFCadPrecificacao::VerificarAlterar()
{
    TFBaseAssDBMap::VerificarAlterar();
    FCiclo->VerificarAlterar();
}

void TFCadPrecificacao::IncluirSituacao(const QString& Situacao, const QString& Obs)
{
    FCiclo->IncluirSituacao(Situacao, Obs);
}

// Runs on the master's own connection, so the check also sees rows this connection has written but
// not yet committed. Tabela names the list table to examine, and Tipo is the type being entered
// for the current rule.
void TFCadPrecificacao::VerificarRegraExcecao(const char* Tabela, const QString& Tipo)
{
    VerificarRegraExcecaoLista(*dsMestre->Connection(), VariacaoPrecificacao(), Tabela, RegraAtual(), Tipo,
                               SMsgPrecificacaoRegraExcecao);
}

// Describes the master, hooks its events, prepares the life cycle, the lists and the occupancy
// datasets, and opens the master last. Opening earlier would let events fire before their handlers
// and the field descriptions are in place.
void TFCadPrecificacao::Preparar()
{
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    // Fields with these flags are written on insert and on update and enter the history; those
    // without them, such as Confirmado, are only shown by this form.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // Static because the field description takes a bare char pointer from it, which a local
    // QByteArray would leave dangling on return. It is computed once, from the first form opened;
    // each form passes the same variation to its life cycle, so later forms can share the text.
    static const QByteArray situacao = FCiclo->OrigemSituacao();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Precificacao", .Filter = "Precificacao.Id IS NULL",
                                   .Order = "Precificacao.Id"}, {
        {.FieldName = "Id", .Origin = "Precificacao.Id", .DataType = ftInteger, .DisplayLabel = "Id",
         .DisplayWidth = 6, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Precificacao.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = editado | ffRequired},
        {.FieldName = "Confirmado", .Origin = "Precificacao.Confirmado", .DataType = ftInteger,
         .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento)},
        {.FieldName = "PermitirPrecificacaoPoltrona", .Origin = "Precificacao.PermitirPrecificacaoPoltrona",
         .DataType = ftInteger, .DisplayLabel = "Permitir precificação por poltrona", .DefaultValue = 0,
         .Flags = editado | ffRequired},
        {.FieldName = "Situacao", .Origin = situacao.constData(), .DataType = ftString, .Size = 20,
         .DisplayLabel = "Situação", .Flags = ffReadOnly},
    });
    // clang-format on
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) { HabilitarPaginas(); });
    // Moving to another rule may change the mode, so the pages are set again for the row now
    // current.
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { HabilitarPaginas(); });
    // None of these handlers follows the check box itself, so ticking it switches the pages once
    // the row is posted.
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) { HabilitarPaginas(); });
    // Must come before FListas->Preparar, which relies on the life cycle being ready.
    FCiclo->Preparar();
    FListas->Preparar();
    PrepararAproveitamento();
    // The filter "Precificacao.Id IS NULL" matches no stored rule, as Id is the key, so the form
    // starts empty until a rule is located or inserted.
    dsMestre->Open();
}

// Describes the levels grid and the single starting section, and ties both to the life cycle. Must
// run before the datasets are opened, since it supplies their fields.
void TFCadPrecificacao::PrepararAproveitamento()
{
    using namespace cadPrecificacao;
    // The lambdas below capture this by reference, yet outlive the method: evento is itself a
    // reference, so they bind to the object GetEvento returns and not to a local.
    TEvento& evento = GetEvento();
    // clang-format off
    dsPrecificacaoAproveitamento->Metadata().Describe(
        {.TableName = "PrecificacaoAproveitamento", .Order = "PrecificacaoAproveitamento.Tipo"}, {
        {.FieldName = "Id", .Origin = "PrecificacaoAproveitamento.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Precificacao_Id", .Origin = "PrecificacaoAproveitamento.Precificacao_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Tipo", .Origin = "PrecificacaoAproveitamento.Tipo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Tipo", .DisplayWidth = 12, .Flags = ffInsert | ffModify | ffHistory | ffRequired,
         .OnSetText = [&evento](Field& f, const QString& t) { evento.EnumSetText(f, t.trimmed(), SAproveitamentos); }},
    });
    dsPrecificacaoAproveitamentoSeccionamento->setIdField(QStringLiteral("Id"));
    // The left join keeps a row in sight even when its Seccionamento_Id is null or matches no
    // section; an inner join would hide it and the form would take the rule for having none.
    dsPrecificacaoAproveitamentoSeccionamento->Metadata().Describe(
        {.TableName = "PrecificacaoAproveitamentoSeccionamento",
         .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = PrecificacaoAproveitamentoSeccionamento.Seccionamento_Id"}, {
        {.FieldName = "Id", .Origin = "PrecificacaoAproveitamentoSeccionamento.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Precificacao_Id", .Origin = "PrecificacaoAproveitamentoSeccionamento.Precificacao_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Seccionamento_Id", .Origin = "PrecificacaoAproveitamentoSeccionamento.Seccionamento_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffModify | ffHistory | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Seccionamento", .Flags = 0,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // Code and name come from the joined table and carry no insert or modify flags.
             // Typing a code therefore has to set Seccionamento_Id too, the one field of the three
             // that is stored.
             evento.SeccionamentoSetText(*dsPrecificacaoAproveitamentoSeccionamento, QStringLiteral("Seccionamento_Id"),
                                         QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                         t, true);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
         .Flags = ffReadOnly},
    });
    // clang-format on
    FEventos.Ligar(dsPrecificacaoAproveitamento->AfterOpen, [this](DataSet&) {
        grdPrecificacaoAproveitamento->SetPickList(QStringLiteral("Tipo"), SAproveitamentos);
    });
    // FListas->Preparar does not reach these two datasets, so they are tied to the life cycle
    // here; without this they would escape what it imposes on a rule's lists.
    FCiclo->LigarLista(dsPrecificacaoAproveitamento);
    FCiclo->LigarLista(dsPrecificacaoAproveitamentoSeccionamento);
}

// Shows the page the rule's mode uses. With the flag at 1 the seats page is enabled and occupancy
// disabled; with 0 it is the reverse. With no current row the flag is not read and the result is
// the same as for 0.
void TFCadPrecificacao::HabilitarPaginas()
{
    chkPermitirPrecificacaoPoltrona->setEnabled(true);
    // A new row counts as a record even while the dataset still reports itself empty. The test on
    // Active comes first so that a closed dataset is not asked for its rows or fields.
    const bool registro = dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert);
    const bool poltrona =
        registro && dsMestre->FieldByName(QStringLiteral("PermitirPrecificacaoPoltrona")).AsInteger() == 1;
    Poltrona->Pagina->setPageEnabled(poltrona);
    pagPrecificacaoAproveitamento->setPageEnabled(!poltrona);
}

void TFCadPrecificacao::navMestreLocalizarClick()
{
    TPrecificacao p;
    if (GetBusca().Precificacao(p))
        Filtrar(dsMestre, QStringLiteral("Precificacao.Id = ") + QString::number(p.Id));
}

// Picks the starting section and stores it without waiting for a separate save. Choosing one
// section and later another leaves a single row: the first choice appends it, the second edits it.
void TFCadPrecificacao::edtAproveitamentoSeccionamento_CodigoButtonClick()
{
    TSeccionamento s;
    // Leaves before the dataset is touched, so a cancelled search neither opens it nor starts an
    // edit.
    if (!GetBusca().Seccionamento(s, true))
        return;
    TKyZDataSet& ds = *dsPrecificacaoAproveitamentoSeccionamento;
    // It has to be open before IsEmpty can tell whether the rule already has its row.
    if (!ds.Active())
        ds.Open();
    // The rule's one section row, made when it has none, saved at once.
    if (ds.IsEmpty())
        ds.Append();
    else
        ds.EnsureEditing();
    // The id is what gets stored; code and name are set along with it so that the edits show the
    // chosen section without reading the join again.
    ds.ForceValue(QStringLiteral("Seccionamento_Id"), Variant(s.Id));
    ds.ForceValue(QStringLiteral("Seccionamento_Codigo"), Variant(s.Codigo));
    ds.ForceValue(QStringLiteral("Seccionamento_Nome"), Variant(s.Nome));
    ds.Post();
}

TFCadPrecificacao* ExibirCadPrecificacao()
{
    return ShowForm<TFCadPrecificacao>(nullptr);
}
