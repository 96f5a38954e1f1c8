/*
 * Drives the screen for stock shipments that involve an agency and its agents, where FTipo decides
 * which agents take part, whether items can be filled automatically and whether users are limited
 * to their own shipments. The constructor only lays out pages and buttons; FormCreate then calls
 * Preparar, which describes the header and items, builds the lasting filter and opens the header
 * with no shipment shown. Searches and typed codes both write the same Id, Codigo and Nome fields
 * of dsMestre. Confirmation and reversal run in the base class, which reaches this kind of
 * shipment through Operacoes, RecusarEstorno and NovaRemessa.
 */
#include "uBaseRemessaEstoqueAgente.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "Principal.h"
#include "RemessaEstoqueAgente.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsProdutoIndividual.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uListaItensRemessa.h"
#include "uRSClientZeos.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace remessaAgente {

constexpr int kGuia = 106;
// Shared by the three id columns of the header (the agency and both agents), which are what a
// shipment stores. The codes and names shown beside them come from joined tables and do not carry
// these flags.
constexpr TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;

// Text that is not a number comes out as 0, since toInt reports failure that way.
int usuarioDaSessao()
{
    return GetSession().GetAsString(QStringLiteral("Usuario_Id")).toInt();
}

} // namespace remessaAgente

// Pages are built in the order header, items, receipt. The header's rows are gathered in a vector
// first because the agent rows depend on the kind.
TFBaseRemessaEstoqueAgente::TFBaseRemessaEstoqueAgente(const TTipoRemessa& Tipo, QWidget* AOwner)
    : TFBaseRemessa({.Tabela = "RemessaEstoqueAgente",
                     .PrefixoSecao = "Agencia",
                     .Guia = remessaAgente::kGuia,
                     .TituloEstorno = "Estornar remessa de estoque",
                     .OferecerGuia = false},
                    AOwner),
      FTipo(Tipo)
{
    // Makes the click handler of an agent's search button. The prefix picks the fields:
    // "AgenteDestino" fills AgenteDestino_Id, AgenteDestino_Codigo and AgenteDestino_Nome. The
    // handler keeps the bare pointers, so both arguments must outlive the screen, as string
    // literals do.
    const auto agente = [this](const char* prefixo, const char* filtro) {
        return [this, prefixo, filtro](QObject*) {
            TFuncionario f;
            // When the search returns false the header keeps the agent it had.
            if (!GetBusca().Funcionario(f, false, QString::fromLatin1(filtro)))
                return;
            const QString p = QString::fromLatin1(prefixo);
            // The byte arrays behind constData live until the end of this statement, so the field
            // names are good for this call and no longer.
            PreencherDaBusca(*dsMestre, {{(p + QStringLiteral("_Id")).toLatin1().constData(), Variant(f.Id)},
                                         {(p + QStringLiteral("_Codigo")).toLatin1().constData(), Variant(f.Codigo)},
                                         {(p + QStringLiteral("_Nome")).toLatin1().constData(), Variant(f.NomeUsual)}});
        };
    };
    // clang-format off
    std::vector<TKyLayoutRow> linhas = LinhasSituacao();
    linhas.insert(linhas.end(), {
        {.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Field = "Agencia_Codigo", .Caption = "Agência",
         .Width = 8, .OnButtonClick = BuscaSecao("Agencia", true, true), .StrZero = 4, .Into = &edtAgencia_Codigo},
        LinhaLeitura({.Name = "edtAgencia_Nome", .Field = "Agencia_Nome", .Caption = "Nome da agência",
                      .Beside = true}),
    });
    // The label is both the caption and the switch: without one the kind has no origin agent, and
    // the edit and its name are not built. Preparar uses the same test to decide whether the code
    // is required.
    if (FTipo.RotuloOrigem) {
        linhas.push_back({.Kind = ckComboEdit, .Name = "edtAgenteOrigem_Codigo", .Field = "AgenteOrigem_Codigo",
                          .Caption = FTipo.RotuloOrigem, .Width = 8, .OnButtonClick = agente("AgenteOrigem", ""),
                          .Into = &edtAgenteOrigem_Codigo});
        linhas.push_back(LinhaLeitura({.Name = "edtAgenteOrigem_Nome", .Field = "AgenteOrigem_Nome",
                                       .Caption = "Nome", .Beside = true}));
    }
    // The search offers active employees for the destination. Preparar gives the same condition to
    // the typed code, so change both together or the two ways of entry will accept different
    // people.
    if (FTipo.RotuloDestino) {
        linhas.push_back({.Kind = ckComboEdit, .Name = "edtAgenteDestino_Codigo", .Field = "AgenteDestino_Codigo",
                          .Caption = FTipo.RotuloDestino, .Width = 8,
                          .OnButtonClick = agente("AgenteDestino", "PessoaFuncionario.Ativo"),
                          .Into = &edtAgenteDestino_Codigo});
        linhas.push_back(LinhaLeitura({.Name = "edtAgenteDestino_Nome", .Field = "AgenteDestino_Nome",
                                       .Caption = "Nome", .Beside = true}));
    }
    linhas.push_back(GrupoEstorno());
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da remessa de estoque.",
                        .Rows = linhas});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) {
        // Leaving the search without a choice keeps the present filter; a choice narrows the
        // header to that one id.
        TRemessaEstoqueAgente r;
        if (Localizar(r))
            Filtrar(dsMestre, QStringLiteral("RemessaEstoqueAgente.Id = ") + QString::number(r.Id));
    };

    // The third name is the main menu's item whose state this one follows, needed because the
    // item's own name here is the shorter mniConsRemessa.
    AdicionarComandos("mniConsRemessa", "ExibirConsRemessaEstoqueAgente", "mniConsRemessaEstoqueAgente");
    AdicionarImprimir("&Imprimir");
    MontarPaginaItens("Itens que compõem a remessa de estoque.", false, FTipo.Automatico);
    MontarPaginaRecebimento("Dados do recebimento da remessa.", true);
}

// The items dataset is linked to its page before Preparar runs, because Preparar ends by opening
// the header.
void TFBaseRemessaEstoqueAgente::FormCreate()
{
    TFBaseRemessa::FormCreate();
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

// The order matters: the user's right settles FRestrito, FRestrito and FEu shape the constant
// filter, and the filter must be set before dsMestre is opened.
void TFBaseRemessaEstoqueAgente::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const bool livre = DM->ActionList.Permitido("actNaoRestringirUsuario");
    // Both conditions are needed: a restricted kind opened by a user with actNaoRestringirUsuario
    // gives false, and so does an unrestricted kind for anyone.
    FRestrito = FTipo.Restrito && !livre;
    // The typed agency is kept to the user's sectors as its search is.
    const auto agente = [this](const char* prefixo, const char* filtro) {
        return [this, prefixo, filtro](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(prefixo);
            // The name field is passed twice because the header has a single name field for each
            // agent.
            GetEvento().FuncionarioSetText(*dsMestre, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                           p + QStringLiteral("_Nome"), p + QStringLiteral("_Nome"), texto,
                                           QString::fromLatin1(filtro));
        };
    };
    // An agent the kind does not use must not be required, since the page has no edit in which to
    // enter it and the header could not be posted.
    const TKyMetaFieldFlags origem = FTipo.RotuloOrigem ? ffRequired : TKyMetaFieldFlags();
    const TKyMetaFieldFlags destino = FTipo.RotuloDestino ? ffRequired : TKyMetaFieldFlags();
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The agency is an inner join, so a shipment needs one to be listed. Agents, reversal and
    // users are left joins, because a shipment may lack an agent, a receipt or a reversal and must
    // still appear. The starting filter asks for a null key, so the screen opens empty. Tipo is
    // flagged for insert but not for modify, so a saved shipment keeps its kind.
    dsMestre->Metadata().Describe(
        {.TableName = "RemessaEstoqueAgente",
         .Joins = "JOIN Seccionamento AS Agencia ON Agencia.Id = RemessaEstoqueAgente.Seccionamento_Id"
                  " LEFT JOIN Pessoa AS AgenteOrigem ON AgenteOrigem.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem"
                  " LEFT JOIN PessoaFuncionario AS FuncionarioOrigem"
                  " ON FuncionarioOrigem.Pessoa_Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem"
                  " LEFT JOIN Pessoa AS AgenteDestino"
                  " ON AgenteDestino.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino"
                  " LEFT JOIN PessoaFuncionario AS FuncionarioDestino"
                  " ON FuncionarioDestino.Pessoa_Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino"
                  " LEFT JOIN EstornoRemessaEstoqueAgente AS Estorno"
                  " ON Estorno.RemessaEstoqueAgente_Id = RemessaEstoqueAgente.Id"
                  " LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id"
                  " LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoqueAgente.Usuario_Id_Recebimento",
         .Filter = "RemessaEstoqueAgente.Id IS NULL", .Order = "RemessaEstoqueAgente.Id"},
        {
            {.FieldName = "Id", .Origin = "RemessaEstoqueAgente.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Tipo", .Origin = "RemessaEstoqueAgente.Tipo", .DataType = ftString, .Size = 20,
             .DefaultValue = FTipo.Tipo, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Agencia_Id", .Origin = "RemessaEstoqueAgente.Seccionamento_Id", .DataType = ftInteger,
             .Flags = remessaAgente::kGravado | ffReadOnly | ffHide},
            {.FieldName = "Agencia_Codigo", .Origin = "Agencia.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Agência", .Flags = ffRequired, .OnSetText = SecaoSetText("Agencia", true, !livre)},
            {.FieldName = "Agencia_Nome", .Origin = "Agencia.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome da agência", .Flags = ffReadOnly},
            {.FieldName = "AgenteOrigem_Id", .Origin = "RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem",
             .DataType = ftInteger, .Flags = remessaAgente::kGravado | ffReadOnly | ffHide},
            {.FieldName = "AgenteOrigem_Codigo", .Origin = "FuncionarioOrigem.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Agente origem", .Flags = origem,
             .OnSetText = agente("AgenteOrigem", "")},
            {.FieldName = "AgenteOrigem_Nome", .Origin = "AgenteOrigem.NomeUsual", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Nome agente origem", .Flags = ffReadOnly},
            {.FieldName = "AgenteDestino_Id", .Origin = "RemessaEstoqueAgente.Pessoa_Id_AgenteDestino",
             .DataType = ftInteger, .Flags = remessaAgente::kGravado | ffReadOnly | ffHide},
            {.FieldName = "AgenteDestino_Codigo", .Origin = "FuncionarioDestino.Codigo", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Agente destino", .Flags = destino,
             .OnSetText = agente("AgenteDestino", "PessoaFuncionario.Ativo")},
            {.FieldName = "AgenteDestino_Nome", .Origin = "AgenteDestino.NomeUsual", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Nome agente destino", .Flags = ffReadOnly},
        });
    // These fields, and the reversal's below, read from the aliases UsuarioRec, Estorno and
    // UsuarioEstorno, so the joins above must keep those names.
    AdicionarCamposSituacao();
    AdicionarCamposEstorno();
    // clang-format on
    QStringList filtro;
    // An empty sector filter is left out of the list; adding it would leave a stray AND in the
    // joined text.
    if (const QString setor = DM->FiltroSetor(QStringLiteral("Agencia.Id")); !setor.isEmpty())
        filtro << setor;
    // New headers take the same FTipo.Tipo as their default, so a shipment entered here meets this
    // condition.
    filtro << QStringLiteral("RemessaEstoqueAgente.Tipo = '%1'").arg(QString::fromUtf8(FTipo.Tipo));
    // Read before the filter below and kept, because NovaRemessa also uses it to fill in the
    // origin agent.
    FEu = estoque::FuncionarioDoUsuario(*dsMestre->Connection(), remessaAgente::usuarioDaSessao());
    // A restricted user sees and sends only what leaves his own hands (none without an employee).
    if (FRestrito)
        filtro << QStringLiteral("AgenteOrigem.Id = %1").arg(FEu.Id);
    // For a restricted user who is employee 12, with no sector filter, the text is the Tipo
    // condition followed by " AND AgenteOrigem.Id = 12". Shipments without an origin agent drop
    // out too, as their joined id is null.
    dsMestre->Metadata().setConstFilter(filtro.join(QStringLiteral(" AND ")));
    // The edit exists only for kinds with an origin label, hence the pointer test. The button is
    // hidden as well as the text locked, because its search writes the fields directly and could
    // replace the user's own employee.
    if (edtAgenteOrigem_Codigo && FRestrito) {
        edtAgenteOrigem_Codigo->setReadOnly(true);
        edtAgenteOrigem_Codigo->setFocusPolicy(Qt::NoFocus);
        edtAgenteOrigem_Codigo->setButtonVisible(false);
    }

    // No quantity field is described, in step with the items page, which was built without a
    // total.
    PrepararItens({.Codigo = 10, .Quantidade = false});
    LigarGuardas({dsItem});
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { dsMestreBeforePost(); });
    dsMestre->Open();
}

void TFBaseRemessaEstoqueAgente::PreencherAutomatico(TOpcaoImpressos Opcao, const QDate& DataInicial,
                                                     const QDate& DataFinal)
{
    // A new header has no id until it is posted, so the save must come before RemessaAtual is
    // asked. A 0 after it means there is no shipment to fill.
    SalvarTudo({dsMestre});
    const int id = RemessaAtual();
    if (id == 0)
        RaiseError(estoque::SNenhumRegistro);
    {
        // The inner braces end the wait window's life before the grid is refreshed, and also when
        // the engine raises an error.
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeProcessando);
        // Nothing found raises before an item is touched; the replacement is one transaction.
        TOperacoesRemessaAgente(*dsMestre->Connection()).PreencherAutomatico(id, Opcao, DataInicial, DataFinal);
    }
    // The engine receives only the connection and the id and writes without going through dsItem,
    // so an open dataset would go on showing the replaced rows until it is read again.
    if (dsItem->Active())
        dsItem->RefreshAll();
    dsItem->First();
}

// Each call gives the caller a new engine to own, working on the same connection as the header.
std::unique_ptr<TBaseOperacoesRemessa> TFBaseRemessaEstoqueAgente::Operacoes()
{
    return std::make_unique<TOperacoesRemessaAgente>(*dsMestre->Connection());
}

// The result decides the reversal: true means a list was shown and stops it before anything is
// written, false lets it go on.
bool TFBaseRemessaEstoqueAgente::RecusarEstorno(TBaseOperacoesRemessa& Remessa, int Id)
{
    return ListarItensFora(Remessa.ForaDePacotesInteiros(Id));
}

// Any user with an employee gets this default, not just restricted ones, who cannot change it
// because Preparar locks the edit. Without an employee the origin stays blank. ForceValue is used
// because the id and name fields are described as read-only.
void TFBaseRemessaEstoqueAgente::NovaRemessa()
{
    if (FTipo.RotuloOrigem && FEu.Id != 0) {
        dsMestre->ForceValue(QStringLiteral("AgenteOrigem_Id"), Variant(FEu.Id));
        dsMestre->ForceValue(QStringLiteral("AgenteOrigem_Codigo"), Variant(FEu.Codigo));
        dsMestre->ForceValue(QStringLiteral("AgenteOrigem_Nome"), Variant(FEu.NomeUsual));
    }
}

// Gives one row for each range received, not for each item sent: an item received as 1 to 40 and
// 51 to 100 shows twice. Items with nothing received do not appear, because the joins start from
// the receipt table.
QString TFBaseRemessaEstoqueAgente::SqlRecItem() const
{
    return QStringLiteral(R"(
        SELECT Produto.Codigo, Produto.Descricao, RemessaEstoqueAgenteItemRec.NumeroInicial,
               RemessaEstoqueAgenteItemRec.NumeroFinal
          FROM RemessaEstoqueAgenteItemRec
          JOIN RemessaEstoqueAgenteItem
            ON RemessaEstoqueAgenteItem.Id = RemessaEstoqueAgenteItemRec.RemessaEstoqueAgenteItem_Id
          JOIN Produto ON Produto.Id = RemessaEstoqueAgenteItem.Produto_Id
         WHERE RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = :Remessa_Id
         ORDER BY RemessaEstoqueAgenteItemRec.Id)");
}

// The first name in each entry must match a column of SqlRecItem, so the two change together.
std::vector<TFBaseRemessa::TRotulo> TFBaseRemessaEstoqueAgente::RotulosRecItem() const
{
    return {{"Codigo", "Código", 10},
            {"Descricao", "Descrição", 60},
            {"NumeroInicial", "Nº inicial", 12},
            {"NumeroFinal", "Nº final", 12}};
}

// Works from its arguments alone and does not touch the screen's datasets. The agency is a left
// join here, unlike in Preparar, so the box can still show a shipment whose agency is not found.
// An agent without an employee record is shown as null rather than as a partial "code - name".
// Labels for columns not listed in Colunas, such as DataRemessa and UsuarioRecebimento, belong to
// those the shared function selects for every kind.
void TFBaseRemessaEstoqueAgente::ClassDetalhesRemessaEstoqueAgente(int RemessaEstoqueAgente_Id, const QString& Titulo,
                                                                   const QString& SubTitulo)
{
    MostrarDetalhesRemessa(
        {.Tabela = "RemessaEstoqueAgente",
         .Colunas = "CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS Agencia,"
                    " IF(FuncionarioOrigem.Pessoa_Id IS NULL, NULL,"
                    " CONCAT(FuncionarioOrigem.Codigo, ' - ', AgenteOrigem.NomeUsual)) AS AgenteOrigem,"
                    " IF(FuncionarioDestino.Pessoa_Id IS NULL, NULL,"
                    " CONCAT(FuncionarioDestino.Codigo, ' - ', AgenteDestino.NomeUsual)) AS AgenteDestino",
         .Juncoes =
             "LEFT JOIN Seccionamento AS Agencia ON Agencia.Id = RemessaEstoqueAgente.Seccionamento_Id"
             " LEFT JOIN Pessoa AS AgenteOrigem ON AgenteOrigem.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem"
             " LEFT JOIN PessoaFuncionario AS FuncionarioOrigem"
             " ON FuncionarioOrigem.Pessoa_Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem"
             " LEFT JOIN Pessoa AS AgenteDestino ON AgenteDestino.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino"
             " LEFT JOIN PessoaFuncionario AS FuncionarioDestino"
             " ON FuncionarioDestino.Pessoa_Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino",
         .Rotulos = {{"Id", "Id", 8},
                     {"DataRemessa", "Data remessa", 10},
                     {"HoraRemessa", "Hora remessa", 8},
                     {"Agencia", "Agência", 40},
                     {"AgenteOrigem", "Agente origem", 50},
                     {"AgenteDestino", "Agente destino", 50},
                     {"UsuarioRemessa", "Usuário remessa", 30},
                     {"DataRecebimento", "Data rec.", 10},
                     {"HoraRecebimento", "Hora rec.", 8},
                     {"UsuarioRecebimento", "Usuário rec.", 30}},
         .Largura = 450,
         .Altura = 360},
        RemessaEstoqueAgente_Id, Titulo, SubTitulo);
}
