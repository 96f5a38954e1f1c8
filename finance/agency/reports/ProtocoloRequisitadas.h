#pragma once

// "PPR - Protocolo de Passagens Requisitadas" without its form: one company's requisitioned
// tickets (type "02") sold at one agency over a range of days, state lines then federal lines,
// each with its requisition and customer, closed by the total of the tickets in normal situation.

#include "DateTime.h"

#include <QDateTime>
#include <QString>

#include <functional>

class SqlConnection;
class TextJob;

struct TProtocoloRequisitadas {
    QString Empresa;
    QString Agencia;
    QString AgenciaNome;
    TDateTime DataInicial;
    TDateTime DataFinal;
    bool Estadual = true;
    bool Federal = true;
    QString NomeEmpresaSistema;
    QDateTime Emissao;
};

// Opens the job and prints the protocol. Progresso gets the tickets listed so far of the line
// type being read and their count; false (the user's Cancel) abandons the job with EAbort.
void ImprimirProtocoloRequisitadas(SqlConnection& Conexao, const TProtocoloRequisitadas& Param, TextJob& Job,
                                   const std::function<bool(int Atual, int Total)>& Progresso = {});
