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
        // The reports run on their own account, as the workstation settings give it.
        dm.DadosRelatorio = KyTestDb::instance().reportAccount<TIniConexao>();
        sessao("Usuario_Id", "57");
        sessao("Usuario_Login", "maria");
        sessao("Seccionamento_Id", "2");
        sessao("Seccionamento_Codigo", "0002");
        sessao("Funcionario_Id", "31");
        sessao("Funcionario_Codigo", "000031");
        sessao("Funcionario_CodigoZVD", "Z31");
        sessao("Terminal", "CAIXA01");
        KyTestDb::instance().reset();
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

// The fares of line 00010 São Paulo 0001 (km 0) - Ponta Grossa 0004 (km 300) - Curitiba 0002
// (km 400) under authority 1, which keeps an insurance table, with its prefixes for vehicle types
// 01 and 02, floor types asphalt and dirt, the validities of 01/01/2024, 01/06/2024 (minimum fare
// 50.00) and 01/01/2025 (no coefficients), and the itineraries 0001-0002 (300 km asphalt, 100 dirt)
// and 0001-0004 (250 and 50); a manual fare of type 02 for 0001-0002, add-ons, the boarding fees of
// 0001 and 0002, two toll plazas at Ponta Grossa and a resource that sells 0001-0004 as 0001-0002.
// The state line 00020 of authority 2 (no insurance table) has the itinerary 0002-0004 (100 km
// asphalt) for type 01. ICMS: 12 % in SP, 19.5 % in PR, off until a test turns it on.
// A fixture that prices without the resource or without the charges beyond the fare (insurance,
// boarding fees, add-ons, the line's toll plazas) leaves them out.
struct SemNaRede {
    bool recurso = false;
    bool acrescimos = false;
};

inline QStringList redeTarifas(SemNaRede sem = {})
{
    QStringList r = {
        QStringLiteral("UPDATE UF SET ICMSSaida = IF(Sigla = 'SP', 12, 19.5)"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (1, 'ANTT', NULL), (2, 'DER-PR', 2)"),
        QStringLiteral("UPDATE Linha SET PoderConcedente_Id = Id"),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'São Paulo - Curitiba')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso) VALUES"
                       " (11, 1, 1, 0, 0), (13, 1, 4, 300, 240), (14, 1, 2, 400, 330)"),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                       " ComplementoRotaFinal_Id) VALUES (1, 1, 1, 11, 14)"),
        QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, 1)"),
        QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES"
                       " (1, 1, 1), (2, 1, 2), (3, 2, 1)"),
        QStringLiteral("INSERT INTO TipoPiso (Id, Descricao) VALUES (1, 'Asfalto'), (2, 'Terra')"),
        QStringLiteral("INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES"
                       " (1, 1, 1), (2, 1, 2), (3, 2, 1)"),
        QStringLiteral("INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo) VALUES"
                       " (1, 1, 1, '10-01'), (2, 1, 2, '10-02'), (3, 2, 3, '20-01')"),
        QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima) VALUES"
                       " (1, 1, '2024-01-01', 0), (2, 1, '2024-06-01', 50), (3, 2, '2024-01-01', 0),"
                       " (4, 1, '2025-01-01', 0)"),
        QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                       " PisoPoderConcedente_Id, Valor) VALUES (1, 1, 1, 0.1), (1, 1, 2, 0.15), (1, 2, 1, 0.12),"
                       " (1, 2, 2, 0.18), (2, 1, 1, 0.11), (2, 1, 2, 0.165), (2, 2, 1, 0.132), (2, 2, 2, 0.198),"
                       " (3, 3, 3, 0.2)"),
        QStringLiteral("INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id,"
                       " Position) VALUES (1, 1, 1, 2, 1), (2, 1, 1, 4, 2), (3, 2, 2, 4, 1)"),
        QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES"
                       " (1, 1, 300), (1, 2, 100), (2, 1, 250), (2, 2, 50), (3, 3, 100)"),
        QStringLiteral("INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda,"
                       " ValorVolta, ValorIdaReferencial, ValorVoltaReferencial) VALUES (1, 2, 1, 57.05, NULL, 60, 0)"),
        QStringLiteral("INSERT INTO EstaduaisLinha (Linha_Id, Linha_Id_Estadual) VALUES (1, 2)"),
    };
    r << QStringLiteral("INSERT INTO TipoAdicionalTarifa (Id, Descricao, Seguro) VALUES (1, 'Travessia de balsa', 0),"
                        " (2, 'Taxa de limpeza', 0), (3, 'Seguro facultativo', 1)")
      << QStringLiteral("INSERT INTO PracaPedagio (Id, Descricao) VALUES (1, 'PRAÇA A'), (2, 'PRAÇA B')")
      << QStringLiteral("INSERT INTO PracaPedagioItem (PracaPedagio_Id, ValorIda, ValorVolta, DataVigencia) VALUES"
                        " (1, 10, 9, '2024-01-01'), (1, 11, 9.5, '2024-05-01'), (2, 2.4, 2.4, '2024-01-01')");
    if (!sem.acrescimos)
        r << QStringLiteral("INSERT INTO SeguroPoderConcedente (PoderConcedente_Id, Km, Valor) VALUES (1, 350, 2.5),"
                            " (1, 600, 3.2)")
          << QStringLiteral("INSERT INTO TaxaEmbarque (Seccionamento_Id, Km, Valor, VigenciaTarifa) VALUES"
                            " (1, 350, 5, '2024-01-01'), (1, 1000, 7, '2024-01-01'), (1, 350, 5.5, '2024-05-01'),"
                            " (1, 1000, 7.7, '2024-05-01'), (2, 100, 3, '2024-01-01')")
          << QStringLiteral(
                 "INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id,"
                 " Valor, Ida, Volta) VALUES (1, 1, 1, 6, 1, 0), (1, 1, 2, 1.5, 1, 1), (1, 1, 3, 9.99, 1, 1),"
                 " (2, 1, 1, 7, 1, 1), (3, 3, 3, 1.1, 1, 1)")
          << QStringLiteral("INSERT INTO LinhaPracaPedagio (Id, Linha_Id, Seccionamento_Id) VALUES (1, 1, 4)")
          << QStringLiteral(
                 "INSERT INTO LinhaPracaPedagioItem (LinhaPracaPedagio_Id, PracaPedagio_Id) VALUES (1, 1), (1, 2)");
    if (!sem.recurso)
        r << QStringLiteral("INSERT INTO LinhaRecurso (Linha_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                            " Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque, TipoTarifa, Ativo) VALUES"
                            " (1, 1, 2, 1, 4, 'Cheia', 1)");
    return r;
}
