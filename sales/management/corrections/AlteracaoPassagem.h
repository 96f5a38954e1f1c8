#pragma once

// The direct correction of the raw columns of legacy ticket records: one company, model and series
// within at most 101 numbers, loaded into an editable list. The wide form changes nearly every
// column and deletes records (releasing the printed form in stock and removing the ticket's
// history); the narrow form changes only the money columns, the issuing agency and the ticket type.
// A save and its audit rows, and a deletion with all its steps, are each one transaction, under a
// lock on the ticket, in which a ticket sold through a fiscal printer is refused. Widget-free: the
// screen binds its grid to the list.

#include <QHash>
#include <QString>

#include <memory>

class TDM;
class TKyClientDataSet;

enum class TFormaAlteracao { Ampla, Restrita };

struct TParametrosAlteracao {
    QString Empresa;
    QString Modelo;
    QString Serie;
    QString BilheteInicial;
    QString BilheteFinal;
};

class TAlteracaoPassagem {
public:
    TAlteracaoPassagem(TDM& Modulo, TFormaAlteracao Forma);
    ~TAlteracaoPassagem();
    TAlteracaoPassagem(const TAlteracaoPassagem&) = delete;
    TAlteracaoPassagem& operator=(const TAlteracaoPassagem&) = delete;

    // Beyond the first number, at most this many more.
    static constexpr int MaximoRegistros = 100;

    // The grid's list: the columns as the form shows them, with their typed-value rules.
    TKyClientDataSet& QPassagem() const { return *FPassagem; }
    TFormaAlteracao Forma() const { return FForma; }

    // The range checked (an empty last number is the first) and the tickets read; raises the
    // range, model and not-found messages.
    void CarregarPassagens(const TParametrosAlteracao& Parametros);
    // Raises when the current ticket was sold through a fiscal printer.
    void VerificarECF();

    // The typed-value rules of the columns, by column name; the text as the column keeps it
    // (empty: NULL).
    static QString Normalizar(const QString& Coluna, const QString& Texto);

private:
    void antesDeEditar();
    void gravar();
    void excluir();
    void verificarECF(int Id, bool Travar);
    void gravarHistorico(const char* Operacao, int Id, const QHash<QString, QString>& Valores);

    TDM& FModulo;
    TFormaAlteracao FForma;
    std::unique_ptr<TKyClientDataSet> FPassagem;
    // Each column's text when the edit began; empty after every save.
    QHash<QString, QString> OldValues;
};
