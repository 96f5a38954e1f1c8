#pragma once

// What the transfer reports' tests share: two states, two lines (00100 inside Paraná, "Norte";
// 00200 from Paraná to Santa Catarina, "Sul"), an own coach 1001 and a parcel van 2001, the
// reasons 01 "TROCA DE VEÍCULO PROGRAMADA" (the parameter "MotivoBaldeacao"), 03 "PANE MECÂNICA"
// with two technical classifications and 07 "PANE ELÉTRICA"; each test records its transfers.

#include "BaldeacaoMotivos.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

namespace baldeacao {

using kyforms::Erro;
using kyforms::UltimoId;

inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

inline void Exec(const QString& sql, const SqlBinds& binds = {})
{
    KyExecSQL(C(), sql, binds);
}

inline TDateTime Dia(int d, int m, int a = 2025)
{
    return TDateTime::fromDate(a, m, d);
}

struct TBaldeacaoTeste {
    TDateTime Data;
    int Horario = 1;             // 1 line 00100, 2 line 00200
    int Seccionamento = 1;       // 1 CURITIBA (PR), 2 PONTA GROSSA (PR), 3 JOINVILLE (SC)
    int Veiculo = 1;             // 1 coach 1001, 2 parcel van 2001
    std::vector<int> Motivos{3}; // one reason row each
    int EmTrecho = 0;
    bool Cancelada = false;      // the vehicle assignment cancelled
    std::vector<int> SubTipos{}; // classifications of the first reason row
    int PreAvaliacao = 1;
};

class Baldeacoes : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'ZZ VIACAO', 'VIACAO'),"
            " (2, 'Fisica', 'ZZ FISCAL', 'FISCAL')",
            "INSERT INTO Regiao (Id, Nome) VALUES (1, 'Sul')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, Regiao_Id) VALUES (1, 'PR', 'PARANÁ', 1, 1),"
            " (2, 'SC', 'SANTA CATARINA', 1, 1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CURITIBA', 1), (2, 'PONTA GROSSA', 1),"
            " (3, 'JOINVILLE', 2)",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (1, '0001', 'CURITIBA', 'Agência', 1), (2, '0002', 'PONTA GROSSA', 'Agência', 2),"
            " (3, '0003', 'JOINVILLE', 'Agência', 3)",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo, Sentido)"
            " VALUES (1, '00100', 1, 1, 2, 'Rodoviário', 'Norte'), (2, '00200', 1, 1, 3, 'Rodoviário', 'Sul')",
            "INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (1, 1), (2, 2), (3, 3)",
            "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)"
            " VALUES (1, '01', 'CONVENCIONAL', 'CONV')",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado) VALUES"
            " (1, 1, 'Ida', '08:00', 1, 1), (2, 2, 'Ida', '09:00', 1, 1)",
            "INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa, Encomendas) VALUES"
            " (1, 1001, 'AAA-0001', 1, 0), (2, 2001, 'BBB-0002', 1, 1)",
            "INSERT INTO MotivoBaldeacao (Id, Descricao, Ativo) VALUES (1, 'TROCA DE VEÍCULO PROGRAMADA', 1),"
            " (3, 'PANE MECÂNICA', 1), (7, 'PANE ELÉTRICA', 1), (9, 'INATIVO', 0)",
            "INSERT INTO MotivoBaldeacaoSubTipo (Id, MotivoBaldeacao_Id, Descricao) VALUES (1, 3, 'MOTOR'),"
            " (2, 3, 'FREIO')",
            "INSERT INTO Parametro (Nome, Valor) VALUES ('MotivoBaldeacao', '01 - TROCA DE VEÍCULO PROGRAMADA')",
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // A trip of the schedule departing that day with a stop at each section, the vehicle assigned
    // at the transfer's stop and the transfer with its reason rows; the transfer's id.
    static int Baldeacao(const TBaldeacaoTeste& b)
    {
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado,"
                            " VizoViagem) SELECT Id, 'Normal', :D, HoraSaida, 1, 1, 500 FROM Horario WHERE Id = :H"),
             {{"H", b.Horario}, {"D", b.Data, ftDate}});
        const int viagem = UltimoId();
        // Coach 1001 from the first stop: the vehicle that left.
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, 1, 0)"),
             {{"V", viagem}});
        Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:I, 1)"),
             {{"I", UltimoId()}});
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, :C, 60)"),
             {{"V", viagem}, {"C", b.Seccionamento}});
        const int item = UltimoId();
        Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:I, :Ve)"),
             {{"I", item}, {"Ve", b.Veiculo}});
        const int vv = UltimoId();
        if (b.Cancelada)
            Exec(QStringLiteral("INSERT INTO ViagemVeiculoCancel (ViagemVeiculo_Id) VALUES (:V)"), {{"V", vv}});
        Exec(QStringLiteral("INSERT INTO Baldeacao (ViagemVeiculo_Id, Pessoa_Id_Autorizacao, DataOperacao, EmTrecho)"
                            " VALUES (:V, 2, :D, :T)"),
             {{"V", vv}, {"D", b.Data, ftDate}, {"T", b.EmTrecho}});
        const int baldeacao = UltimoId();
        bool primeiro = true;
        for (int m : b.Motivos) {
            Exec(QStringLiteral("INSERT INTO BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs, PreAvaliacao)"
                                " VALUES (:B, :M, 'OBS', :P)"),
                 {{"B", baldeacao}, {"M", m}, {"P", b.PreAvaliacao}});
            const int bi = UltimoId();
            if (primeiro)
                for (int s : b.SubTipos)
                    Exec(QStringLiteral("INSERT INTO BaldeacaoItemMotivo (BaldeacaoItem_Id, MotivoBaldeacaoSubTipo_Id)"
                                        " VALUES (:I, :S)"),
                         {{"I", bi}, {"S", s}});
            primeiro = false;
        }
        return baldeacao;
    }
};

} // namespace baldeacao
