#pragma once

// What the vehicle tests share: the trip network of the trip tests with a trip of today on line
// 00100 stopping at ORIGEM (0 min), GARAGEM (10), MEIO (60) and DESTINO (120); coaches 101 and 103
// with 44 seats and 102 with 40, all with fleet numbers, and 104 without one; an authorising
// person; two active transshipment reasons with their sub-types and an inactive one.

#include "KyZDataSet.h"
#include "uEscalaVeiculo.h"
#include "uViagens.h"

#include "viagens_apoio.h"

namespace veiculos {

using kyforms::Contar;
using kyforms::Lista;
using kyforms::Texto;
using viagens::C;
using viagens::Exec;
using viagens::UltimoId;

// The trip-vehicle dataset of the trip as the vehicle services open it, with the line's type.
inline void TipoLinha(const char* Tipo)
{
    Exec(QStringLiteral("UPDATE Linha SET Tipo = :T"), {{"T", QString::fromUtf8(Tipo)}});
}

class VeiculoTeste : public viagens::ViagemTeste {
protected:
    static void SetUpTestSuite() { RegistrarViagens(); }

    void SetUp() override
    {
        ViagemTeste::SetUp();
        QStringList assentos;
        for (int i = 1; i <= 44; ++i)
            assentos << QStringLiteral("(1, %1)").arg(i);
        for (int i = 1; i <= 40; ++i)
            assentos << QStringLiteral("(2, %1)").arg(i);
        for (const char* sql : {"INSERT INTO Parametro (Nome, Valor) VALUES ('SerieReservaVenda', '99999')",
                                "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (2, 'Fisica', 'ZZ AUTORIZADOR',"
                                " 'AUTORIZADOR')",
                                "INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ 44'), (2, 'ZZ 40')",
                                "INSERT INTO Veiculo (Id, IDVIX, Codigo, Placa, AnoChassi, Situacao, Pessoa_Id_Empresa,"
                                " VizoPoltrona_Id) VALUES (1, 101, 101, 'AAA-0101', 2020, 'Normal', 1, 1),"
                                " (2, 102, 102, 'AAA-0102', 2021, 'Normal', 1, 2),"
                                " (3, 103, 103, 'AAA-0103', 2022, 'Normal', 1, 1),"
                                " (4, NULL, 104, 'AAA-0104', 2022, 'Normal', 1, 1)",
                                "INSERT INTO MotivoBaldeacao (Id, Descricao, Ativo) VALUES (1, 'PANE', 1),"
                                " (2, 'ACIDENTE', 1), (3, 'INATIVO', 0)",
                                "INSERT INTO MotivoBaldeacaoSubTipo (Id, MotivoBaldeacao_Id, Descricao) VALUES"
                                " (1, 1, 'MOTOR'), (2, 1, 'CAMBIO'), (3, 2, 'COLISAO')"})
            Exec(QString::fromUtf8(sql));
        Exec(QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) VALUES ") + assentos.join(u','));
        kyforms::Direito("actEscalarVeiculo", true);
        viagem = Viagem(Horario("08:00"), QStringLiteral("CURRENT_DATE"));
        for (const auto& [complemento, tempo] :
             {std::pair{1, 0}, std::pair{2, 10}, std::pair{3, 60}, std::pair{4, 120}}) {
            Exec(QStringLiteral(
                     "INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, :C, :T)"),
                 {{"V", viagem}, {"C", complemento}, {"T", tempo}});
            item[complemento] = UltimoId();
        }
    }

    // An assignment of the vehicle from the stop (1 ORIGEM, 2 GARAGEM, 3 MEIO, 4 DESTINO); its id.
    int Escalar(int parada, int veiculo, int troca = 0)
    {
        Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id, TrocaVeiculo) VALUES (:I, :V, :T)"),
             {{"I", item[parada]}, {"V", veiculo}, {"T", troca}});
        return UltimoId();
    }
    // A transshipment of the assignment with one reason; the transshipment's id.
    int Baldear(int viagemVeiculo, int motivo = 1, int preAvaliacao = 1)
    {
        Exec(QStringLiteral("INSERT INTO Baldeacao (ViagemVeiculo_Id, Pessoa_Id_Autorizacao, DataOperacao, EmTrecho)"
                            " VALUES (:V, 2, CURRENT_DATE, 0)"),
             {{"V", viagemVeiculo}});
        const int baldeacao = UltimoId();
        Exec(QStringLiteral("INSERT INTO BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs, PreAvaliacao)"
                            " VALUES (:B, :M, 'PRE', :P)"),
             {{"B", baldeacao}, {"M", motivo}, {"P", preAvaliacao}});
        return baldeacao;
    }

    int viagem = 0;
    int item[5] = {};
};

} // namespace veiculos
