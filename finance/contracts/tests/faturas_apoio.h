#pragma once

// What the invoice tests share: the requisitions' fixture with a payment plan of two instalments
// (30 % at 30 days, 70 % at 60), and the few rows an invoice needs: a billed contract with its
// plan, document type and percentages, an invoice of it with requisitions as items, and titles.

#include "Faturas.h"

#include "requisicao_apoio.h"

namespace financeiro {

class FaturaTeste : public RequisicaoTeste {
protected:
    void SetUp() override
    {
        RequisicaoTeste::SetUp();
        for (const char* sql : {
                 "INSERT INTO PlanoPagto (Id, Descricao, Inativo, NParcelas) VALUES (2, '30/60 DIAS', 0, 2)",
                 "INSERT INTO PlanoPagtoParcelas (PlanoPagto_Id, NParcela, Prazo, PercentualPagamento) VALUES"
                 " (2, 1, 30, 30), (2, 2, 60, 70)",
             })
            Exec(QString::fromUtf8(sql));
    }

    // An approved contract of the type and number billed by plan 2 and the bank slip, with its
    // percentages (of type "Fatura" unless given) and agency fee.
    static int ContratoFat(const QString& tipo, int numero, const char* acrescimo = "0", const char* desconto = "0",
                           const char* taxa = "0", const char* tipoPercentual = "Fatura")
    {
        const int c = Contrato(tipo, SContratoAprovado, numero);
        Exec(QStringLiteral("UPDATE Contrato SET PlanoPagto_Id = 2, TipoDocumento_Id = 3, Acrescimo = :A,"
                            " Desconto = :D, TipoAcrescimo = :T, TipoDesconto = :T, TaxaAgenciamento = :X,"
                            " OpcaoFaturamento = 'A cada x dias', DiasFatRequisicao = 0 WHERE Id = :Id"),
             {{"A", QString::fromLatin1(acrescimo)},
              {"D", QString::fromLatin1(desconto)},
              {"T", QString::fromLatin1(tipoPercentual)},
              {"X", QString::fromLatin1(taxa)},
              {"Id", c}});
        return c;
    }
    // A checked requisition of the contract with one item of quantity × value (none when 0).
    static int Req(int contrato, int quantidade, const char* valor)
    {
        const int r = Requisicao(contrato, quantidade, valor, 1);
        return r;
    }
    // A pending invoice of the contract holding the requisitions, numbered in its type.
    static int NovaFatura(int contrato, const QList<int>& requisicoes, const char* situacao = "Pendente")
    {
        Exec(QStringLiteral("INSERT INTO Fatura (DataFatura, StatusFatura, Contrato_Id, PlanoPagto_Id,"
                            " TipoDocumento_Id) VALUES (CURRENT_DATE, :S, :C, 2, 3)"),
             {{"S", QString::fromLatin1(situacao)}, {"C", contrato}});
        const int f = kyforms::UltimoId();
        NumerarFatura(C(), f);
        for (int r : requisicoes)
            Exec(QStringLiteral("INSERT INTO FaturaItem (Fatura_Id, Requisicao_Id) VALUES (:F, :R)"),
                 {{"F", f}, {"R", r}});
        RecalcularTotalFatura(C(), f);
        return f;
    }
    // A title of the invoice (inactive unless given).
    static int TituloFat(int fatura, const char* valor, int ativo = 0)
    {
        Exec(QStringLiteral("INSERT INTO ContaReceber (Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                            " Pessoa_Id_Cliente, TipoDocumento_Id, Seccionamento_Id_Responsavel, Contrato_Id,"
                            " Fatura_Id) SELECT CONCAT(Numero, '-', :Valor), CURRENT_DATE, '2026-05-10', :Valor,"
                            " :Ativo, 20, 3, 1, Contrato_Id, Id FROM Fatura WHERE Id = :F"),
             {{"Valor", QString::fromLatin1(valor)}, {"Ativo", ativo}, {"F", fatura}});
        return kyforms::UltimoId();
    }
    static QString Situacao(int fatura)
    {
        return Texto(QStringLiteral("SELECT StatusFatura FROM Fatura WHERE Id = :F"), {{"F", fatura}});
    }
    static QString Ativos(int fatura)
    {
        return Lista(QStringLiteral("SELECT Ativo FROM ContaReceber WHERE Fatura_Id = :F ORDER BY Id"),
                     {{"F", fatura}});
    }
};

} // namespace financeiro
