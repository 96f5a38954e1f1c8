/*
 * Gives each database test the same starting point and short ways to add closing rows to it. Every
 * test begins with a reset database, a filled session and fixed base rows, while the data module
 * is released only when the suite ends. The helpers are chained by the ids they return:
 * Fechamento's goes to Linha and Pagamento, and those of Movimento and Linha go to
 * PagamentoComissao. They write through Exec on the data module's connection, and amounts and
 * dates travel as text.
 */
#pragma once

// What the closing tests share: the data module on the test server with user 1 in the session,
// two companies ("00001" and "00002"), two agencies of the first and the ticket type of the
// legacy tickets, and the few rows a closing needs.

#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"

#include <gtest/gtest.h>

namespace agencia {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Texto;

// These ids are repeated as literals in SetUp's inserts, and Movimento writes company 10 directly,
// so a constant cannot be changed alone.
inline constexpr int kEmpresa = 10;
inline constexpr int kOutraEmpresa = 11;
inline constexpr int kCentro = 2;
inline constexpr int kRodoviaria = 3;

// A derived fixture with its own SetUp must call this one first, since its rows refer to the ids
// inserted here.
class FechamentoTeste : public ::testing::Test {
protected:
    // The closing routine is read on a replica, as the read connection reads it.
    static void SetUpTestSuite() { KyTestDb::useBinaryLog(); }
    // Released once per suite, so the tests of a suite share the data module.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        // The reset precedes the inserts because they use fixed ids, which would collide with the
        // rows of the test before.
        KyTestDb::instance().reset();
        kyforms::DmDeTeste();
        TKySession& s = GetSession();
        // The session holds text, ids included; user 1 and agency 2 are the rows inserted below.
        s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZ"));
        s.SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("2"));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0002"));
        // Rows that others refer to come first: country before state, state before city, companies
        // and city before agencies. The texts have accents, hence fromUtf8.
        for (const char* sql : {
                 "INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (1, 'ZZ OPERADOR', 'ZZ')",
                 "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')",
                 "INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)",
                 "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'PR', 'Paraná', 1, 1)",
                 "INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (1, 'Curitiba', 1, '4106902')",
                 "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                 " (10, 'Juridica', 'Viação Teste Ltda.', 'VIAÇÃO TESTE', 1),"
                 " (11, 'Juridica', 'Expresso Sul Ltda.', 'Expresso Sul Ltda.', 1)",
                 "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (10, '00001'), (11, '00002')",
                 "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id) VALUES"
                 " (2, '0002', 'CENTRO', 'Agência', 1, 10), (3, '0003', 'RODOVIÁRIA', 'Agência', 1, 10)",
                 "INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (1, '01', 'NORMAL')",
                 "INSERT INTO Comissao (Id, Empresa_Id, Descricao, Confirmado) VALUES (5, 10, 'PADRÃO', 1)",
             })
            Exec(QString::fromUtf8(sql));
    }

    // GoogleTest also runs this after a failed ASSERT, so forms left open by a test that stopped
    // early are released too.
    void TearDown() override { kyforms::LiberarForms(); }

    static SqlConnection& C() { return kyforms::DmDeTeste().Connection; }
    static void Exec(const QString& sql, const SqlBinds& binds = {}) { KyExecSQL(C(), sql, binds); }

    // A stored closing of the company and agency: period, boleto, cash, carried balance.
    static int Fechamento(int empresa, int secao, const char* inicio, const char* fim, const char* boleto,
                          const char* dinheiro = "100", const QVariant& saldoAnterior = {},
                          const QVariant& destino = {})
    {
        // The due date is derived from the period's end: a closing that ends on 2026-03-10 is due
        // on 2026-03-15. The 10 of occurrences and 12 of commission are fixed. An omitted carried
        // balance or destination is stored as NULL, not as 0.
        Exec(QStringLiteral("INSERT INTO FechamentoParceiro (Empresa_Id, Seccionamento_Id, DataFechamentoInicial,"
                            " DataFechamentoFinal, DataVencimento, ValorDoBoleto, ValorEmDinheiro,"
                            " ValorSaldoAnterior, ValorOcorrencia, ValorEmComissao, FechamentoParceiro_Id) VALUES"
                            " (:E, :S, :I, :F, DATE_ADD(:F, INTERVAL 5 DAY), :B, :D, :A, 10, 12, :Destino)"),
             {{"E", empresa},
              {"S", secao},
              {"I", QString::fromLatin1(inicio)},
              {"F", QString::fromLatin1(fim)},
              {"B", QString::fromLatin1(boleto)},
              {"D", QString::fromLatin1(dinheiro)},
              {"A", saldoAnterior.isValid() ? Variant(saldoAnterior.toString()) : Variant::null()},
              {"Destino", destino.isValid() ? Variant(destino.toInt()) : Variant::null()}});
        return kyforms::UltimoId();
    }
    static int Linha(int fechamento, const char* dia, const char* dinheiro = "50")
    {
        // The carried balance of -5, the commission of 3 and the balance of 42 are constants, not
        // computed: another cash value leaves the balance at 42.
        Exec(QStringLiteral("INSERT INTO FechamentoParceiroItem (FechamentoParceiro_Id, DataFechamento,"
                            " ValorEmDinheiro, ValorOcorrencia, ValorSaldoAnterior, ValorEmComissao, ValorSaldo)"
                            " VALUES (:F, :D, :V, NULL, -5, 3, 42)"),
             {{"F", fechamento}, {"D", QString::fromLatin1(dia)}, {"V", QString::fromLatin1(dinheiro)}});
        return kyforms::UltimoId();
    }
    static void Pagamento(int fechamento, const char* valor)
    {
        // Date and form of payment are fixed; only the closing and the amount vary.
        Exec(QStringLiteral("INSERT INTO FechamentoParceiroPagamento (FechamentoParceiro_Id, DataPagamento,"
                            " FormaPagamento, DescricaoPagamento, ValorPagamento) VALUES"
                            " (:F, '2026-03-20', 'PIX', 'PIX DA AGÊNCIA', :V)"),
             {{"F", fechamento}, {"V", QString::fromLatin1(valor)}});
    }
    // A commission movement of a new legacy ticket, of that day and amount.
    static int Movimento(int secao, const char* dia, const char* comissao, const char* bilhete)
    {
        // Model and series are padded on the left to widths 10 and 5, so 'BPE' is stored after
        // seven spaces and '1' after four.
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, TipoBilh) VALUES"
                            " ('00001', LPAD('BPE', 10, ' '), LPAD('1', 5, ' '), :B, '01')"),
             {{"B", QString::fromLatin1(bilhete)}});
        // The ticket's id is taken before the second insert, whose own id is the one returned.
        const int passagem = kyforms::UltimoId();
        // The commission is the caller's figure, not the rule's result: 10 percent of 100 would be
        // 10, but whatever is passed gets stored. The same day fills both dates, and commission 5
        // comes from SetUp.
        Exec(QStringLiteral("INSERT INTO ComissaoMovimento (Empresa_Id, Seccionamento_Id, Passagem_Id, Comissao_Id,"
                            " Tipo, DataHoraRegistro, DataMovimento, DeduzirIcms, TipoCalculo, ValorBaseCalculo,"
                            " TipoRegra, ValorRegra, ValorComissao) VALUES (10, :S, :P, 5, 'Venda', :D, :D, 1,"
                            " 'Tarifa', 100, 'Percentual', 10, :C)"),
             {{"S", secao}, {"P", passagem}, {"D", QString::fromLatin1(dia)}, {"C", QString::fromLatin1(comissao)}});
        return kyforms::UltimoId();
    }
    static void PagamentoComissao(int movimento, int linha, const char* valor)
    {
        // Ties part or all of a movement's commission to a closing line; both must have been
        // inserted before, as their ids are needed.
        Exec(QStringLiteral("INSERT INTO ComissaoMovimentoPagamento (ComissaoMovimento_Id, FechamentoParceiroItem_Id,"
                            " Valor) VALUES (:M, :L, :V)"),
             {{"M", movimento}, {"L", linha}, {"V", QString::fromLatin1(valor)}});
    }
};

// The values of a column over a dataset's rows, joined by "|".
inline QString Coluna(DataSet& ds, const char* campo)
{
    // Values are taken as displayed, so an amount reads "10,00", and a blank one still keeps its
    // place: "Não|" is two rows. An empty dataset gives an empty text.
    QStringList r;
    // The walk follows the dataset's current order and filter and leaves it at the end, so a
    // caller that needs a certain row must locate it again.
    for (ds.First(); !ds.Eof(); ds.Next())
        r << ds.FieldByName(QString::fromLatin1(campo)).DisplayText();
    return r.join(QLatin1Char('|'));
}

} // namespace agencia
