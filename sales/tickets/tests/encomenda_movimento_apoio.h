#pragma once

// What the parcel movement and tracking tests share: three agencies (Curitiba 0001, Joinville
// 0002, ten hours behind the server's clock, and Florianópolis 0003), a sender of each kind, the
// agent ANA AGENTE (user 9801) and three trips, the third one taking a transfer. The parcels, all
// confirmed and from Curitiba to Joinville unless told:
//   9801  trip 9801 (10 March 08:00), freight 25.00, registered 1 March;
//   9802  trip 9802 (11 March 09:30) transferred to trip 9803 (12 March 07:15), a courtesy, the
//         company as sender, registered 2 March;
//   9803  not confirmed; 9804 returned;
//   9805  two legs, Curitiba to Florianópolis on trip 9801 and on to Joinville on trip 9802;
//   9806  dispatched at Curitiba; 9807 dispatched and received at Joinville;
//   9808  dispatched, received and handed over by ANA AGENTE on 4 March 16:20.
// 9803 to 9808 are registered 3 March.

#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace encomendaMovimentoTeste {

inline void exec(std::initializer_list<const char*> sql)
{
    QStringList l;
    for (const char* s : sql)
        l << QString::fromUtf8(s);
    KyTestDb::instance().exec(l);
}

inline void PreencherEncomendas()
{
    exec({
        "INSERT INTO Pais (Id, Nome, Sigla) VALUES (9801, 'Brasil', 'B9')",
        "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9801, 'P9', 'Paraná', 9801)",
        "INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (9801, 'Curitiba', 9801, 0),"
        " (9802, 'Joinville', 9801, -600), (9803, 'Florianópolis', 9801, 0)",
        "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
        " (9801, '0001', 'CURITIBA', 'Agência', 9801), (9802, '0002', 'JOINVILLE', 'Agência', 9802),"
        " (9803, '0003', 'FLORIANÓPOLIS', 'Agência', 9803)",
        "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, Telefone1) VALUES"
        " (9801, 'FISICA', 'ANA REMETENTE', 'ANA', '(41) 3333-0001'),"
        " (9802, 'Juridica', 'EMPRESA REMETENTE LTDA', 'EMPRESA', '(41) 3333-0002')",
        "INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9801, '846.205.173-80')",
        "INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (9802, '11.222.333/0001-81')",
        "INSERT INTO Usuarios (IdUser, Nome) VALUES (9801, 'ANA AGENTE')",
        "INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES (9801, '98001', 9801, "
        "9802)",
        "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (9801, 9801, 'Ida', '08:00')",
        "INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida) VALUES (9801, 9801, '2030-03-10', '08:00'),"
        " (9802, 9801, '2030-03-11', '09:30'), (9803, 9801, '2030-03-12', '07:15')",
        "INSERT INTO Encomenda (Id, Confirmada, DataRegistro, HoraRegistro, Seccionamento_Id_AgenciaEmitente,"
        " Pessoa_Id_Remetente, Pessoa_Nome_Destinatario, Pessoa_Docto_Destinatario, Pessoa_Telefone_Destinatario,"
        " ValorDeclarado, ValorTarifa, Cortesia) VALUES"
        " (9801, 1, '2030-03-01', '10:00', 9801, 9801, 'BRUNO DESTINO', '529.982.247-25', '(47) 3333-0001', 100, 25, "
        "0),"
        " (9802, 1, '2030-03-02', '11:00', 9801, 9802, 'CARLA DESTINO', '123.456.789-09', '(47) 3333-0002', 50, 0, 1),"
        " (9803, 0, '2030-03-03', '09:00', 9801, 9801, 'DANI', NULL, NULL, 10, 10, 0),"
        " (9804, 1, '2030-03-03', '09:00', 9801, 9801, 'EDU', NULL, NULL, 10, 10, 0),"
        " (9805, 1, '2030-03-03', '09:00', 9801, 9801, 'FABI', NULL, NULL, 10, 30, 0),"
        " (9806, 1, '2030-03-03', '09:00', 9801, 9801, 'GUTO', NULL, NULL, 10, 10, 0),"
        " (9807, 1, '2030-03-03', '09:00', 9801, 9801, 'HELO', '111', NULL, 10, 10, 0),"
        " (9808, 1, '2030-03-03', '09:00', 9801, 9801, 'IVO', NULL, NULL, 10, 10, 0)",
        "INSERT INTO EncomendaExpedicao (Id, Encomenda_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final, Viagem_Id)"
        " VALUES (9801, 9801, 9801, 9802, 9801), (9802, 9802, 9801, 9802, 9802), (9803, 9803, 9801, 9802, 9801),"
        " (9804, 9804, 9801, 9802, 9801), (9805, 9805, 9801, 9803, 9801), (9815, 9805, 9803, 9802, 9802),"
        " (9806, 9806, 9801, 9802, 9801), (9807, 9807, 9801, 9802, 9801), (9808, 9808, 9801, 9802, 9801)",
        "INSERT INTO EncomendaTransferencia (EncomendaExpedicao_Id, Viagem_Id) VALUES (9802, 9803)",
        "INSERT INTO EncomendaDevolucao (Encomenda_Id) VALUES (9804)",
        "INSERT INTO EncomendaMovimento (Encomenda_Id, Seccionamento_Id, Usuario_Id, DataRegistro, HoraRegistro, Tipo)"
        " VALUES (9806, 9801, 9801, '2030-03-10', '07:50', 'Saída'), (9807, 9801, 9801, '2030-03-10', '07:50', "
        "'Saída'),"
        " (9807, 9802, 9801, '2030-03-10', '18:00', 'Entrada'), (9808, 9801, 9801, '2030-03-10', '07:50', 'Saída'),"
        " (9808, 9802, 9801, '2030-03-10', '18:00', 'Entrada')",
        "INSERT INTO EncomendaRetirada (Encomenda_Id, Usuario_Id, DataRegistro, HoraRegistro)"
        " VALUES (9808, 9801, '2030-03-04', '16:20')",
    });
}

// The data module on the test server, the fixture filled, the session at Curitiba as user 9801.
class EncomendaTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        PreencherEncomendas();
        Sessao(9801, QStringLiteral("0001"), QStringLiteral("CURITIBA"));
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("9801"));
        GetSession().SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ANA AGENTE"));
    }
    static void Sessao(int Id, const QString& Codigo, const QString& Nome)
    {
        GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QString::number(Id));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), Codigo);
        GetSession().SetAsString(QStringLiteral("Seccionamento_Nome"), Nome);
    }
    static SqlConnection& Conexao() { return DM->Connection; }
};

} // namespace encomendaMovimentoTeste
