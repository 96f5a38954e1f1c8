/*
 * Gives each test a reset database holding the same master rows, and one call that adds a ticket
 * to it. The fixture's set-up resets the database, inserts the master rows and fills the session;
 * a test then calls Vender with a TPassagemFiscal that names just the fields it cares about. The
 * SQL helpers work on the connection of the shared test data module, which is released once per
 * suite, while forms and the ticket-detail service are dropped after each test.
 */
#pragma once

// What the fiscal bookkeeping statements' tests share: one company, Santa Catarina (ICMS 12 %)
// and Paraná with their IBGE codes, agencies at Joinville and São Bento (SC) and Curitiba (PR),
// the ticket types, and tickets written into the legacy ticket table by each test.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "uDetalhePassagem.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace fiscal {

inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

inline TDateTime Dia(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}

// The defaults make an ordinary ticket of 10.00 from 0001 to 0002, sold on 1 September 2021, so
// {.Bilhete = "1"} is enough. Designated initializers must follow the order of declaration, so a
// new field's place matters to the callers.
struct TPassagemFiscal {
    const char* Bilhete;
    const char* Modelo = "BPR";
    const char* Agencia = "0001";
    const char* Orig = "0001";
    const char* Des = "0002";
    const char* Venda = "2021-09-01";
    const char* Tarifa = "10.00";
    const char* SitBilh = "N";
    const char* TipoBilh = "01";
    // A null pointer here, as in the other optional fields, is written as SQL NULL and not as an
    // empty string.
    const char* Viagem = nullptr;
    const char* Empresa = "00001";
    const char* Serie = "1";
    // The voucher's kind ("8": of a configured voucher-emission rule).
    const char* Tipo = nullptr;
    const char* Linha = nullptr;
    // The agency of a web sale issued through "9993".
    const char* AgenciaVenda = nullptr;
};

// The ticket detail opened, as "company|model|series|number".
class DetalheGravado : public IDetalhePassagem {
public:
    // Keeps a reference to the caller's list, which must outlive this object.
    explicit DetalheGravado(QStringList& Abertas) : m_abertas(Abertas) {}
    void AbrirDetalhePassagem(const TChavePassagem& p) override
    {
        m_abertas << QStringList{p.Codigo, p.Modelo.trimmed(), p.Serie.trimmed(), p.Bilhete}.join(QLatin1Char('|'));
    }

private:
    QStringList& m_abertas;
};

class Fiscal : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // Parents go in before the rows that name them by id: country, states, places, then
        // agencies. The two states have different rates so that a result shows which one was used:
        // a fare of 10.00 gives 1.20 at 12 % and 1.75 at 17.5 %.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (1, 'SC', 'SANTA CATARINA', 1, 12),"
            " (2, 'PR', 'PARANÁ', 1, 17.5)",
            "INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (1, 'JOINVILLE', 1, '4209102'),"
            " (2, 'SÃO BENTO DO SUL', 1, '4215802'), (3, 'CURITIBA', 2, '4106902')",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'VIAÇÃO ZZ LTDA', 'VIAÇÃO ZZ')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (1, '0001', 'JOINVILLE', 'Agência', 1), (2, '0002', 'SÃO BENTO', 'Agência', 2),"
            " (3, '0003', 'CURITIBA', 'Agência', 3)",
            "INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'NORMAL'), ('11', 'IDOSO'),"
            " ('15', 'INTERNET'), ('26', 'MILITAR')",
        });
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("1"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("JOINVILLE"));
    }
    void TearDown() override
    {
        // Forms and the registered service outlive a single test, so whatever stayed here would be
        // met by the next one.
        kyforms::LiberarForms();
        TServico<IDetalhePassagem>::Remover();
    }

    // The ticket's id.
    static int Vender(const TPassagemFiscal& p)
    {
        // The names cross over: the struct's Agencia goes into CodAgExt, while the column Agencia
        // takes AgenciaVenda. :Empresa is bound once and fills both Codigo and Empresa. The
        // optional values carry ftString because a null has no type of its own.
        KyExecSQL(
            C(), QStringLiteral(R"(INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt,
            CodOrig, CodDes, Sentido, Venda, Viagem, TipoBilh, SitBilh, Tarifa, Tipo, CodLin, Agencia)
            VALUES (:Empresa, :Empresa, :Modelo, :Serie, :Bilhete, :Agencia, :Orig, :Des, '1', :Venda, :Viagem, :TipoB,
                    :Sit, :Tarifa, :Tipo, :Linha, :AgenciaVenda))"),
            {{"Empresa", QString::fromUtf8(p.Empresa)},
             {"Modelo", QString::fromUtf8(p.Modelo)},
             {"Serie", QString::fromUtf8(p.Serie)},
             {"Bilhete", QString::fromUtf8(p.Bilhete)},
             {"Agencia", QString::fromUtf8(p.Agencia)},
             {"Orig", QString::fromUtf8(p.Orig)},
             {"Des", QString::fromUtf8(p.Des)},
             {"Venda", QString::fromUtf8(p.Venda)},
             {"Viagem", p.Viagem ? Variant(QString::fromUtf8(p.Viagem)) : Variant::null(), ftString},
             {"TipoB", QString::fromUtf8(p.TipoBilh)},
             {"Tipo", p.Tipo ? Variant(QString::fromUtf8(p.Tipo)) : Variant::null(), ftString},
             {"Linha", p.Linha ? Variant(QString::fromUtf8(p.Linha)) : Variant::null(), ftString},
             {"AgenciaVenda", p.AgenciaVenda ? Variant(QString::fromUtf8(p.AgenciaVenda)) : Variant::null(), ftString},
             {"Sit", QString::fromUtf8(p.SitBilh)},
             {"Tarifa", QString::fromUtf8(p.Tarifa)}});
        // MySQL keeps this value per connection, so it has to be read on the connection that ran
        // the insert, before another insert replaces it.
        return KyScalar(C(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    }
};

} // namespace fiscal
