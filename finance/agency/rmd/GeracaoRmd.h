#pragma once

// The generation of an agency's daily movement summaries without its screens: the tickets of the
// period collected first (a duplicated number stops it before anything is written), then every
// summary of a day and kind that has none written with its runs of consecutive numbers and their
// cancelled numbers, all in one transaction.

#include "Currency.h"

#include <QDate>
#include <QString>

#include <functional>
#include <span>
#include <vector>

class SqlConnection;

extern const QString SMsgRmdPassagemDuplicada; // "Passagem duplicada no banco de dados." and its lines

// What the dialog hands over.
struct TGerarRmd {
    QString Empresa;
    QString Agencia;
    QDate DataInicial;
    QDate DataFinal;
    Currency PercBaseICMS = Currency::fromRaw(100 * Currency::Scale);
    bool EmAberto = true;
};

// One ticket of the period as the generation keeps it.
struct TRmdPassagem {
    QDate DataVenda;
    int TipoLinha = 1;    // 1 municipal, 2 state, 3 federal
    int TipoPassagem = 1; // 1 normal, 2 requisitioned
    QString Modelo;
    QString Serie;
    qint64 Numero = 0;
    Currency ValorContabil;
    bool Cancelada = false;
};

// One run of consecutive numbers of one line type, model and series.
struct TRmdFaixa {
    int TipoLinha = 1;
    QString Modelo;
    QString Serie;
    qint64 Inicial = 0;
    qint64 Final = 0;
    Currency ValorContabil;
    std::vector<qint64> Canceladas;
};

// The runs of tickets already ordered by line type, model, series and number: a cancelled ticket
// adds its number to its run, any other its value.
std::vector<TRmdFaixa> MontarFaixasRmd(std::span<const TRmdPassagem> Passagens);

// A number as the RMD tables keep it: zero-filled to 10 digits (its last 10 when longer).
QString NumeroRmd(qint64 Numero);

struct TResultadoGeracaoRmd {
    int Empresa_Id = 0;
    int Agencia_Id = 0;
    int RmdsCriados = 0;
    int Itens = 0;
    int Canceladas = 0;
};

// Continuar is asked between tickets; false stops silently (EAbort), nothing written.
using TContinuarRmd = std::function<bool()>;

// The tickets of the period, ordered by sale date, kind, line type, model, series and number; the
// duplicate message when a model, series and number comes twice.
std::vector<TRmdPassagem> ColetarPassagensRmd(SqlConnection& Conexao, const TGerarRmd& Opcoes,
                                              const TContinuarRmd& Continuar = {});

// The whole generation: company and agency resolved ("Empresa não cadastrada ou indisponível: %s",
// "Agência não cadastrada ou indisponível: %s"), the state's rate read, the tickets collected and
// written. A day and kind that already has its RMD (also one another workstation writes meanwhile)
// is left as it stands.
// Gravando is told once the collect step is through, before anything is written.
TResultadoGeracaoRmd GerarRmd(SqlConnection& Conexao, const TGerarRmd& Opcoes, const TContinuarRmd& Continuar = {},
                              const std::function<void()>& Gravando = {});

// The filter of the RMD list over what a generation covered, its values as the connection's literals.
QString FiltroGeracaoRmd(SqlConnection& Conexao, const TGerarRmd& Opcoes);
