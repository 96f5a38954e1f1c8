/*
 * Prices a described sale for one vehicle category and finds the seat discounts that apply to it.
 * CalcularTarifaCategoria asks the fare engine first, then searches the effective discount from
 * that fare, adds up the totals, and finally calls ConsultarDescontosPoltrona to price each
 * discounted seat. The order matters: the effective rule found on the way decides whether the seat
 * percentages are compounded with it. The caller's connection goes through every database step,
 * and failures of the fare engine leave as exceptions with no partial result.
 */
#include "ConsultasPreco.h"

#include "DataModule.h"
#include "KyDescontoTS.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyTarifaTS.h"
#include "uRegistros.h"

std::vector<TDescontoPoltrona> ConsultarDescontosPoltrona(SqlConnection& Conexao, const TVendaDesconto& Venda,
                                                          bool Progressivo, Currency PercentualEfetivo)
{
    const Variant nulo = Variant::null();
    // The routine takes its optional values as NULL: a zero trip or departure date and an empty
    // time are turned into it here. The dates lose their time part, since they are bound as plain
    // dates.
    KyExecSQL(Conexao, QStringLiteral(R"(
        CALL Proc_ConsDescontoPoltrona(:Desconto_Tipo, :DataVenda, :DataViagem, :Linha_Codigo, :DataSaida, :HoraSaida,
                                       :Horario_Sentido, :Origem_Codigo, :Destino_Codigo, :Embarque_Codigo,
                                       :Desembarque_Codigo, :Agencia_Codigo, :TipoVeiculo_Id, :Funcionario_Id, 0))"),
              {{"Desconto_Tipo", QStringLiteral("Efetivo")},
               {"DataVenda", Variant(Venda.DataVenda.datePart()), ftDate},
               {"DataViagem", Venda.DataViagem.isZero() ? nulo : Variant(Venda.DataViagem.datePart()), ftDate},
               {"Linha_Codigo", Venda.Linha_Codigo},
               {"DataSaida", Venda.DataSaida.isZero() ? nulo : Variant(Venda.DataSaida.datePart()), ftDate},
               {"HoraSaida", Venda.HoraSaida.isEmpty() ? nulo : Variant(Venda.HoraSaida), ftString},
               {"Horario_Sentido", Venda.Sentido},
               {"Origem_Codigo", Venda.Origem_Codigo},
               {"Destino_Codigo", Venda.Destino_Codigo},
               {"Embarque_Codigo", Venda.Embarque_Codigo},
               {"Desembarque_Codigo", Venda.Desembarque_Codigo},
               {"Agencia_Codigo", Venda.Agencia_Codigo},
               {"TipoVeiculo_Id", Venda.TipoVeiculo_Id},
               {"Funcionario_Id", Venda.Funcionario_Id}});
    // The rows of the call are read from a table with the routine's own name, so this must follow
    // the call at once and on the same connection.
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT Desconto_Id, Desconto_Poltrona, Desconto_Percentagem"
                                                 " FROM Proc_ConsDescontoPoltrona ORDER BY Ordem"));
    std::vector<TDescontoPoltrona> r;
    for (; !q->Eof(); q->Next()) {
        TDescontoPoltrona d{q->FieldAt(0).AsInteger(), q->FieldAt(1).AsString(), q->FieldAt(2).AsCurrency()};
        // A progressive rule with a zero percentage has nothing to compound, so the seat's
        // percentage then stays as the routine gave it.
        if (Progressivo && PercentualEfetivo > Currency())
            d.Percentual = TDM::CalcularDescontoProgressivo(PercentualEfetivo, d.Percentual);
        r.push_back(d);
    }
    return r;
}

TTarifaCategoria CalcularTarifaCategoria(SqlConnection& Conexao, const TParametrosTarifa& P, const QString& Categoria,
                                         const QString& CategoriaPadrao)
{
    const TVendaDesconto& v = P.Venda;
    TTarifaCategoria r;
    r.Categoria = Categoria;
    r.Padrao = Categoria.isEmpty() || Categoria == CategoriaPadrao;
    // Boarding and alighting are optional: the fare engine then prices from the origin to the
    // destination, where the passenger boards and alights.
    const TDateTime operacao =
        !v.DataViagem.isZero() && DM->VendaPorDataViagemVigencia(v.DataViagem) ? v.DataViagem : v.DataVenda;
    TKyTarifaTS tarifa;
    // The category reaches the engine as a vehicle type id, with the category field left empty; an
    // empty category falls back to the sale's own type.
    if (!tarifa.Busca({.Connection = &Conexao,
                       .Linha = v.Linha_Codigo,
                       .Origem = v.Origem_Codigo,
                       .Destino = v.Destino_Codigo,
                       .Embarque = v.Embarque_Codigo.isEmpty() ? v.Origem_Codigo : v.Embarque_Codigo,
                       .Desembarque = v.Desembarque_Codigo.isEmpty() ? v.Destino_Codigo : v.Desembarque_Codigo,
                       .Categoria = QString(),
                       .TipoVeiculo = Categoria.isEmpty() ? v.TipoVeiculo_Id : DM->TipoVeiculo_Id(Categoria),
                       .DataOperacao = operacao,
                       .BuscarLinhaEstadual = true,
                       .BuscarAdicionalLista = P.ListarAdicional}))
        RaiseError(tarifa.MsgErro());
    r.KmTotal = tarifa.KmTotal();
    r.KmRecurso = tarifa.KmRecurso() > Currency() ? tarifa.KmRecurso() : Currency();
    // Kept apart because r.Tarifa may be replaced by the effective discount below, while the seats
    // are priced from the fare before it.
    const Currency antesDoEfetivo = tarifa.Tarifa();
    r.Tarifa = tarifa.Tarifa();
    r.Seguro = tarifa.Seguro();
    r.Adicional = tarifa.Adicional();
    r.TaxaEmbarque = P.TaxaEmbarque ? tarifa.TaxaEmbarque() : Currency();
    r.DescontoRecurso = tarifa.DescontoRecurso();
    bool progressivo = false;
    Currency percentualProgressivo;
    // A stretch with resource kilometres skips this block: the effective discount and its rule id
    // stay at zero, and the seat percentages are not compounded.
    if (tarifa.KmRecurso() == Currency()) {
        TKyDescontoBusca d;
        d.Connection = &Conexao;
        d.Tipos = {dtEfetivo};
        d.DataVenda = operacao;
        if (!v.DataViagem.isZero())
            d.DataViagem = v.DataViagem;
        d.Linha_Codigo = v.Linha_Codigo;
        d.Horario_Sentido = v.Sentido;
        d.DataSaida = v.DataSaida;
        if (!v.HoraSaida.isEmpty())
            d.HoraSaida = TDateTime::fromQTime(QTime::fromString(v.HoraSaida, QStringLiteral("hh:mm:ss")));
        d.Origem_Codigo = v.Origem_Codigo;
        d.Destino_Codigo = v.Destino_Codigo;
        d.Embarque_Codigo = v.Embarque_Codigo;
        d.Desembarque_Codigo = v.Desembarque_Codigo;
        d.Agencia_Codigo = v.Agencia_Codigo;
        d.TipoVeiculo_Id = tarifa.TipoVeiculo();
        d.Funcionario_Id = v.Funcionario_Id;
        d.Poltrona = P.Poltrona;
        d.Tarifa = tarifa.Tarifa() - tarifa.DescontoRecurso();
        d.Buscar();
        const TKyDescontoRegra& regra = d.Efetivo();
        // Copied out of the block because regra belongs to the search object, which ends with it,
        // and the seat query further down needs both values.
        progressivo = regra.Progressivo == 1;
        percentualProgressivo = regra.Percentagem;
        r.DescontoEfetivoID = regra.Id;
        TDesctoProgressivo calculo;
        calculo.Tarifa = tarifa.Tarifa().rounded(2);
        calculo.DescRecurso = tarifa.DescontoRecurso().rounded(2);
        calculo.DescEfetivo = Currency();
        // An empty fare type means that no rule was found; the discount then stays zero and the
        // fare is merely rounded to two decimals.
        if (!regra.TipoTarifa.isEmpty()) {
            calculo.DesctoEfetivo.TipoTarifa = regra.TipoTarifa;
            calculo.DesctoEfetivo.Percentagem = regra.Percentagem;
            calculo.DesctoEfetivo.ValorTarifa = regra.ValorTarifa;
            calculo.DesctoEfetivo.ValorLiquido = regra.ValorLiquido;
            calculo.DesctoEfetivo.ValorCheio = regra.ValorCheio;
            DM->CalcularDesconto(calculo);
        }
        r.Tarifa = calculo.Tarifa;
        r.DescontoEfetivo = calculo.DescEfetivo;
    }
    // With fare 100, insurance 2, additional 3 and boarding fee 5 the subtotal is 110; an
    // effective discount of 10 and no resource discount leave a total of 100.
    r.SubTotal = r.Tarifa + r.Seguro + r.Adicional + r.TaxaEmbarque;
    r.Total = r.SubTotal - r.DescontoRecurso - r.DescontoEfetivo;
    const QString categoria = Categoria.isEmpty() ? DM->TipoVeiculo_CategoriaZVD(v.TipoVeiculo_Id) : Categoria;
    r.TipoVeiculo = categoria + QLatin1Char(' ') + DM->TipoVeiculo_DescricaoReduzida(categoria);
    if (P.ListarAdicional)
        for (int i = 0; i < tarifa.AdicionalLista().Count(); ++i) {
            const TKyTarifaTSAdicional* a = tarifa.AdicionalLista().GetItem(i);
            r.Adicionais.push_back({a->Descricao, a->Valor});
        }

    // A copy, so that the seat query gets the category's vehicle type without changing the
    // caller's parameters.
    TVendaDesconto poltronas = v;
    poltronas.TipoVeiculo_Id = Categoria.isEmpty() ? v.TipoVeiculo_Id : DM->TipoVeiculo_Id(Categoria);
    const Currency base = antesDoEfetivo - r.DescontoRecurso;
    for (const TDescontoPoltrona& p :
         ConsultarDescontosPoltrona(Conexao, poltronas, progressivo, percentualProgressivo)) {
        // The stored discount keeps its finer decimals, while the seat's total takes it rounded to
        // two: 12.3456 lowers the total by 12.35. The effective discount is not subtracted here,
        // as a progressive one is already inside the seat's percentage.
        const Currency desconto = PercentOf(base, p.Percentual, 4);
        r.Poltronas.push_back({p, desconto, base + r.Seguro + r.Adicional + r.TaxaEmbarque - desconto.rounded(2)});
    }
    return r;
}
