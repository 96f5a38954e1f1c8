#pragma once

// What the fare and effective-discount queries compute, without a screen: the seat discounts of a
// described sale, and the fare of one vehicle category with its resource, effective and seat
// discounts and totals, as the sale programs compute them. Nothing is written.

#include "Currency.h"
#include "DateTime.h"

#include <QString>

#include <vector>

class SqlConnection;

// A sale as the discount routines take it.
struct TVendaDesconto {
    QString Linha_Codigo;
    QString Sentido;
    TDateTime DataVenda;
    // Zero: none.
    TDateTime DataViagem;
    TDateTime DataSaida;
    // "hh:mm:ss"; empty: none.
    QString HoraSaida;
    QString Origem_Codigo, Destino_Codigo, Embarque_Codigo, Desembarque_Codigo, Agencia_Codigo;
    int TipoVeiculo_Id = 0;
    int Funcionario_Id = 0;
};

// One seat discount: its rule, its seat (as the routine gives it) and its percentage, compounded
// with a progressive effective rule's.
struct TDescontoPoltrona {
    int Desconto_Id = 0;
    QString Poltrona;
    Currency Percentual;
};
// The effective seat discounts of the sale in the routine's order; with Progressivo the percentage
// of the effective rule and each seat's are applied in succession.
std::vector<TDescontoPoltrona> ConsultarDescontosPoltrona(SqlConnection& Conexao, const TVendaDesconto& Venda,
                                                          bool Progressivo, Currency PercentualEfetivo);

// The fare query's parameters besides the sale.
struct TParametrosTarifa {
    TVendaDesconto Venda;
    bool TaxaEmbarque = true;
    bool ListarAdicional = false;
    // 0: none.
    int Poltrona = 0;
};

struct TAdicionalConsulta {
    QString Descricao;
    Currency Valor;
};

// The fare of one category.
struct TTarifaCategoria {
    bool Padrao = false;
    QString Categoria;
    QString TipoVeiculo;
    Currency KmTotal, KmRecurso;
    Currency Tarifa, Seguro, Adicional, TaxaEmbarque, SubTotal, DescontoRecurso, DescontoEfetivo, Total;
    int DescontoEfetivoID = 0;
    std::vector<TAdicionalConsulta> Adicionais;
    // Each seat discount of the category with what it takes off and the seat's total.
    struct TPoltrona {
        TDescontoPoltrona Desconto;
        Currency ValorDesc, ValorTotal;
    };
    std::vector<TPoltrona> Poltronas;
};

// The fare of the category (its code; empty: the vehicle type of the parameters) on the write
// connection: the fare engine on the operation date (the trip date when sales by travel date are in
// force for it, else the sale date), the effective discount when the stretch has no resource
// kilometres, the totals and the seat discounts. The engine's refusal is raised with its message.
TTarifaCategoria CalcularTarifaCategoria(SqlConnection& Conexao, const TParametrosTarifa& P, const QString& Categoria,
                                         const QString& CategoriaPadrao);
