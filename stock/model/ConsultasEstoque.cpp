/*
 * Reads numbered stock from the database and shapes it into plain rows for screens and prints. For
 * runs of numbers a stored routine is called first and its result table, named like the routine,
 * is read next on the same connection, so the two steps must stay together and in that order. The
 * runs read that way can be grouped under headings or handed to RelatorioTrechos, which splits
 * each one into used and unused stretches with further queries. The AIDF functions work as a pair,
 * the first giving the stock points and the second the runs of one of them. The inventory ledger
 * and the report parameters stand apart and share no state with the rest.
 */
#include "ConsultasEstoque.h"

#include "ChavePassagem.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "uParametro.h"

namespace estoque {

namespace {

// A blank text has to become null rather than an empty string, since the routines are meant to see
// a missing filter and not a code equal to "".
Variant texto(const QString& t)
{
    return t.trimmed().isEmpty() ? Variant::null() : Variant(t.trimmed());
}

// Keeps three states apart: not given is null, false is 0 and true is 1. Testing the value alone
// would merge "no filter" with "must be 0".
Variant marca(const std::optional<bool>& m)
{
    return m ? Variant(*m ? 1 : 0) : Variant::null();
}

// Returns nothing: the rows are left in the table Proc_EstoqueIntervalo, which the caller reads
// straight afterwards. A temporary table is visible to its own connection alone, so the reading
// query must use the same C.
void chamarIntervalo(SqlConnection& C, const TFiltroIntervalo& f)
{
    KyExecSQL(C,
              QStringLiteral("CALL Proc_EstoqueIntervalo(:Secc, :Func, :Prod, NULL, NULL, NULL, :Utilizado,"
                             " :Cancelado, :Destruido, :EmTransito, :Extraviado)"),
              {{"Secc", texto(f.Seccionamento_Codigo), ftString},
               {"Func", texto(f.Funcionario_Codigo), ftString},
               {"Prod", texto(f.Produto_Codigo), ftString},
               {"Utilizado", marca(f.Utilizado), ftInteger},
               {"Cancelado", marca(f.Cancelado), ftInteger},
               {"Destruido", marca(f.Destruido), ftInteger},
               {"EmTransito", marca(f.EmTransito), ftInteger},
               {"Extraviado", marca(f.Extraviado), ftInteger}});
}

// A zero date counts as no date just like a null one, so both give the blank mask instead of a
// formatted day zero.
QString validade(const Field& f)
{
    return f.IsNull() || f.AsDateTime().isZero() ? QStringLiteral("  /  /    ") : DateToStr(f.AsDateTime());
}

// Pads on the left up to n characters; a longer text is returned whole, not cut. For instance
// "30-35" at width 13 gets eight spaces before it.
QString direita(const QString& t, int n)
{
    return t.rightJustified(n, QLatin1Char(' '));
}

} // namespace

// The match is exact, including case: "SIM" or " Sim" gives no value and therefore no filter.
std::optional<bool> SimNao(const QString& Texto)
{
    if (Texto == QLatin1String("Sim"))
        return true;
    if (Texto == QStringLiteral("Não"))
        return false;
    return std::nullopt;
}

// The ORDER BY is part of the contract with AgruparIntervalos, which only joins neighbouring rows.
// PorAgencia therefore has to be the same in both calls, or one agency or product may be split
// over several groups.
std::vector<TIntervaloEstoque> EstoqueIntervalo(SqlConnection& Conexao, const TFiltroIntervalo& Filtro, bool PorAgencia)
{
    chamarIntervalo(Conexao, Filtro);
    // Without a key of order the temporary table gives its rows as the routine wrote them.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Produto_Id, Produto_Codigo, Produto_Descricao, Empresa_Codigo, Modelo_Codigo, Serie_Codigo,
               NumeroInicial, NumeroFinal, Agencia_Id, Agencia_Codigo, Agencia_Nome,
               NumeroFinal - NumeroInicial + 1 AS Quantidade, DataValidade_AIDF
          FROM Proc_EstoqueIntervalo)")
                                            + (PorAgencia ? QStringLiteral(" ORDER BY Agencia_Nome, Agencia_Id,"
                                                                           " Produto_Id, NumeroInicial")
                                                          : QStringLiteral(" ORDER BY Produto_Id, NumeroInicial")));
    // The braces fill TIntervaloEstoque by position, so the fields read here must follow the order
    // of its members; a member added in the middle of the struct shifts the ones after it. Both
    // ends belong to the run, hence the + 1 in the statement: 101 to 150 is 50 numbers.
    std::vector<TIntervaloEstoque> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("Produto_Id").AsInteger(), q->FieldByName("Produto_Codigo").AsString(),
                     q->FieldByName("Produto_Descricao").AsString(), q->FieldByName("Empresa_Codigo").AsString(),
                     q->FieldByName("Modelo_Codigo").AsString(), q->FieldByName("Serie_Codigo").AsString(),
                     q->FieldByName("NumeroInicial").AsInt64(), q->FieldByName("NumeroFinal").AsInt64(),
                     q->FieldByName("Agencia_Id").AsInteger(), q->FieldByName("Agencia_Codigo").AsString(),
                     q->FieldByName("Agencia_Nome").AsString(), q->FieldByName("Quantidade").AsInt64(),
                     validade(q->FieldByName("DataValidade_AIDF"))});
    return r;
}

// Works in one pass over rows already ordered by the key and compares each with the last group
// only. Keys 1, 1, 2 give two groups, while 1, 2, 1 would give three. An empty input gives no
// group.
std::vector<TGrupoIntervalo> AgruparIntervalos(const std::vector<TIntervaloEstoque>& Intervalos, bool PorAgencia)
{
    std::vector<TGrupoIntervalo> r;
    for (const TIntervaloEstoque& i : Intervalos) {
        const int chave = PorAgencia ? i.Agencia_Id : i.Produto_Id;
        // The empty test must come first, as back() on an empty vector is undefined. The run that
        // opens a group is copied as its Cabeca and is also added to Intervalos below, so the
        // total counts it once.
        if (r.empty() || (PorAgencia ? r.back().Cabeca.Agencia_Id : r.back().Cabeca.Produto_Id) != chave)
            r.push_back({i, {}, 0});
        r.back().Intervalos.push_back(i);
        r.back().Total += i.Quantidade;
    }
    // Sorted only after grouping, so Cabeca stays the first run as it arrived and may differ from
    // Intervalos.front(). By agency a group can hold several products, and their runs are then
    // mixed by first number alone.
    for (TGrupoIntervalo& g : r)
        std::sort(g.Intervalos.begin(), g.Intervalos.end(), [](const TIntervaloEstoque& a, const TIntervaloEstoque& b) {
            return a.NumeroInicial < b.NumeroInicial;
        });
    return r;
}

// The holder and the five filter texts are selected as constants, so each row of the print carries
// them beside its data. They are labels only: the filtering itself is done by the routine through
// Filtro.
std::unique_ptr<TKyZReadOnlyQuery> RelatorioEstoqueAgencia(SqlConnection& Conexao, const TFiltroIntervalo& Filtro,
                                                           const QString& Funcionario,
                                                           const std::vector<QString>& Marcas)
{
    chamarIntervalo(Conexao, Filtro);
    SqlBinds binds = {{"Funcionario", Funcionario}};
    // The order of these names decides which entry of Marcas goes to which column. A shorter
    // Marcas is allowed: with two entries, Utilizado and Cancelado take them and the other three
    // are bound as empty texts, so no placeholder is left without a value.
    static const char* const nomes[] = {"Utilizado", "Cancelado", "Destruido", "EmTransito", "Extraviado"};
    for (int i = 0; i < 5; ++i)
        binds.push_back({nomes[i], i < int(Marcas.size()) ? Marcas[std::size_t(i)] : QString()});
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT :Funcionario AS Funcionario, :Utilizado AS Utilizado, :Cancelado AS Cancelado,
               :Destruido AS Destruido, :EmTransito AS EmTransito, :Extraviado AS Extraviado,
               CONCAT(Agencia_Codigo, ' - ', Agencia_Nome) AS Seccionamento,
               CONCAT(Produto_Codigo, ' - ', Produto_Descricao) AS Produto,
               SUM(NumeroFinal - NumeroInicial + 1) AS Quantidade
          FROM Proc_EstoqueIntervalo
         GROUP BY Agencia_Id, Agencia_Codigo, Agencia_Nome, Produto_Id, Produto_Codigo, Produto_Descricao
         ORDER BY Agencia_Nome, Agencia_Id, Produto_Codigo)"),
                       binds);
}

QString TTrecho::Intervalo() const
{
    return QString::number(NumeroInicial) + QLatin1Char('-') + QString::number(NumeroFinal);
}

QString TTrecho::Tipo() const
{
    return Utilizado ? QStringLiteral("Usado") : QStringLiteral("Não usado");
}

// Take 1 used, 2 unused, 3 used: the differences are 1-1=0, 2-1=1 and 3-2=1. Numbers 2 and 3 share
// the value 1, which is why the grouping needs Utilizado as well as Ilha. Numbers filtered out do
// not break a stretch: used 1, 2 and 5 with 3 and 4 cancelled give the single stretch 1-5. The
// product is looked up by code, and the lowest Id is taken when a code occurs twice.
std::vector<TTrecho> Trechos(SqlConnection& Conexao, const QString& Produto_Codigo, long long Inicial, long long Limite)
{
    // Gaps and islands: consecutive rows of one use share the difference of their two row
    // numbers, whatever numbers the walk leaves out between them.
    const auto q =
        KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT MIN(Numero) AS NumeroInicial, MAX(Numero) AS NumeroFinal, Utilizado
          FROM (SELECT ProdutoIndividual.Numero, ProdutoIndividual.Utilizado <> 0 AS Utilizado,
                       ROW_NUMBER() OVER (ORDER BY ProdutoIndividual.Numero)
                       - ROW_NUMBER() OVER (PARTITION BY ProdutoIndividual.Utilizado <> 0
                                            ORDER BY ProdutoIndividual.Numero) AS Ilha
                  FROM ProdutoIndividual
                 WHERE ProdutoIndividual.Produto_Id = (SELECT Id FROM Produto WHERE Codigo = :Codigo
                                                        ORDER BY Id LIMIT 1)
                   AND ProdutoIndividual.Numero BETWEEN :Inicial AND :Limite
                   AND ProdutoIndividual.Cancelado = 0 AND ProdutoIndividual.Destruido = 0
                   AND ProdutoIndividual.EmTransito = 0 AND ProdutoIndividual.Extraviado = 0) AS Numeros
         GROUP BY Utilizado, Ilha
         ORDER BY NumeroInicial)"),
                    {{"Codigo", Produto_Codigo}, {"Inicial", Variant(Inicial)}, {"Limite", Variant(Limite)}});
    std::vector<TTrecho> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("NumeroInicial").AsInt64(), q->FieldByName("NumeroFinal").AsInt64(),
                     q->FieldByName("Utilizado").AsInteger() != 0});
    return r;
}

// Uses the same row conditions as Trechos, and the two must be changed together: RelatorioTrechos
// passes this number on as the upper limit and counts on the walk seeing that row.
std::optional<long long> MaiorUtilizado(SqlConnection& Conexao, const QString& Produto_Codigo, long long Inicial,
                                        long long Final)
{
    const Variant v = KyScalar(Conexao, QStringLiteral(R"(
        SELECT MAX(ProdutoIndividual.Numero)
          FROM ProdutoIndividual
         WHERE ProdutoIndividual.Produto_Id = (SELECT Id FROM Produto WHERE Codigo = :Codigo ORDER BY Id LIMIT 1)
           AND ProdutoIndividual.Numero BETWEEN :Inicial AND :Final AND ProdutoIndividual.Utilizado <> 0
           AND ProdutoIndividual.Cancelado = 0 AND ProdutoIndividual.Destruido = 0
           AND ProdutoIndividual.EmTransito = 0 AND ProdutoIndividual.Extraviado = 0)"),
                               {{"Codigo", Produto_Codigo}, {"Inicial", Variant(Inicial)}, {"Final", Variant(Final)}});
    // MAX over no rows still returns one row, holding null, so null is how "no number used" shows
    // itself.
    if (v.isNull())
        return std::nullopt;
    return v.toInt64();
}

// Walks the runs in the order given and asks the database for the stretches of each, so the number
// of statements grows with the number of runs. Intervalo prints all stretches, Usados the used
// ones and ForaDeSequencia the unused ones that lie below a used number.
std::vector<TLinhaTrecho> RelatorioTrechos(SqlConnection& Conexao, const QString& Seccionamento,
                                           const std::vector<TIntervaloEstoque>& Intervalos, TImpressaoTrechos Tipo)
{
    std::vector<TLinhaTrecho> r;
    QString descricao;
    bool primeiraDescricao = true;
    for (const TIntervaloEstoque& i : Intervalos) {
        long long limite = i.NumeroFinal;
        // Cutting the run at its highest used number leaves out the unused tail, which is simply
        // stock not yet reached. With run 1-100, numbers 1-29 and 36-40 used, the limit is 40 and
        // only 30-35 is printed; 41-100 is not. A run without any used number has nothing out of
        // sequence and is skipped.
        if (Tipo == TImpressaoTrechos::ForaDeSequencia) {
            const auto maior = MaiorUtilizado(Conexao, i.Produto_Codigo, i.NumeroInicial, i.NumeroFinal);
            if (!maior)
                continue;
            limite = *maior;
        }
        bool novoIntervalo = true;
        for (const TTrecho& t : Trechos(Conexao, i.Produto_Codigo, i.NumeroInicial, limite)) {
            if ((Tipo == TImpressaoTrechos::Usados && !t.Utilizado)
                || (Tipo == TImpressaoTrechos::ForaDeSequencia && t.Utilizado))
                continue;
            TLinhaTrecho l;
            l.Seccionamento = Seccionamento;
            // The description is printed only where it changes from the last printed row, even
            // across runs. It is remembered after the filter above, so a run that prints nothing
            // does not affect it.
            if (primeiraDescricao || i.Produto_Descricao != descricao)
                l.Produto = i.Produto_Descricao;
            descricao = i.Produto_Descricao;
            primeiraDescricao = false;
            // The whole run is shown once, on its first printed row. The flag is cleared only
            // after the filter has let a stretch through, so when the first stretch is left out
            // the next printed one still carries the run.
            if (novoIntervalo)
                l.Estoque =
                    direita(QString::number(i.NumeroInicial) + QLatin1Char('-') + QString::number(i.NumeroFinal), 13);
            novoIntervalo = false;
            l.Intervalo = direita(t.Intervalo(), 13);
            l.Tipo = t.Tipo();
            l.Quantidade = direita(QString::number(t.Quantidade()), 10);
            r.push_back(std::move(l));
        }
    }
    return r;
}

// The text and the binds grow together: each optional condition adds its placeholder and its value
// in the same step, so a blank filter leaves neither behind.
std::vector<TSeccionamentoAIDF> SeccionamentosAIDF(SqlConnection& Conexao, const TFiltroAIDF& Filtro)
{
    SqlBinds binds = {{"AIDF", Filtro.NumeroAIDF.trimmed()}};
    QString filtros;
    if (!Filtro.Seccionamento_Codigo.trimmed().isEmpty()) {
        filtros += QStringLiteral(" AND Seccionamento.Codigo = :Secc");
        binds.push_back({"Secc", Filtro.Seccionamento_Codigo.trimmed()});
    }
    if (!Filtro.Produto_Codigo.trimmed().isEmpty()) {
        filtros += QStringLiteral(" AND Produto.Codigo = :Prod");
        binds.push_back({"Prod", Filtro.Produto_Codigo.trimmed()});
    }
    // Pointers to the filter's own members avoid copying the optionals; they are used only within
    // this call, while Filtro is alive.
    const std::pair<const char*, const std::optional<bool>*> marcas[] = {{"Utilizado", &Filtro.Utilizado},
                                                                         {"Cancelado", &Filtro.Cancelado},
                                                                         {"Destruido", &Filtro.Destruido},
                                                                         {"EmTransito", &Filtro.EmTransito},
                                                                         {"Extraviado", &Filtro.Extraviado}};
    // The single star asks whether the filter was given, the double one reads its value: Utilizado
    // set to false adds "Utilizado = 0", while an unset one adds nothing. Names and digits come
    // from this table and from a bool, so they can stand in the text without binds.
    for (const auto& [nome, valor] : marcas)
        if (*valor)
            filtros += QStringLiteral(" AND ProdutoIndividual.%1 = %2").arg(QLatin1String(nome)).arg(**valor ? 1 : 0);
    // A number is tied to the entry item whose range holds it, not just to the entry. If one entry
    // has items 1-100 and 101-200 of a product under different AIDF numbers, number 120 matches
    // the second item only.
    const auto q = KyOpenQuery(Conexao,
                               QStringLiteral(R"(
        SELECT Seccionamento.Codigo AS Seccionamento_Codigo,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento,
               MIN(Produto.Id) AS Produto_Id, MIN(Produto.Codigo) AS Produto_Codigo,
               MIN(Produto.Descricao) AS Produto_Descricao, MIN(PessoaEmpresa.Codigo) AS Empresa_Codigo,
               MIN(ModeloImpresso.Codigo) AS Modelo_Codigo, MIN(SerieImpresso.Codigo) AS Serie_Codigo
          FROM ProdutoIndividual
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
          JOIN EntradaEstoque ON EntradaEstoque.Id = ProdutoIndividual.EntradaEstoque_Id
          JOIN EntradaEstoqueItem ON EntradaEstoqueItem.EntradaEstoque_Id = EntradaEstoque.Id
           AND EntradaEstoqueItem.Produto_Id = ProdutoIndividual.Produto_Id
           AND ProdutoIndividual.Numero BETWEEN EntradaEstoqueItem.NumeroInicial AND EntradaEstoqueItem.NumeroFinal
          JOIN Seccionamento ON Seccionamento.Id = ProdutoIndividual.Seccionamento_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE EntradaEstoqueItem.NumeroAIDF = :AIDF)")
                                   + filtros + QStringLiteral(R"(
         GROUP BY Seccionamento.Codigo, Seccionamento.Nome
         ORDER BY MIN(Produto.Codigo), MIN(ProdutoIndividual.Numero))"),
                               binds);
    std::vector<TSeccionamentoAIDF> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("Seccionamento_Codigo").AsString(), q->FieldByName("Seccionamento").AsString(),
                     q->FieldByName("Produto_Id").AsInteger(), q->FieldByName("Produto_Codigo").AsString(),
                     q->FieldByName("Produto_Descricao").AsString(), q->FieldByName("Empresa_Codigo").AsString(),
                     q->FieldByName("Modelo_Codigo").AsString(), q->FieldByName("Serie_Codigo").AsString()});
    return r;
}

// The stock point comes from Linha, not from the filter, whose own stock point code is not read
// here. The other conditions should be those given to SeccionamentosAIDF, so that the runs agree
// with the row they belong to.
std::vector<TIntervaloEstoque> IntervalosAIDF(SqlConnection& Conexao, const TFiltroAIDF& Filtro,
                                              const TSeccionamentoAIDF& Linha)
{
    // Fills the table read by the next statement, so it has to run first and on the same
    // connection. The product filter may be blank here, which is why the reading statement narrows
    // the rows again by Produto_Id.
    KyExecSQL(Conexao,
              QStringLiteral("CALL Proc_EstoqueIntervaloAIDF(:Secc, :Prod, :Utilizado, :Cancelado,"
                             " :Destruido, :EmTransito, :Extraviado, :AIDF)"),
              {{"Secc", texto(Linha.Seccionamento_Codigo), ftString},
               {"Prod", texto(Filtro.Produto_Codigo), ftString},
               {"Utilizado", marca(Filtro.Utilizado), ftInteger},
               {"Cancelado", marca(Filtro.Cancelado), ftInteger},
               {"Destruido", marca(Filtro.Destruido), ftInteger},
               {"EmTransito", marca(Filtro.EmTransito), ftInteger},
               {"Extraviado", marca(Filtro.Extraviado), ftInteger},
               {"AIDF", Filtro.NumeroAIDF.trimmed()}});
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Produto_Id, NumeroInicial, NumeroFinal, NumeroFinal - NumeroInicial + 1 AS Quantidade
          FROM Proc_EstoqueIntervaloAIDF
         WHERE Produto_Id = :Produto
         ORDER BY NumeroInicial)"),
                               {{"Produto", Linha.Produto_Id}});
    std::vector<TIntervaloEstoque> r;
    for (q->First(); !q->Eof(); q->Next()) {
        // Only the product id, the two ends and the quantity are filled. Texts stay empty and
        // Agencia_Id stays 0, so these runs are not fit for RelatorioTrechos, which needs the
        // product's code and description.
        TIntervaloEstoque i;
        i.Produto_Id = q->FieldByName("Produto_Id").AsInteger();
        i.NumeroInicial = q->FieldByName("NumeroInicial").AsInt64();
        i.NumeroFinal = q->FieldByName("NumeroFinal").AsInt64();
        i.Quantidade = q->FieldByName("Quantidade").AsInt64();
        r.push_back(i);
    }
    return r;
}

// The empty test is needed because contains() is true for an empty text, which would otherwise
// report a ledger for a stock point without a code.
bool GeraInventario(SqlConnection& Conexao, const QString& Seccionamento_Codigo)
{
    return !Seccionamento_Codigo.isEmpty()
           && TParametro(&Conexao).AsString(QStringLiteral("SeccGeraInventarioEstoque")).contains(Seccionamento_Codigo);
}

// Quantities and values of the balance are read from the ledger as recorded, not added up here, so
// each row shows the balance stored with its own movement.
std::vector<TLinhaInventario> Inventario(SqlConnection& Conexao, const QString& Seccionamento_Codigo, TDateTime Inicial,
                                         TDateTime Final)
{
    // The time is cut off so that a start given with an hour still takes in the whole first day.
    const SqlBinds secao = {{"Codigo", Seccionamento_Codigo}, {"Inicial", Inicial.datePart(), ftDate}};
    std::vector<TLinhaInventario> r;
    // The opening balance is the record with the highest Id among those dated before the period.
    // The strict < keeps it apart from the first day, which the second query includes, so no
    // record appears twice.
    const auto saldo = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT SeccionamentoInventario.DataRegistro, SeccionamentoInventario.HoraRegistro,
               SeccionamentoInventario.EstoqueQtd, SeccionamentoInventario.EstoqueValor
          FROM SeccionamentoInventario
          JOIN Seccionamento ON Seccionamento.Id = SeccionamentoInventario.Seccionamento_Id
         WHERE Seccionamento.Codigo = :Codigo AND SeccionamentoInventario.DataRegistro < :Inicial
         ORDER BY SeccionamentoInventario.Id DESC
         LIMIT 1)"),
                                   secao);
    const auto periodo = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT SeccionamentoInventario.DataRegistro, SeccionamentoInventario.HoraRegistro, SeccionamentoInventario.Tipo,
               SeccionamentoInventario.MovQtd, SeccionamentoInventario.MovValor, SeccionamentoInventario.EstoqueQtd,
               SeccionamentoInventario.EstoqueValor
          FROM SeccionamentoInventario
          JOIN Seccionamento ON Seccionamento.Id = SeccionamentoInventario.Seccionamento_Id
         WHERE Seccionamento.Codigo = :Codigo AND SeccionamentoInventario.DataRegistro BETWEEN :Inicial AND :Final
         ORDER BY SeccionamentoInventario.Id)"),
                                     {{"Codigo", Seccionamento_Codigo},
                                      {"Inicial", Inicial.datePart(), ftDate},
                                      {"Final", Final.datePart(), ftDate}});
    // The check looks at the period alone and comes before any row is built: an earlier balance
    // without movements is not a result.
    if (periodo->IsEmpty())
        RaiseInfo(SNenhumRegistro);
    // Date and time are kept in two columns. Taking only the date part of one and the time part of
    // the other keeps a stray half in either column out of the sum.
    const auto momento = [](DataSet& q) {
        return TDateTime(q.FieldByName("DataRegistro").AsDateTime().datePart().value()
                         + q.FieldByName("HoraRegistro").AsDateTime().timePart().value());
    };
    // The opening row has no movement of its own, so its quantity has no value, which differs from
    // a movement of 0. It must be added before the loop to stand first.
    if (!saldo->IsEmpty())
        r.push_back({momento(*saldo), QStringLiteral("Saldo anterior"), std::nullopt,
                     saldo->FieldByName("EstoqueQtd").AsInt64(), QString(),
                     saldo->FieldByName("EstoqueValor").AsCurrency()});
    for (periodo->First(); !periodo->Eof(); periodo->Next()) {
        const QString tipo = periodo->FieldByName("Tipo").AsString();
        // Only the exact type "Entrada" is marked " C"; whatever else the ledger holds gets " D".
        // The mark is part of the text, so Valor is for display and not for sums.
        r.push_back({momento(*periodo), tipo, periodo->FieldByName("MovQtd").AsInt64(),
                     periodo->FieldByName("EstoqueQtd").AsInt64(),
                     FormatCurr(QStringLiteral("#,##0.00##"), periodo->FieldByName("MovValor").AsCurrency())
                         + (tipo == QLatin1String("Entrada") ? QStringLiteral(" C") : QStringLiteral(" D")),
                     periodo->FieldByName("EstoqueValor").AsCurrency()});
    }
    return r;
}

Params ParametrosTaloesVendidos(const TFiltroTaloes& Filtro)
{
    Params p;
    // Inside this function the lambda hides the texto() declared above. That one turns a blank
    // into null, whereas this one adds no parameter at all.
    const auto texto = [&p](const char* nome, const QString& valor) {
        if (!valor.trimmed().isEmpty())
            p.Add(QLatin1String(nome)).setAsString(valor);
    };
    texto("parEmpresa", Filtro.Empresa.trimmed());
    texto("parAgencia", Filtro.Agencia.trimmed());
    // Upper case is applied before the key is built, so "a" and "A" give the same parameter. The
    // test for blank comes first because a blank model must leave the parameter out and not pass a
    // key made from nothing.
    if (!Filtro.Modelo.trimmed().isEmpty())
        p.Add(QStringLiteral("parModelo")).setAsString(ChavePassagemModelo(Filtro.Modelo.toUpper()));
    if (!Filtro.Serie.trimmed().isEmpty())
        p.Add(QStringLiteral("parSerie")).setAsString(ChavePassagemSerie(Filtro.Serie.toUpper()));
    // A zero date means the end is open and adds nothing, so either end can be given alone. The
    // date goes as year-month-day text, which does not depend on the regional date format.
    if (!Filtro.VendaInicial.isZero())
        p.Add(QStringLiteral("parVendaIni"))
            .setAsString(FormatDateTime(QStringLiteral("yyyy-mm-dd"), Filtro.VendaInicial));
    if (!Filtro.VendaFinal.isZero())
        p.Add(QStringLiteral("parVendaFim"))
            .setAsString(FormatDateTime(QStringLiteral("yyyy-mm-dd"), Filtro.VendaFinal));
    return p;
}

} // namespace estoque
