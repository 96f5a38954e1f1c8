#pragma once

// What the voucher and BP-e statement's tests share: two agencies of two states (0010 in PR, 0011
// in SC), the web site 9999, the stops of a trip between the states, one company, the tickets and
// sales written column by column, and a page loaded as the form loads it (without its window).

#include "DemoVoucherBPe.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace voucherTeste {

using namespace voucherBPe;

class VoucherBPeTeste : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        Exec({
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'PARANÁ', 1), (2, 'SC', 'SANTA CATARINA', 1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CURITIBA', 1), (2, 'JOINVILLE', 2)",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (1, '0010', 'AGÊNCIA CURITIBA', 'Agência', 1), (2, '0011', 'AGÊNCIA JOINVILLE', 'Agência', 2),"
            " (3, '9999', 'SITE', 'Agência', 1), (4, '0020', 'RODOVIÁRIA CURITIBA', 'Parada', 1),"
            " (5, '0030', 'RODOVIÁRIA JOINVILLE', 'Parada', 2)",
            "INSERT INTO Pessoa (Id, Nome) VALUES (1, 'VIAÇÃO UM'), (2, 'VIAÇÃO DOIS')",
            "INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (1, 1, '00001'), (2, 2, '00002')",
            "INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'NORMAL'), ('13', 'TAXA'), ('24', 'MULTA')",
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    static void Exec(std::initializer_list<const char*> Sql)
    {
        QStringList l;
        for (const char* s : Sql)
            l << QString::fromUtf8(s);
        KyTestDb::instance().exec(l);
    }
    static void Exec(const QString& Sql, const SqlBinds& Binds = {}) { KyExecSQL(DM->Connection, Sql, Binds); }

    // A legacy ticket of company 00001 sold at Agencia on the day, from 0020 (PR) to 0030 (SC).
    struct TPassagem {
        const char* Bilhete;
        const char* Modelo = "VOUCHER";
        const char* Tipo = "01";
        const char* Situacao = "N";
        const char* Tarifa = "10.00";
        const char* Venda = "2026-11-10";
        const char* Agencia = "0010";
        const char* Origem = "0020";
        const char* Codigo = "00001";
    };
    static int Passagem(const TPassagem& P)
    {
        Exec(QStringLiteral(
                 "INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, TipoBilh, SitBilh, Venda,"
                 " Viagem, Tarifa, CodAgExt, CodOrig, CodDes) VALUES (:Codigo, '00001', :Modelo, '1', :Bilhete,"
                 " :Tipo, :Sit, :Venda, :Venda, :Tarifa, :Agencia, :Origem, '0030')"),
             {{"Codigo", QString::fromLatin1(P.Codigo)},
              {"Modelo", QString::fromLatin1(P.Modelo)},
              {"Bilhete", QString::fromLatin1(P.Bilhete)},
              {"Tipo", QString::fromLatin1(P.Tipo)},
              {"Sit", QString::fromLatin1(P.Situacao)},
              {"Venda", QString::fromLatin1(P.Venda)},
              {"Tarifa", QString::fromLatin1(P.Tarifa)},
              {"Agencia", QString::fromLatin1(P.Agencia)},
              {"Origem", P.Origem ? Variant(QString::fromLatin1(P.Origem)) : Variant::null()}});
        return kyforms::UltimoId();
    }
    // A sale holding the tickets as BP-e items, with its payments (form, amount).
    static void Venda(int Id, std::initializer_list<int> Passagens,
                      std::initializer_list<std::pair<const char*, const char*>> Pagamentos = {},
                      bool Confirmada = true, const char* Sistema = nullptr)
    {
        Exec(QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, Sistema) VALUES (:Id, 'Venda', :C, :S)"),
             {{"Id", Id},
              {"C", Confirmada ? 1 : 0},
              {"S", Sistema ? Variant(QString::fromLatin1(Sistema)) : Variant::null()}});
        for (int p : Passagens)
            Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (:V, :P)"),
                 {{"V", Id}, {"P", p}});
        for (const auto& [forma, valor] : Pagamentos)
            Exec(QStringLiteral("INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor) VALUES (:V, :T, :Valor)"),
                 {{"V", Id}, {"T", QString::fromUtf8(forma)}, {"Valor", QString::fromLatin1(valor)}});
    }
    static void Vinculo(int Principal, int Vinculada, int Tipo)
    {
        Exec(QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                            " VALUES (:P, :V, :T)"),
             {{"P", Principal}, {"V", Vinculada}, {"T", Tipo}});
    }

    // The November period of the fixtures, every other parameter empty.
    static TParametros Novembro()
    {
        TParametros p;
        p.DataInicial = QStringLiteral("01/11/2026");
        p.DataFinal = QStringLiteral("30/11/2026");
        return p;
    }
    // The page's statements run into its list, row by row as the form appends them.
    static std::unique_ptr<TKyClientDataSet> Carregar(TPagina Pagina, const TParametros& P = Novembro())
    {
        auto lista = std::make_unique<TKyClientDataSet>();
        CriarCampos(Pagina, *lista, true);
        for (const TConsulta& c : Consultas(Pagina, P)) {
            auto q = KyOpenQuery(DM->ConnectionLeitura, c.Sql, c.Binds);
            for (q->First(); !q->Eof(); q->Next())
                AnexarLinha(Pagina, c.Parte, *q, *lista);
        }
        return lista;
    }
    // The list's rows as the grid shows the fields asked, "|"-joined, one text per row, in list order.
    static QStringList Linhas(TKyClientDataSet& Lista, const QStringList& Campos)
    {
        QStringList r;
        for (Lista.First(); !Lista.Eof(); Lista.Next()) {
            QStringList l;
            for (const QString& c : Campos)
                l << Lista.FieldByName(c).DisplayText();
            r << l.join(QLatin1Char('|'));
        }
        return r;
    }
    // The row of the ticket number (the list's cursor left on it); false when it is not listed.
    static bool Ir(TKyClientDataSet& Lista, const QString& Bilhete, const QString& Campo = QStringLiteral("Bilhete"))
    {
        for (Lista.First(); !Lista.Eof(); Lista.Next())
            if (Lista.FieldByName(Campo).AsString() == Bilhete)
                return true;
        return false;
    }
    static QString Valor(TKyClientDataSet& Lista, const char* Campo)
    {
        return Lista.FieldByName(QLatin1String(Campo)).DisplayText();
    }
    // The current row's fields as the grid shows them, "|"-joined.
    static QString Valores(TKyClientDataSet& Lista, const QStringList& Campos)
    {
        QStringList l;
        for (const QString& c : Campos)
            l << Lista.FieldByName(c).DisplayText();
        return l.join(QLatin1Char('|'));
    }
};

} // namespace voucherTeste
