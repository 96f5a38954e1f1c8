/*
 * Looks up what discount a sale may have by calling stored procedures and reading the result
 * tables that bear their names. TKyDescontoBusca does it for one sale. The two list functions
 * first write their requests to Proc_ConsDescontoPedidos, call the list procedure and sort its
 * rows back by request number. Buscar empties its results, asks for the kinds in Tipos one after
 * another and reads the authorised discount from ordinary tables, comparing it part by part with
 * the sale. Each result table has to be read before the next search of the same sort replaces its
 * content.
 */
#include "KyDescontoTS.h"

#include "Exception.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"

#include <cmath>
#include <limits>

namespace {

const QString SAutorizadoNaoConfirmado = QStringLiteral("O desconto autorizado não foi confirmado.");
// The first %s takes the part of the sale that differs and the second the authorised value, so a
// line mismatch could read "Passagem com desconto autorizado para a linha 0123."
const QString SAutorizadoPara = QStringLiteral("Passagem com desconto autorizado para %s %s.");

// A date or time of the search as text; an undefined one as the empty text.
QString textoData(TDateTime v)
{
    // The empty text can't equal a formatted date, so consultarAutorizado treats an undefined sale
    // date as a mismatch and no NaN reaches DateToStr.
    return TKyDescontoBusca::Definida(v) ? DateToStr(v) : QString();
}

QString textoHora(TDateTime v)
{
    // Only the time of day is formatted, so a date carried in the same value has no effect on the
    // comparison. An undefined time gives the empty text and so differs from any authorised hour.
    return TKyDescontoBusca::Definida(v) ? TimeToStr(v.timePart()) : QString();
}

QString nomeTipo(TKyDescontoTipo tipo)
{
    // Every kind other than dtLimite becomes "Efetivo", dtAutorizado included, so the list
    // functions should be called only with the effective or limit kind.
    return tipo == dtLimite ? QStringLiteral("Limite") : QStringLiteral("Efetivo");
}

// The requests of a list in Proc_ConsDescontoPedidos, numbered by their place in it.
void enviarPedidos(SqlConnection& c, TKyDescontoTipo tipo, const std::vector<TKyDescontoPedido>& pedidos)
{
    // This call has to stay ahead of the inserts below, which go into the table of the same name.
    KyExecSQL(c, QStringLiteral("CALL Proc_ConsDescontoPedidos()"));
    KyMultiInsert linhas(c, QStringLiteral(R"(
        INSERT INTO Proc_ConsDescontoPedidos (Pedido, Desconto_Tipo, DataVenda, DataViagem, Linha_Codigo, DataSaida,
                                              HoraSaida, Horario_Sentido, Origem_Codigo, Destino_Codigo, Embarque_Codigo,
                                              Desembarque_Codigo, Agencia_Codigo, TipoVeiculo_Id, Funcionario_Id,
                                              Poltrona, Tarifa, ExclusivoWEB, ExclusivoConexao, TarifaParcial,
                                              TipoAproveitamento))"),
                         {},
                         // Codes, dates and fares of the program's own rows, hundreds at a time: as
                         // literals the server takes them several times faster than as markers.
                         {.literals = true});
    // One shared NULL for the optional values. It carries no type of its own, which is why the
    // values that may be NULL are sent below together with a field type.
    const Variant nulo = Variant::null();
    const QString nome = nomeTipo(tipo);
    for (std::size_t i = 0; i < pedidos.size(); ++i) {
        const TKyDescontoPedido& p = pedidos[i];
        // As one search sends them: a departure missing a part sends none of them.
        const bool comSaida = TKyDescontoBusca::Definida(p.DataSaida) && !p.DataSaida.isZero()
                              && TKyDescontoBusca::Definida(p.HoraSaida) && !p.Horario_Sentido.isEmpty();
        // The values are matched to the column list above by position alone, so a column added or
        // moved there must be added or moved here too. The first value is the request's index from
        // 0, which both list functions later use to find the place of each answer. ExclusivoWEB is
        // sent as 0 for every request, as in the single search.
        linhas.Add({int(i),
                    nome,
                    {Variant(p.DataVenda), ftDate},
                    {TKyDescontoBusca::Definida(p.DataViagem) && !p.DataViagem.isZero() ? Variant(p.DataViagem) : nulo,
                     ftDate},
                    p.Linha_Codigo,
                    {comSaida ? Variant(p.DataSaida) : nulo, ftDate},
                    {comSaida ? Variant(p.HoraSaida.timePart()) : nulo, ftTime},
                    {comSaida ? Variant(p.Horario_Sentido) : nulo, ftString},
                    p.Origem_Codigo,
                    p.Destino_Codigo,
                    p.Embarque_Codigo,
                    p.Desembarque_Codigo,
                    p.Agencia_Codigo,
                    p.TipoVeiculo_Id,
                    p.Funcionario_Id,
                    {p.Poltrona > 0 ? Variant(p.Poltrona) : nulo, ftInteger},
                    p.Tarifa,
                    0,
                    p.ExclusivoConexao ? 1 : 0,
                    p.TarifaParcial ? 1 : 0,
                    p.TipoAproveitamento});
    }
    // Has to come before the caller runs its list procedure, which works on the rows gathered
    // here.
    linhas.Send();
}

} // namespace

// Marks the three optional dates as not set, so that a field left alone is sent as NULL. DataVenda
// gets no such mark and is sent as it stands, so the caller must fill it.
TKyDescontoPedido::TKyDescontoPedido()
    : DataViagem(TKyDescontoBusca::Indefinida()), DataSaida(TKyDescontoBusca::Indefinida()),
      HoraSaida(TKyDescontoBusca::Indefinida())
{
}

std::vector<TKyDescontoRegra> KyBuscarRegrasDesconto(SqlConnection& Connection, TKyDescontoTipo Tipo,
                                                     const std::vector<TKyDescontoPedido>& Pedidos)
{
    // Sized to the whole list before anything is read: a request that gets no row keeps the empty
    // rule built by its constructor, and the result lines up with Pedidos by index.
    std::vector<TKyDescontoRegra> regras(Pedidos.size());
    // With no requests there would be no rows to insert, so the server isn't called at all.
    if (Pedidos.empty())
        return regras;
    enviarPedidos(Connection, Tipo, Pedidos);
    KyExecSQL(Connection, QStringLiteral("CALL Proc_ConsDescontoLista()"));
    auto q = KyOpenQuery(Connection, QStringLiteral(R"(
        SELECT Pedido, Desconto_Id, Desconto_Descricao, Desconto_Percentagem, Desconto_TipoTarifa, Desconto_MsgPassagem,
               Desconto_MsgVigencia, Desconto_ValorLiquido, Desconto_ValorCheio, Desconto_ValorTarifa,
               Desconto_Progressivo, Desconto_VendaCasada
          FROM Proc_ConsDescontoLista)"));
    for (; !q->Eof(); q->Next()) {
        // The number written by enviarPedidos comes back here. With three requests, a row with
        // Pedido 2 fills regras[2], and a row with Pedido 3 or -1 is skipped because it would fall
        // outside the vector.
        const int pedido = q->FieldByName("Pedido").AsInteger();
        // A rule for combined sales does not apply to a sale on its own.
        if (pedido < 0 || std::size_t(pedido) >= regras.size()
            || q->FieldByName("Desconto_VendaCasada").AsInteger() != 0)
            continue;
        // All fields are assigned, so if a request had two rows the later one would replace the
        // earlier one completely.
        TKyDescontoRegra& regra = regras[std::size_t(pedido)];
        regra.Id = q->FieldByName("Desconto_Id").AsInteger();
        regra.Descricao = q->FieldByName("Desconto_Descricao").AsString();
        regra.Percentagem = q->FieldByName("Desconto_Percentagem").AsCurrency();
        regra.TipoTarifa = q->FieldByName("Desconto_TipoTarifa").AsString();
        regra.MsgPassagem = q->FieldByName("Desconto_MsgPassagem").AsString();
        regra.MsgVigencia = q->FieldByName("Desconto_MsgVigencia").AsString();
        regra.ValorLiquido = q->FieldByName("Desconto_ValorLiquido").AsCurrency();
        regra.ValorCheio = q->FieldByName("Desconto_ValorCheio").AsCurrency();
        regra.ValorTarifa = q->FieldByName("Desconto_ValorTarifa").AsCurrency();
        regra.Progressivo = q->FieldByName("Desconto_Progressivo").AsInteger();
    }
    return regras;
}

std::vector<std::vector<TKyDescontoPoltrona>> KyBuscarDescontosPoltrona(SqlConnection& Connection, TKyDescontoTipo Tipo,
                                                                        const std::vector<TKyDescontoPedido>& Pedidos)
{
    // One inner list for each request, left empty when no seat is discounted, so the caller can
    // index the result by request without a check for missing entries.
    std::vector<std::vector<TKyDescontoPoltrona>> poltronas(Pedidos.size());
    if (Pedidos.empty())
        return poltronas;
    enviarPedidos(Connection, Tipo, Pedidos);
    KyExecSQL(Connection, QStringLiteral("CALL Proc_ConsDescontoPoltronaLista()"));
    auto q = KyOpenQuery(Connection, QStringLiteral(R"(
        SELECT Pedido, Desconto_Id, Desconto_TipoTarifa, Desconto_Poltrona, Desconto_Percentagem
          FROM Proc_ConsDescontoPoltronaLista
         ORDER BY Ordem)"));
    // Rows of different requests may be mixed in the result. Appending each one to its own request
    // keeps the order of Ordem within that request.
    for (; !q->Eof(); q->Next()) {
        const int pedido = q->FieldByName("Pedido").AsInteger();
        if (pedido < 0 || std::size_t(pedido) >= poltronas.size())
            continue;
        // The braces fill TKyDescontoPoltrona in the order its fields are declared, so reordering
        // that struct means reordering these reads.
        poltronas[std::size_t(pedido)].push_back(
            {q->FieldByName("Desconto_Id").AsInteger(), q->FieldByName("Desconto_TipoTarifa").AsString(),
             q->FieldByName("Desconto_Poltrona").AsInteger(), q->FieldByName("Desconto_Percentagem").AsCurrency()});
    }
    return poltronas;
}

// Also run by the constructor, so a new rule and a cleared one are the same. Readers can take the
// fields without asking first whether a rule was found.
void TKyDescontoRegra::Limpar()
{
    Id = 0;
    Descricao.clear();
    Percentagem = Currency();
    TipoTarifa = QStringLiteral("Cheia");
    MsgPassagem.clear();
    MsgVigencia.clear();
    ValorLiquido = ValorCheio = ValorTarifa = Currency();
    Progressivo = 0;
}

// The optional dates start as NaN so that one never set can be told from one set to 0. The ticket
// and both rules exist from the start, so Bilhete, Efetivo and Limite can dereference their
// pointers without a test.
TKyDescontoBusca::TKyDescontoBusca()
    : DataViagem(Indefinida()), DataSaida(Indefinida()), HoraSaida(Indefinida()),
      FBilhete(std::make_unique<TKyDescontoBilhete>()), FEfetivo(std::make_unique<TKyDescontoRegra>()),
      FLimite(std::make_unique<TKyDescontoRegra>())
{
}

TKyDescontoBusca::~TKyDescontoBusca() = default;

// NaN is unequal to everything, itself included, so comparing a date with Indefinida() would never
// match. Test with this method instead.
bool TKyDescontoBusca::Definida(TDateTime Valor)
{
    return !std::isnan(Valor.value());
}

TDateTime TKyDescontoBusca::Indefinida()
{
    return TDateTime(std::numeric_limits<double>::quiet_NaN());
}

// All three results are emptied before the first query, including kinds not in Tipos, so nothing
// from an earlier sale can survive. The authorised discount comes last: when it is refused by an
// exception, the rules already read stay available.
bool TKyDescontoBusca::Buscar()
{
    FEfetivo->Limpar();
    FLimite->Limpar();
    FAutorizado = Currency();
    if (Tipos.contains(dtEfetivo))
        consultarRegra(QStringLiteral("Efetivo"), *FEfetivo);
    if (Tipos.contains(dtLimite))
        consultarRegra(QStringLiteral("Limite"), *FLimite);
    if (Tipos.contains(dtAutorizado))
        consultarAutorizado();
    // A fixed fare counts only for the effective rule. An effective rule with percentage 0 and
    // ValorTarifa 50 gives true, while a limit rule with the same values gives false on its own.
    return FEfetivo->Percentagem > Currency() || FLimite->Percentagem > Currency() || FAutorizado > Currency()
           || FEfetivo->ValorTarifa > Currency();
}

void TKyDescontoBusca::consultarRegra(const QString& tipo, TKyDescontoRegra& regra)
{
    // Emptied first because the method returns early when there is no row or the rule is for
    // combined sales, and the caller must then see the empty rule.
    regra.Limpar();
    // A departure is one date, time and direction together: a part missing sends none of them.
    const bool comSaida =
        Definida(DataSaida) && !DataSaida.isZero() && Definida(HoraSaida) && !Horario_Sentido.isEmpty();
    const Variant nulo = Variant::null();
    KyExecSQL(RequireConnection(Connection), QStringLiteral(R"(
        CALL Proc_ConsDesconto(:Desconto_Tipo, :DataVenda, :DataViagem, :Linha_Codigo, :DataSaida, :HoraSaida,
                               :Horario_Sentido, :Origem_Codigo, :Destino_Codigo, :Embarque_Codigo, :Desembarque_Codigo,
                               :Agencia_Codigo, :TipoVeiculo_Id, :Funcionario_Id, :Poltrona, :Tarifa, :ExclusivoWEB,
                               :ExclusivoConexao, :TarifaParcial, :TipoAproveitamento))"),
              {{"Desconto_Tipo", tipo},
               {"DataVenda", DataVenda, ftDate},
               {"DataViagem", Definida(DataViagem) && !DataViagem.isZero() ? Variant(DataViagem) : nulo, ftDate},
               {"Linha_Codigo", Linha_Codigo},
               {"DataSaida", comSaida ? Variant(DataSaida) : nulo, ftDate},
               {"HoraSaida", comSaida ? Variant(HoraSaida.timePart()) : nulo, ftTime},
               {"Horario_Sentido", comSaida ? Variant(Horario_Sentido) : nulo, ftString},
               {"Origem_Codigo", Origem_Codigo},
               {"Destino_Codigo", Destino_Codigo},
               {"Embarque_Codigo", Embarque_Codigo},
               {"Desembarque_Codigo", Desembarque_Codigo},
               {"Agencia_Codigo", Agencia_Codigo},
               {"TipoVeiculo_Id", TipoVeiculo_Id},
               {"Funcionario_Id", Funcionario_Id},
               {"Poltrona", Poltrona > 0 ? Variant(Poltrona) : nulo, ftInteger},
               {"Tarifa", Tarifa},
               {"ExclusivoWEB", 0},
               {"ExclusivoConexao", ExclusivoConexao ? 1 : 0},
               {"TarifaParcial", TarifaParcial ? 1 : 0},
               {"TipoAproveitamento", TipoAproveitamento}});

    // Both kinds share this result table, so the row is copied into regra before Buscar calls the
    // procedure for the next kind.
    auto q = KyOpenQuery(RequireConnection(Connection), QStringLiteral(R"(
        SELECT Desconto_Id, Desconto_Descricao, Desconto_Percentagem, Desconto_TipoTarifa, Desconto_MsgPassagem,
               Desconto_MsgVigencia, Desconto_ValorLiquido, Desconto_ValorCheio, Desconto_ValorTarifa,
               Desconto_Progressivo, Desconto_VendaCasada
          FROM Proc_ConsDesconto)"));
    // A rule for combined sales does not apply to a sale on its own.
    if (q->IsEmpty() || q->FieldByName("Desconto_VendaCasada").AsInteger() != 0)
        return;
    regra.Id = q->FieldByName("Desconto_Id").AsInteger();
    regra.Descricao = q->FieldByName("Desconto_Descricao").AsString();
    regra.Percentagem = q->FieldByName("Desconto_Percentagem").AsCurrency();
    regra.TipoTarifa = q->FieldByName("Desconto_TipoTarifa").AsString();
    regra.MsgPassagem = q->FieldByName("Desconto_MsgPassagem").AsString();
    regra.MsgVigencia = q->FieldByName("Desconto_MsgVigencia").AsString();
    regra.ValorLiquido = q->FieldByName("Desconto_ValorLiquido").AsCurrency();
    regra.ValorCheio = q->FieldByName("Desconto_ValorCheio").AsCurrency();
    regra.ValorTarifa = q->FieldByName("Desconto_ValorTarifa").AsCurrency();
    regra.Progressivo = q->FieldByName("Desconto_Progressivo").AsInteger();
}

// Leaves FAutorizado at 0 when the ticket has no authorisation, and raises when there is one that
// isn't confirmed or was given for a different sale. The parts are compared in turn, so the
// message names the first one that differs.
void TKyDescontoBusca::consultarAutorizado()
{
    // Cancelled authorisations are left out and the lowest Id wins when several remain. The stops,
    // trip and line are joined with LEFT JOIN, so an authorisation that lacks one of them is still
    // found and goes through the checks below.
    auto q = KyOpenQuery(RequireConnection(Connection), QStringLiteral(R"(
        SELECT DescontoAutorizado.Confirmado,
               Solicitante.Codigo AS Agencia_Codigo,
               DescontoAutorizado.ValorDescontoAutorizado,
               Origem.Codigo AS Origem_Codigo,
               Destino.Codigo AS Destino_Codigo,
               Embarque.Codigo AS Embarque_Codigo,
               Desembarque.Codigo AS Desembarque_Codigo,
               DescontoAutorizado.Viagem_Id,
               Linha.Codigo AS Linha_Codigo,
               Viagem.DataSaida,
               IFNULL(Viagem.HoraSaida, Horario.HoraSaida) AS HoraSaida
          FROM DescontoAutorizado
          JOIN ProdutoIndividual ON ProdutoIndividual.Id = DescontoAutorizado.ProdutoIndividual_Id
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
          LEFT JOIN Seccionamento AS Solicitante ON Solicitante.Id = DescontoAutorizado.Seccionamento_Id_Solicitante
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = DescontoAutorizado.Seccionamento_Id_Origem
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = DescontoAutorizado.Seccionamento_Id_Destino
          LEFT JOIN Seccionamento AS Embarque ON Embarque.Id = DescontoAutorizado.Seccionamento_Id_Embarque
          LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Id = DescontoAutorizado.Seccionamento_Id_Desembarque
          LEFT JOIN Viagem ON Viagem.Id = DescontoAutorizado.Viagem_Id
          LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id
          LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE DescontoAutorizado.DataCancelamento IS NULL
           AND ProdutoIndividual.Numero = :Numero
           AND PessoaEmpresa.Codigo = :Empresa
           AND ModeloImpresso.Codigo = :Modelo
           AND SerieImpresso.Codigo = :Serie
         ORDER BY DescontoAutorizado.Id
         LIMIT 1)"),
                         {{"Numero", FBilhete->Numero},
                          {"Empresa", FBilhete->Empresa.trimmed()},
                          {"Modelo", FBilhete->Modelo.trimmed()},
                          {"Serie", FBilhete->Serie.trimmed()}});
    if (q->IsEmpty())
        return;
    const auto texto = [&](const char* nome) { return q->FieldByName(nome).AsString(); };
    const auto recusar = [](const char* onde, const QString& valor) {
        RaiseErrorFmt(SAutorizadoPara, {QString::fromUtf8(onde), valor});
    };
    if (q->FieldByName("Confirmado").AsInteger() == 0)
        RaiseError(SAutorizadoNaoConfirmado);
    // The codes are compared exactly, so a difference in case or in leading zeros, such as "12"
    // against "012", is a refusal.
    if (texto("Agencia_Codigo") != Agencia_Codigo)
        recusar("a agência", texto("Agencia_Codigo"));
    // An authorisation without a trip isn't tied to a line or departure, so those three checks
    // apply only when Viagem_Id is filled.
    if (!q->FieldByName("Viagem_Id").IsNull()) {
        if (texto("Linha_Codigo") != Linha_Codigo)
            recusar("a linha", texto("Linha_Codigo"));
        // Compared as formatted text, so the dates need only agree as far as the text shows them,
        // and an undefined sale date fails.
        const TDateTime saida = q->FieldByName("DataSaida").AsDateTime();
        if (DateToStr(saida) != textoData(DataSaida))
            recusar("saída em", DateToStr(saida));
        const TDateTime hora = q->FieldByName("HoraSaida").AsDateTime();
        if (TimeToStr(hora.timePart()) != textoHora(HoraSaida))
            recusar("saída às", FormatDateTime(QStringLiteral("hh:nn"), hora));
    }
    if (texto("Origem_Codigo") != Origem_Codigo)
        recusar("origem em", texto("Origem_Codigo"));
    if (texto("Destino_Codigo") != Destino_Codigo)
        recusar("destino em", texto("Destino_Codigo"));
    if (texto("Embarque_Codigo") != Embarque_Codigo)
        recusar("embarque em", texto("Embarque_Codigo"));
    if (texto("Desembarque_Codigo") != Desembarque_Codigo)
        recusar("desembarque em", texto("Desembarque_Codigo"));
    // Reached only when every comparison has passed, so a refusal leaves the 0 set by Buscar. The
    // value is brought to two decimals here.
    FAutorizado = q->FieldByName("ValorDescontoAutorizado").AsCurrency().rounded(2);
}
