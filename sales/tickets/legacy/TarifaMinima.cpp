/*
 * Refuses a ticket whose fare, less the discounts already recorded for it, falls below the minimum
 * worked out for its departure. The line's fare is looked up first, as the discount search takes
 * it as input; the discounts found are then deducted in turn, each from what the former left, and
 * the result is compared with the ticket. Passing is silent, while a failed fare lookup or too low
 * a fare raises an error.
 */
#include "TarifaMinima.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "KyTarifaTS.h"

namespace {

const QString STarifaMinima =
    QStringLiteral("A tarifa da passagem %d está menor que o mínimo permitido para este horário.");

// value * percentage / 100 rounded to cents, halves away from zero, without an intermediate rounding.
Currency percentualCentavos(Currency valor, Currency percentual)
{
    // The product of two raw values can outgrow 64 bits, hence __int128. With a Scale of 10000,
    // 15% of 35.50 is 355000 * 150000 / 100000000 = 532.5 cents, which becomes 533, or 5.33.
    const __int128 produto = __int128(valor.raw()) * percentual.raw();
    constexpr __int128 unidade = __int128(Currency::Scale) * 100 * 100;
    // Division truncates toward zero, so half a unit is added first, and a negative product is
    // negated before and after to round the same way.
    const __int128 meio = unidade / 2;
    const __int128 centavos = produto >= 0 ? (produto + meio) / unidade : -((-produto + meio) / unidade);
    return Currency::fromRaw(std::int64_t(centavos * 100));
}

} // namespace

void VerificarTarifaMinima(const TTarifaMinima& d)
{
    TKyTarifaTS tarifa;
    if (!tarifa.Busca({.Connection = d.ConexaoTarifa,
                       .Linha = d.Linha_Codigo,
                       .Origem = d.Origem_Codigo,
                       .Destino = d.Destino_Codigo,
                       .Embarque = d.Embarque_Codigo,
                       .Desembarque = d.Desembarque_Codigo,
                       .Categoria = d.Categoria_Codigo,
                       .DataOperacao = d.DataReferencia}))
        RaiseError(tarifa.MsgErro());
    // Taken off first, so the percentages below apply to the fare already reduced.
    const Currency base = tarifa.Tarifa() - tarifa.DescontoRecurso();

    TKyDescontoBusca desconto;
    desconto.Connection = d.ConexaoDesconto;
    desconto.Tipos = d.Tipos;
    desconto.DataViagem = d.DataViagem;
    desconto.DataVenda = d.DataReferencia;
    desconto.Linha_Codigo = d.Linha_Codigo;
    desconto.DataSaida = d.DataHoraSaida.datePart();
    desconto.HoraSaida = d.DataHoraSaida.timePart();
    desconto.Horario_Sentido = d.Sentido;
    desconto.Origem_Codigo = d.Origem_Codigo;
    desconto.Destino_Codigo = d.Destino_Codigo;
    desconto.Embarque_Codigo = d.Embarque_Codigo;
    desconto.Desembarque_Codigo = d.Desembarque_Codigo;
    desconto.Agencia_Codigo = d.Agencia_Codigo;
    desconto.Funcionario_Id = d.Funcionario_Id;
    desconto.TipoVeiculo_Id = d.TipoVeiculo_Id;
    desconto.Poltrona = d.Poltrona;
    desconto.Tarifa = base;
    desconto.Bilhete().Empresa = d.Bilhete_Empresa;
    desconto.Bilhete().Modelo = d.Bilhete_Modelo;
    desconto.Bilhete().Serie = d.Bilhete_Serie;
    desconto.Bilhete().Numero = d.Bilhete_Numero;
    desconto.TipoAproveitamento = d.TipoAproveitamento;
    desconto.Buscar();

    Currency minimo = base;
    // A fixed effective amount wins over the effective percentage; the two are not added up.
    minimo -= desconto.Efetivo().ValorTarifa > Currency() ? desconto.Efetivo().ValorTarifa
                                                          : percentualCentavos(minimo, desconto.Efetivo().Percentagem);
    // Just one of the three applies. From 90.00, half fare gives 45.00, an authorised 20.00 gives
    // 70.00, and otherwise a limit of 5% gives 85.50.
    if (d.MeiaTarifa)
        minimo = (minimo / 2).rounded(2);
    else if (desconto.Autorizado() > Currency())
        minimo -= desconto.Autorizado();
    else
        minimo -= percentualCentavos(minimo, desconto.Limite().Percentagem);

    // Rows of type "Autorizado" stay out of the sum, and a ticket without rows gives 0.
    const Currency concedidos = KyScalar(*d.ConexaoBilhete, QStringLiteral(R"(
        SELECT IFNULL(SUM(ValorDesconto), 0)
          FROM RoDaz.DescontoItem
         WHERE Empresa = :Empresa
           AND Modelo = :Modelo
           AND Serie = :Serie
           AND Bilhete = :Bilhete
           AND Tipo <> 'Autorizado')"),
                                         {{"Empresa", d.Chave.Codigo},
                                          {"Modelo", d.Chave.Modelo.trimmed()},
                                          {"Serie", d.Chave.Serie.trimmed()},
                                          {"Bilhete", d.Chave.Bilhete}})
                                    .toCurrency();
    // Equality passes: with a minimum of 85.50 and a fare of 100.00, discounts of 14.50 are
    // accepted and 14.51 raises the error.
    if (minimo > d.Tarifa - concedidos)
        RaiseErrorFmt(STarifaMinima, {d.Bilhete_Numero});
}
