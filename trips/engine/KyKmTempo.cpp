/*
 * Loads the kilometres and times of a schedule's stops into a list and checks them. The schedule
 * and, in the dated form, the departure date are set first; changing either empties the list,
 * which then stays empty until Atualizar. Both forms of Atualizar go through carregar, which calls
 * a stored procedure and reads the result back sorted by distance. The lookups and ValidarTempo
 * work on the list as it stands and do not reload it.
 */
#include "KyKmTempo.h"

#include "KyMessages.h"
#include "KyQuery.h"

namespace {

const QString STempoInvalido = QStringLiteral("O tempo de percurso para o seccionamento %s não é válido.");

} // namespace

// A source of another item type has only its base part copied; the fields declared here then keep
// their values.
void TKyKmTempoItem::Assign(const TKyObjectListItem& source)
{
    TKyObjectListItem::Assign(source);
    if (const auto* o = dynamic_cast<const TKyKmTempoItem*>(&source)) {
        ItinerarioLinhaRota_Id = o->ItinerarioLinhaRota_Id;
        ComplementoRota_Id = o->ComplementoRota_Id;
        Seccionamento_Id = o->Seccionamento_Id;
        KmPercurso = o->KmPercurso;
        KmDesvioChegada = o->KmDesvioChegada;
        KmParada = o->KmParada;
        KmDesvioSaida = o->KmDesvioSaida;
        KmTotal = o->KmTotal;
        TempoPercurso = o->TempoPercurso;
        TempoDesvioChegada = o->TempoDesvioChegada;
        TempoParada = o->TempoParada;
        TempoDesvioSaida = o->TempoDesvioSaida;
        TempoTotal = o->TempoTotal;
    }
}

// Stops at the first match in list order. The result has to be tested, as Preencher does, because
// a route point may be absent.
TKyKmTempoItem* TKyKmTempoLista::BuscarComplementoRota(int Id) const
{
    return FirstItem<TKyKmTempoItem>(*this, [Id](const TKyKmTempoItem& i) { return i.ComplementoRota_Id == Id; });
}

TKyKmTempoItem* TKyKmTempoLista::BuscarSeccionamento(int Id) const
{
    return FirstItem<TKyKmTempoItem>(*this, [Id](const TKyKmTempoItem& i) { return i.Seccionamento_Id == Id; });
}

TKyBaseKmTempo::TKyBaseKmTempo() : m_itens(std::make_unique<TKyKmTempoLista>()) {}

TKyBaseKmTempo::~TKyBaseKmTempo() = default;

// The SELECT reads a table named like the procedure just called, so the CALL must come first and
// Tabela must match Chamada. The list is emptied beforehand, so a failing call leaves no rows of
// an earlier load.
void TKyBaseKmTempo::carregar(const QString& Chamada, const QString& Tabela, const SqlBinds& Binds, bool Datado)
{
    m_itens->Clear();
    KyExecSQL(*Connection, Chamada, Binds);
    auto q = KyOpenQuery(
        *Connection, QStringLiteral("SELECT ItinerarioLinhaRota_Id, ComplementoRota_Id, Seccionamento_Id, KmPercurso,"
                                    " KmDesvioChegada, KmParada, KmDesvioSaida, KmTotal, TempoPercurso,"
                                    " TempoDesvioChegada, TempoParada, TempoDesvioSaida, TempoTotal FROM ")
                         + Tabela + QStringLiteral(" ORDER BY KmPercurso"));
    for (q->First(); !q->Eof(); q->Next()) {
        TKyKmTempoItem* i = m_itens->Add();
        i->ItinerarioLinhaRota_Id = q->FieldAt(0).AsInteger();
        i->ComplementoRota_Id = q->FieldAt(1).AsInteger();
        i->Seccionamento_Id = q->FieldAt(2).AsInteger();
        i->KmPercurso = q->FieldAt(3).AsFloat();
        i->KmDesvioChegada = q->FieldAt(4).AsFloat();
        // Without a date, KmParada and TempoParada are 0 whatever the table holds.
        i->KmParada = Datado ? q->FieldAt(5).AsFloat() : 0;
        i->KmDesvioSaida = q->FieldAt(6).AsFloat();
        i->KmTotal = q->FieldAt(7).AsFloat();
        i->TempoPercurso = q->FieldAt(8).AsInteger();
        i->TempoDesvioChegada = q->FieldAt(9).AsInteger();
        i->TempoParada = Datado ? q->FieldAt(10).AsInteger() : 0;
        i->TempoDesvioSaida = q->FieldAt(11).AsInteger();
        i->TempoTotal = q->FieldAt(12).AsInteger();
    }
}

// Compares neighbours, so Itens must already be loaded in KmPercurso order. Equal times fail too:
// with 0, 40, 40 the third stop is reported. A list of one stop or none passes.
void TKyBaseKmTempo::ValidarTempo()
{
    for (int i = 1; i < m_itens->Count(); ++i) {
        const TKyKmTempoItem* item = m_itens->GetItem(i);
        if (item->TempoPercurso > m_itens->GetItem(i - 1)->TempoPercurso)
            continue;
        // The code is looked up for a failing stop only, so a valid list costs no query.
        const QString codigo = KyScalar(*Connection, QStringLiteral("SELECT Codigo FROM Seccionamento WHERE Id = :Id"),
                                        {{"Id", item->Seccionamento_Id}})
                                   .toString();
        RaiseErrorFmt(STempoInvalido, {codigo});
    }
}

void TKyBaseKmTempoHorario::setHorario_Id(int Horario_Id)
{
    if (Horario_Id == m_horarioId)
        return;
    m_horarioId = Horario_Id;
    Itens().Clear();
}

void TKyKmTempoHorario::Atualizar()
{
    carregar(QStringLiteral("CALL Proc_KmTempoHorario(:Horario_Id)"), QStringLiteral("Proc_KmTempoHorario"),
             {{"Horario_Id", Horario_Id()}}, false);
}

void TKyKmTempoHorarioData::setDataSaida(TDateTime DataSaida)
{
    if (DataSaida == m_dataSaida)
        return;
    m_dataSaida = DataSaida;
    Itens().Clear();
}

void TKyKmTempoHorarioData::Atualizar()
{
    carregar(QStringLiteral("CALL Proc_KmTempoHorarioData(:Horario_Id, :DataSaida)"),
             QStringLiteral("Proc_KmTempoHorarioData"),
             {{"Horario_Id", Horario_Id()}, {"DataSaida", Variant(m_dataSaida.datePart()), ftDate}}, true);
}
