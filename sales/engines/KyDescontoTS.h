#pragma once

// The discount search of a sale: for one stretch, departure, agency, vehicle type, seat and fare,
// the rule of each kind asked for (effective, limit) chosen by the database, and the discount
// authorised beforehand for one printed ticket.

#include "Currency.h"
#include "DateTime.h"
#include "KyTypes.h"

#include <QString>

#include <memory>
#include <vector>

class SqlConnection;

enum TKyDescontoTipo { dtEfetivo, dtLimite, dtAutorizado };
using TKyDescontoTipos = TSet<TKyDescontoTipo>;

class TKyDescontoRegra {
public:
    TKyDescontoRegra() { Limpar(); }

    int Id = 0;
    QString Descricao;
    Currency Percentagem;
    QString TipoTarifa;
    QString MsgPassagem;
    QString MsgVigencia;
    Currency ValorLiquido;
    Currency ValorCheio;
    Currency ValorTarifa;
    int Progressivo = 0;

    // No rule: every value empty or 0, the fare kind "Cheia".
    void Limpar();
};

// A printed ticket: company, model and series codes and the number.
class TKyDescontoBilhete {
public:
    QString Empresa;
    QString Modelo;
    QString Serie;
    int Numero = 0;
};

// One sale of a list of discount searches: the values TKyDescontoBusca takes for it (the same
// dates undefined until set, the departure sent only whole, 0 for no seat).
struct TKyDescontoPedido {
    TDateTime DataVenda;
    TDateTime DataViagem;
    QString Linha_Codigo;
    TDateTime DataSaida;
    TDateTime HoraSaida;
    QString Horario_Sentido;
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
    QString Agencia_Codigo;
    int TipoVeiculo_Id = 0;
    int Funcionario_Id = 0;
    int Poltrona = 0;
    Currency Tarifa;
    QString TipoAproveitamento;
    bool TarifaParcial = false;
    bool ExclusivoConexao = false;

    TKyDescontoPedido();
};

// A discounted seat of a rule that allows seat discounts.
struct TKyDescontoPoltrona {
    int Desconto_Id = 0;
    QString TipoTarifa;
    int Poltrona = 0;
    Currency Percentagem;
};

// The rule of one kind (effective or limit) of each sale of a list, by the rules Buscar applies,
// in one statement for the whole list: in the list's order, the empty rule where none applies.
std::vector<TKyDescontoRegra> KyBuscarRegrasDesconto(SqlConnection& Connection, TKyDescontoTipo Tipo,
                                                     const std::vector<TKyDescontoPedido>& Pedidos);
// The discounted seats of each sale of a list (of its seat when it names one), in one statement
// for the whole list: by rule and seat, in the list's order.
std::vector<std::vector<TKyDescontoPoltrona>> KyBuscarDescontosPoltrona(SqlConnection& Connection, TKyDescontoTipo Tipo,
                                                                        const std::vector<TKyDescontoPedido>& Pedidos);

class TKyDescontoBusca {
public:
    TKyDescontoBusca();
    ~TKyDescontoBusca();
    TKyDescontoBusca(const TKyDescontoBusca&) = delete;
    TKyDescontoBusca& operator=(const TKyDescontoBusca&) = delete;

    SqlConnection* Connection = nullptr;
    TKyDescontoTipos Tipos;
    TDateTime DataVenda;
    // Undefined (not a number) until set; undefined or 0 is sent as NULL.
    TDateTime DataViagem;
    QString Linha_Codigo;
    // The departure is sent only when the date (defined, not 0), the time (defined) and the
    // direction (not empty) are all given.
    TDateTime DataSaida;
    TDateTime HoraSaida;
    QString Horario_Sentido;
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
    QString Agencia_Codigo;
    int TipoVeiculo_Id = 0;
    int Funcionario_Id = 0;
    // 0 for none (sent as NULL).
    int Poltrona = 0;
    Currency Tarifa;
    QString TipoAproveitamento;
    bool TarifaParcial = false;
    bool ExclusivoConexao = false;

    // The printed ticket of the authorised discount.
    TKyDescontoBilhete& Bilhete() { return *FBilhete; }

    const TKyDescontoRegra& Efetivo() const { return *FEfetivo; }
    const TKyDescontoRegra& Limite() const { return *FLimite; }
    Currency Autorizado() const { return FAutorizado; }

    // Looks up every kind in Tipos; True when the effective or limit rule has a percentage, the
    // effective rule a fixed fare value, or an authorised discount exists. Database errors and the
    // authorised discount's refusals are raised; kinds read before keep their values.
    bool Buscar();

    // Whether a date was set (not the undefined value).
    static bool Definida(TDateTime Valor);
    static TDateTime Indefinida();

private:
    void consultarRegra(const QString& tipo, TKyDescontoRegra& regra);
    void consultarAutorizado();

    std::unique_ptr<TKyDescontoBilhete> FBilhete;
    std::unique_ptr<TKyDescontoRegra> FEfetivo;
    std::unique_ptr<TKyDescontoRegra> FLimite;
    Currency FAutorizado;
};
