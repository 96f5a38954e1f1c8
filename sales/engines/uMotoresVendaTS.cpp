/*
 * Adapts the fare, discount and seat-check engines to the TMotoresVenda interface, so callers need
 * only its query and result structs. Each method builds a fresh engine on the stack, fills it from
 * the query, runs it once and copies out what it found. The adapter has no fields, so nothing
 * carries over from one call to the next. It is reachable only through the registration function
 * at the end, because the class sits in an unnamed namespace.
 */
#include "uMotoresVendaTS.h"

#include "KyDescontoTS.h"
#include "KyTarifaTS.h"
#include "KyVerificaPoltronaTS.h"
#include "uMotoresVenda.h"
#include "uRegistros.h"

namespace {

// Serves both the effective and the limit rule, so a field added to TRegraDesconto has to be
// copied here to reach either.
TRegraDesconto regra(const TKyDescontoRegra& r)
{
    TRegraDesconto d;
    d.Id = r.Id;
    d.Descricao = r.Descricao;
    d.Percentagem = r.Percentagem;
    d.TipoTarifa = r.TipoTarifa;
    d.MsgPassagem = r.MsgPassagem;
    d.ValorLiquido = r.ValorLiquido;
    d.ValorCheio = r.ValorCheio;
    d.ValorTarifa = r.ValorTarifa;
    return d;
}

class TMotoresVendaTS : public TMotoresVenda {
public:
    TResultadoTarifa BuscarTarifa(const TConsultaTarifa& c) override
    {
        TKyTarifaTS tarifa;
        TResultadoTarifa r;
        // Busca runs before any getter is read. The values below are copied even when it returns
        // false, so callers test Encontrada first.
        r.Encontrada = tarifa.Busca(c);
        r.MsgErro = tarifa.MsgErro();
        r.Tarifa = tarifa.Tarifa();
        r.TarifaReferencial = tarifa.TarifaReferencial();
        r.Seguro = tarifa.Seguro();
        r.TaxaEmbarque = tarifa.TaxaEmbarque();
        r.Adicional = tarifa.Adicional();
        r.DescontoRecurso = tarifa.DescontoRecurso();
        r.RecursoTipo = tarifa.RecursoTipo();
        // tarifa is destroyed on return, so the surcharges are taken field by field instead of
        // keeping the pointers. With a Count of 0 the list stays empty.
        for (int i = 0; i < tarifa.AdicionalLista().Count(); ++i) {
            const TKyTarifaTSAdicional* a = tarifa.AdicionalLista().GetItem(i);
            r.AdicionalLista.push_back({a->Id, a->Descricao, a->Valor});
        }
        return r;
    }

    TResultadoDesconto BuscarDesconto(const TConsultaDesconto& c) override
    {
        TKyDescontoBusca busca;
        busca.Connection = c.Connection;
        // Both kinds go into one set, each with its own flag from the query, so a single Buscar
        // covers them.
        busca.Tipos = TKyDescontoTipos().with(dtEfetivo, c.Efetivo).with(dtLimite, c.Limite);
        busca.DataVenda = c.DataVenda;
        busca.DataViagem = c.DataViagem;
        busca.Linha_Codigo = c.Linha_Codigo;
        busca.DataSaida = c.DataSaida;
        busca.HoraSaida = c.HoraSaida;
        busca.Horario_Sentido = c.Horario_Sentido;
        busca.Origem_Codigo = c.Origem_Codigo;
        busca.Destino_Codigo = c.Destino_Codigo;
        busca.Embarque_Codigo = c.Embarque_Codigo;
        busca.Desembarque_Codigo = c.Desembarque_Codigo;
        busca.Agencia_Codigo = c.Agencia_Codigo;
        busca.Funcionario_Id = c.Funcionario_Id;
        busca.TipoVeiculo_Id = c.TipoVeiculo_Id;
        busca.Poltrona = c.Poltrona;
        busca.Tarifa = c.Tarifa;
        busca.ExclusivoConexao = c.ExclusivoConexao;
        busca.TipoAproveitamento = c.TipoAproveitamento;
        TResultadoDesconto r;
        // One flag answers for both kinds: it does not tell which rule was found, and both are
        // copied whatever its value.
        r.Encontrado = busca.Buscar();
        r.Efetivo = regra(busca.Efetivo());
        r.Limite = regra(busca.Limite());
        return r;
    }

    // Returns nothing and reads nothing back from the checker; an exception from Verificar passes
    // through to the caller.
    void VerificarPoltrona(SqlConnection& Connection, const TVerificaPoltrona& Dados) override
    {
        TKyVerificaPoltrona verificador;
        verificador.Connection = &Connection;
        verificador.Agencia = Dados.Agencia;
        verificador.Agente = Dados.Agente;
        verificador.Linha = Dados.Linha;
        // The checker takes date and time apart: a departure on 14 May at 08:30 is passed as that
        // day and as 08:30.
        verificador.DataSaida = Dados.DataHoraSaida.datePart();
        verificador.HoraSaida = Dados.DataHoraSaida.timePart();
        verificador.Sentido = Dados.Sentido;
        verificador.Embarque = Dados.Embarque;
        verificador.Desembarque = Dados.Desembarque;
        verificador.Poltrona = Dados.Poltrona;
        verificador.PodeSobreporReserva = Dados.PodeSobreporReserva;
        verificador.Passagem_Id = Dados.Passagem_Id;
        verificador.Semaforo_Id = Dados.Semaforo_Id;
        verificador.Verificar();
    }
};

} // namespace

void RegistrarServicosMotoresVenda()
{
    // Hands ownership of the adapter to the registry; linking this unit registers nothing until
    // this call runs.
    RegistrarMotoresVenda(std::make_unique<TMotoresVendaTS>());
}
