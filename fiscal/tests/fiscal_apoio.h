/*
 * Gives each test a freshly reset database with fixed ids, which tests can then name by number in
 * SQL and on the screens. FiscalTeste fills the session, resets the tables and inserts the rows; a
 * fixture derived from it has to run this SetUp before its own steps. Two lifetimes are involved:
 * forms are released after each test, the data module once after the whole suite. C() and Exec()
 * reach the tables through the data module's own connection, so direct SQL and the code under test
 * share it.
 */
#pragma once

// What the fiscal tests share: the data module on the test server with user 7 logged in at
// section 0001, and a small network written straight into its tables: two states (PR with Curitiba
// and Ponta Grossa, SC with Joinville), the operating companies 00001 and 00002 with their legal
// persons, and the sections 0001 Curitiba, 0002 Ponta Grossa and 0003 Joinville.

#include "DataModule.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace fiscal {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Texto;
using kyforms::UltimoId;

// Has to match the id written as a literal in the Usuarios row below, since the session is filled
// from this constant.
constexpr int kUsuario = 7;
// These two have to match the ids of the UF rows inserted in SetUp.
constexpr int kPR = 1;
constexpr int kSC = 2;

// A SqlTransaction opened on this connection covers the screens' statements too. A test that needs
// a second workstation must open another connection through KyTestDb.
inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

inline void Exec(const QString& sql, const SqlBinds& binds = {})
{
    KyExecSQL(C(), sql, binds);
}

class FiscalTeste : public ::testing::Test {
protected:
    // Runs once, after the suite's last test; SetUp asks for the data module again, so the next
    // suite gets one.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QString::number(kUsuario));
        s.SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ZZ OPERADOR"));
        // Id and code must name the same section, the first one inserted below.
        s.SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("1"));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
        // Comes before the inserts: their ids are fixed and would collide with those of the
        // previous test.
        KyTestDb::instance().reset();
        kyforms::Direito("actNaoRestringirSetor", true);
        // Parents come before the rows that refer to them: country, region and their pair before
        // the states, states before localities, localities before sections. Only Joinville has a
        // CEP row.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (7, 'ZZ Operador', 'ZZ')"),
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'SUL')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id, CodigoIBGE) VALUES"
                           " (1, 'PR', 'PARANÁ', 1, 1, '41'), (2, 'SC', 'SANTA CATARINA', 1, 1, '42')"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (1, 'CURITIBA', 1, '4106902'),"
                           " (2, 'PONTA GROSSA', 1, '4119905'), (3, 'JOINVILLE', 2, '4209102')"),
            QStringLiteral("INSERT INTO LocalidadeCEP (Localidade_Id, CEP) VALUES (3, '89200000')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (10, 'Jurídica', 'VIACAO SUL LTDA', 'VIACAO SUL', 1),"
                           " (11, 'Jurídica', 'EXPRESSO NORTE LTDA', 'EXPRESSO NORTE', 1)"),
            QStringLiteral("INSERT INTO PessoaJuridica (Id, Pessoa_Id, CNPJ) VALUES (20, 10, '11.222.333/0001-81'),"
                           " (21, 11, '45.997.418/0001-53')"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (30, 10, '00001'),"
                           " (31, 11, '00002')"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                           " (1, '0001', 'RODOVIARIA CURITIBA', 'Agência', 1),"
                           " (2, '0002', 'RODOVIARIA PONTA GROSSA', 'Agência', 2),"
                           " (3, '0003', 'RODOVIARIA JOINVILLE', 'Agência', 3)"),
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // An issuer of the company code, active; its id.
    static int Emissor(int id, const char* codigo, const char* cnpj = "11.222.333/0001-81", int ativo = 1)
    {
        // The id is used three times: Emissor(2, ...) gives 'EMISSOR 2' and 'E2', names the tests
        // search for and compare. Each issuer is placed in locality 1, and several may share the
        // default CNPJ.
        Exec(QStringLiteral(
                 "INSERT INTO BPeEmpresa (Id, Codigo, RazaoSocial, NomeFantasia, CNPJ, Localidade_Id,"
                 " Logradouro, Numero, Ativo) VALUES (:Id, :Codigo, CONCAT('EMISSOR ', :Id), CONCAT('E', :Id),"
                 " :CNPJ, 1, 'RUA A', 1, :Ativo)"),
             {{"Id", id},
              {"Codigo", QString::fromLatin1(codigo)},
              {"CNPJ", QString::fromLatin1(cnpj)},
              {"Ativo", ativo}});
        return id;
    }
};

} // namespace fiscal
