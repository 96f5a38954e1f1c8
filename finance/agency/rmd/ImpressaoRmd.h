#pragma once

// The text-mode print of RMDs without its dialogs: the RMDs the options select, one section per
// line type under its page header on 66-line pages (lines 1 to 62 used), or one consolidated
// listing; and the condition the print and the list filter share, built only from checked values.

#include <QDate>
#include <QString>

#include <functional>

class SqlConnection;
class TextJob;

// The print options.
struct TRelRmd {
    int Id = 0; // one RMD; the selection fields below are then ignored
    QString Empresa{};
    QString UF{};
    QString Agencia{};
    QString TipoPassagem{}; // "Normal", "Requisitada" or empty
    QDate DataInicial{};
    QDate DataFinal{};
    bool Municipal = false;
    bool Estadual = false;
    bool Federal = false;
    bool EstadualFederal = false;
    bool PaginaPorRmd = false;
    bool Consolidado = false;
};

// The condition over RMD (aliases Empresa, Agencia, UF): a company code zero-filled to 5 digits,
// an agency code to 4, a two-letter state, a ticket kind and dates, each checked ("Valor inválido
// no campo '%s'") and written as the connection's literal; "TRUE" when nothing is given.
QString CondicaoRmd(SqlConnection& Conexao, const TRelRmd& Opcoes);

// What the consolidated print asks: the numbers typed for its header, and whether the grand
// total prints.
struct TPerguntasRmd {
    std::function<QString()> Numeros;
    std::function<bool()> ImprimeTotais;
    std::function<bool()> Continuar; // false stops the print (EAbort)
};

// Prints the selected RMDs into the job (opened here; finished when something printed, else
// aborted): false when no selected RMD has an item of the chosen line types. No RMD at all:
// "Nenhum registro encontrado.".
bool ImprimirRmd(SqlConnection& Conexao, const TRelRmd& Opcoes, TextJob& Job, const TPerguntasRmd& Perguntas = {});
