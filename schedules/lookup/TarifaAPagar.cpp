/*
 * Works out the fare to show and charge for each row of a trip list, ordinary or connection, with
 * effective and seat discounts taken off. Preparar comes first: it sets the parameters, sale date
 * and permission and empties the fare and resource caches. CalcularLista then splits the rows,
 * gathers what the discounts need into lists and asks the database for whole lists at a time,
 * while Calcular sends it a single row. A connection can also be priced leg by leg, with
 * IniciarConexao before the first CalcularTrechoConexao; both ways share BuscarTarifa's cache and
 * the sum in PrecoTrechoConexao.
 */
#include "TarifaAPagar.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDescontoTS.h"
#include "KyMultiInsert.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTarifaTS.h"
#include "uRegistros.h"

#include <map>
#include <optional>
#include <set>

namespace {

const QString SFormatoValor = QStringLiteral("#,##0.00");

QString Valor(Currency v)
{
    return FormatCurr(SFormatoValor, v);
}

// Cents, halves away from zero (the RoundDec rule), on the exact money.
Currency Centavos(Currency v)
{
    return v.rounded(2);
}

// Each part is closed by a separator character, so neighbouring parts cannot run together: ("AB",
// "C") and ("A", "BC") give different keys although their letters are the same.
QString Chave(std::initializer_list<QString> partes)
{
    QString c;
    for (const QString& p : partes)
        c += p + QChar(0x1f);
    return c;
}

} // namespace

// What one vehicle category of a row is priced with, gathered for the whole list before any row is
// worked out.
struct TTarifaAPagar::Categoria {
    QString Codigo;
    // Points into FTarifas, so it must not be used after Preparar clears that cache.
    const Tarifa* T = nullptr;
    // Where the category's effective rule, its arithmetic and its seats are in the lists sent.
    std::optional<std::size_t> Desconto;
    // These three keep their defaults while Desconto is empty. CalcularCategorias reads them only
    // when it is set, and Calculo only when the rule also has a TipoTarifa.
    TKyDescontoRegra Regra;
    TDesctoProgressivo Calculo;
    std::vector<TKyDescontoPoltrona> Poltronas;
};

// The connection is kept by reference and also handed to the discount search by pointer, so it
// must outlive this object.
TTarifaAPagar::TTarifaAPagar(SqlConnection& Leitura)
    : FLeitura(Leitura), FTarifa(std::make_unique<TKyTarifaTS>()), FDesconto(std::make_unique<TKyDescontoBusca>())
{
    FDesconto->Connection = &FLeitura;
}

// Defined here, where the headers of the fare and discount searches are included, because
// std::unique_ptr needs the complete types to delete them.
TTarifaAPagar::~TTarifaAPagar() = default;

// Has to run before any row is priced. It also invalidates every fare reference handed out by
// BuscarTarifa, while FTiposVeiculo and FSeccionamentos stay filled from one search to the next.
void TTarifaAPagar::Preparar(const TTarifaAPagarParametros& Parametros)
{
    FParametros = Parametros;
    // Today is the default; the trip's date replaces it only when one was given and DM confirms it
    // for that date. The time is cut off, which also keeps BuscarTarifa's key the same for the
    // whole day.
    FDataVenda = TDateTime::today();
    if (!Parametros.DataViagem.isZero() && DM->VendaPorDataViagemVigencia(Parametros.DataViagem))
        FDataVenda = Parametros.DataViagem.datePart();
    // With this permission CalcularLista skips the restriction check altogether, and no row is
    // marked Restrito.
    FConsultarRestrito = DM->ActionList.Permitido("actConsultarTarifaHorarioRestrito");
    // A new search looks every fare and resource up again.
    FTarifas.clear();
    FRecursos.clear();
}

// When the line has a resource for the stretch, the passenger's own points move to Embarque and
// Desembarque and the resource's points become Origem and Destino. For A to B with resource X, Y,
// "Ida" gives X to Y and any other direction gives Y to X, boarding at A and alighting at B in
// both cases. Without a resource it returns false and leaves Trecho as it was.
bool TTarifaAPagar::VerificarRecursoLinha(const QString& Linha_Codigo, const QString& Sentido, TTrechoTarifa& Trecho)
{
    // The direction is not part of the key: the points are stored as the procedure gave them and
    // swapped afterwards, so both directions share one entry.
    const QString chave = Chave({Linha_Codigo, Trecho.Origem, Trecho.Destino});
    auto achado = FRecursos.constFind(chave);
    if (achado == FRecursos.cend()) {
        // The SELECT below reads what this CALL leaves behind under the same name, so the two must
        // stay together, in this order and on the same connection.
        KyExecSQL(FLeitura,
                  QStringLiteral("CALL Proc_VerificarRecurso(:Linha_Codigo, :Embarque_Codigo, :Desembarque_Codigo);"),
                  {{"Linha_Codigo", Linha_Codigo},
                   {"Embarque_Codigo", Trecho.Origem},
                   {"Desembarque_Codigo", Trecho.Destino}});
        auto q = KyOpenQuery(FLeitura, QStringLiteral("SELECT Origem, Destino FROM Proc_VerificarRecurso"));
        // Stays at its defaults when nothing comes back and is stored all the same, so a stretch
        // without a resource is asked about only once per search.
        Recurso r;
        if (!q->Eof())
            r = {true, q->FieldByName("Origem").AsString(), q->FieldByName("Destino").AsString()};
        achado = FRecursos.insert(chave, r);
    }
    if (!achado->Encontrado)
        return false;
    Trecho.Embarque = Trecho.Origem;
    Trecho.Desembarque = Trecho.Destino;
    const bool ida = Sentido == QLatin1String("Ida");
    Trecho.Origem = ida ? achado->Origem : achado->Destino;
    Trecho.Destino = ida ? achado->Destino : achado->Origem;
    return true;
}

// Wraps the row as the only request and asks for index 0. The false stands for RecursoEncontrado,
// which the list form does not read.
bool TTarifaAPagar::VerificarRestricaoAgencia(const TTarifaAPagarLinha& Linha, const TTrechoTarifa& Trecho)
{
    return VerificarRestricoesAgencia({{Linha, Trecho, false}}, {0}).front();
}

// Linhas holds positions in Pedidos, and the answer follows Linhas: with Linhas {2, 5}, element 1
// speaks of Pedidos[5]. A request that gets no row back stays unrestricted.
std::vector<bool> TTarifaAPagar::VerificarRestricoesAgencia(const std::vector<TTarifaAPagarPedido>& Pedidos,
                                                            const std::vector<std::size_t>& Linhas)
{
    std::vector<bool> restritas(Linhas.size(), false);
    if (Linhas.empty())
        return restritas;
    // The steps depend on each other: this call comes before the requests are inserted, Send
    // before the second call that judges them, and only then is the result read.
    KyExecSQL(FLeitura, QStringLiteral("CALL Proc_VerificarRestricaoPedidos()"));
    KyMultiInsert pedidos(FLeitura,
                          QStringLiteral("INSERT INTO Proc_VerificarRestricaoPedidos (Pedido, Horario_Id,"
                                         " Viagem_Id, DataSaida, Origem, Destino, Embarque, Desembarque,"
                                         " Poltrona, TipoRestricao)"),
                          {}, {.literals = true});
    for (std::size_t i = 0; i < Linhas.size(); ++i) {
        const TTarifaAPagarPedido& p = Pedidos[Linhas[i]];
        // The request number is the position in Linhas, not in Pedidos; the result loop uses it
        // directly as an index into restritas.
        pedidos.Add({int(i),
                     p.Linha.Horario_Id,
                     p.Linha.Viagem_Id,
                     {Variant(p.Linha.DataHoraSaida), ftDate},
                     p.Trecho.Origem,
                     p.Trecho.Destino,
                     p.Trecho.Embarque,
                     p.Trecho.Desembarque,
                     {Variant::null(), ftInteger},
                     QStringLiteral("Agência")});
    }
    pedidos.Send();
    KyExecSQL(FLeitura, QStringLiteral("CALL Proc_VerificarRestricaoLista()"));
    // A request is refused when its first restriction carries a message.
    auto q = KyOpenQuery(FLeitura, QStringLiteral("SELECT Pedido, Mensagem FROM Proc_VerificarRestricaoLista"
                                                  " ORDER BY Ordem"));
    // Only the first row of a request, by Ordem, decides. If request 3 comes back first with an
    // empty message and then with a filled one, it stays unrestricted, because the second insert
    // into the set fails and the row is skipped. Numbers outside the list are skipped too.
    std::set<int> vistos;
    for (; !q->Eof(); q->Next()) {
        const int pedido = q->FieldByName("Pedido").AsInteger();
        if (pedido < 0 || std::size_t(pedido) >= restritas.size() || !vistos.insert(pedido).second)
            continue;
        restritas[std::size_t(pedido)] = !q->FieldByName("Mensagem").AsString().isEmpty();
    }
    return restritas;
}

// Tells, for each position in Linhas, whether the row's timetable sells several fares. The answer
// is aligned with Linhas, not with Pedidos.
std::vector<bool> TTarifaAPagar::VendasMultiplasTarifas(const std::vector<TTarifaAPagarPedido>& Pedidos,
                                                        const std::vector<std::size_t>& Linhas)
{
    std::vector<bool> multiplas(Linhas.size(), false);
    if (Linhas.empty())
        return multiplas;
    QList<Variant> horarios;
    for (std::size_t i : Linhas)
        horarios << Variant(Pedidos[i].Linha.Horario_Id);
    SqlBinds binds;
    auto q = KyOpenQuery(FLeitura,
                         QStringLiteral("SELECT Id FROM Horario WHERE VendaMultiplasTarifas = 1 AND Id IN (%1)")
                             .arg(KyBindList("Horario_Id", horarios, binds)),
                         binds);
    // Rows may share a timetable, and the query returns only those that sell several fares. A set
    // of ids therefore answers every row, and an id that did not come back means false.
    std::set<int> vendem;
    for (; !q->Eof(); q->Next())
        vendem.insert(q->FieldAt(0).AsInteger());
    for (std::size_t i = 0; i < Linhas.size(); ++i)
        multiplas[i] = vendem.count(Pedidos[Linhas[i]].Linha.Horario_Id) > 0;
    return multiplas;
}

// Splits a comma-separated list in which quotes protect commas: A,"B,C" gives A and B,C. Items are
// trimmed even when quoted, and an unclosed quote takes the rest of the text into one item.
QStringList TTarifaAPagar::Categorias(const QString& Lista)
{
    QStringList r;
    QString atual;
    bool aspas = false;
    // Tells an empty text from an empty last item: an empty text gives no items, while "A," gives
    // two, the second one empty.
    bool teve = false;
    for (qsizetype i = 0; i < Lista.size(); ++i) {
        const QChar c = Lista.at(i);
        if (c == QLatin1Char('"')) {
            // Inside quotes a doubled quote stands for one literal quote; the extra step of i
            // skips its second half so that it does not close the quoted part.
            if (aspas && i + 1 < Lista.size() && Lista.at(i + 1) == QLatin1Char('"')) {
                atual += c;
                ++i;
            } else
                aspas = !aspas;
            teve = true;
        } else if (c == QLatin1Char(',') && !aspas) {
            r << atual.trimmed();
            atual.clear();
            teve = true;
        } else {
            atual += c;
            teve = true;
        }
    }
    if (teve)
        r << atual.trimmed();
    return r;
}

// Returns a reference into the cache, valid until Preparar clears it. Callers keep such pointers
// while they look up further fares, so FTarifas must be a container that leaves its entries in
// place on insertion. A fare that was not found is cached as well, together with its error
// message.
const TTarifaAPagar::Tarifa& TTarifaAPagar::BuscarTarifa(const QString& Linha, const QString& Categoria,
                                                         const TTrechoTarifa& Trecho, TDateTime DataOperacao)
{
    // Everything the search depends on is in the key. Seventeen significant digits reproduce a
    // double exactly, so two different moments never share an entry.
    const QString chave = Chave({Linha, Categoria, Trecho.Origem, Trecho.Destino, Trecho.Embarque, Trecho.Desembarque,
                                 QString::number(DataOperacao.value(), 'g', 17)});
    if (auto achada = FTarifas.find(chave); achada != FTarifas.end())
        return achada->second;
    // One search object serves every lookup, so its results are copied into r before the next
    // Busca can replace them.
    TKyTarifaTS& t = *FTarifa;
    Tarifa r;
    r.Encontrada = t.Busca({.Connection = &FLeitura,
                            .Linha = Linha,
                            .Origem = Trecho.Origem,
                            .Destino = Trecho.Destino,
                            .Embarque = Trecho.Embarque,
                            .Desembarque = Trecho.Desembarque,
                            .Categoria = Categoria,
                            .DataOperacao = DataOperacao});
    r.MsgErro = t.MsgErro();
    r.TipoVeiculo = t.TipoVeiculo();
    r.Valor = t.Tarifa();
    r.DescontoRecurso = t.DescontoRecurso();
    r.Seguro = t.Seguro();
    r.Adicional = t.Adicional();
    r.TaxaEmbarque = t.TaxaEmbarque();
    return FTarifas.emplace(chave, r).first->second;
}

// Builds the question put to the discount rules, for the list searches and for
// BuscarDescontoEfetivo alike, so that a single leg and a whole list ask in the same terms.
TKyDescontoPedido TTarifaAPagar::PedidoDesconto(const QString& Linha, const QString& Sentido, TDateTime Saida,
                                                const TTrechoTarifa& Trecho, bool ExclusivoConexao, TDateTime DataVenda,
                                                TDateTime DataViagem, const Tarifa& T) const
{
    TKyDescontoPedido d;
    d.DataVenda = DataVenda;
    d.DataViagem = DataViagem;
    d.Linha_Codigo = Linha;
    d.Horario_Sentido = Sentido;
    d.DataSaida = Saida.datePart();
    d.HoraSaida = Saida.timePart();
    d.Agencia_Codigo = FParametros.Agencia;
    d.TipoVeiculo_Id = T.TipoVeiculo;
    // The rules are asked with the fare already net of the resource discount: 100.00 with 10.00
    // off is asked as 90.00. Insurance, additional and boarding fee are left out.
    d.Tarifa = T.Valor - T.DescontoRecurso;
    d.ExclusivoConexao = ExclusivoConexao;
    // A connection's own discount is looked for by the passenger's boarding and alighting points
    // in both pairs of fields. Otherwise the resource's points, if there are any, stay in Origem
    // and Destino.
    if (ExclusivoConexao) {
        d.Origem_Codigo = d.Embarque_Codigo = Trecho.Embarque;
        d.Destino_Codigo = d.Desembarque_Codigo = Trecho.Desembarque;
    } else {
        d.Origem_Codigo = Trecho.Origem;
        d.Destino_Codigo = Trecho.Destino;
        d.Embarque_Codigo = Trecho.Embarque;
        d.Desembarque_Codigo = Trecho.Desembarque;
    }
    return d;
}

// Puts one request through the shared search object. The answer is read from FDesconto->Efetivo()
// and must be taken before the next call here replaces it.
void TTarifaAPagar::BuscarDescontoEfetivo(const QString& Linha, const QString& Sentido, TDateTime Saida,
                                          const TTrechoTarifa& Trecho, bool ExclusivoConexao, TDateTime DataVenda,
                                          TDateTime DataViagem, const Tarifa& T)
{
    const TKyDescontoPedido p =
        PedidoDesconto(Linha, Sentido, Saida, Trecho, ExclusivoConexao, DataVenda, DataViagem, T);
    TKyDescontoBusca& d = *FDesconto;
    d.Tipos = {dtEfetivo};
    d.DataVenda = p.DataVenda;
    d.DataViagem = p.DataViagem;
    d.Linha_Codigo = p.Linha_Codigo;
    d.Horario_Sentido = p.Horario_Sentido;
    d.DataSaida = p.DataSaida;
    d.HoraSaida = p.HoraSaida;
    d.Agencia_Codigo = p.Agencia_Codigo;
    // The object is used again and again, so fields that the request does not carry are set as
    // well; employee, seat and reuse type would otherwise keep whatever an earlier search had put
    // there.
    d.Funcionario_Id = 0;
    d.TipoVeiculo_Id = p.TipoVeiculo_Id;
    d.Tarifa = p.Tarifa;
    d.TarifaParcial = false;
    d.Poltrona = 0;
    d.TipoAproveitamento.clear();
    d.ExclusivoConexao = ExclusivoConexao;
    d.Origem_Codigo = p.Origem_Codigo;
    d.Destino_Codigo = p.Destino_Codigo;
    d.Embarque_Codigo = p.Embarque_Codigo;
    d.Desembarque_Codigo = p.Desembarque_Codigo;
    d.Buscar();
}

// Remembers DM's answer per category, because CalcularLista asks again for every category of every
// row.
int TTarifaAPagar::TipoVeiculo_Id(const QString& Categoria)
{
    auto achado = FTiposVeiculo.constFind(Categoria);
    if (achado == FTiposVeiculo.cend())
        achado = FTiposVeiculo.insert(Categoria, DM->TipoVeiculo_Id(Categoria));
    return *achado;
}

// Looks each code up once. An id of 0 has a meaning further on: the query in CalcularConexoes then
// keeps the leg's own end instead of the requested one.
int TTarifaAPagar::Seccionamento_Id(const QString& Codigo)
{
    auto achado = FSeccionamentos.constFind(Codigo);
    if (achado == FSeccionamentos.cend())
        achado = FSeccionamentos.insert(
            Codigo, KyScalar(FLeitura, QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = :Codigo"),
                             {{"Codigo", Codigo}})
                        .toInt());
    return *achado;
}

TTarifaAPagarResultado TTarifaAPagar::Calcular(const TTarifaAPagarLinha& Linha, const TTrechoTarifa& Trecho,
                                               bool RecursoEncontrado)
{
    return CalcularLista({{Linha, Trecho, RecursoEncontrado}}).front();
}

// Results come back in the order of Pedidos. The inner lists hold positions in Pedidos, so rows
// can be dropped or regrouped without losing their place.
std::vector<TTarifaAPagarResultado> TTarifaAPagar::CalcularLista(const std::vector<TTarifaAPagarPedido>& Pedidos)
{
    std::vector<TTarifaAPagarResultado> resultados(Pedidos.size());
    std::vector<std::size_t> conexoes, linhas;
    for (std::size_t i = 0; i < Pedidos.size(); ++i)
        (Pedidos[i].Linha.Conexao_Id > 0 ? conexoes : linhas).push_back(i);
    // Connections are finished here; the restriction check, categories and seat discounts below
    // apply to ordinary rows only.
    CalcularConexoes(Pedidos, conexoes, resultados);

    // A restricted row gets only its Restrito mark. It leaves linhas, so no fare is looked up for
    // it and its other values stay at their defaults.
    if (!FConsultarRestrito) {
        const std::vector<bool> restritas = VerificarRestricoesAgencia(Pedidos, linhas);
        std::vector<std::size_t> livres;
        for (std::size_t k = 0; k < linhas.size(); ++k) {
            if (restritas[k])
                resultados[linhas[k]].Restrito = true;
            else
                livres.push_back(linhas[k]);
        }
        linhas = livres;
    }
    // Only a row that lists more than one category can be sold with several fares, so only those
    // timetables are asked about.
    std::vector<std::size_t> variasCategorias;
    for (std::size_t i : linhas)
        if (Categorias(Pedidos[i].Linha.CategoriaZVD_Lista).size() > 1)
            variasCategorias.push_back(i);
    // Holds only the rows asked about; for any other row the multiplas[i] below yields false, and
    // its single Categoria_Codigo is priced.
    std::map<std::size_t, bool> multiplas;
    {
        const std::vector<bool> vendem = VendasMultiplasTarifas(Pedidos, variasCategorias);
        for (std::size_t k = 0; k < variasCategorias.size(); ++k)
            multiplas[variasCategorias[k]] = vendem[k];
    }

    // Every category of every row with its fare; then what the discounts need, sent at once.
    std::vector<std::vector<Categoria>> categorias(Pedidos.size());
    // These two grow together, one entry each per category, so the single index in Desconto serves
    // both answer lists.
    std::vector<TKyDescontoPedido> regras, poltronas;
    // Holds pointers to elements of categorias. They are taken only after the loop that fills
    // those vectors has ended, since a later push_back could move the elements.
    std::vector<Categoria*> comDesconto;
    const TKySession& sessao = GetSession();
    for (std::size_t i : linhas) {
        const TTarifaAPagarPedido& p = Pedidos[i];
        const TTarifaAPagarLinha& l = p.Linha;
        TTarifaAPagarResultado& r = resultados[i];
        QStringList codigos;
        if (multiplas[i]) {
            r.CategVisualizar = l.Categoria_DescricaoReduzida_Lista.isEmpty() ? l.CategoriaZVD_Lista
                                                                              : l.Categoria_DescricaoReduzida_Lista;
            codigos = Categorias(l.CategoriaZVD_Lista);
        } else {
            r.CategVisualizar =
                l.Categoria_DescricaoReduzida.isEmpty() ? l.Categoria_Codigo : l.Categoria_DescricaoReduzida;
            codigos = {l.Categoria_Codigo};
        }
        for (const QString& codigo : codigos) {
            Categoria c;
            c.Codigo = codigo;
            c.T = &BuscarTarifa(l.Linha_Codigo, codigo, p.Trecho, FDataVenda);
            // No discount is requested for a category without a fare, nor for any category of a
            // row whose stretch already came from a resource; such a category is shown at its full
            // fare.
            if (c.T->Encontrada && !p.RecursoEncontrado) {
                c.Desconto = regras.size();
                regras.push_back(PedidoDesconto(l.Linha_Codigo, l.Sentido, l.DataHoraSaida, p.Trecho, false, FDataVenda,
                                                FParametros.DataViagem, *c.T));
                // The seat request starts as a copy of the rule request but asks with the
                // session's agency and employee, the vehicle type of this category and a zero
                // fare, in place of the search parameters and the fare's own values.
                TKyDescontoPedido s = regras.back();
                s.ExclusivoConexao = false;
                s.Agencia_Codigo = sessao.GetAsString(QStringLiteral("Seccionamento_Codigo"));
                s.TipoVeiculo_Id = TipoVeiculo_Id(codigo);
                s.Funcionario_Id = sessao.GetAsInteger(QStringLiteral("Funcionario_Id"));
                s.Tarifa = Currency();
                poltronas.push_back(s);
            }
            categorias[i].push_back(c);
        }
    }
    // Both searches must answer one element per request, in the order sent; the loop below relies
    // on that when it indexes them with Desconto.
    const std::vector<TKyDescontoRegra> efetivos = KyBuscarRegrasDesconto(FLeitura, dtEfetivo, regras);
    const std::vector<std::vector<TKyDescontoPoltrona>> assentos =
        KyBuscarDescontosPoltrona(FLeitura, dtEfetivo, poltronas);
    std::vector<TDesctoProgressivo> calculos;
    for (std::size_t i : linhas)
        for (Categoria& c : categorias[i]) {
            if (!c.Desconto)
                continue;
            c.Regra = efetivos[*c.Desconto];
            c.Poltronas = assentos[*c.Desconto];
            // An empty TipoTarifa means there is no rule to calculate. The seats copied just above
            // still count, since CalcularCategorias goes through them either way.
            if (c.Regra.TipoTarifa.isEmpty())
                continue;
            TDesctoProgressivo d;
            d.Tarifa = c.T->Valor;
            d.DescRecurso = c.T->DescontoRecurso;
            d.DesctoEfetivo.TipoTarifa = c.Regra.TipoTarifa;
            d.DesctoEfetivo.Percentagem = c.Regra.Percentagem;
            d.DesctoEfetivo.ValorTarifa = c.Regra.ValorTarifa;
            d.DesctoEfetivo.ValorLiquido = c.Regra.ValorLiquido;
            d.DesctoEfetivo.ValorCheio = c.Regra.ValorCheio;
            calculos.push_back(d);
            comDesconto.push_back(&c);
        }
    // Fills in the discounts in place. The loop after it hands each result back by position, so
    // calculos and comDesconto must have been filled in step.
    DM->CalcularDescontos(calculos);
    for (std::size_t k = 0; k < comDesconto.size(); ++k)
        comDesconto[k]->Calculo = calculos[k];

    // The rows are worked out twice: first to learn which seat of each category is the cheapest,
    // whose seat-map category is then read for all of them at once.
    std::set<std::pair<int, int>> perguntadas;
    // This pass works on a copy of the result, because CalcularCategorias appends to
    // TarifaVisualizar and running it twice on the same one would list every fare twice. The empty
    // answer is harmless to the questions: which seat is cheapest never depends on the seat's
    // category, so the second pass asks for the same pairs.
    for (std::size_t i : linhas) {
        TTarifaAPagarResultado r = resultados[i];
        CalcularCategorias(Pedidos[i].Linha, categorias[i], r, [&](int viagem, int poltrona) {
            perguntadas.insert({viagem, poltrona});
            return QString();
        });
    }
    std::map<std::pair<int, int>, QString> categoriaPoltrona;
    if (!perguntadas.empty()) {
        QList<Variant> viagens, numeros;
        for (const auto& [viagem, poltrona] : perguntadas) {
            viagens << Variant(viagem);
            numeros << Variant(poltrona);
        }
        SqlBinds binds;
        // The placeholder lists are split again so that the k-th trip can be paired with the k-th
        // seat. This relies on KyBindList joining the placeholders with ", " in the order of the
        // values. Trip 10 with seats 3 and 5 becomes two one-row SELECTs joined by UNION ALL.
        const QStringList v = KyBindList("Viagem_Id", viagens, binds).split(QStringLiteral(", "));
        const QStringList n = KyBindList("Poltrona", numeros, binds).split(QStringLiteral(", "));
        QStringList pares;
        for (qsizetype k = 0; k < v.size(); ++k)
            pares << QStringLiteral("SELECT %1 AS Viagem_Id, %2 AS Poltrona").arg(v[k], n[k]);
        auto q = KyOpenQuery(FLeitura,
                             QStringLiteral("SELECT P.Viagem_Id, P.Poltrona,"
                                            " Func_ViagemVizoPoltrona_CategoriaDaPoltrona(P.Viagem_Id, P.Poltrona)"
                                            " FROM (%1) AS P")
                                 .arg(pares.join(QStringLiteral(" UNION ALL "))),
                             binds);
        for (; !q->Eof(); q->Next())
            categoriaPoltrona[{q->FieldAt(0).AsInteger(), q->FieldAt(1).AsInteger()}] = q->FieldAt(2).AsString();
    }
    for (std::size_t i : linhas)
        CalcularCategorias(Pedidos[i].Linha, categorias[i], resultados[i], [&](int viagem, int poltrona) {
            return categoriaPoltrona[{viagem, poltrona}];
        });
    return resultados;
}

// Prices the categories of one row in order. R.Tarifa is overwritten by each category that has a
// fare, so it ends as that of the last one; a category without a fare repeats the previous amount
// in TarifaVisualizar.
void TTarifaAPagar::CalcularCategorias(const TTarifaAPagarLinha& Linha, std::vector<Categoria>& Categorias,
                                       TTarifaAPagarResultado& R,
                                       const std::function<QString(int, int)>& CategoriaDaPoltrona) const
{
    Currency maisAlta;
    // Kept across the categories of one row: the promotional fare and the seat list.
    Currency promocional;
    QString lista;
    for (std::size_t k = 0; k < Categorias.size(); ++k) {
        const Categoria& c = Categorias[k];
        if (c.T->Encontrada) {
            const Tarifa& t = *c.T;
            // Insurance, additional and boarding fee are kept apart because no percentage applies
            // to them; they are added back after each discount.
            const Currency acrescimos = t.Seguro + t.Adicional + t.TaxaEmbarque;
            const Currency cheia = t.Valor - t.DescontoRecurso + acrescimos;
            R.Tarifa = R.TarifaMax = cheia;
            if (maisAlta == Currency())
                maisAlta = cheia;
            if (c.Desconto) {
                const TKyDescontoRegra& regra = c.Regra;
                if (!regra.TipoTarifa.isEmpty()) {
                    const TDesctoProgressivo& d = c.Calculo;
                    // With a fare of 100.00, a resource discount of 10.00, extras of 5.00 and an
                    // effective discount of 9.00 this is 86.00, against a full fare of 95.00.
                    const Currency comDesconto = d.Tarifa - d.DescRecurso + acrescimos - d.DescEfetivo;
                    // Only a fare below the full one is marked promotional and remembered for the
                    // seats, but R.Tarifa takes the rule's amount in either case.
                    if (R.Tarifa > comDesconto) {
                        R.TarifaPromocional = 1;
                        R.TarifaPromocionalMsgVigencia = regra.MsgVigencia;
                        promocional = comDesconto;
                    }
                    R.Tarifa = R.TarifaMax = comDesconto;
                }
                // The seats: the cheapest of them, a promotional fare below it taking its place.
                const Currency base = t.Valor - t.DescontoRecurso;
                std::optional<Currency> maisBarata;
                int poltrona = 0;
                for (const TKyDescontoPoltrona& s : c.Poltronas) {
                    Currency percentagem = s.Percentagem;
                    // A progressive rule with a percentage of its own is combined with the seat's
                    // percentage; otherwise the seat's percentage stands alone.
                    if (regra.Progressivo == 1 && regra.Percentagem > Currency())
                        percentagem = TDM::CalcularDescontoProgressivo(regra.Percentagem, percentagem);
                    // The percentage works on the fare without extras: a base of 100.00, 10
                    // percent and extras of 5.00 give 95.00.
                    const Currency tarifaPoltrona = base - PercentOf(base, percentagem, 2) + acrescimos;
                    // On a tie the earlier seat stays. Once a promotional fare has lowered
                    // maisBarata, a seat must beat that fare to be chosen: with seat 1 at 95.00
                    // and a promotion at 90.00, seat 2 at 92.00 changes nothing, while seat 3 at
                    // 88.00 takes over.
                    if (!maisBarata || *maisBarata > tarifaPoltrona) {
                        maisBarata = tarifaPoltrona;
                        poltrona = s.Poltrona;
                    }
                    if (promocional > Currency() && promocional < *maisBarata)
                        maisBarata = promocional;
                    if (!lista.isEmpty())
                        lista += QLatin1Char(';');
                    // One entry per seat, such as 03=95.00&10.00 for seat 3 at 95.00 with 10
                    // percent off, entries being parted by semicolons. MensagemPromocional
                    // replaces exactly these three marks, so the two must change together.
                    lista += QStringLiteral("%1=%2&%3")
                                 .arg(s.Poltrona, 2, 10, QLatin1Char('0'))
                                 .arg(Valor(tarifaPoltrona), Valor(percentagem));
                }
                // The seat price counts only if the cheapest seat belongs to this category on the
                // seat map, whatever the letter case. A non-zero poltrona also guarantees that
                // maisBarata has a value.
                if (poltrona != 0
                    && CategoriaDaPoltrona(Linha.Viagem_Id, poltrona).compare(c.Codigo, Qt::CaseInsensitive) == 0) {
                    R.Tarifa = *maisBarata;
                    R.TarifaPromocional = 1;
                    R.ListaDescontoPoltrona = lista;
                }
                // Brings the upper end of the range up to the row's first non-zero full fare: a
                // full fare of 105.00 discounted to 95.00 leaves Tarifa at 95.00 and TarifaMax at
                // 105.00, which MensagemPromocional shows as a range.
                if (R.TarifaMax < maisAlta)
                    R.TarifaMax = maisAlta;
            }
        }
        // The fare of each category as it stands after it, " / " between them.
        R.TarifaVisualizar += (k == 0 ? QString() : QStringLiteral(" / ")) + Valor(R.Tarifa);
    }
}

// Prices each connection as the sum of its legs. One query fetches the legs of all connections, a
// second step gathers fares and rule requests, and the last one adds up, so only Tarifa is filled
// in the results.
void TTarifaAPagar::CalcularConexoes(const std::vector<TTarifaAPagarPedido>& Pedidos,
                                     const std::vector<std::size_t>& Linhas,
                                     std::vector<TTarifaAPagarResultado>& Resultados)
{
    if (Linhas.empty())
        return;
    // The legs of every connection of the list, as Proc_ConsHorariosConexoesViagens lists them for
    // the parameters' origin and destination: the first one boarding at the origin and the last
    // alighting at the destination.
    const int origem = Seccionamento_Id(FParametros.Origem), destino = Seccionamento_Id(FParametros.Destino);
    QList<Variant> ids;
    for (std::size_t i : Linhas)
        ids << Variant(Pedidos[i].Linha.Conexao_Id);
    SqlBinds binds{{"Origem_Id", origem}, {"Destino_Id", destino}};
    // Legs are ordered by their Id within a connection, and the code below relies on it: the first
    // one read is the leg whose fare the connection's rule is asked with. The trip's own vehicle
    // type goes before the timetable's, and the LEFT JOIN keeps a leg that has neither.
    auto q = KyOpenQuery(FLeitura,
                         QStringLiteral(R"(
        SELECT Trecho.HorarioConexao_Id AS Conexao_Id, Horario.Sentido AS Horario_Sentido,
               (SELECT Emite.Viagem_Id FROM HorarioConexaoTrecho AS Emite
                 WHERE Emite.HorarioConexao_Id = Trecho.HorarioConexao_Id AND Emite.EmitirDescto = 1
                 ORDER BY Emite.Id LIMIT 1) AS Conexao_ViagemEmiteDescto,
               Viagem.Id AS Viagem_Id, TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida) AS Viagem_DataHoraSaidaRef,
               Linha.Codigo AS Linha_Codigo, TipoVeiculo.CategoriaZVD AS TipoVeiculo_Categoria,
               Origem.Codigo AS Origem_Codigo, Destino.Codigo AS Destino_Codigo
          FROM HorarioConexaoTrecho AS Trecho
          JOIN (SELECT HorarioConexao_Id, MIN(Id) AS Primeiro, MAX(Id) AS Ultimo FROM HorarioConexaoTrecho
                 WHERE HorarioConexao_Id IN (%1) GROUP BY HorarioConexao_Id) AS Ponta
            ON Ponta.HorarioConexao_Id = Trecho.HorarioConexao_Id
          JOIN Viagem ON Viagem.Id = Trecho.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = IFNULL(Viagem.TipoVeiculo_Id, Horario.TipoVeiculo_Id)
          JOIN Seccionamento AS Origem
            ON Origem.Id = IF(Trecho.Id = Ponta.Primeiro AND :Origem_Id > 0, :Origem_Id, Trecho.Seccionamento_Id_Inicial)
          JOIN Seccionamento AS Destino
            ON Destino.Id = IF(Trecho.Id = Ponta.Ultimo AND :Destino_Id > 0, :Destino_Id, Trecho.Seccionamento_Id_Final)
         ORDER BY Trecho.HorarioConexao_Id, Trecho.Id)")
                             .arg(KyBindList("Conexao_Id", ids, binds)),
                         binds);
    std::map<int, std::vector<TTrechoConexao>> trechos;
    for (; !q->Eof(); q->Next()) {
        TTrechoConexao t;
        t.Viagem_Id = q->FieldByName("Viagem_Id").AsInteger();
        t.Linha_Codigo = q->FieldByName("Linha_Codigo").AsString();
        t.Sentido = q->FieldByName("Horario_Sentido").AsString();
        t.Categoria_Codigo = q->FieldByName("TipoVeiculo_Categoria").AsString();
        t.DataHoraSaida = q->FieldByName("Viagem_DataHoraSaidaRef").AsDateTime();
        t.DataViagem = FParametros.DataViagem;
        t.Embarque = q->FieldByName("Origem_Codigo").AsString();
        t.Desembarque = q->FieldByName("Destino_Codigo").AsString();
        // Marks the leg on the trip that issues the connection's discount; with several legs
        // flagged, the subquery picks the one with the lowest Id.
        t.EmiteDescto = q->FieldByName("Conexao_ViagemEmiteDescto").AsInteger() == t.Viagem_Id;
        trechos[q->FieldByName("Conexao_Id").AsInteger()].push_back(t);
    }
    // The query is released before the lookups below use the same connection again.
    q.reset();

    // Each leg's fare stretch and fare; the connection's own discount for its first leg and each
    // leg's ordinary one, all asked at once.
    struct Perna {
        // T points into the fare cache; Regra is the leg's position in pedidos and therefore in
        // the answers.
        const Tarifa* T = nullptr;
        std::size_t Regra = 0;
    };
    // The connection's rule is asked for the whole journey of the search parameters, not for the
    // first leg's stretch.
    const TTrechoTarifa jornada{FParametros.Embarque, FParametros.Desembarque, FParametros.Embarque,
                                FParametros.Desembarque};
    std::map<int, std::size_t> regraConexao;
    std::map<int, std::vector<Perna>> pernas;
    std::vector<TKyDescontoPedido> pedidos;
    for (std::size_t i : Linhas) {
        const int conexao = Pedidos[i].Linha.Conexao_Id;
        // A connection that appears on several rows is gathered once; each of those rows later
        // sums the same legs.
        if (pernas.count(conexao))
            continue;
        std::vector<Perna>& lista = pernas[conexao];
        for (const TTrechoConexao& t : trechos[conexao]) {
            const TTrechoTarifa proprio{t.Embarque, t.Desembarque, t.Embarque, t.Desembarque};
            // Happens at the first leg only. The fare is that of the leg's own stretch, before any
            // resource replaces its points. The index is taken before push_back, so it is the
            // position of the request about to be added.
            if (!regraConexao.count(conexao)) {
                const Tarifa& primeira = BuscarTarifa(t.Linha_Codigo, t.Categoria_Codigo, proprio, FDataVenda);
                regraConexao[conexao] = pedidos.size();
                pedidos.push_back(PedidoDesconto(t.Linha_Codigo, t.Sentido, t.DataHoraSaida, jornada, true, FDataVenda,
                                                 t.DataViagem, primeira));
            }
            // Starts as the leg's own stretch and stays so when there is no resource, which is why
            // the returned bool can be ignored here.
            TTrechoTarifa trecho = proprio;
            VerificarRecursoLinha(t.Linha_Codigo, t.Sentido, trecho);
            Perna p;
            p.T = &BuscarTarifa(t.Linha_Codigo, t.Categoria_Codigo, trecho, FDataVenda);
            p.Regra = pedidos.size();
            pedidos.push_back(PedidoDesconto(t.Linha_Codigo, t.Sentido, t.DataHoraSaida, trecho, false, FDataVenda,
                                             t.DataViagem, *p.T));
            lista.push_back(p);
        }
    }
    const std::vector<TKyDescontoRegra> regras = KyBuscarRegrasDesconto(FLeitura, dtEfetivo, pedidos);
    for (std::size_t i : Linhas) {
        const int conexao = Pedidos[i].Linha.Conexao_Id;
        // A connection for which the query gave no legs has no rule, so its percentage is zero and
        // its sum stays zero.
        const Currency percentagem =
            regraConexao.count(conexao) ? regras[regraConexao[conexao]].Percentagem : Currency();
        Currency soma;
        // Both lists have one element per leg in the same order, so a single k serves the two.
        const std::vector<TTrechoConexao>& t = trechos[conexao];
        const std::vector<Perna>& p = pernas[conexao];
        // A leg without a fare adds nothing. With legs of 50.00 and 30.00, no extras and 10
        // percent on the issuing leg only, the sum is 45.00 + 30.00 = 75.00.
        for (std::size_t k = 0; k < t.size(); ++k)
            if (p[k].T->Encontrada)
                soma += PrecoTrechoConexao(*p[k].T, t[k].EmiteDescto && percentagem > Currency(), percentagem,
                                           regras[p[k].Regra]);
        Resultados[i].Tarifa = Centavos(soma);
    }
}

// Call it before the first leg of each connection. It forgets the previous percentage and lets the
// search run again; without it the legs would be priced with the earlier connection's discount.
// With an id of 0 no connection discount is searched for.
void TTarifaAPagar::IniciarConexao(int Conexao_Id, const QString& Origem, const QString& Destino)
{
    FConexao_Id = Conexao_Id;
    FConexaoTrecho = {Origem, Destino, Origem, Destino};
    FConexaoBuscada = false;
    FPercentagemConexao = Currency();
}

// Chooses between the trip's moment and DM's current one by the same test as Preparar, but keeps
// the time of day.
TDateTime TTarifaAPagar::DataOperacaoTrecho(TDateTime DataHoraViagem)
{
    if (!DataHoraViagem.isZero() && DM->VendaPorDataViagemVigencia(DataHoraViagem))
        return DataHoraViagem;
    return DM->Seccionamento_DataHora();
}

// Take a fare of 100.00, a resource discount of 10.00, extras of 5.00 and 10 percent. The
// connection's percentage works on the whole fare: 90.00 + 5.00 - 10.00 = 85.00. An ordinary rule
// works on the fare net of the resource: 9.00 off, so 91.00 + 5.00 - 10.00 = 86.00. The resource
// discount comes off last in both.
Currency TTarifaAPagar::PrecoTrechoConexao(const Tarifa& T, bool PercentagemConexao, Currency Percentagem,
                                           const TKyDescontoRegra& Regra)
{
    const Currency f = Centavos(T.Valor);
    const Currency recurso = Centavos(T.DescontoRecurso);
    Currency base;
    if (PercentagemConexao)
        base = f - PercentOf(f, Percentagem, 2);
    else {
        // The rule's net and full values are fares (the net one and the one it was asked with), so
        // a fixed-fare rule takes off their difference; either kind of rule comes off once.
        Currency d;
        // A zero ValorTarifa means a percentage rule. A fixed rule with a full value of 90.00 and
        // a net value of 70.00 takes off 20.00; if the net value is not below the full one, d
        // stays zero, so the rule never raises the fare.
        if (Regra.ValorTarifa == Currency())
            d = PercentOf(f - recurso, Regra.Percentagem, 2);
        else if (Regra.ValorCheio > Regra.ValorLiquido)
            d = Regra.ValorCheio - Regra.ValorLiquido;
        base = f - d;
    }
    return Centavos(base + T.Seguro + T.TaxaEmbarque + T.Adicional - recurso);
}

// Prices one leg for a caller that goes through them one at a time. The first call after
// IniciarConexao must be for the first leg, because that leg's fare, line and departure go into
// the search for the connection's discount.
TTarifaTrechoConexao TTarifaAPagar::CalcularTrechoConexao(const TTrechoConexao& Trecho, TDateTime DataOperacao)
{
    TTarifaTrechoConexao r;
    const TTrechoTarifa proprio{Trecho.Embarque, Trecho.Desembarque, Trecho.Embarque, Trecho.Desembarque};
    // The flag is set before searching, so the question is put only once even when it brings no
    // discount. The percentage is copied out at once, because the leg's own search below reuses
    // the same FDesconto.
    if (!FConexaoBuscada && FConexao_Id > 0) {
        FConexaoBuscada = true;
        // The connection's own discount, asked once for the whole journey; the fare it works on is
        // the first leg's.
        const Tarifa& primeira = BuscarTarifa(Trecho.Linha_Codigo, Trecho.Categoria_Codigo, proprio, DataOperacao);
        BuscarDescontoEfetivo(Trecho.Linha_Codigo, Trecho.Sentido, Trecho.DataHoraSaida, FConexaoTrecho, true,
                              DataOperacao, Trecho.DataViagem, primeira);
        if (FDesconto->Efetivo().Percentagem > Currency())
            FPercentagemConexao = FDesconto->Efetivo().Percentagem;
    }
    r.Trecho = proprio;
    VerificarRecursoLinha(Trecho.Linha_Codigo, Trecho.Sentido, r.Trecho);
    const Tarifa& t = BuscarTarifa(Trecho.Linha_Codigo, Trecho.Categoria_Codigo, r.Trecho, DataOperacao);
    r.Encontrada = t.Encontrada;
    // Without a fare only the message and the stretch are returned, and no discount is searched
    // for.
    if (!r.Encontrada) {
        r.MsgErro = t.MsgErro;
        return r;
    }
    // A leg gets either the connection's percentage or its own rule, never both. In the first case
    // the rule stays empty and PrecoTrechoConexao does not read it.
    const bool conexao = Trecho.EmiteDescto && FPercentagemConexao > Currency();
    TKyDescontoRegra regra;
    if (!conexao) {
        BuscarDescontoEfetivo(Trecho.Linha_Codigo, Trecho.Sentido, Trecho.DataHoraSaida, r.Trecho, false, DataOperacao,
                              Trecho.DataViagem, t);
        regra = FDesconto->Efetivo();
    }
    r.Tarifa = PrecoTrechoConexao(t, conexao, FPercentagemConexao, regra);
    return r;
}

// Builds the promotional text: a range when TarifaMax is above Tarifa, otherwise a single amount,
// then the validity and the discounted seats. It does not look at TarifaPromocional, so that
// choice is the caller's.
QString TTarifaAPagar::MensagemPromocional(const TTarifaAPagarResultado& Resultado)
{
    // All values go into one arg call, so a percent mark followed by a digit inside the validity
    // message is not taken for a placeholder.
    QString texto =
        Resultado.TarifaMax > Resultado.Tarifa
            ? QStringLiteral("Tarifa promocional R$ %1 até %2.\r\r%3")
                  .arg(Valor(Resultado.Tarifa), Valor(Resultado.TarifaMax), Resultado.TarifaPromocionalMsgVigencia)
            : QStringLiteral("Tarifa promocional R$ %1.\r\r%2")
                  .arg(Valor(Resultado.Tarifa), Resultado.TarifaPromocionalMsgVigencia);
    // Puts the validity part in a paragraph of its own; the word must match exactly, accent and
    // capital included.
    texto.replace(QStringLiteral("Vigência"), QStringLiteral("\r\n\r\nVigência"));
    if (!Resultado.ListaDescontoPoltrona.isEmpty()) {
        QString lista = Resultado.ListaDescontoPoltrona;
        // Turns 03=95.00&10.00;04=90.00&15.00 into "03 = R$ 95.00 (10.00%)" and "04 = R$ 90.00
        // (15.00%)" on separate lines. A semicolon stands only between entries, so the closing
        // mark of the last one is added separately below.
        lista.replace(QLatin1Char('='), QStringLiteral(" = R$ "))
            .replace(QLatin1Char('&'), QStringLiteral(" ("))
            .replace(QLatin1Char(';'), QStringLiteral("%)\r\n"));
        if (texto.contains(QStringLiteral("Vigência")))
            texto += QStringLiteral("\r\n\r\n");
        texto += QStringLiteral("Poltronas com desconto:") + QStringLiteral("\r\n") + lista + QStringLiteral("%)");
    }
    return texto;
}
