#pragma once

// The import of generated RMDs into typed RMDs without its dialog: the RMDs of the chosen
// companies, agencies and dates merged into one typed RMD per company, sale date and line type
// ("Estadual", which takes the municipal ranges too, or "Federal"), the ranges appended with each
// cancelled number as a range of its own. Importing again appends the ranges once more.

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class SqlConnection;

struct TImportarRmd {
    QString Empresa;
    QString UF;
    QString Agencia;
    QDate DataInicial;
    QDate DataFinal;
    bool Municipal = false;
    bool Estadual = false;
    bool Federal = false;
    bool Todos = false;
};

struct TResultadoImportacaoRmd {
    int Rmds = 0;
    int RmdsDigitados = 0; // typed RMDs created
    int Faixas = 0;
    int Canceladas = 0;
    std::vector<int> Ids; // the typed RMDs written to, new and old, in the order first reached
};

// "Nenhum registro encontrado." when no RMD is selected (also when only one of the dates is given);
// everything in one transaction, Continuar asked between RMDs (false: EAbort, nothing kept).
TResultadoImportacaoRmd ImportarRmds(SqlConnection& Conexao, const TImportarRmd& Opcoes,
                                     const std::function<bool(int Feitos, int Total)>& Continuar = {});
