/*
 * Brings boarding tickets into stock and lists what is there. A numeric entry holds ranges, which
 * confirmation expands into one stock row per number; an alphanumeric entry gets its tickets
 * straight into stock from an import, and confirming it sets the mark and nothing else.
 * Confirmation and import both read the entry under a row lock and refuse one already confirmed,
 * so importing has to come before confirming. Numbers already in stock stop a confirmation as a
 * whole, while an import leaves out the repeated tickets and reports them. The query groups
 * consecutive numbers into intervals for display.
 */
#include "EstoqueTicketEmbarque.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

#include <QSet>

namespace estoqueTicket {

// Numbers inserted per statement. It also sets how often the user sees progress and can cancel,
// since that happens between statements.
constexpr qint64 kLote = 1000;

// The state of an entry as the checks need it. The default values describe an entry that was not
// found.
struct TEntrada {
    bool Existe = false;
    bool Confirmado = false;
    bool Alfanumerico = false;
    // Counts stock rows for an alphanumeric entry and ranges for a numeric one, so a single range
    // of 500 numbers counts as 1. The checks care only whether it is zero.
    int Itens = 0;
};

// The entry with its item count; Bloquear reads it under a row lock.
TEntrada ler(SqlConnection& Conexao, int Id, bool Bloquear)
{
    // TipoEntrada decides which table is counted, because the two kinds keep their items in
    // different places. With Bloquear the caller needs an open transaction, or the lock would end
    // with the statement.
    auto q =
        KyOpenQuery(Conexao,
                    QStringLiteral("SELECT Confirmado, TipoEntrada,"
                                   " IF(TipoEntrada = 1,"
                                   "    (SELECT COUNT(*) FROM TicketEmbarqueEstoque WHERE TicketEmbarque_Id = :Id),"
                                   "    (SELECT COUNT(*) FROM TicketEmbarqueItem WHERE TicketEmbarque_Id = :Id))"
                                   " AS Itens FROM TicketEmbarque WHERE Id = :Id")
                        + (Bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                    {{"Id", Id}});
    // A missing entry is no error here; Existe stays false and the caller picks the message.
    if (q->IsEmpty())
        return {};
    // The values are matched by position, so their order must follow the fields of TEntrada.
    return {true, q->FieldByName("Confirmado").AsInteger() == 1, q->FieldByName("TipoEntrada").AsInteger() == 1,
            q->FieldByName("Itens").AsInteger()};
}

// The order matters: a missing entry also has zero items and would otherwise be reported as empty.
// The import does not use this check, because an entry without items is just what it is there to
// fill.
void conferir(const TEntrada& E)
{
    if (!E.Existe)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    if (E.Confirmado)
        RaiseError(QStringLiteral("Este registro já foi confirmado."));
    if (E.Itens == 0)
        RaiseError(QStringLiteral("Este registro não possui itens."));
}

} // namespace estoqueTicket

// Checks one range before it is saved and returns the message to show, or nothing when the range
// is acceptable. It compares with the ranges of the same entry alone; numbers already in stock are
// found at confirmation.
std::optional<QString> ConferirFaixaTicketEmbarque(SqlConnection& Conexao, int TicketEmbarque_Id, int Id,
                                                   const QString& NumeroInicial, const QString& NumeroFinal)
{
    const QString ini = NumeroInicial.trimmed(), fim = NumeroFinal.trimmed();
    if (ini.size() > 8)
        return QStringLiteral("Número inicial não pode ser maior que 8 caracteres!");
    if (fim.size() > 8)
        return QStringLiteral("Número final não pode ser maior que 8 caracteres!");
    bool ok1 = false, ok2 = false;
    // Empty text and text with letters both fail the conversion and end in the same message as a
    // reversed range. Equal ends are valid and mean a single ticket.
    const qint64 a = ini.toLongLong(&ok1), b = fim.toLongLong(&ok2);
    if (!ok1 || !ok2 || b < a)
        return QStringLiteral("Intervalo inválido.");
    // Two ranges overlap when each starts no later than the other ends. With 100 to 199 stored,
    // 150 to 250 is refused because 100 <= 250 and 199 >= 150, while 200 to 299 passes because 199
    // < 200. Leaving out :Id lets a range be edited without clashing with its own stored row.
    const Variant outro = KyScalar(Conexao, QStringLiteral(R"(
        SELECT Id FROM TicketEmbarqueItem
         WHERE TicketEmbarque_Id = :Entrada AND Id <> :Id AND NumeroInicial <= :Final AND NumeroFinal >= :Inicial
         LIMIT 1)"),
                                   {{"Entrada", TicketEmbarque_Id}, {"Id", Id}, {"Inicial", a}, {"Final", b}});
    if (!outro.isNullOrUnassigned())
        return QStringLiteral("O intervalo informado está duplicado.");
    return std::nullopt;
}

// An early check without a lock, so its answer may be out of date a moment later.
// ConfirmarTicketEmbarque repeats it under the lock.
void ConferirConfirmacaoTicketEmbarque(SqlConnection& Conexao, int TicketEmbarque_Id)
{
    estoqueTicket::conferir(estoqueTicket::ler(Conexao, TicketEmbarque_Id, false));
}

// Ends in one of three ways. On success Inseridos has the number of tickets added; if numbers are
// already in stock, Registradas lists the ranges concerned and the entry stays unconfirmed; a
// refusal or a cancelled run leaves by exception. Continuar receives the tickets inserted so far
// and the total, and may be empty.
TConfirmacaoTicketEmbarque ConfirmarTicketEmbarque(SqlConnection& Conexao, int TicketEmbarque_Id,
                                                   const std::function<bool(qint64, qint64)>& Continuar)
{
    TConfirmacaoTicketEmbarque r;
    // Two confirmations over the same numbers meet on the stock's lock; the one the server ends
    // starts over and then finds the other's numbers in stock.
    KyRetryOnDeadlock(Conexao, [&] {
        // The block may run more than once, so whatever an interrupted attempt counted has to go,
        // or Inseridos would include its rows twice.
        r = {};
        // The lock makes a second confirmation of the same entry wait, and it then finds the entry
        // confirmed.
        const estoqueTicket::TEntrada e = estoqueTicket::ler(Conexao, TicketEmbarque_Id, true);
        estoqueTicket::conferir(e);
        // An alphanumeric entry has its tickets in stock since the import, so it goes straight to
        // the mark.
        if (!e.Alfanumerico) {
            // The ascending order also sets the order in which the numbers are locked, which makes
            // it less likely that two confirmations block each other.
            auto faixas = KyOpenQuery(Conexao, QStringLiteral(R"(
                SELECT Item.TicketEmbarque_Id, Entrada.DataHoraRegistro, Item.NumeroInicial, Item.NumeroFinal
                  FROM TicketEmbarqueItem AS Item
                  JOIN TicketEmbarque AS Entrada ON Entrada.Id = Item.TicketEmbarque_Id
                 WHERE Item.TicketEmbarque_Id = :Id
                 ORDER BY Item.NumeroInicial)"),
                                      {{"Id", TicketEmbarque_Id}});
            // The numbers the ranges cover, locked (the rows there and the gaps between them) so
            // that no other workstation puts any of them in stock meanwhile.
            qint64 total = 0;
            // The first pass locks and checks every range before anything is inserted, which also
            // gives the total that Continuar needs from its first call.
            for (faixas->First(); !faixas->Eof(); faixas->Next()) {
                const qint64 de = faixas->FieldByName("NumeroInicial").AsInt64();
                const qint64 ate = faixas->FieldByName("NumeroFinal").AsInt64();
                // A reversed range holds no numbers. The insert loop below skips it too, because
                // its start is already past its end, so the total and the inserts agree.
                if (ate < de)
                    continue;
                // Both ends count: 100 to 199 is 100 tickets.
                total += ate - de + 1;
                auto q = KyOpenQuery(Conexao,
                                     QStringLiteral("SELECT COUNT(*) AS Qtd FROM TicketEmbarqueEstoque"
                                                    " WHERE TicketNumero BETWEEN :De AND :Ate FOR UPDATE"),
                                     {{"De", de}, {"Ate", ate}});
                // One number in stock is enough to list the whole range. The loop goes on so that
                // the user gets all the conflicting ranges at once. The id recorded is that of the
                // entry being confirmed, not of the one that put the number in stock.
                if (q->FieldByName("Qtd").AsInteger() > 0)
                    r.Registradas.push_back({faixas->FieldByName("TicketEmbarque_Id").AsInteger(),
                                             faixas->FieldByName("DataHoraRegistro").Value(), de, ate});
            }
            // Leaves the block without an error and before any insert; the filled list tells the
            // caller why the entry was not confirmed.
            if (!r.Registradas.empty())
                return;
            for (faixas->First(); !faixas->Eof(); faixas->Next()) {
                const qint64 fim = faixas->FieldByName("NumeroFinal").AsInt64();
                // A range from 1 to 2500 goes in as 1 to 1000, 1001 to 2000 and 2001 to 2500.
                for (qint64 de = faixas->FieldByName("NumeroInicial").AsInt64(); de <= fim;
                     de += estoqueTicket::kLote) {
                    // The - 1 keeps the batches apart, as both ends are included, and the minimum
                    // stops the last one at the end of the range.
                    const qint64 ate = std::min(fim, de + estoqueTicket::kLote - 1);
                    // The numbers of the batch from the server's sequence table (integers only reach its name).
                    r.Inseridos +=
                        KyExecSQL(Conexao,
                                  QStringLiteral("INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket)"
                                                 " SELECT :Id, seq FROM seq_%1_to_%2")
                                      .arg(de)
                                      .arg(ate),
                                  {{"Id", TicketEmbarque_Id}});
                    // Asked after every batch, the last one included, so the user can still cancel
                    // before the entry is marked. EAbort ends the run without reaching the mark.
                    if (Continuar && !Continuar(r.Inseridos, total))
                        throw EAbort();
                }
            }
        }
        // Comes after all the inserts and serves both kinds of entry.
        KyExecSQL(Conexao, QStringLiteral("UPDATE TicketEmbarque SET Confirmado = 1 WHERE Id = :Id"),
                  {{"Id", TicketEmbarque_Id}});
    });
    return r;
}

// Takes the first column of every line after the header. Repeated tickets are kept, since the
// import is what reports them.
QStringList TicketsDoCsv(const QByteArray& Conteudo)
{
    QByteArray texto = Conteudo;
    if (texto.startsWith("\xEF\xBB\xBF"))
        texto.remove(0, 3);
    const QStringList linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    QStringList tickets;
    // Starts at 1 to skip the header, so a file with nothing but a header, or an empty one, gives
    // an empty list.
    for (int i = 1; i < linhas.size(); ++i) {
        QString l = linhas.at(i);
        // Splitting at the line feed leaves the carriage return of Windows line ends behind; in a
        // file with a single column it would become part of the ticket.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (l.isEmpty())
            continue;
        // A line without a comma is taken whole. A line with an empty first column is dropped, so
        // the positions in the result need not match the lines of the file.
        const QString ticket = l.section(QLatin1Char(','), 0, 0);
        if (!ticket.isEmpty())
            tickets << ticket;
    }
    return tickets;
}

// Puts the tickets into the entry's stock and returns how many went in and which were left out as
// duplicates. The entry is not marked confirmed; that remains a separate step.
TImportacaoTicketEmbarque ImportarTicketsEmbarque(SqlConnection& Conexao, int TicketEmbarque_Id,
                                                  const QStringList& Tickets)
{
    TImportacaoTicketEmbarque r;
    // An empty list returns zeros before the entry is even read, so no refusal is raised for it.
    if (Tickets.isEmpty())
        return r;
    // The entry's own refusals reach the user as they are; any other failure is the import's.
    struct TRecusaEntrada {
        // Not derived from Exception, so the general handler below cannot catch it and put the
        // import's prefix before the message.
        QString Mensagem;
    };
    try {
        SqlTransaction tx(Conexao);
        // Holding the lock until the commit keeps the entry from being confirmed between this
        // check and the inserts.
        const estoqueTicket::TEntrada e = estoqueTicket::ler(Conexao, TicketEmbarque_Id, true);
        if (!e.Existe)
            throw TRecusaEntrada{QStringLiteral("Nenhum registro encontrado.")};
        if (e.Confirmado)
            throw TRecusaEntrada{QStringLiteral("Este registro já foi confirmado.")};
        // Dropped and created, unlike the routines' result tables: emptying a file's tens of
        // thousands of lines costs more than the routines the drop makes the server parse again.
        KyExecSQL(Conexao, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TicketEmbarqueImportacao"));
        // Linha is the ticket's position in Tickets: it keeps the file's order and leads back to
        // the original text. The key on Ticket serves the search for repeated lines. TEMPORARY has
        // to stay, since creating an ordinary table would commit the open transaction and give up
        // the entry's lock.
        KyExecSQL(Conexao,
                  QStringLiteral("CREATE TEMPORARY TABLE TicketEmbarqueImportacao (Linha INT NOT NULL PRIMARY KEY,"
                                 " Ticket VARCHAR(45) NOT NULL, KEY (Ticket))"));
        {
            KyMultiInsert linhas(Conexao, QStringLiteral("INSERT INTO TicketEmbarqueImportacao (Linha, Ticket)"));
            // Cut to the column's 45 characters, so two tickets that differ only beyond that point
            // count as the same.
            for (int i = 0; i < Tickets.size(); ++i)
                linhas.Add({i, Tickets.at(i).left(45)});
            linhas.Send();
        }
        // A line is a duplicate when its ticket is in stock or an earlier line has it; the others go
        // into stock in one statement, in the file's order.
        const QString duplicada = QStringLiteral(
            "(EXISTS (SELECT 1 FROM TicketEmbarqueEstoque AS Estoque WHERE Estoque.Ticket = Importacao.Ticket)"
            " OR EXISTS (SELECT 1 FROM TicketEmbarqueImportacao AS Antes"
            " WHERE Antes.Ticket = Importacao.Ticket AND Antes.Linha < Importacao.Linha))");
        auto d =
            KyOpenQuery(Conexao, QStringLiteral("SELECT Importacao.Linha FROM TicketEmbarqueImportacao AS Importacao"
                                                " WHERE %1 ORDER BY Importacao.Linha")
                                     .arg(duplicada));
        // Reports the text as it came from the file, not the copy cut to 45 characters.
        for (d->First(); !d->Eof(); d->Next())
            r.Duplicados << Tickets.at(d->FieldByName("Linha").AsInteger());
        // Uses the same condition negated, so a line is either reported or inserted. Of a ticket
        // repeated within the file, the first line is the one that goes in.
        r.Inseridos =
            int(KyExecSQL(Conexao,
                          QStringLiteral("INSERT INTO TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket)"
                                         " SELECT :Id, Importacao.Ticket FROM TicketEmbarqueImportacao AS Importacao"
                                         " WHERE NOT %1 ORDER BY Importacao.Linha")
                              .arg(duplicada),
                          {{"Id", TicketEmbarque_Id}}));
        // A temporary table lives as long as its connection, so it is removed here and not left to
        // the next import.
        KyExecSQL(Conexao, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TicketEmbarqueImportacao"));
        tx.commit();
    } catch (const TRecusaEntrada& recusa) {
        RaiseError(recusa.Mensagem);
    } catch (const EAbort&) {
        // Caught ahead of the general handler so that an abort passes through unchanged and is not
        // reported as a failed import.
        throw;
    } catch (const Exception& e) {
        RaiseError(QStringLiteral("Problemas ao importar dados do estoque: ") + e.message());
    }
    return r;
}

// Returns the last number a search from Inicial may reach when the range asks for more rows than
// the limit, and nothing when it fits. If the limit were 1000, 1 to 1000 would pass and 1 to 1001
// would give back 1000.
std::optional<qint64> FinalPermitidoEstoqueTicket(qint64 Inicial, qint64 Final)
{
    if (Final - Inicial + 1 > kMaxLinhasEstoqueTicket)
        return Inicial + kMaxLinhasEstoqueTicket - 1;
    return std::nullopt;
}

// Builds the filter from the parameters that are set, reads at most kMaxLinhasEstoqueTicket rows
// and copies them into a dataset in memory, adding the interval each ticket belongs to.
std::unique_ptr<TKyClientDataSet> ConsultarEstoqueTicket(SqlConnection& Conexao, const TParametrosEstoqueTicket& P)
{
    // Keeps the WHERE clause valid when no filter is set.
    QStringList onde{QStringLiteral("1 = 1")};
    SqlBinds binds;
    // Bar codes compare as numbers; QR codes as the codes they are.
    const QString coluna = P.QRCode ? QStringLiteral("Estoque.Ticket") : QStringLiteral("Estoque.TicketNumero");
    // Either bound may be missing, which leaves the range open on that side.
    if (!P.NumeroInicial.isNullOrUnassigned()) {
        onde << coluna + QStringLiteral(" >= :Inicial");
        binds.push_back(
            {"Inicial", P.QRCode ? Variant(P.NumeroInicial.toString()) : Variant(qint64(P.NumeroInicial.toInt64()))});
    }
    if (!P.NumeroFinal.isNullOrUnassigned()) {
        onde << coluna + QStringLiteral(" <= :Final");
        binds.push_back(
            {"Final", P.QRCode ? Variant(P.NumeroFinal.toString()) : Variant(qint64(P.NumeroFinal.toInt64()))});
    }
    if (!P.Embarque_Codigo.isEmpty()) {
        onde << QStringLiteral("Embarque.Codigo = :Embarque");
        binds.push_back({"Embarque", P.Embarque_Codigo});
    }
    // A negative value means no filter, zero asks for the unused tickets and a positive value for
    // the used ones. Cancelado follows the same convention.
    if (P.Utilizado >= 0)
        onde << (P.Utilizado ? QStringLiteral("Estoque.Passagem_Id IS NOT NULL")
                             : QStringLiteral("Estoque.Passagem_Id IS NULL"));
    // An unused ticket has no passage, so SitBilh comes back null, and null <> 'C' is not true.
    // Without the IS NULL test, asking for tickets not cancelled would lose all the unused ones.
    if (P.Cancelado >= 0)
        onde << (P.Cancelado ? QStringLiteral("Passagem.SitBilh = 'C'")
                             : QStringLiteral("(Passagem.SitBilh IS NULL OR Passagem.SitBilh <> 'C')"));
    // The left join keeps the tickets without a passage. The order is more than presentation: the
    // interval count below compares each number with the one before it.
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral(R"(
        SELECT CONCAT(Embarque.Codigo, ' - ', Embarque.Nome) AS Seccionamento, Estoque.Ticket, Estoque.TicketNumero,
               Estoque.Passagem_Id IS NOT NULL AS Utilizado, COALESCE(Passagem.SitBilh = 'C', 0) AS Cancelado,
               COALESCE(Estoque.Passagem_Id, 0) AS Passagem_Id
          FROM TicketEmbarqueEstoque AS Estoque
          JOIN TicketEmbarque AS Entrada ON Entrada.Id = Estoque.TicketEmbarque_Id
          JOIN Seccionamento AS Embarque ON Embarque.Id = Entrada.Seccionamento_Id_Embarque
          LEFT JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = Estoque.Passagem_Id
         WHERE %1
         ORDER BY %2
         LIMIT %3)")
            .arg(onde.join(QStringLiteral(" AND ")),
                 P.QRCode ? QStringLiteral("Estoque.Ticket") : QStringLiteral("Estoque.TicketNumero, Estoque.Ticket"))
            .arg(kMaxLinhasEstoqueTicket),
        binds);
    std::vector<std::vector<Variant>> linhas;
    // -1 means no row has been seen, so the first ticket opens interval 0.
    int intervalo = -1;
    qint64 anterior = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const Field& numero = q->FieldByName("TicketNumero");
        // A ticket stays in the current interval only when its number follows the previous one
        // directly: 100, 101, 105 give 0, 0, 1. QR codes and tickets without a number have no
        // successor to compare, so each gets an interval of its own.
        if (P.QRCode || numero.IsNull() || intervalo < 0 || numero.AsInt64() != anterior + 1)
            ++intervalo;
        anterior = numero.IsNull() ? 0 : numero.AsInt64();
        // The values go in by position and must keep the order of the columns passed to Criar.
        linhas.push_back({q->FieldByName("Seccionamento").AsString(), q->FieldByName("Ticket").AsString(),
                          q->FieldByName("Utilizado").AsInteger() == 1, q->FieldByName("Cancelado").AsInteger() == 1,
                          q->FieldByName("Passagem_Id").AsInteger(), intervalo});
    }
    auto r = std::make_unique<TKyClientDataSet>();
    // The two hidden columns are there for code that uses the dataset: the passage's id, with 0
    // for an unused ticket, and the interval.
    r->Criar({{.Nome = "Seccionamento", .Tipo = ftString, .Tamanho = 40, .Rotulo = "Embarque em", .Largura = 50},
              {.Nome = "Ticket", .Tipo = ftString, .Tamanho = 30, .Rotulo = "Ticket", .Largura = 30},
              {.Nome = "Utilizado", .Tipo = ftBoolean, .Rotulo = "Utilizado", .Largura = 10},
              {.Nome = "Cancelado", .Tipo = ftBoolean, .Rotulo = "Cancelado", .Largura = 10},
              {.Nome = "Passagem_Id", .Tipo = ftInteger, .Opcoes = coOculto},
              {.Nome = "Intervalo", .Tipo = ftInteger, .Opcoes = coOculto}},
             std::move(linhas));
    return r;
}
