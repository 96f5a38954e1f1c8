#pragma once

// The sale engines the data module calls: the fare look-up, the discount search and the seat
// check. They belong to the fares and sales-engines subsystem, which sits above the shell, so the
// data module reaches them through this interface (registered as TServico<TMotoresVenda>); the
// engines register their implementation once at program start (and the tests that need them do
// the same).

#include "Currency.h"
#include "DateTime.h"

#include <QString>

#include <memory>
#include <vector>

class SqlConnection;
struct TVerificaPoltrona;

// A fare look-up of one stretch.
struct TConsultaTarifa {
    SqlConnection* Connection = nullptr;
    QString Linha;
    QString Origem;
    QString Destino;
    QString Embarque;
    QString Desembarque;
    // Vehicle category in the legacy terminal's terms; an unknown one raises.
    QString Categoria;
    // Or the vehicle type itself, when no category is given; an unknown one raises.
    int TipoVeiculo = 0;
    TDateTime DataOperacao;
    bool BuscarLinhaEstadual = true;
    bool BuscarAdicionalLista = false;
};

struct TAdicionalTarifa {
    int Id = 0;
    QString Descricao;
    Currency Valor;
};

struct TResultadoTarifa {
    // False with MsgErro telling why.
    bool Encontrada = false;
    QString MsgErro;
    Currency Tarifa;
    Currency TarifaReferencial;
    Currency Seguro;
    Currency TaxaEmbarque;
    Currency Adicional;
    Currency DescontoRecurso;
    QString RecursoTipo;
    std::vector<TAdicionalTarifa> AdicionalLista;
};

// A discount search of the effective and/or limit kinds.
struct TConsultaDesconto {
    SqlConnection* Connection = nullptr;
    bool Efetivo = false;
    bool Limite = false;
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
    int Funcionario_Id = 0;
    int TipoVeiculo_Id = 0;
    int Poltrona = 0;
    Currency Tarifa;
    bool ExclusivoConexao = false;
    QString TipoAproveitamento;
};

// The rule found for one kind (Id 0 and the defaults when none).
struct TRegraDesconto {
    int Id = 0;
    QString Descricao;
    Currency Percentagem;
    QString TipoTarifa = QStringLiteral("Cheia");
    QString MsgPassagem;
    Currency ValorLiquido;
    Currency ValorCheio;
    Currency ValorTarifa;
};

struct TResultadoDesconto {
    // Whether any kind searched found a percentage or a fixed fare value.
    bool Encontrado = false;
    TRegraDesconto Efetivo;
    TRegraDesconto Limite;
};

class TMotoresVenda {
public:
    static constexpr const char* NaoRegistrado = "Os serviços de tarifa, desconto e poltrona não foram registrados.";

    virtual ~TMotoresVenda() = default;
    // The category's own error (an unknown category) is raised; a fare that cannot be found
    // answers Encontrada False.
    virtual TResultadoTarifa BuscarTarifa(const TConsultaTarifa& Consulta) = 0;
    // Database errors are raised.
    virtual TResultadoDesconto BuscarDesconto(const TConsultaDesconto& Consulta) = 0;
    // Raises the database's refusal when the seat may not be sold.
    virtual void VerificarPoltrona(SqlConnection& Connection, const TVerificaPoltrona& Dados) = 0;
};

// Replaces the registered engines (none: the data module's fare and seat services refuse).
void RegistrarMotoresVenda(std::unique_ptr<TMotoresVenda> Motores);
// The registered engines; raises when none has been registered.
TMotoresVenda& MotoresVenda();
