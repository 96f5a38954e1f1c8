#pragma once

// What the trip update engine and the fill of new trips share: the selection of the trips as both
// read it, and the schedule's rows both copy onto a trip.

#include "DateTime.h"
#include "KyKmTempo.h"
#include "Params.h"
#include "PeriodoDias.h"
#include "Variant.h"
#include "uAtualizarViagem.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class SqlConnection;
class TKyFusoHorarioSecc;
class TKyZReadOnlyQuery;

// The km/time items of the trip's schedule on its date, validated, and the reference time R.
struct TTempos {
    TKyKmTempoHorarioData KmTempo;
    int R = 0;
};
void CarregarTempos(SqlConnection& c, const TAtualizarViagem::TViagemSel& v, TTempos& t);

// The km/time items of many trips, asked once per distinct set: dates of a schedule that agree on
// the newest km/time set in force and on the stops with a detail in force get the same items, and
// the trip's reference section the same R. What the date decides is read once per schedule.
class TTemposViagens {
public:
    explicit TTemposViagens(SqlConnection& Conexao);
    ~TTemposViagens();
    TTemposViagens(const TTemposViagens&) = delete;
    TTemposViagens& operator=(const TTemposViagens&) = delete;

    const TTempos& Tempos(const TAtualizarViagem::TViagemSel& v);

private:
    struct THorario {
        std::vector<std::pair<int, TPeriodoDias>> Conjuntos, DetalhesItem;
    };
    SqlConnection& m_conexao;
    std::map<int, THorario> m_horarios;
    std::map<QString, std::unique_ptr<TTempos>> m_tempos;
};

// The schedule's stops valid on the trip's date, in KmPercurso order.
struct TParadaHorario {
    int ComplementoRota_Id = 0;
    QString KmPercurso;
    Variant PortaoEmbarque, PlataformaEmbarque;
    int TrocaMotorista = 0, TrocaCobrador = 0, IntervaloMotorista = 0;
};

// The schedule's restrictions valid on the trip's date whose sections are stops valid then.
struct TRestricao {
    Variant Origem_Id, TipoInicial, Destino_Id, TipoFinal, Tipo, Duracao, Ativa, BloquearConexao,
        BloquearAproveitamento;
    QString Chave() const
    {
        const auto t = [](const Variant& v) { return v.isNull() ? QStringLiteral("\x01") : v.toString(); };
        return t(Origem_Id) + QLatin1Char('|') + t(TipoInicial) + QLatin1Char('|') + t(Destino_Id) + QLatin1Char('|')
               + t(TipoFinal) + QLatin1Char('|') + t(Tipo);
    }
};

// The end of a restriction: the departure in standard time plus the duration; none without one.
std::optional<TDateTime> FimRestricao(TKyFusoHorarioSecc& fuso, const TAtualizarViagem::TViagemSel& v,
                                      const Variant& Duracao);

int Inteiro(const Variant& v);

// The selection of every operation: the trips of the ids, in the order they are worked.
QString SqlSelecao(const QList<int>& Viagens, SqlBinds& binds);

TAtualizarViagem::TViagemSel LerSelecao(TKyZReadOnlyQuery& q);
