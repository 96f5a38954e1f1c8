/*
 * Finds and prices the lines that can serve a requested itinerary, and checks an itinerary against
 * the contract's balance and its states. CandidatosItinerario() lists lines with their vehicle
 * types but without prices, and PrecificarItinerario() takes that list and keeps the entries that
 * have a tariff. The two Verificar functions return nothing and raise an error when the itinerary
 * is not allowed. The Clonar functions copy a contract's states and itineraries to another
 * contract.
 */
#include "PassagemRequisitada.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "KyTarifaTS.h"
#include "Requisicoes.h"

// The boarding fee is not part of this sum. A fare of 100, insurance of 2, an additional of 5 and
// a discount of 10 give 97.
Currency ValorItinerario(Currency Tarifa, Currency Seguro, Currency Adicional, Currency DescontoRecurso)
{
    return Tarifa + Seguro + Adicional - DescontoRecurso;
}

std::vector<TLinhaItinerario> CandidatosItinerario(SqlConnection& Conexao, const TSecoesItinerario& Secoes)
{
    // Gives one row for each pair of line and vehicle type, the types being those tied to the
    // line's PoderConcedente: a line with three types yields three candidates. A section matches
    // in either direction, and the Situacao test applies to the origin and destination pair only.
    // DISTINCT removes the repeats that arise when several stretches of a line match.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT DISTINCT Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo,
               CONCAT(Origem.Nome, ' x ', Destino.Nome) AS Linha_Descricao,
               TipoVeiculo.Id AS TipoVeiculo_Id, TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_Descricao
          FROM Linha
          JOIN Seccionamento Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
          JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.PoderConcedente_Id = PoderConcedente.Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
          JOIN ItinerarioLinha ON ItinerarioLinha.Linha_Id = Linha.Id
          JOIN Seccionamento Inicial ON Inicial.Id = ItinerarioLinha.SeccionamentoInicial_Id
          JOIN Seccionamento Final ON Final.Id = ItinerarioLinha.SeccionamentoFinal_Id
         WHERE (Linha.Situacao = 'Normal'
                AND ((Inicial.Codigo = :Origem AND Final.Codigo = :Destino)
                     OR (Inicial.Codigo = :Destino AND Final.Codigo = :Origem)))
            OR (Inicial.Codigo = :Embarque AND Final.Codigo = :Desembarque)
            OR (Inicial.Codigo = :Desembarque AND Final.Codigo = :Embarque)
         ORDER BY Linha_Descricao, TipoVeiculo_Descricao, Linha_Codigo)"),
                               {{"Origem", Secoes.Origem},
                                {"Destino", Secoes.Destino},
                                {"Embarque", Secoes.Embarque},
                                {"Desembarque", Secoes.Desembarque}});
    std::vector<TLinhaItinerario> candidatos;
    for (q->First(); !q->Eof(); q->Next()) {
        TLinhaItinerario l;
        l.Linha_Id = q->FieldByName(QStringLiteral("Linha_Id")).AsInteger();
        l.Linha_Codigo = q->FieldByName(QStringLiteral("Linha_Codigo")).AsString();
        l.Linha_Descricao = q->FieldByName(QStringLiteral("Linha_Descricao")).AsString();
        l.TipoVeiculo_Id = q->FieldByName(QStringLiteral("TipoVeiculo_Id")).AsInteger();
        l.TipoVeiculo_Descricao = q->FieldByName(QStringLiteral("TipoVeiculo_Descricao")).AsString();
        candidatos.push_back(l);
    }
    return candidatos;
}

std::vector<TLinhaItinerario> PrecificarItinerario(SqlConnection& Conexao, const TSecoesItinerario& Secoes,
                                                   const std::vector<TLinhaItinerario>& Candidatos,
                                                   TDateTime DataOperacao, const std::function<void()>& Passo)
{
    TKyTarifaTS tarifa;
    TConsultaTarifa consulta;
    consulta.Connection = &Conexao;
    consulta.Origem = Secoes.Origem;
    consulta.Destino = Secoes.Destino;
    consulta.Embarque = Secoes.Embarque;
    consulta.Desembarque = Secoes.Desembarque;
    consulta.BuscarLinhaEstadual = false;
    // Only the day counts for the tariff, so the time is cut off. The fields set up to here are
    // the same for all candidates; the loop changes just the line and the vehicle type.
    consulta.DataOperacao = DataOperacao.datePart();
    std::vector<TLinhaItinerario> linhas;
    for (const TLinhaItinerario& c : Candidatos) {
        // Called once before each lookup, also for candidates that are dropped afterwards, so a
        // progress display can count up to Candidatos.size(). Calling an empty std::function would
        // throw, hence the test.
        if (Passo)
            Passo();
        consulta.Linha = c.Linha_Codigo;
        consulta.TipoVeiculo = c.TipoVeiculo_Id;
        // A candidate without a tariff is left out, so the result may be shorter than the input or
        // empty, but it keeps the input's order.
        if (!tarifa.Busca(consulta))
            continue;
        // The prices are copied at once because the same tarifa object is used for the next
        // search. TaxaEmbarque is kept in the entry but does not enter Total.
        TLinhaItinerario l = c;
        l.Tarifa = tarifa.Tarifa();
        l.Seguro = tarifa.Seguro();
        l.Adicional = tarifa.Adicional();
        l.TaxaEmbarque = tarifa.TaxaEmbarque();
        l.DescontoRecurso = tarifa.DescontoRecurso();
        l.Total = ValorItinerario(l.Tarifa, l.Seguro, l.Adicional, l.DescontoRecurso);
        linhas.push_back(l);
    }
    return linhas;
}

void VerificarSaldoItinerario(SqlConnection& Conexao, int Contrato_Id, Currency Tarifa, int Quantidade, bool Bloquear)
{
    // Locks the contract's row before the balance is read, so two sessions can't both count on the
    // same remainder. The lock lasts until the transaction ends, so the caller must have one open
    // and save the itinerary within it.
    if (Bloquear)
        KyExecSQL(Conexao, QStringLiteral("SELECT Id FROM Contrato WHERE Id = :Id FOR UPDATE"), {{"Id", Contrato_Id}});
    const TSaldoContrato s = LerSaldoContrato(Conexao, Contrato_Id, Bloquear);
    // A contract without a positive total sets no limit, so any quantity passes.
    if (s.TotalContrato <= Currency())
        return;
    // Four passages at 25.50 ask for 102.00. With 300 in itineraries and 100 in single passages, a
    // total of 500 is refused, while 502 is just enough, since equality passes.
    const Currency pedido = (Tarifa * Quantidade).rounded(2);
    if (s.TotalContrato < pedido + s.TotalItinerarios + s.PassagensAvulsas)
        RaiseError(SMsgSaldoInsuficiente);
}

QStringList UFsContrato(SqlConnection& Conexao, int Contrato_Id)
{
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT TRIM(UF.Sigla) FROM PassagemRequisitadaUF
          JOIN UF ON UF.Id = PassagemRequisitadaUF.UF_Id
         WHERE PassagemRequisitadaUF.Contrato_Id = :Id
         ORDER BY UF.Sigla)"),
                               {{"Id", Contrato_Id}});
    QStringList ufs;
    for (q->First(); !q->Eof(); q->Next())
        ufs << q->FieldAt(0).AsString();
    return ufs;
}

void VerificarUFsItinerario(SqlConnection& Conexao, int Contrato_Id, int SeccOrigem_Id, int SeccDestino_Id)
{
    const QStringList ufs = UFsContrato(Conexao, Contrato_Id);
    // A contract that names no states is open to all of them. Otherwise both the origin and the
    // destination must lie in a listed state; one of them is not enough.
    if (ufs.isEmpty())
        return;
    const auto uf = [&Conexao](int secao) {
        return KyScalar(Conexao, QStringLiteral(R"(
            SELECT TRIM(UF.Sigla) FROM Seccionamento
              JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
              JOIN UF ON UF.Id = Localidade.UF_Id
             WHERE Seccionamento.Id = :Id)"),
                        {{"Id", secao}})
            .toString();
    };
    if (!ufs.contains(uf(SeccOrigem_Id), Qt::CaseInsensitive) || !ufs.contains(uf(SeccDestino_Id), Qt::CaseInsensitive))
        RaiseErrorFmt(SMsgSeccionamentosUF, {ufs.join(QStringLiteral(", "))});
}

void ClonarUFsContrato(SqlConnection& Conexao, int Contrato_Origem, int Contrato_Novo)
{
    // Inserted in the order of the old Ids, so that listaUF(), which sorts by Id, prints the new
    // contract's states in the same sequence. Rows the new contract already has are left in place.
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO PassagemRequisitadaUF (Contrato_id, UF_id) SELECT :Contrato_Novo, UF_id"
                             " FROM PassagemRequisitadaUF WHERE Contrato_id = :Contrato_id ORDER BY Id"),
              {{"Contrato_Novo", Contrato_Novo}, {"Contrato_id", Contrato_Origem}});
}

void ClonarItinerariosContrato(SqlConnection& Conexao, int Contrato_Origem, int Contrato_Novo)
{
    // Quantity and value are copied as they stand, without new pricing and without the balance and
    // state checks above. The order by Id keeps the numbering of the printed itinerary list.
    KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO PassagemRequisitadaItinerario (Contrato_Id, Seccionamento_id_Origem, Seccionamento_id_Destino,
                                                   Seccionamento_id_Embarque, Seccionamento_id_Desembarque,
                                                   TipoVeiculo_id, Quantidade, Valor, Parcial)
        SELECT :Contrato_Novo, Seccionamento_id_Origem, Seccionamento_id_Destino, Seccionamento_id_Embarque,
               Seccionamento_id_Desembarque, TipoVeiculo_id, Quantidade, Valor, Parcial
          FROM PassagemRequisitadaItinerario
         WHERE Contrato_Id = :Contrato_id
         ORDER BY Id)"),
              {{"Contrato_Novo", Contrato_Novo}, {"Contrato_id", Contrato_Origem}});
}
