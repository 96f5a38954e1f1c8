#pragma once

// What the ALP invoice tests share: the invoices' fixture with a requisitioned-ticket contract
// "700" of plan 2 (30/70), its requisition, and the few rows a voucher needs: requisitioned
// vouchers with their ticket lines (discount and add-on when given) and tickets issued from them.

#include "FaturaAlp.h"

#include "faturas_apoio.h"

namespace financeiro {

class AlpTeste : public FaturaTeste {
protected:
    void SetUp() override
    {
        FaturaTeste::SetUp();
        contrato = ContratoFat(STipoPassagemRequisitada, 700);
        requisicao = Requisicao(contrato, 0, "0", 1, QStringLiteral("R-1"));
        Exec(QStringLiteral("UPDATE Requisicao SET NumeroManual = '4410' WHERE Id = :R"), {{"R", requisicao}});
    }

    // A confirmed requisitioned voucher of the requisition.
    static int Alp(int requisicao, int numero, int idoso = 0)
    {
        Exec(QStringLiteral("INSERT INTO Alp (Numero, Tipo, Requisicao_Id, DataOperacao, Idoso, Confirmada,"
                            " Seccionamento_Id_AgenciaEmitente, Pessoa_Id_Cliente) VALUES (:N, 'Requisitada', :R,"
                            " '2026-03-12', :I, 1, 18, 20)"),
             {{"N", numero}, {"R", requisicao}, {"I", idoso}});
        return kyforms::UltimoId();
    }
    // A ticket line from 0001 to 0018; the discount and the add-on when not null.
    static int Linha(int alp, const char* tarifa, const char* seguro, const char* taxa, int quantidade = 1,
                     const char* desconto = nullptr, const char* adicional = nullptr)
    {
        const auto v = [](const char* t) { return t ? Variant(QString::fromLatin1(t)) : Variant::null(); };
        Exec(QStringLiteral("INSERT INTO AlpPassagem (ALP_Id, Tarifa, Seguro, TaxaEmbarque, Quantidade,"
                            " Seccionamento_Id_Origem, Seccionamento_Id_Destino) VALUES (:A, :T, :S, :X, :Q, 1, 18)"),
             {{"A", alp}, {"T", v(tarifa)}, {"S", v(seguro)}, {"X", v(taxa)}, {"Q", quantidade}});
        const int l = kyforms::UltimoId();
        if (desconto)
            Exec(QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Valor) VALUES (:L, :V)"),
                 {{"L", l}, {"V", v(desconto)}});
        if (adicional)
            Exec(QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) VALUES (:L, :V)"),
                 {{"L", l}, {"V", v(adicional)}});
        return l;
    }
    // A legacy ticket issued from the line, of that passenger.
    static int Emitida(int linha, const char* bilhete, const char* passageiro)
    {
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, Venda, SitBilh,"
                            " Tarifa, Seguro, TaxaEmb, NomePass) VALUES ('00001', '00001', LPAD('BPE', 10, ' '),"
                            " LPAD('1', 5, ' '), :B, '2026-03-12', 'N', 100, 2, 3, :P)"),
             {{"B", QString::fromLatin1(bilhete)}, {"P", QString::fromLatin1(passageiro)}});
        const int b = kyforms::UltimoId();
        Exec(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (:L, :B)"),
             {{"L", linha}, {"B", b}});
        return b;
    }
    // A confirmed refund of the ticket giving back that money and credit.
    static void Devolver(int bilhete, const char* dinheiro, const char* credito)
    {
        Exec(QStringLiteral("INSERT INTO DevolucaoPassagem (Numero, DataOperacao, Pessoa_Id_Cliente, Confirmada)"
                            " VALUES (1, '2026-03-20', 20, 1)"));
        Exec(QStringLiteral("INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id, ValorDinheiro,"
                            " ValorCredito) VALUES (:D, :B, :M, :C)"),
             {{"D", kyforms::UltimoId()},
              {"B", bilhete},
              {"M", QString::fromLatin1(dinheiro)},
              {"C", QString::fromLatin1(credito)}});
    }
    // A pending ALP invoice of the contract holding the vouchers, numbered in its type.
    int FaturaAlp(const QList<int>& alps)
    {
        Exec(QStringLiteral("INSERT INTO Fatura (DataFatura, StatusFatura, Contrato_Id, PlanoPagto_Id,"
                            " TipoDocumento_Id, ValorTotal) VALUES ('2026-03-25', 'Pendente', :C, 2, 3, 0)"),
             {{"C", contrato}});
        const int f = kyforms::UltimoId();
        NumerarFatura(C(), f);
        for (int a : alps)
            Exec(QStringLiteral("INSERT INTO RequisitadaFaturaItem (RequisitadaFatura_Id, ALP_Id) VALUES (:F, :A)"),
                 {{"F", f}, {"A", a}});
        return f;
    }
    static Currency Valor(const QString& sql, const SqlBinds& binds = {})
    {
        return KyScalar(C(), sql, binds).toCurrency();
    }

    int contrato = 0;
    int requisicao = 0;
};

} // namespace financeiro
