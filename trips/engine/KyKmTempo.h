#pragma once

// Kilometres and times per stop of a schedule, as the database computes them (the line's values
// with the schedule's km/time set applied): the undated form, every stop with the newest set, and
// the dated form, the stops and the set in force on a departure date. The list is ordered by
// KmPercurso.

#include "DateTime.h"
#include "KyObjectList.h"
#include "Params.h"

#include <memory>

class SqlConnection;

class TKyKmTempoItem : public TKyObjectListItem {
public:
    using TKyObjectListItem::TKyObjectListItem;
    void Assign(const TKyObjectListItem& source) override;

    int ItinerarioLinhaRota_Id = 0;
    int ComplementoRota_Id = 0;
    int Seccionamento_Id = 0;
    double KmPercurso = 0;
    double KmDesvioChegada = 0;
    double KmParada = 0;
    double KmDesvioSaida = 0;
    double KmTotal = 0;
    int TempoPercurso = 0;
    int TempoDesvioChegada = 0;
    int TempoParada = 0;
    int TempoDesvioSaida = 0;
    int TempoTotal = 0;
};

class TKyKmTempoLista : public TKyObjectList {
public:
    TKyKmTempoLista() : TKyObjectList(ItemClassOf<TKyKmTempoItem>()) {}

    TKyKmTempoItem* GetItem(int Index) const { return ItemsAs<TKyKmTempoItem>(Index); }
    TKyKmTempoItem* operator[](int Index) const { return GetItem(Index); }
    TKyKmTempoItem* Add() { return static_cast<TKyKmTempoItem*>(TKyObjectList::Add()); }
    // The first item of the route point, or of the section; none when there is none.
    TKyKmTempoItem* BuscarComplementoRota(int Id) const;
    TKyKmTempoItem* BuscarSeccionamento(int Id) const;
};

class TKyBaseKmTempo {
public:
    TKyBaseKmTempo();
    virtual ~TKyBaseKmTempo();
    TKyBaseKmTempo(const TKyBaseKmTempo&) = delete;
    TKyBaseKmTempo& operator=(const TKyBaseKmTempo&) = delete;

    SqlConnection* Connection = nullptr;
    TKyKmTempoLista& Itens() const { return *m_itens; }

    // Reloads Itens from the database.
    virtual void Atualizar() = 0;
    // Running times grow along the list: "O tempo de percurso para o seccionamento %s não é
    // válido." with the section code of the first stop not later than the one before it.
    void ValidarTempo();

protected:
    // Clears Itens, runs the procedure and reads its rows in KmPercurso order.
    void carregar(const QString& Chamada, const QString& Tabela, const SqlBinds& Binds, bool Datado);

private:
    std::unique_ptr<TKyKmTempoLista> m_itens;
};

class TKyBaseKmTempoHorario : public TKyBaseKmTempo {
public:
    int Horario_Id() const { return m_horarioId; }
    // Another schedule empties Itens until the next Atualizar; the same one keeps them.
    void setHorario_Id(int Horario_Id);

private:
    int m_horarioId = 0;
};

class TKyKmTempoHorario : public TKyBaseKmTempoHorario {
public:
    void Atualizar() override;
};

class TKyKmTempoHorarioData : public TKyBaseKmTempoHorario {
public:
    TDateTime DataSaida() const { return m_dataSaida; }
    void setDataSaida(TDateTime DataSaida);
    void Atualizar() override;

private:
    TDateTime m_dataSaida;
};
