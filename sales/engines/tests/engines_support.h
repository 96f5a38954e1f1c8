#pragma once

// What the engine tests and the tests of the data module's sale services share: a data module
// on the private test server with the engines registered, a session of a user at an agency, and
// a small network (states, sections, lines, vehicle types) with its fares.

#include "DataModule.h"
#include "Exception.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "uMotoresVendaTS.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

// An amount written as text ("12.50").
inline Currency reais(const char* texto)
{
    return *Currency::parse(std::string_view(texto));
}

inline QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EAbort&) {
        return QStringLiteral("<abort>");
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

class VendaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegistrarServicosMotoresVenda();
        const SqlConnectionParams p = KyTestDb::instance().tcpParams();
        for (TKyZConnection* c : {&dm.Connection, &dm.ConnectionLeitura}) {
            c->setParams(p);
            c->Connect();
        }
        sessao("Usuario_Id", "57");
        sessao("Usuario_Login", "maria");
        sessao("Seccionamento_Id", "2");
        sessao("Seccionamento_Codigo", "0002");
        sessao("Funcionario_Id", "31");
        sessao("Funcionario_Codigo", "000031");
        sessao("Funcionario_CodigoZVD", "Z31");
        sessao("Terminal", "CAIXA01");
        exec(rede());
    }

    static void sessao(const char* nome, const char* valor)
    {
        GetSession().SetAsString(QString::fromLatin1(nome), QString::fromUtf8(valor));
    }
    static void exec(const QStringList& sql) { KyTestDb::instance().exec(sql); }
    int numero(const QString& sql) { return dm.ZMisc.AsInteger(sql); }
    QString texto(const QString& sql) { return dm.ZMisc.AsString(sql); }

    // São Paulo (SP, standard time) and Curitiba and Londrina (PR, an hour behind); lines 00010
    // from São Paulo to Curitiba and 00020 from Curitiba to Londrina (inside PR); vehicle types
    // 01 and 02; the employees of the session and another one.
    static QStringList rede()
    {
        return {
            QStringLiteral("DELETE FROM TarifaAdicional"),
            QStringLiteral("DELETE FROM TipoAdicionalTarifa"),
            QStringLiteral("DELETE FROM TarifaTrecho"),
            QStringLiteral("DELETE FROM LinhaKmTempo"),
            QStringLiteral("DELETE FROM ComplementoRota"),
            QStringLiteral("DELETE FROM ItinerarioLinhaRota"),
            QStringLiteral("DELETE FROM Linha"),
            QStringLiteral("DELETE FROM TipoVeiculo"),
            QStringLiteral("DELETE FROM ParametroSeccionamento"),
            QStringLiteral("DELETE FROM Parametro"),
            QStringLiteral("DELETE FROM Seccionamento"),
            QStringLiteral("DELETE FROM Localidade"),
            QStringLiteral("DELETE FROM UF"),
            QStringLiteral("DELETE FROM Pais"),
            QStringLiteral("DELETE FROM PessoaFuncionario"),
            QStringLiteral("DELETE FROM PessoaEmpresa"),
            QStringLiteral("DELETE FROM Pessoa"),
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
            QStringLiteral(
                "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, CodigoIBGE) VALUES (1, 'SP', 'São Paulo', 1, '35'),"
                " (2, 'PR', 'Paraná', 1, '41')"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'São Paulo', 1, 0),"
                           " (2, 'Curitiba', 2, -60), (3, 'Londrina', 2, -60)"),
            QStringLiteral(
                "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                " (1, '0001', 'Rodoviária Tietê', 'Agência', 1), (2, '0002', 'Rodoviária Curitiba', 'Agência', 2),"
                " (3, '0003', 'Rodoviária Londrina', 'Agência', 3), (4, '0004', 'Ponta Grossa', 'Secção', 2)"),
            QStringLiteral(
                "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (10, 'Juridica', 'Viação Teste Ltda.', 'Teste'),"
                " (31, 'Fisica', 'Maria Souza', 'Maria'), (32, 'Fisica', 'João Lima', 'João')"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (10, '00001')"),
            QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (31, '000031', 'Z31'),"
                           " (32, '000032', 'Z32')"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                           " (1, '01', 'Convencional', 'CONV'), (2, '02', 'Executivo', 'EXEC')"),
            QStringLiteral(
                "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES"
                " (1, '00010', 10, 1, 2), (2, '00020', 10, 2, 3)"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SistemaConfPassagem', '')"),
        };
    }

    TDM dm;
};
