// The scope lists of the discount registry: the connections and utilisation bands with their pages,
// field tables, searches and checks, the other lists on the rule lists' engine.

#include "uCadDesconto.h"

#include "DataModule.h"
#include "Descontos.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyQuery.h"
#include "KywwDBNavigator.h"
#include "ListasRegra.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uListasRegra.h"

namespace cadDescontoListas {

// The item number a user may type follows this order, so reordering the list changes what a typed
// number selects.
const QStringList STipos = {QStringLiteral("Regra"), QStringLiteral("Exceção")};
const QStringList SAproveitamentos = {QStringLiteral("Mínimo"), QStringLiteral("Médio"), QStringLiteral("Bom"),
                                      QStringLiteral("Ótimo")};
// One button set shared by the navigators that CriarLista builds.
const TSet<TKywwNavButtonStyle> kBotoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};

// The list's key and rule columns, hidden, that every list has.
std::vector<TKyMetaFieldDef> Chaves(const char* Id, const char* Desconto)
{
    // Both columns stay out of sight and closed to typing. Desconto_Id carries ffInsert without
    // ffModify, so the link to the rule is written with a new row and not rewritten by a later
    // edit. Each caller passes origins qualified with its own table, because the lists join other
    // tables that have an Id too.
    return {{.FieldName = "Id", .Origin = Id, .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Desconto_Id",
             .Origin = Desconto,
             .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory}};
}

// "Regra" or "Exceção", typed as its item number, the item or a prefix of it; hidden lists hold
// "Regra" only.
TKyMetaFieldDef Tipo(const char* Origem, int Largura, bool Oculto = false)
{
    // The handler below outlives this call, so it captures the object GetEvento returns by
    // reference rather than anything local to the function. The origin is kept as a bare pointer,
    // which is why callers pass string literals.
    TEvento& evento = GetEvento();
    return {.FieldName = "Tipo",
            .Origin = Origem,
            .DataType = ftString,
            .Size = 10,
            .DisplayLabel = "Tipo",
            .DisplayWidth = Largura,
            .DefaultValue = "Regra",
            .Flags = ffInsert | ffModify | ffHistory | ffRequired | (Oculto ? unsigned(ffHide) : 0u),
            .OnSetText = [&evento](Field& f, const QString& t) { evento.EnumSetText(f, t.trimmed(), STipos); }};
}

// The percentage is required but starts at 0, so a new row already has a value before the user
// types one.
TKyMetaFieldDef Percentual(const char* Origem, int Largura)
{
    return {.FieldName = "Percentagem",
            .Origin = Origem,
            .DataType = ftCurrency,
            .DisplayFormat = "#,##0.00%",
            .DisplayLabel = "Percentual",
            .DisplayWidth = Largura,
            .DefaultValue = 0,
            .Flags = ffInsert | ffModify | ffHistory | ffRequired};
}

} // namespace cadDescontoListas

// Builds one list whole: the detail dataset tied to the rule by Desconto_Id, then its page with
// navigator and grid. Component names derive from the table name, so "DescontoConexao" gives
// pagDescontoConexao, navDescontoConexao and grdDescontoConexao. The columns are not described
// here; PrepararListas does that later.
TFCadDesconto::TLista TFCadDesconto::CriarLista(const char* Tabela, const char* Titulo, const char* Subtitulo,
                                                const char* Cabecalho)
{
    using namespace cadDescontoListas;
    // The layout rows write the navigator and grid straight into this local through their Into
    // pointers. It is returned by value only after MontarPagina has filled them.
    TLista l;
    // The layout rows hold bare pointers into these byte arrays, so the arrays must stay alive and
    // unchanged until MontarPagina returns. Passing a temporary's constData() instead would leave
    // the rows pointing at freed text.
    const QByteArray t(Tabela);
    const QByteArray pagina = "pag" + t;
    const QByteArray navegador = "nav" + t;
    const QByteArray grade = "grd" + t;
    // CriarDetalhe also fills l.Fonte, which the page takes as its source below, so it has to run
    // before MontarPagina.
    l.DS = CriarDetalhe(Tabela, l.Fonte, QStringLiteral("Desconto_Id"));
    l.DS->setIdField(QStringLiteral("Id"));
    std::vector<TKyLayoutRow> linhas = {
        {.Kind = ckNavigator, .Name = navegador.constData(), .Buttons = kBotoes, .Into = &l.Navegador},
        {.Kind = ckGrid, .Name = grade.constData(), .Into = &l.Grade},
    };
    // Index 1 puts the heading between the navigator and the grid. A null Cabecalho leaves just
    // those two rows.
    if (Cabecalho)
        linhas.insert(linhas.begin() + 1, {.Kind = ckLabel, .Name = "lblAproveitamento", .Caption = Cabecalho});
    l.Pagina = MontarPagina(
        this, {.Name = pagina.constData(), .Title = Titulo, .Subtitle = Subtitulo, .Source = l.Fonte, .Rows = linhas});
    l.Grade->setCharCase(ecUpperCase);
    return l;
}

// Works only once CriarPaginasListas has created FListas, which is why that method makes the
// engine before its first list.
TFCadDesconto::TLista TFCadDesconto::CriarListaRegra(const TDefLista& Def)
{
    return FListas->Criar(Def);
}

// Creates the pages, datasets and grids. It must run before PrepararListas, which describes those
// datasets and hooks their events.
void TFCadDesconto::CriarPaginasListas()
{
    // The engine receives the life cycle pointer as it stands now, so FCiclo has to exist before
    // this method is called.
    FListas = new TListasRegra(this, FCiclo);
    FListas->MsgRegraExcecao = QStringLiteral("Não é possível no mesmo desconto ter Regra e Exceção!");
    Conexao = CriarLista("DescontoConexao", "Conexão",
                         "Cadastro e manutenção de conexão de horários para a regra de desconto.");
    // RegraExcecao goes with TTipoLista::Visivel throughout this method. A list whose type column
    // is hidden holds "Regra" only, so it has no exceptions that could be mixed with rules.
    Linha = CriarListaRegra({.Item = TItemLista::Linha,
                             .Tabela = "DescontoLinha",
                             .Titulo = "Linha",
                             .Subtitulo = "Cadastro e manutenção de linhas para a regra de desconto.",
                             .Tipo = TTipoLista::Visivel,
                             .RegraExcecao = true,
                             .Duplicado = true});
    Categoria = CriarListaRegra({.Item = TItemLista::Categoria,
                                 .Tabela = "DescontoCategoria",
                                 .Titulo = "Categoria",
                                 .Subtitulo = "Cadastro e manutenção de categorias para a regra de desconto.",
                                 .Tipo = TTipoLista::Oculto,
                                 .Duplicado = true});
    // Schedules, like the trips below, leave Duplicado at its default, whereas the engine's other
    // lists here set it.
    Horario = CriarListaRegra({.Item = TItemLista::Horario,
                               .Tabela = "DescontoHorario",
                               .Titulo = "Horário",
                               .Subtitulo = "Cadastro e manutenção de horários para a regra de desconto.",
                               .Tipo = TTipoLista::Visivel,
                               .RegraExcecao = true});
    Viagem = CriarListaRegra({.Item = TItemLista::Viagem,
                              .Tabela = "DescontoViagem",
                              .Titulo = "Viagem",
                              .Subtitulo = "Cadastro e manutenção de viagens para a regra de desconto.",
                              .Tipo = TTipoLista::Visivel,
                              .RegraExcecao = true});
    Itinerario = CriarListaRegra({.Item = TItemLista::Itinerario,
                                  .Tabela = "DescontoItinerario",
                                  .Titulo = "Itinerário",
                                  .Subtitulo = "Cadastro e manutenção de itinerários para a regra de desconto.",
                                  .Tipo = TTipoLista::Visivel,
                                  .LarguraTipo = 8,
                                  .LarguraPercentual = 8,
                                  .RegraExcecao = true,
                                  .Duplicado = true});
    // Has to come before the MontarPagina call below: CriarLista derives the name
    // pagDescontoAproveitamento from the table, and that call uses the same name to put the
    // section's boxes on this page.
    Aproveitamento = CriarLista("DescontoAproveitamento", "Aproveitamento",
                                "Cadastro e manutenção de aproveitamentos para a regra de desconto.");
    // The utilisation's section, one row of the rule, in the panel below the bands.
    dsDescontoAproveitamentoSeccionamento = CriarDetalhe(
        "DescontoAproveitamentoSeccionamento", dtsDescontoAproveitamentoSeccionamento, QStringLiteral("Desconto_Id"));
    // clang-format off
    MontarPagina(this, {.Name = "pagDescontoAproveitamento", .Source = dtsDescontoAproveitamentoSeccionamento,
        .Rows = {
            {.Kind = ckComboEdit, .Name = "edtAproveitamentoSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Seccionamento secundário ( Apartir de: Para validar o desconto )", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtAproveitamentoSeccionamento_CodigoButtonClick(); },
             .StrZero = 4, .Into = &edtAproveitamentoSeccionamento_Codigo},
            {.Kind = ckEdit, .Name = "edtAproveitamentoSeccionamento_Nome", .Field = "Seccionamento_Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
        }});
    // clang-format on
    Poltrona = CriarListaRegra({.Item = TItemLista::Poltrona,
                                .Tabela = "DescontoPoltrona",
                                .Titulo = "Poltronas",
                                .Subtitulo = "Cadastro e manutenção de poltronas para a regra de desconto.",
                                .Tipo = TTipoLista::Oculto,
                                .LarguraPercentual = 10,
                                .Duplicado = true,
                                .Maiusculas = false});
    Agencia = CriarListaRegra({.Item = TItemLista::Agencia,
                               .Tabela = "DescontoAgencia",
                               .Titulo = "Agência",
                               .Subtitulo = "Cadastro e manutenção de agências para a regra de desconto.",
                               .Tipo = TTipoLista::Visivel,
                               .RegraExcecao = true,
                               .Duplicado = true,
                               .ColunaAgencia = "Seccionamento_Id_Agencia"});
    Funcionario = CriarListaRegra({.Item = TItemLista::Funcionario,
                                   .Tabela = "DescontoFuncionario",
                                   .Titulo = "Funcionário",
                                   .Subtitulo = "Cadastro e manutenção de funcionários para a regra de desconto.",
                                   .Tipo = TTipoLista::Oculto,
                                   .Duplicado = true,
                                   .FuncionarioSoDigitos = false});

    // The grid exists only after CriarLista, so the handler is attached here. The ellipsis button
    // that fires it is switched on in PrepararListas each time the dataset opens.
    Conexao.Grade->OnEditButtonClick = [this](TDBGrid&) { grdDescontoConexaoEditButtonClick(); };
}

// Gives the lists their columns, then their events, then their place in the rule's life cycle. It
// relies on CriarPaginasListas having filled the list members, since the handlers below reach the
// datasets and grids through them.
void TFCadDesconto::PrepararListas()
{
    using namespace cadDescontoListas;
    TEvento& evento = GetEvento();
    // The table is described with no fields and the columns are added one by one, so they keep the
    // order of the vector: the hidden keys first, then the visible ones.
    const auto descrever = [](TLista& l, TKyMetadataDef def, std::vector<TKyMetaFieldDef> campos) {
        l.DS->Metadata().Describe(def, {});
        for (const TKyMetaFieldDef& c : campos)
            l.DS->Metadata().AddFields({c});
    };
    // Takes the key columns by value and appends the list's own, which lets each list start from a
    // fresh result of Chaves.
    const auto juntar = [](std::vector<TKyMetaFieldDef> a, std::initializer_list<TKyMetaFieldDef> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The field definition below keeps only a pointer to this SQL text, so the array is static to
    // outlive the call. It is built once and reused by later instances of the screen, which works
    // because the expression depends on nothing but the column name.
    static const QByteArray descricaoConexao =
        SqlDescricaoConexao(QStringLiteral("DescontoConexao.HorarioConexao_Id")).toUtf8();

    // clang-format off
    descrever(Conexao, {.TableName = "DescontoConexao",
                        .Joins = "LEFT JOIN HorarioConexao ON HorarioConexao.Id = DescontoConexao.HorarioConexao_Id",
                        .Order = "HorarioConexao.Id"},
        juntar(Chaves("DescontoConexao.Id", "DescontoConexao.Desconto_Id"), {
            {.FieldName = "HorarioConexao_Id", .Origin = "DescontoConexao.HorarioConexao_Id", .DataType = ftInteger,
             .DisplayLabel = "Conexão", .DisplayWidth = 10, .Flags = ffInsert | ffModify | ffHistory | ffRequired,
             .OnSetText = [this](Field&, const QString& t) {
                 // An emptied cell clears the description together with the id; otherwise the grid
                 // would go on showing the text of a connection that is no longer chosen.
                 const QString texto = t.trimmed();
                 if (texto.isEmpty()) {
                     Conexao.DS->ForceValue(QStringLiteral("HorarioConexao_Id"), Variant::null());
                     Conexao.DS->ForceValue(QStringLiteral("HorarioConexao_Descricao"), Variant::null());
                     return;
                 }
                 // The whole trimmed text must be a number: " 12 " gives 12, while "12a" raises
                 // the error and neither field is changed.
                 bool ok = false;
                 const int id = texto.toInt(&ok);
                 if (!ok)
                     RaiseError(QStringLiteral("Horário de conexão inválido."));
                 // The id stored is the one this lookup returns, not necessarily the number typed.
                 // The ellipsis search uses the same lookup, so both ways of choosing a connection
                 // end with the same values.
                 const TItemDesconto c = ConexaoMatrizDesconto(*Conexao.DS->Connection(), id);
                 Conexao.DS->ForceValue(QStringLiteral("HorarioConexao_Id"), Variant(c.Id));
                 Conexao.DS->ForceValue(QStringLiteral("HorarioConexao_Descricao"), Variant(c.Descricao));
             }},
            {.FieldName = "HorarioConexao_Descricao", .Origin = descricaoConexao.constData(), .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição da conexão de horários", .DisplayWidth = 60, .Flags = ffReadOnly},
            Tipo("DescontoConexao.Tipo", 10, true),
        }));

    // Tipo holds the utilisation band here, not "Regra" or "Exceção", so the column is written out
    // instead of coming from the Tipo helper.
    descrever(Aproveitamento, {.TableName = "DescontoAproveitamento", .Order = "DescontoAproveitamento.Tipo"},
        juntar(Chaves("DescontoAproveitamento.Id", "DescontoAproveitamento.Desconto_Id"), {
            {.FieldName = "Tipo", .Origin = "DescontoAproveitamento.Tipo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Tipo", .DisplayWidth = 10, .Flags = ffInsert | ffModify | ffHistory,
             .OnSetText = [&evento](Field& f, const QString& t) { evento.EnumSetText(f, t.trimmed(), SAproveitamentos); }},
            Percentual("DescontoAproveitamento.Percentagem", 10),
        }));
    // Seccionamento_Id is the value saved with the row. The code and name come from the joined
    // table and carry no insert or modify flag, so they only show what the id points to.
    dsDescontoAproveitamentoSeccionamento->setIdField(QStringLiteral("Id"));
    dsDescontoAproveitamentoSeccionamento->Metadata().Describe(
        {.TableName = "DescontoAproveitamentoSeccionamento",
         .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = DescontoAproveitamentoSeccionamento.Seccionamento_Id"}, {
        {.FieldName = "Id", .Origin = "DescontoAproveitamentoSeccionamento.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Desconto_Id", .Origin = "DescontoAproveitamentoSeccionamento.Desconto_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Seccionamento_Id", .Origin = "DescontoAproveitamentoSeccionamento.Seccionamento_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffModify | ffHistory | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Seccionamento", .Flags = 0,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // The typed code is resolved through the three fields named here, so the hidden id
             // moves along with the code the user sees.
             evento.SeccionamentoSetText(*dsDescontoAproveitamentoSeccionamento, QStringLiteral("Seccionamento_Id"),
                                         QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                         t, true);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
         .Flags = ffReadOnly},
    });

    // clang-format on

    // The grids' searches and pick lists, once their columns exist.
    FEventos.Ligar(Conexao.DS->AfterOpen, [this](DataSet&) {
        Conexao.Grade->SetButtonStyle(QStringLiteral("HorarioConexao_Id"), cbsEllipsis);
    });
    // The pick list and the column's OnSetText share SAproveitamentos, so a picked entry is one
    // the typing rule knows. A band added to one must not be missing from the other.
    FEventos.Ligar(Aproveitamento.DS->AfterOpen,
                   [this](DataSet&) { Aproveitamento.Grade->SetPickList(QStringLiteral("Tipo"), SAproveitamentos); });

    // The connection's row upper-cased before it is posted and checked against the rule's stored
    // rows inside its write, under the rule's lock; the bands have no check.
    FEventos.Ligar(Conexao.DS->BeforePost, [this](DataSet&) { UpperCaseFields(*Conexao.DS); });
    FCiclo->LigarLista(Conexao.DS, [this] {
        TKyZDataSet& ds = *Conexao.DS;
        // A row being inserted has no stored id yet, so 0 goes to the check. An edited row passes
        // its own id, say 15, so that it can be told apart from the other rows holding the same
        // connection.
        const int id = ds.State() == TDataSetState::dsInsert ? 0 : ds.FieldByName(QStringLiteral("Id")).AsInteger();
        VerificarDuplicadoLista(*ds.Connection(), FCiclo->Variacao(), "DescontoConexao", RegraAtual(), id,
                                {{"HorarioConexao_Id", ds.FieldByName(QStringLiteral("HorarioConexao_Id")).Value()}});
    });
    FCiclo->LigarLista(Aproveitamento.DS);
    FListas->Preparar();
    // The section row joins the life cycle just as the bands do, with no check of its own passed.
    FCiclo->LigarLista(dsDescontoAproveitamentoSeccionamento);
}

// Presses the navigator's own insert button rather than calling the dataset, so whatever is
// attached to that button also runs here.
void TFCadDesconto::navDescontoHorarioNovoClick()
{
    Horario.Navegador->Button(nbsInsert)->Click();
}

void TFCadDesconto::navDescontoViagemNovaClick()
{
    Viagem.Navegador->Button(nbsInsert)->Click();
}

// Lets the user pick a connection and writes it into the current row. The column test comes first
// and cuts the condition short, so the locator does not open when it fails; leaving the locator
// without a choice changes nothing.
void TFCadDesconto::grdDescontoConexaoEditButtonClick()
{
    THorarioConexao h;
    if (!BuscaNaColuna(*Conexao.Grade, "HorarioConexao_Id")
        || !GetBusca().HorarioConexao(h, QStringLiteral("HorarioConexao.Matriz")))
        return;
    // The chosen schedule's id goes through the lookup that typing uses, and both the id and the
    // description are taken from its result.
    const TItemDesconto c = ConexaoMatrizDesconto(*Conexao.DS->Connection(), h.Id);
    PreencherDaBusca(*Conexao.DS,
                     {{"HorarioConexao_Id", Variant(c.Id)}, {"HorarioConexao_Descricao", Variant(c.Descricao)}});
}

void TFCadDesconto::edtAproveitamentoSeccionamento_CodigoButtonClick()
{
    // The search runs before the dataset is touched, so cancelling it cannot leave a half-made row
    // behind.
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, true))
        return;
    TKyZDataSet& ds = *dsDescontoAproveitamentoSeccionamento;
    // Whether to append or edit depends on IsEmpty, which tells something about the stored rows
    // only when the dataset is open.
    if (!ds.Active())
        ds.Open();
    // The rule's one section row, made when it has none, saved at once.
    if (ds.IsEmpty())
        ds.Append();
    else
        ds.EnsureEditing();
    // This id is what gets stored. The code and name set after it are joined columns, filled so
    // that the boxes show the choice at once.
    ds.ForceValue(QStringLiteral("Seccionamento_Id"), Variant(s.Id));
    ds.ForceValue(QStringLiteral("Seccionamento_Codigo"), Variant(s.Codigo));
    ds.ForceValue(QStringLiteral("Seccionamento_Nome"), Variant(s.Nome));
    ds.Post();
}
