/*
 * Reads selected trips and works out the schedule times and restriction ends that belong to them.
 * SqlSelecao builds the query for a list of trip ids, and LerSelecao turns its current row into
 * the TViagemSel the other functions take. TTemposViagens answers for such a trip from two caches,
 * the validity periods of its schedule and the loaded km/time items, and calls CarregarTempos when
 * no loaded entry matches.
 */
#include "CopiaHorarioViagem.h"

#include "KyFusoHorarioTS.h"
#include "KyQuery.h"
#include "KyZDataSet.h"

#include <algorithm>
#include <set>

// The order matters: connection, schedule and date are set before Atualizar, and the reference
// section is looked up after ValidarTempo. R is 0 when that section is not among the items.
void CarregarTempos(SqlConnection& c, const TAtualizarViagem::TViagemSel& v, TTempos& t)
{
    t.KmTempo.Connection = &c;
    t.KmTempo.setHorario_Id(v.Horario_Id);
    t.KmTempo.setDataSaida(v.DataSaida);
    t.KmTempo.Atualizar();
    t.KmTempo.ValidarTempo();
    const TKyKmTempoItem* ref = t.KmTempo.Itens().BuscarSeccionamento(v.SeccRef_Id);
    t.R = ref ? ref->TempoTotal : 0;
}

TTemposViagens::TTemposViagens(SqlConnection& Conexao) : m_conexao(Conexao) {}

TTemposViagens::~TTemposViagens() = default;

// The reference points into an object owned by m_tempos, so it lasts as long as this
// TTemposViagens, and later entries do not move it. Database changes made after a schedule was
// read are not seen here.
const TTempos& TTemposViagens::Tempos(const TAtualizarViagem::TViagemSel& v)
{
    auto lido = m_horarios.find(v.Horario_Id);
    if (lido == m_horarios.end()) {
        // Built whole before it enters the map, so a query that throws leaves no half-read
        // schedule behind.
        THorario h;
        auto q = KyOpenQuery(m_conexao,
                             QStringLiteral("SELECT HorarioKmTempo.Id, Vigencia.DataInicial, Vigencia.DataFinal"
                                            " FROM HorarioKmTempo"
                                            " JOIN HorarioKmTempoVigencia ON HorarioKmTempoVigencia.HorarioKmTempo_Id ="
                                            "  HorarioKmTempo.Id"
                                            " JOIN Vigencia ON Vigencia.Id = HorarioKmTempoVigencia.Vigencia_Id"
                                            " WHERE HorarioKmTempo.Horario_Id = :Horario_Id AND ")
                                 + VigenciaNaoCancelada("Vigencia"),
                             {{"Horario_Id", v.Horario_Id}});
        for (q->First(); !q->Eof(); q->Next())
            h.Conjuntos.push_back({q->FieldAt(0).AsInteger(), PeriodoDe(q->FieldAt(1), q->FieldAt(2))});
        h.DetalhesItem = PeriodosParadas(m_conexao, v.Horario_Id);
        lido = m_horarios.emplace(v.Horario_Id, std::move(h)).first;
    }
    const THorario& h = lido->second;
    const qint64 dia = DiaDe(v.DataSaida);
    // Of the sets in force on the day the highest id wins; 0 stands for none.
    int conjunto = 0;
    for (const auto& [id, vigencia] : h.Conjuntos)
        if (vigencia.Contem(dia))
            conjunto = std::max(conjunto, id);
    // Ordered and without repeats, so the key does not depend on the order of the rows.
    std::set<int> itens;
    for (const auto& [id, vigencia] : h.DetalhesItem)
        if (vigencia.Contem(dia))
            itens.insert(id);
    // Schedule 12, section 5, sets 3 and 7 in force and item ids 41 and 40 give 12|5|7|40|41.
    QString chave = QStringLiteral("%1|%2|%3").arg(v.Horario_Id).arg(v.SeccRef_Id).arg(conjunto);
    for (int id : itens)
        chave += QLatin1Char('|') + QString::number(id);
    // This creates a null slot that is filled after the load succeeds; if CarregarTempos throws,
    // the next call loads again.
    auto& t = m_tempos[chave];
    if (!t) {
        auto novo = std::make_unique<TTempos>();
        CarregarTempos(m_conexao, v, *novo);
        t = std::move(novo);
    }
    return *t;
}

std::optional<TDateTime> FimRestricao(TKyFusoHorarioSecc& fuso, const TAtualizarViagem::TViagemSel& v,
                                      const Variant& Duracao)
{
    if (Duracao.isNullOrUnassigned())
        return std::nullopt;
    const QDate d = v.DataSaida.toQDate();
    const QTime h = v.HoraSaida.toQTime();
    const TDateTime partida = TDateTime::fromDateTime(d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second());
    // The offset in minutes at the local departure. With f = -180, a departure at 22:00 and a
    // duration of 60 add 240 minutes and end at 02:00 the next day. The section of fuso must be
    // set beforehand, or this call throws.
    const int f = fuso.FusoHoraLocal(partida);
    return SomarMinutos(partida, Duracao.toInt() - f);
}

// A null reads as 0, so the caller cannot tell it from a stored 0.
int Inteiro(const Variant& v)
{
    return v.isNullOrUnassigned() ? 0 : v.toInt();
}

QString SqlSelecao(const QList<int>& Viagens, SqlBinds& binds)
{
    QList<Variant> ids;
    for (int id : Viagens)
        ids << Variant(id);
    // LerSelecao finds the columns by these aliases, so a renamed one must change in both places.
    // Viagem_Id closes the sort, which fixes the order of trips that tie on everything else.
    return QStringLiteral(
               "SELECT * FROM (SELECT Viagem.Id AS Viagem_Id, Horario.Id AS Horario_Id, Linha.Codigo AS Linha_Codigo,"
               " IF(Horario.Sentido = 'Ida', CONCAT(Origem.Nome, ' x ', Destino.Nome),"
               " CONCAT(Destino.Nome, ' x ', Origem.Nome)) AS Linha_Descricao,"
               " Viagem.Tipo AS Viagem_Tipo, Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS "
               "Viagem_HoraSaida,"
               " Viagem.Confirmado AS Viagem_Confirmada, Horario.Seccionamento_Id_Referencia AS SeccRef_Id,"
               " Horario.Intermediario AS Horario_Intermediario, Horario.TipoVeiculo_Id AS Horario_TipoVeiculo_Id,"
               " Horario.VizoPoltrona_Id AS Horario_VizoPoltrona_Id, Horario.Sentido AS Horario_Sentido,"
               " (SELECT COUNT(*) FROM ViagemItem WHERE ViagemItem.Viagem_Id = Viagem.Id) AS QtdItem"
               // Every trip asked for, once: a line without its company or ends must not drop a trip
               // from an operation that reports success, and the company adds nothing to the columns.
               " FROM Viagem"
               " JOIN Horario ON Horario.Id = Viagem.Horario_Id"
               " LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id"
               " LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
               " LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
               " WHERE Viagem.Id IN (")
           + KyBindList("Id", ids, binds)
           // The server drops an ORDER BY inside a derived table: the order is the outer select's.
           + QStringLiteral(")) AS Consulta ORDER BY Linha_Codigo, Horario_Sentido, Viagem_DataSaida, Viagem_HoraSaida,"
                            " Viagem_Id");
}

// Reads the row q stands on and does not move it; the caller does the stepping.
TAtualizarViagem::TViagemSel LerSelecao(TKyZReadOnlyQuery& q)
{
    const auto f = [&q](const char* n) -> Field& { return q.FieldByName(n); };
    TAtualizarViagem::TViagemSel v;
    v.Viagem_Id = f("Viagem_Id").AsInteger();
    v.Horario_Id = f("Horario_Id").AsInteger();
    v.Viagem_Tipo = f("Viagem_Tipo").AsString();
    v.DataSaida = f("Viagem_DataSaida").AsDateTime();
    v.HoraSaida = f("Viagem_HoraSaida").AsDateTime();
    v.Confirmada = f("Viagem_Confirmada").AsInteger() != 0;
    v.SeccRef_Id = f("SeccRef_Id").AsInteger();
    v.Horario_Intermediario = f("Horario_Intermediario").AsInteger();
    v.Horario_TipoVeiculo_Id = f("Horario_TipoVeiculo_Id").AsInteger();
    v.Horario_VizoPoltrona_Id = f("Horario_VizoPoltrona_Id").AsInteger();
    v.QtdItem = f("QtdItem").AsInteger();
    return v;
}
