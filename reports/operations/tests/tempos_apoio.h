#pragma once

// What the trip-time tests share: the schedules of the operational fixture measured from the
// reference section 0001 (0, 40 and 100 minutes to their stops), two delay reasons, and the
// vehicle-in-transit entry typed at a trip's stop.

#include "CarroTransitoGeral.h"

#include <QDateTime>

#include "operacional_apoio.h"

namespace operacional {

class Tempos : public Operacional {
protected:
    void SetUp() override
    {
        Operacional::SetUp();
        // Schedules 1 and 3 of line 00100 and schedule 4 of 00200 run 0, 40 and 100 minutes to
        // their stops from the reference section 0001.
        KyTestDb::instance().exec(QStringList{
            "UPDATE Horario SET Seccionamento_Id_Referencia = 1",
            "INSERT INTO Vigencia (Id, DataInicial, ObsInicial) VALUES (1, '2024-01-01', 'X')",
            "INSERT INTO HorarioItem (Id, Horario_Id, ComplementoRota_Id) VALUES (1, 1, 1), (2, 1, 2), (3, 1, 3),"
            " (4, 3, 1), (5, 3, 2), (6, 3, 3), (7, 4, 1), (8, 4, 2), (9, 4, 3)",
            "INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) SELECT Id, 1 FROM HorarioItem",
            "INSERT INTO CarroTransitoMotivo (Id, Descricao) VALUES (1, 'PNEU'), (2, 'CHUVA')",
        });
    }

    // The entry typed at a trip's stop (complement 1, 2 or 3); empty texts leave a time untyped.
    static void Digitar(int viagem, int complemento, const QString& chegada, const QString& saida, int motivo = 0)
    {
        const auto momento = [](const QString& t) { return t.isEmpty() ? Variant() : Variant(t); };
        Exec(QStringLiteral("INSERT INTO CarroTransito (ViagemItem_Id, DataChegada, HoraChegada, DataSaida, HoraSaida,"
                            " CarroTransitoMotivo_Id) VALUES (:I, DATE(:C), TIME(:C), DATE(:S), TIME(:S), :M)"),
             {{"I", Item(viagem, complemento)},
              {"C", momento(chegada)},
              {"S", momento(saida)},
              {"M", motivo ? Variant(motivo) : Variant()}});
    }

    TParametrosCarroTransitoGeral Geral() const
    {
        TParametrosCarroTransitoGeral p;
        p.DataInicial = Dia(1);
        p.DataFinal = Dia(31);
        return p;
    }

    // "code date minutes planned/real/difference" per row.
    static QStringList Resumo(const std::vector<TViagemTempo>& linhas)
    {
        QStringList r;
        for (const TViagemTempo& l : linhas)
            r << QStringLiteral("%1 %2 %3/%4/%5")
                     .arg(l.Linha_Codigo, l.Tipo == TViagemTempo::Viagem
                                              ? l.Viagem_DataSaida.toQDate().toString(QStringLiteral("dd"))
                                              : QStringLiteral("--"))
                     .arg(l.PrevisaoEmMinutos)
                     .arg(l.RealizadoEmMinutos)
                     .arg(l.AtrasoMinutos);
        return r;
    }
};

} // namespace operacional
