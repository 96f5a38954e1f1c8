/*
 * Works out what a ticket would cost now: the fare of its stretch is searched, a discount rule is
 * sought for it, and fees are added and discounts taken off. ValorComDesconto drives the sequence
 * and gets its fare from Tarifa; the two search engines are created once and reused for each
 * ticket. With FOpcoes.Memoria on, fares, lookups and final values are remembered by key, so
 * tickets alike in all inputs cost one search.
 */
#include "RecalculoTarifa.h"

#include "DataModule.h"
#include "KyDescontoTS.h"
#include "KyNumberFormats.h"
#include "KyTarifaTS.h"
#include "uRegistros.h"

#include <QStringList>

namespace {

QString chaveTrechoRecalculo(const TTrechoRecalculo& t)
{
    // The separator keeps neighbouring parts apart: without it, 12 and 3 would give the same key
    // as 1 and 23. The date is written with eight decimals because the default six significant
    // digits would turn both 45000.31 and 45000.32 into 45000.3.
    return QStringList{
        t.Linha, t.Origem, t.Destino, t.Embarque, t.Desembarque, t.Categoria, QString::number(t.Data.value(), 'f', 8)}
        .join(QChar(0x1f));
}

} // namespace

TRecalculoTarifa::TRecalculoTarifa(TOpcoes Opcoes)
    : FOpcoes(Opcoes), FTarifa(std::make_unique<TKyTarifaTS>()), FDesconto(std::make_unique<TKyDescontoBusca>())
{
    FTarifa->setConnection(FOpcoes.Conexao);
    FDesconto->Connection = FOpcoes.Conexao;
    // The search is limited to this kind because ValorComDesconto reads no other result than
    // Efetivo().
    FDesconto->Tipos = TKyDescontoTipos{dtEfetivo};
}

TRecalculoTarifa::~TRecalculoTarifa() = default;

// Copy the result before calling again: without Memoria the reference is to FUltima, which the
// next call overwrites.
const TTarifaRecalculada& TRecalculoTarifa::Tarifa(const TTrechoRecalculo& t)
{
    QString chave;
    if (FOpcoes.Memoria) {
        chave = chaveTrechoRecalculo(t);
        const auto achada = FTarifas.constFind(chave);
        if (achada != FTarifas.constEnd())
            return *achada;
    }
    // Counts searches made and not calls, as an answer from memory has already returned.
    ++FChamadasTarifa;
    TTarifaRecalculada r;
    r.Encontrada = FTarifa->Busca({.Connection = FOpcoes.Conexao,
                                   .Linha = t.Linha,
                                   .Origem = t.Origem,
                                   .Destino = t.Destino,
                                   .Embarque = t.Embarque,
                                   .Desembarque = t.Desembarque,
                                   .Categoria = t.Categoria,
                                   .DataOperacao = t.Data,
                                   .BuscarLinhaEstadual = FOpcoes.BuscarLinhaEstadual,
                                   .BuscarAdicionalLista = FOpcoes.BuscarAdicionalLista});
    // The engine clears its values before each search, so a stretch without fare reads zeros.
    r.Tarifa = FTarifa->Tarifa();
    r.TaxaEmbarque = FTarifa->TaxaEmbarque();
    r.Seguro = FTarifa->Seguro();
    r.Adicional = FTarifa->Adicional();
    r.DescontoRecurso = FTarifa->DescontoRecurso();
    if (!FOpcoes.Memoria) {
        FUltima = r;
        return FUltima;
    }
    // A stretch without fare is stored too, with Encontrada false, so it is not searched for
    // again.
    return *FTarifas.insert(chave, r);
}

Currency TRecalculoTarifa::ValorComDesconto(const TPassagemRecalculo& p)
{
    const TTarifaRecalculada tarifa = Tarifa(p.Trecho);
    const TDateTime viagem = p.Trecho.Data;

    bool porViagem = false;
    int tipoVeiculo = 0;
    if (FOpcoes.Memoria) {
        const auto v = FVendaPorDataViagem.constFind(viagem.value());
        porViagem = v != FVendaPorDataViagem.constEnd()
                        ? *v
                        : *FVendaPorDataViagem.insert(viagem.value(), DM->VendaPorDataViagemVigencia(viagem));
        const auto t = FTiposVeiculo.constFind(p.Trecho.Categoria);
        tipoVeiculo = t != FTiposVeiculo.constEnd()
                          ? *t
                          : *FTiposVeiculo.insert(p.Trecho.Categoria, DM->TipoVeiculo_Id(p.Trecho.Categoria));
    } else {
        porViagem = DM->VendaPorDataViagemVigencia(viagem);
        tipoVeiculo = DM->TipoVeiculo_Id(p.Trecho.Categoria);
    }
    // From here on venda is the date the discount rules are matched against: the travel date if DM
    // says so for that day, otherwise the ticket's sale date.
    const TDateTime venda = porViagem ? viagem : p.DataVenda;
    // A fare of 100.00 with 10.00 of DescontoRecurso is searched for discounts as 90.00.
    const Currency base = tarifa.Tarifa - tarifa.DescontoRecurso;

    QString chave;
    if (FOpcoes.Memoria) {
        // The stretch's key already contains 0x1f, so this level is joined with another character.
        // TaxaEmbarque, Seguro and Adicional need no place in the key, since the stretch
        // determines them.
        chave = QStringList{chaveTrechoRecalculo(p.Trecho),
                            QString::number(venda.value(), 'f', 8),
                            QString::number(p.DataSaida.value(), 'f', 8),
                            QString::number(p.HoraSaida.value(), 'f', 8),
                            p.Sentido,
                            QString::number(base.raw()),
                            QString::number(tipoVeiculo)}
                    .join(QChar(0x1e));
        const auto achado = FValores.constFind(chave);
        if (achado != FValores.constEnd())
            return *achado;
    }

    ++FChamadasDesconto;
    // The object keeps its fields between tickets, so each criterion must be set before Buscar or
    // the last ticket's value would be used.
    TKyDescontoBusca& d = *FDesconto;
    d.DataVenda = venda;
    d.DataViagem = viagem;
    d.Linha_Codigo = p.Trecho.Linha;
    d.Horario_Sentido = p.Sentido;
    d.DataSaida = p.DataSaida;
    d.HoraSaida = p.HoraSaida;
    d.Origem_Codigo = p.Trecho.Origem;
    d.Destino_Codigo = p.Trecho.Destino;
    d.Embarque_Codigo = p.Trecho.Embarque;
    d.Desembarque_Codigo = p.Trecho.Desembarque;
    d.Tarifa = base;
    d.TipoVeiculo_Id = tipoVeiculo;
    d.Buscar();

    TDesctoProgressivo progressivo;
    progressivo.Tarifa = tarifa.Tarifa.rounded(2);
    progressivo.DescRecurso = tarifa.DescontoRecurso.rounded(2);
    progressivo.DescEfetivo = Currency();
    const TKyDescontoRegra& efetivo = d.Efetivo();
    // Without a rule, CalcularDesconto is skipped and DescEfetivo stays at the zero set above.
    if (!efetivo.TipoTarifa.isEmpty()) {
        progressivo.DesctoEfetivo.TipoTarifa = efetivo.TipoTarifa;
        progressivo.DesctoEfetivo.Percentagem = efetivo.Percentagem;
        progressivo.DesctoEfetivo.ValorTarifa = efetivo.ValorTarifa;
        progressivo.DesctoEfetivo.ValorLiquido = efetivo.ValorLiquido;
        progressivo.DesctoEfetivo.ValorCheio = efetivo.ValorCheio;
        DM->CalcularDesconto(progressivo);
    }
    // With Tarifa 100.00, fee 5.00, insurance 2.00, no Adicional, DescontoRecurso 10.00 and
    // DescEfetivo 9.00 the value is 88.00.
    const Currency valor = progressivo.Tarifa + tarifa.TaxaEmbarque + tarifa.Seguro + tarifa.Adicional
                           - tarifa.DescontoRecurso - progressivo.DescEfetivo;
    if (FOpcoes.Memoria)
        FValores.insert(chave, valor);
    return valor;
}
