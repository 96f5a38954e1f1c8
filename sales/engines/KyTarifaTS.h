#pragma once

// The fare engine: the fare of a stretch of a line for a vehicle type on an operation date, with
// its parts and optionally the list of fare add-ons, from the database's fare routines. It takes
// the shell's fare request, and one engine can answer many of them (a report walks a line).
//   TKyTarifaTS t;
//   if (!t.Busca({.Connection = &DM->Connection, .Linha = ..., .Categoria = "01", .DataOperacao = ...}))
//       RaiseError(t.MsgErro());

#include "Currency.h"
#include "DateTime.h"
#include "KyObjectList.h"
#include "KyZQuery.h"
#include "uMotoresVenda.h"

#include <QHash>
#include <QObject>
#include <QString>

class SqlConnection;

class TKyTarifaTSAdicional : public TKyObjectListItem {
public:
    explicit TKyTarifaTSAdicional(TKyObjectList* list) : TKyObjectListItem(list) {}

    int Id = 0;
    QString Descricao;
    Currency Valor;

    // Copies the three values of another add-on; a source of another class is ignored.
    void Assign(const TKyObjectListItem& source) override;
};

class TKyTarifaTSAdicionalLista : public TKyObjectList {
public:
    TKyTarifaTSAdicionalLista() : TKyObjectList(ItemClassOf<TKyTarifaTSAdicional>()) {}

    // Zero-based; EListError outside the list.
    TKyTarifaTSAdicional* GetItem(int index) const { return ItemsAs<TKyTarifaTSAdicional>(index); }
    TKyTarifaTSAdicional* Add() { return static_cast<TKyTarifaTSAdicional*>(TKyObjectList::Add()); }
};

class TKyTarifaTS : public QObject {
    Q_OBJECT
public:
    explicit TKyTarifaTS(QObject* owner = nullptr);
    ~TKyTarifaTS() override;

    // The connection of the engine's queries (reading gives the first query's); a request that
    // names one sets it.
    SqlConnection* Connection() const;
    void setConnection(SqlConnection* connection);

    // The vehicle category (legacy terminal code); setting it resolves the vehicle type and
    // raises "Categoria não cadastrada: %s" for one no vehicle type has. A category or type the
    // engine resolved once is not looked up again: a report that walks a line's vehicle types
    // turn by turn pays one look-up per type, not one per row.
    QString Categoria() const { return FCategoria; }
    void setCategoria(const QString& v);
    // The vehicle type; setting it resolves the category and raises "Tipo de veículo não
    // cadastrado: %d" for an unknown id.
    int TipoVeiculo() const { return FTipoVeiculo; }
    void setTipoVeiculo(int v);

    // Cleared at the start of every Busca.
    Currency TarifaCalc() const { return FTarifaCalc; }
    Currency Tarifa() const { return FTarifa; }
    Currency TarifaReferencial() const { return FTarifaReferencial; }
    Currency Seguro() const { return FSeguro; }
    Currency TaxaEmbarque() const { return FTaxaEmbarque; }
    // The procedure's add-on plus its toll.
    Currency Adicional() const { return FAdicional; }
    Currency DescontoRecurso() const { return FDescontoRecurso; }
    Currency KmTotal() const { return FKmTotal; }
    Currency KmRecurso() const { return FKmRecurso; }
    // The line whose fare was used (a state line when one was found).
    QString LinhaTarifa() const { return FLinhaTarifa; }
    QString RecursoTipo() const { return FRecursoTipo; }
    QString MsgErro() const { return FMsgErro; }
    TKyTarifaTSAdicionalLista& AdicionalLista() { return FAdicionalLista; }
    const TKyTarifaTSAdicionalLista& AdicionalLista() const { return FAdicionalLista; }

    // The fare of the request: true with the outputs filled; false with MsgErro when the system
    // refuses it (its Exception, from the fare routine or the database, is caught here). An unknown
    // category or vehicle type of the request is raised, as the setters raise it; any other error
    // (a programming one) goes through.
    bool Busca(const TConsultaTarifa& Consulta);

private:
    void limpar();
    void lerAdicionais(const QString& linha, const QString& embarque, const QString& desembarque,
                       TDateTime dataOperacao);

    TKyZReadOnlyQuery qryCategoria;
    TKyZReadOnlyQuery qryTipoVeiculo;
    TKyZReadOnlyQuery qryTarifaChamada;
    TKyZReadOnlyQuery qryTarifa;
    TKyZReadOnlyQuery qryAdicionalChamada;
    TKyZReadOnlyQuery qryAdicional;

    QString FCategoria;
    int FTipoVeiculo = 0;

    Currency FTarifaCalc;
    Currency FTarifa;
    Currency FTarifaReferencial;
    Currency FSeguro;
    Currency FTaxaEmbarque;
    Currency FAdicional;
    Currency FDescontoRecurso;
    Currency FKmTotal;
    Currency FKmRecurso;
    QString FLinhaTarifa;
    QString FRecursoTipo;
    QString FMsgErro;
    TKyTarifaTSAdicionalLista FAdicionalLista;
    QHash<QString, int> FTiposPorCategoria;
    QHash<int, QString> FCategoriasPorTipo;
};
