#pragma once

// What the transshipment and in-transit statistics tests share: the trip network of the trip
// tests with coaches (1001 and 1002 of the company, 1234, and 0012 that carries parcels), an
// authorizing person and two drivers, and the stops of a trip written straight into its table.

#include "viagens_apoio.h"

namespace transbordo {

using namespace viagens;

inline QString Dia(int dias)
{
    return QDate::currentDate().addDays(dias).toString(QStringLiteral("yyyy-MM-dd"));
}

class TransbordoTeste : public ViagemTeste {
protected:
    void SetUp() override
    {
        ViagemTeste::SetUp();
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES"
                            " (10, 'Fisica', 'ZZ AUTORIZADOR DA SILVA', 'AUTORIZADOR'),"
                            " (11, 'Fisica', 'ZZ MOTORISTA', 'MOTORISTA'), (12, 'Fisica', 'ZZ OUTRO', 'OUTRO')"),
             QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (11, '000011'), (12, '000012')"),
             QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa, Encomendas) VALUES"
                            " (1, 1001, 'AAA1111', 1, 0), (2, 1002, 'BBB2222', 1, 0), (3, 1234, 'CCC3333', 1, 0),"
                            " (4, '0012', 'DDD4444', 1, 1)")});
    }

    // A stop of the trip at a route point, minutes from its first stop and minutes stopped.
    static int Item(int viagem, int complemento, int tempo, const QString& parada = QStringLiteral("0"))
    {
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada, Ativa)"
                            " VALUES (:V, :C, :T, %1, 1)")
                 .arg(parada),
             {{"V", viagem}, {"C", complemento}, {"T", tempo}});
        return UltimoId();
    }
    static int Veiculo(int item, int veiculo)
    {
        Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:I, :V)"),
             {{"I", item}, {"V", veiculo}});
        return UltimoId();
    }
    static void Motorista(int origem, int destino, int pessoa)
    {
        Exec(QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino,"
                            " Pessoa_Id_Motorista) VALUES (:O, :D, :P)"),
             {{"O", origem}, {"D", destino}, {"P", pessoa}});
    }
};

} // namespace transbordo
