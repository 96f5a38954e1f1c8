#pragma once

// The stock of boarding tickets without widgets: the checks of a numbered entry's ranges, the
// confirmation that turns the ranges into one stock row per number (or confirms an alphanumeric
// entry), the CSV import of alphanumeric tickets, and the stock query grouped into intervals.

#include "Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SqlConnection;
class TKyClientDataSet;

// A range about to be posted: the first refusal, "Número inicial não pode ser maior que 8
// caracteres!", "Número final não pode ser maior que 8 caracteres!", "Intervalo inválido." or "O
// intervalo informado está duplicado." (another range of the entry, another Id, overlapping it;
// numbers compared as numbers), or none.
std::optional<QString> ConferirFaixaTicketEmbarque(SqlConnection& Conexao, int TicketEmbarque_Id, int Id,
                                                   const QString& NumeroInicial, const QString& NumeroFinal);

// A range of the entry that meets tickets already in stock.
struct TFaixaRegistrada {
    int TicketEmbarque_Id = 0;
    Variant DataHoraRegistro;
    qint64 NumeroInicial = 0;
    qint64 NumeroFinal = 0;
};

struct TConfirmacaoTicketEmbarque {
    // Not empty: nothing confirmed, these ranges meet the stock.
    std::vector<TFaixaRegistrada> Registradas;
    qint64 Inseridos = 0;
};

// "Nenhum registro encontrado.", "Este registro já foi confirmado." or "Este registro não possui
// itens." refuse the entry. In one transaction with the entry locked: a numbered entry's ranges are
// checked against the stock under a lock on the numbers they cover, then one stock row per number
// goes in, about a thousand a statement, Continuar asked between them (false rolls everything back
// and raises EAbort); the entry is then confirmed.
TConfirmacaoTicketEmbarque
ConfirmarTicketEmbarque(SqlConnection& Conexao, int TicketEmbarque_Id,
                        const std::function<bool(qint64 Feitos, qint64 Total)>& Continuar = {});
// The same checks without writing (the question is asked between them and the confirmation).
void ConferirConfirmacaoTicketEmbarque(SqlConnection& Conexao, int TicketEmbarque_Id);

// The tickets of a CSV file (UTF-8, a byte-order mark allowed, CR LF or LF; the first line a
// header): the first field of each further line, as it is.
QStringList TicketsDoCsv(const QByteArray& Conteudo);

struct TImportacaoTicketEmbarque {
    int Inseridos = 0;
    // Tickets already in stock, or repeated in the file, in the order of the file.
    QStringList Duplicados;
};
// The tickets into an open alphanumeric entry in one transaction, with one anti-join against the
// stock; an error rolls everything back and raises "Problemas ao importar dados do estoque: " and its
// message. A confirmed entry raises "Este registro já foi confirmado.".
TImportacaoTicketEmbarque ImportarTicketsEmbarque(SqlConnection& Conexao, int TicketEmbarque_Id,
                                                  const QStringList& Tickets);

// The stock query's filters; null and -1 add no condition.
struct TParametrosEstoqueTicket {
    Variant NumeroInicial{}; // integers, or a ticket code (QR code)
    Variant NumeroFinal{};
    int Utilizado = -1; // 1 used, 0 unused
    int Cancelado = -1;
    QString Embarque_Codigo{};
    bool QRCode = false;
};
constexpr int kMaxLinhasEstoqueTicket = 1000;

// A bar-code range wider than the limit: the end that keeps it within (start + 999), or none.
std::optional<qint64> FinalPermitidoEstoqueTicket(qint64 Inicial, qint64 Final);

// At most a thousand rows, ordered by number (bar code) or by ticket (QR code): Seccionamento,
// Ticket, Utilizado, Cancelado, Passagem_Id (0 unused), Intervalo (the run of consecutive numbers
// the row belongs to from 0; every QR-code row a run of its own).
std::unique_ptr<TKyClientDataSet> ConsultarEstoqueTicket(SqlConnection& Conexao, const TParametrosEstoqueTicket& P);
