#pragma once

// What a sold ticket should have cost, asked again of the fare engine and of the effective
// discount: the statements that value tickets at today's rules (gratuities, pass trips) go through
// one of these for a whole build. Equal requests are answered from memory, so a build pays one
// engine call per distinct line, stretch, vehicle category and date, and gets exactly what the
// engines give ticket by ticket.
//   TRecalculoTarifa r({.Conexao = &DM->Connection, .BuscarAdicionalLista = true});
//   const TTarifaRecalculada& t = r.Tarifa({.Linha = ..., .Categoria = "03", .Data = venda});

#include "Currency.h"
#include "DateTime.h"

#include <QHash>
#include <QString>

#include <memory>

class SqlConnection;
class TKyTarifaTS;
class TKyDescontoBusca;

struct TTrechoRecalculo {
    QString Linha;
    QString Origem;
    QString Destino;
    QString Embarque;
    QString Desembarque;
    // The vehicle category; one no vehicle type has raises "Categoria não cadastrada: %s".
    QString Categoria;
    // The date the fare applies to.
    TDateTime Data;
};

struct TTarifaRecalculada {
    // False when the engine has no fare for the stretch on that date (the values are then 0).
    bool Encontrada = false;
    Currency Tarifa;
    Currency TaxaEmbarque;
    Currency Seguro;
    Currency Adicional;
    Currency DescontoRecurso;

    // Fare, boarding fee, insurance and add-on less the resource discount.
    Currency Cheia() const { return Tarifa + TaxaEmbarque + Seguro + Adicional - DescontoRecurso; }
};

// A marked ticket valued with its effective discount: its stretch (Data the travel date), sale
// date, departure and direction ("Ida" or "Volta").
struct TPassagemRecalculo {
    TTrechoRecalculo Trecho;
    TDateTime DataVenda;
    TDateTime DataSaida;
    TDateTime HoraSaida;
    QString Sentido;
};

class TRecalculoTarifa {
public:
    struct TOpcoes {
        // Where the fare and discount searches run.
        SqlConnection* Conexao = nullptr;
        bool BuscarLinhaEstadual = true;
        bool BuscarAdicionalLista = false;
        // Off: every request goes to the engines (the figures are the same; tests compare both).
        bool Memoria = true;
    };

    explicit TRecalculoTarifa(TOpcoes Opcoes);
    ~TRecalculoTarifa();
    TRecalculoTarifa(const TRecalculoTarifa&) = delete;
    TRecalculoTarifa& operator=(const TRecalculoTarifa&) = delete;

    // The fare engine's answer for the stretch; valid until the next call.
    const TTarifaRecalculada& Tarifa(const TTrechoRecalculo& Trecho);

    // The ticket's value at its travel date: the fare less the effective discount the database
    // computes (TDM.CalcularDesconto), plus boarding fee, insurance and add-on, less the resource
    // discount. A stretch without fare is valued from zeros, as the engine leaves them.
    Currency ValorComDesconto(const TPassagemRecalculo& Passagem);

    // Calls made to the engines so far: fare searches, discount searches.
    int ChamadasTarifa() const { return FChamadasTarifa; }
    int ChamadasDesconto() const { return FChamadasDesconto; }

private:
    TOpcoes FOpcoes;
    std::unique_ptr<TKyTarifaTS> FTarifa;
    std::unique_ptr<TKyDescontoBusca> FDesconto;
    TTarifaRecalculada FUltima;
    QHash<QString, TTarifaRecalculada> FTarifas;
    QHash<QString, Currency> FValores;
    QHash<QString, int> FTiposVeiculo;
    QHash<double, bool> FVendaPorDataViagem;
    int FChamadasTarifa = 0;
    int FChamadasDesconto = 0;
};
