/*
 * Seeds the rows that tests of requisitions start from. SetUp lets the base fixture prepare its
 * registers and then adds a second section. Each helper inserts through Exec and returns the id of
 * its main row, which the caller hands to the next helper: the contract first, then itineraries
 * and requisitions, then tickets and invoices. Insurance, fees and most dates are constants in the
 * SQL, so expected sums can be worked out by hand. The class keeps no members of its own; the test
 * database is the shared state.
 */
#pragma once

// What the requisition tests share: the subsystem's fixture with a second section ("0018") in
// Santa Catarina, and the few rows a requisition needs: a requisitioned-ticket contract of a total,
// its itineraries, requisitions with items, requisitioned tickets and legacy tickets.

#include "Contratos.h"

#include "financeiro_apoio.h"

namespace financeiro {

class RequisicaoTeste : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        // The order matters: the town refers to state 2 and the section to town 2, so each parent
        // row goes in first. Section 18 is the destination in Itinerario and, by its code '0018',
        // in both ticket helpers.
        for (const char* sql : {
                 "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (2, 'SC', 'Santa Catarina', 1, 1)",
                 "INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (2, 'Joinville', 2, '4209102')",
                 "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id) VALUES"
                 " (18, '0018', 'JOINVILLE', 'Agência', 2, 10)",
             })
            Exec(QString::fromUtf8(sql));
    }

    // An approved requisitioned-ticket contract of that total.
    static int ContratoPR(const char* total, const QString& situacao = SContratoAprovado)
    {
        const int c = Contrato(STipoPassagemRequisitada, situacao);
        // The number is set to the row's own id, so several contracts in one test get different
        // numbers.
        Exec(QStringLiteral("UPDATE Contrato SET TotalContrato = :T, Numero = :Id WHERE Id = :Id"),
             {{"T", QString::fromLatin1(total)}, {"Id", c}});
        return c;
    }
    // Parcial defaults to 0, the fixed kind whose deletion is refused. Pass 1 for an itinerary
    // that may be deleted while it has no passengers.
    static int Itinerario(int contrato, int quantidade, const char* valor, int parcial = 0)
    {
        Exec(QStringLiteral("INSERT INTO PassagemRequisitadaItinerario (Contrato_Id, Seccionamento_Id_Origem,"
                            " Seccionamento_Id_Destino, Quantidade, Valor, Parcial) VALUES (:C, 1, 18, :Q, :V, :P)"),
             {{"C", contrato}, {"Q", quantidade}, {"V", QString::fromLatin1(valor)}, {"P", parcial}});
        return kyforms::UltimoId();
    }
    // A requisition with one item of quantity × value (none when quantity is 0).
    static int Requisicao(int contrato, int quantidade, const char* valor, int confirmada = 0,
                          const QString& numero = QString())
    {
        // :F fills both Confirmada and Conferida, so a requisition asked for as confirmed is also
        // a checked one, which ProcessarPassagens refuses. Without a number, Numero stays null and
        // the row is known by 'MANUAL'.
        Exec(QStringLiteral("INSERT INTO Requisicao (Contrato_Id, Numero, NumeroManual, DataEmissao, Situacao,"
                            " Confirmada, Conferida) VALUES (:C, :N, 'MANUAL', '2026-03-10', 'Normal', :F, :F)"),
             {{"C", contrato}, {"N", numero.isEmpty() ? Variant::null() : Variant(numero)}, {"F", confirmada}});
        // Read before the item is inserted, because that insert would replace the last id.
        const int r = kyforms::UltimoId();
        if (quantidade > 0)
            Exec(QStringLiteral("INSERT INTO RequisicaoItem (Requisicao_Id, Quantidade, Descricao, Valor) VALUES"
                                " (:R, :Q, 'PASSAGENS', :V)"),
                 {{"R", r}, {"Q", quantidade}, {"V", QString::fromLatin1(valor)}});
        return r;
    }
    // A requisitioned ticket of the contract (of a requisition, an itinerary when given).
    static int PassagemTemp(int contrato, const char* bilhete, const char* tarifa, const QVariant& requisicao = {},
                            const QVariant& itinerario = {}, const char* situacao = "Normal")
    {
        // Insurance 1 and boarding fee 2 are fixed, so a ticket is worth its fare plus 3: a fare
        // of 50.00 gives 53. Model and series go in without leading blanks, unlike in Bilhete;
        // tests that need the padded form update the row afterwards.
        Exec(QStringLiteral("INSERT INTO PassagemTemp (Contrato_Id, Requisicao_Id, PassagemRequisitadaItinerario_Id,"
                            " A50Codigo, A50cEmpresa, A50cModelo, A50cSerie, A50cBilhete, A50cCodOrig, A50cCodDes,"
                            " A50nTarifa, Seguro, Adicionais, TaxaEmbarque, ValorDesconto, ValorAcrescimo, DataVenda,"
                            " Situacao) VALUES (:C, :R, :I, '00001', '00001', 'BPR', '1', :B, '0001', '0018', :T, 1,"
                            " 0, 2, 0, 0, '2026-03-05', :S)"),
             {{"C", contrato},
              {"R", requisicao.isValid() ? Variant(requisicao.toInt()) : Variant::null()},
              {"I", itinerario.isValid() ? Variant(itinerario.toInt()) : Variant::null()},
              {"B", QString::fromLatin1(bilhete)},
              {"T", QString::fromLatin1(tarifa)},
              {"S", QString::fromLatin1(situacao)}});
        return kyforms::UltimoId();
    }
    // A legacy ticket (its key padded as the legacy record keeps it).
    static int Bilhete(const char* modelo, const char* serie, const char* bilhete, const char* venda,
                       const char* tipo = "02", const char* tarifa = "80.00")
    {
        // Model and series are padded on the left, so 'ABC' is stored as seven blanks and ABC, but
        // the ticket number is stored as given and callers pass all ten digits. Pedagio 2.00 and
        // Balsa 0.50 make the 2.50 expected in Adicionais once the ticket is processed.
        Exec(QStringLiteral(
                 "INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, Venda, TipoBilh, SitBilh,"
                 " Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, CodOrig, CodDes, CodEmb, Desemb, CodLin,"
                 " CodAgExt) VALUES ('00001', '00001', LPAD(:M, 10, ' '), LPAD(:S, 5, ' '), :B, :V, :T,"
                 " 'N', :Tarifa, 1.50, 4.00, 2.00, 0.50, '0001', '0018', '0001', '0018', '00100', '0001')"),
             {{"M", QString::fromLatin1(modelo)},
              {"S", QString::fromLatin1(serie)},
              {"B", QString::fromLatin1(bilhete)},
              {"V", QString::fromLatin1(venda)},
              {"T", QString::fromLatin1(tipo)},
              {"Tarifa", QString::fromLatin1(tarifa)}});
        return kyforms::UltimoId();
    }
    // An invoice of the situation holding the requisition.
    static int Fatura(int requisicao, const char* situacao)
    {
        // The total of 10 is a constant, not computed from the requisition. Calling this twice for
        // one requisition gives it two invoices.
        Exec(QStringLiteral("INSERT INTO Fatura (StatusFatura, DataFatura, ValorTotal) VALUES (:S, '2026-04-01', 10)"),
             {{"S", QString::fromLatin1(situacao)}});
        const int f = kyforms::UltimoId();
        Exec(QStringLiteral("INSERT INTO FaturaItem (Fatura_Id, Requisicao_Id) VALUES (:F, :R)"),
             {{"F", f}, {"R", requisicao}});
        return f;
    }
};

} // namespace financeiro
