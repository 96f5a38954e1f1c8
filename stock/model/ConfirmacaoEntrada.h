#pragma once

// The confirmation of a stock entry, the only way numbers come into stock. No widget: the entry
// screen asks its question, shows the lists the checks find and the wait window with Cancel; the
// tests and the benchmark call the same steps directly.
//
//     TConfirmacaoEntrada c(DM->Connection);
//     c.Verificar(id);                                 // raises the precheck's message
//     if (!c.ForaDePacotesInteiros(id).empty()) ...    // each check's list, empty when it passes
//     const auto r = c.Confirmar(id, [&] { espera.Update(true); });
//     if (!r.Confirmada) ... r.Existentes              // numbers found in stock meanwhile
//
// Confirmar runs in one transaction of the connection (the caller's when one is open): the entry
// locked and read again, the numbers already in stock looked for again, one row per number of
// every item in set-based statements over the server's sequence tables, the inventory ledger of
// the stock points that keep one and the server's date and time stamped with the audit row of the
// confirmation.

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class SqlConnection;

// A range a check lists: the product and, for the legacy tickets, the company, model and series.
struct TItemConfirmacao {
    QString Codigo;
    QString Descricao;
    QString Empresa;
    QString Modelo;
    QString Serie;
    long long NumeroInicial = 0;
    long long NumeroFinal = 0;
};
using TItensConfirmacao = std::vector<TItemConfirmacao>;

class TConfirmacaoEntrada {
public:
    // The numbers of an item go this many to a statement, and Passo runs after each statement:
    // 2^14 - 1, what the server's doubling reservations of ids for a statement of unknown size add
    // up to, so that a whole statement leaves no gap in the ids.
    static constexpr int NumerosPorPasso = 16383;

    explicit TConfirmacaoEntrada(SqlConnection& Conexao);

    // "Nenhum registro encontrado." for no such entry, "Este registro já foi confirmado." for a
    // confirmed one, "Este registro não possui itens." for one without items.
    void Verificar(int EntradaEstoque_Id);

    // The items of a product whose package (of two or more, not divisible) the range does not
    // cover whole, in item order.
    TItensConfirmacao ForaDePacotesInteiros(int EntradaEstoque_Id);
    // The items in whose range a number of the product is in stock already, in item order.
    TItensConfirmacao NumerosExistentes(int EntradaEstoque_Id);
    // The runs of consecutive legacy tickets written on the numbers of the ticket forms' items,
    // matched by the padded keys, in item and number order.
    TItensConfirmacao PassagensRegistradas(int EntradaEstoque_Id);

    struct TResultado {
        bool Confirmada = false;
        // Why it was not: the items whose numbers another confirmation brought into stock.
        TItensConfirmacao Existentes;
    };
    // The confirmation itself; Passo may raise (the silent abort of a Cancel), which leaves nothing
    // written. The precheck's refusals raise as in Verificar; a parameter "SeccGeraInventarioEstoque"
    // missing from the installation raises "Parametro não configurado: %s".
    TResultado Confirmar(int EntradaEstoque_Id, const std::function<void()>& Passo = {});

private:
    SqlConnection& FConexao;
};
