#pragma once

// The text of a ticket history entry: lines of a label filled with dots to 13 characters, ": "
// and the value, joined by CR LF with no break after the last. Reports find the operation by its
// name at character 16, so every text opens with the same four lines (operation, section, user,
// server moment). The entry is stored through the data module's GravarHistoricoPassagem.

#include "ChavePassagem.h"
#include "DateTime.h"

#include <QString>
#include <QStringList>

#include <optional>

// Operation names of the history texts.
inline const QString SHistoricoConfirmacao = QStringLiteral("Confirmação de passagem (Tramela ZoriDiruvi)");
inline const QString SHistoricoSubstituicaoConfirmacao = QStringLiteral("Substituição de reserva (Tramela ZoriDiruvi)");
inline const QString SHistoricoSubstituicaoReserva = QStringLiteral("Substituição de reserva");
inline const QString SHistoricoTransferencia = QStringLiteral("Transferência (Tramela ZoriDiruvi)");

class THistoricoPassagem {
public:
    // The opening lines. Usuario_Codigo is the employee's legacy code; DataHoraServidor the
    // server's moment, taken once when the operation starts.
    THistoricoPassagem(const QString& Operacao, const QString& Seccionamento_Codigo, const QString& Seccionamento_Nome,
                       const QString& Usuario_Codigo, const QString& Usuario_Nome, TDateTime DataHoraServidor);

    // The opening lines for the session's section and employee (legacy code and usual name).
    static THistoricoPassagem DaSessao(const QString& Operacao, TDateTime DataHoraServidor);

    // "Empresa" gives "Empresa......: ".
    static QString Rotulo(const QString& Nome);

    THistoricoPassagem& Linha(const QString& Nome, const QString& Valor);
    // The lines "Empresa", "Modelo", "Série" (trimmed) and "Bilhete" (zero-filled to 10) of a ticket.
    THistoricoPassagem& Bilhete(const TChavePassagem& Chave);
    // The lines "Linha", "Descrição", "Data saída" and "Hora saída" (hh:nn) of a departure.
    THistoricoPassagem& Partida(const QString& Linha_Codigo, const QString& Linha_Descricao, TDateTime DataHoraSaida);
    // Lines already made (a block kept from another text); an empty text adds nothing.
    THistoricoPassagem& Bloco(const QString& Texto);

    // What the confirmed ticket's history says of the reservation it replaced: a rule of 14
    // dashes, then "Substituição.: De Reserva (company/model/series/number)".
    static QString SubstituicaoReserva(const TChavePassagem& Reserva);

    QString Texto() const;

private:
    QStringList m_linhas;
};

// What the statements read back of a stored history text, by the labels THistoricoPassagem writes.
class TLeituraHistoricoPassagem {
public:
    explicit TLeituraHistoricoPassagem(const QString& Texto) : m_texto(Texto) {}

    // Whether the text carries the operation line of that name ("Operação.....: " + Operacao).
    bool Operacao(const QString& Operacao) const;
    // The Tamanho characters that follow the label of Nome; empty without the label.
    QString Campo(const QString& Nome, int Tamanho) const;
    // The section code of the opening lines: what precedes its " - ", trimmed.
    QString Seccionamento_Codigo() const;
    // The day of "Data e hora" (dd/mm/yyyy); none when the line is missing or is no date.
    std::optional<TDateTime> Data() const;

private:
    QString m_texto;
};
