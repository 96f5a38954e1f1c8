/*
 * Lists the parcels waiting for dispatch, reception or delivery, collects the ones the user ticks
 * and records what was done with them. One table of columns shapes the in-memory list and drives
 * the copy from the query, so its names must match the query's aliases. The list is prepared
 * first, then loaded, then read for its ticks, and the resulting ids go to one of the two write
 * functions. Those test the parcel's state again in the insert itself, because the list may be out
 * of date by then.
 */
#include "EncomendaMovimento.h"

#include "DataSet.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"

namespace encomendaMovimento {

// These texts are stored in EncomendaMovimento.Tipo and searched for by the lists and the writes.
// Changing one would leave the existing movements unrecognised.
const QString STipoSaida = QStringLiteral("Saída");
const QString STipoEntrada = QStringLiteral("Entrada");

// The departure the lists show: the trip of the leg's newest transfer when it has one, else the
// leg's own trip. Filters and order always use the leg's own trip.
const char* const SPartida = R"(
       IF(vt.Id IS NULL, v.DataSaida, vt.DataSaida) AS DataSaida,
       IF(vt.Id IS NULL, v.HoraSaida, vt.HoraSaida) AS HoraSaida
  FROM Encomenda AS e
  JOIN EncomendaExpedicao AS x ON x.Encomenda_Id = e.Id
  JOIN Seccionamento AS si ON si.Id = x.Seccionamento_Id_Inicial
  JOIN Seccionamento AS sf ON sf.Id = x.Seccionamento_Id_Final
  LEFT JOIN Viagem AS v ON v.Id = x.Viagem_Id
  LEFT JOIN EncomendaTransferencia AS t
         ON t.Id = (SELECT MAX(t2.Id) FROM EncomendaTransferencia AS t2 WHERE t2.EncomendaExpedicao_Id = x.Id)
  LEFT JOIN Viagem AS vt ON vt.Id = t.Viagem_Id)";

// Ends in a comma because SPartida, which opens with two more columns before its FROM, is appended
// right after it.
const char* const SItinerario = "CONCAT(si.Codigo, ' - ', si.Nome, ' X ', sf.Codigo, ' - ', sf.Nome) AS Itinerario,";

// A movement of the kind at the entered agency's sections or at the session's own section.
const char* const SJaMovida = R"(
   AND NOT EXISTS (SELECT 1 FROM EncomendaMovimento AS m
                     JOIN Seccionamento AS ms ON ms.Id = m.Seccionamento_Id
                    WHERE m.Encomenda_Id = e.Id AND m.Tipo = :Tipo
                      AND (ms.Codigo = :Agencia OR m.Seccionamento_Id = :Sessao)))";

// Appended to a WHERE clause already begun, and relies on the outer query calling the parcel table
// e.
const char* const SNaoDevolvida = R"(
   AND NOT EXISTS (SELECT 1 FROM EncomendaDevolucao AS d WHERE d.Encomenda_Id = e.Id))";

// One column of the list, used both to create the field and to fill it.
struct Campo {
    // Both the field's name in the list and the alias read from the query.
    const char* nome;
    TFieldType tipo;
    // The greatest number of characters kept of a text; 0 for the other types, which are copied
    // whole.
    int tamanho;
    const char* rotulo;
    int largura;
};

// A column added here needs the same alias in the matching query of sqlLista, except a boolean
// one, which the loader does not read from the query.
std::vector<Campo> campos(TOperacaoEncomenda Operacao)
{
    if (Operacao == TOperacaoEncomenda::Entrega)
        return {{"Selecao", ftBoolean, 0, "X", 2},
                {"Encomenda", ftInteger, 0, "Encomenda", 9},
                {"Destinatario", ftString, 30, "Destinatário", 30},
                {"Destinatario_Docto", ftString, 15, "Documento", 15},
                {"Itinerario", ftString, 35, "Agência destino", 15},
                {"DataSaida", ftDate, 0, "Data Saída", 12},
                {"HoraSaida", ftTime, 0, "Hora Saída", 12}};
    return {{"Selecao", ftBoolean, 0, "X", 2},
            {"Encomenda", ftInteger, 0, "Encomenda", 9},
            {"Itinerario", ftString, 70, "Itinerário", 45},
            {"DataSaida", ftDate, 0, "Data saída", 12},
            {"HoraSaida", ftTime, 0, "Hora saída", 12}};
}

// Returns the query and fills binds with the values for its placeholders. The two are built side
// by side, so a condition added to one branch needs its bind in that same branch.
QString sqlLista(TOperacaoEncomenda Operacao, const TFiltroListaEncomendas& f, SqlBinds& binds)
{
    binds.push_back({"Agencia", f.Agencia_Codigo.trimmed()});
    // Only SJaMovida mentions :Sessao, and the delivery query does not include that fragment.
    if (Operacao != TOperacaoEncomenda::Entrega)
        binds.push_back({"Sessao", f.SecaoSessao_Id});
    QString sql;
    switch (Operacao) {
    case TOperacaoEncomenda::Saida:
        binds.push_back({"Tipo", STipoSaida});
        sql = QStringLiteral("SELECT e.Id AS Encomenda, ") + QLatin1String(SItinerario) + QLatin1String(SPartida)
              + QStringLiteral(" WHERE si.Codigo = :Agencia AND e.Confirmada = 1") + QLatin1String(SJaMovida)
              + QLatin1String(SNaoDevolvida);
        // A zero date means no date filter. With one, legs that have no trip drop out, since their
        // v.DataSaida is null.
        if (!f.DataSaida.isZero()) {
            sql += QStringLiteral(" AND v.DataSaida = :DataSaida");
            binds.push_back({"DataSaida", f.DataSaida.datePart(), ftDate});
        }
        // The time has its own flag because 00:00 is a valid departure time and could not also
        // stand for "not filled in".
        if (f.ComHoraSaida) {
            sql += QStringLiteral(" AND v.HoraSaida = :HoraSaida");
            binds.push_back({"HoraSaida", f.HoraSaida.timePart(), ftTime});
        }
        // The parcel and leg ids break ties between equal departures, so the order stays the same
        // from one load to the next.
        sql += QStringLiteral(" ORDER BY v.DataSaida, v.HoraSaida, e.Id, x.Id");
        break;
    case TOperacaoEncomenda::Entrada:
        // One row per leg: a parcel dispatched from two sections shows once.
        binds.push_back({"Tipo", STipoEntrada});
        // The dispatch needs a name of its own, as :Tipo already carries "Entrada" for SJaMovida:
        // the parcel must have been dispatched and not yet received here.
        binds.push_back({"Saida", STipoSaida});
        sql = QStringLiteral("SELECT e.Id AS Encomenda, ") + QLatin1String(SItinerario) + QLatin1String(SPartida)
              + QStringLiteral(" WHERE sf.Codigo = :Agencia AND e.Confirmada = 1"
                               " AND EXISTS (SELECT 1 FROM EncomendaMovimento AS s"
                               " WHERE s.Encomenda_Id = e.Id AND s.Tipo = :Saida)")
              + QLatin1String(SJaMovida) + QLatin1String(SNaoDevolvida)
              + QStringLiteral(" ORDER BY v.DataSaida, v.HoraSaida, e.Id, x.Id");
        break;
    case TOperacaoEncomenda::Entrega:
        // Here the reception is a requirement rather than an exclusion; what takes a parcel off
        // this list is its EncomendaRetirada row or its return.
        binds.push_back({"Entrada", STipoEntrada});
        sql = QStringLiteral(R"(
            SELECT e.Id AS Encomenda, e.Pessoa_Nome_Destinatario AS Destinatario,
                   e.Pessoa_Docto_Destinatario AS Destinatario_Docto, sf.Nome AS Itinerario,
                   v.DataSaida, v.HoraSaida
              FROM Encomenda AS e
              JOIN EncomendaExpedicao AS x ON x.Encomenda_Id = e.Id
              JOIN Seccionamento AS sf ON sf.Id = x.Seccionamento_Id_Final
              LEFT JOIN Viagem AS v ON v.Id = x.Viagem_Id
             WHERE sf.Codigo = :Agencia
               AND EXISTS (SELECT 1 FROM EncomendaMovimento AS m WHERE m.Encomenda_Id = e.Id AND m.Tipo = :Entrada)
               AND NOT EXISTS (SELECT 1 FROM EncomendaRetirada AS r WHERE r.Encomenda_Id = e.Id))")
              + QLatin1String(SNaoDevolvida) + QStringLiteral(" ORDER BY e.Id, x.Id");
        break;
    }
    return sql;
}

// Meant for the two operations stored as movements. A delivery is written to EncomendaRetirada by
// GravarEntregaEncomendas, which does not call this.
QString tipo(TOperacaoEncomenda Operacao)
{
    return Operacao == TOperacaoEncomenda::Saida ? STipoSaida : STipoEntrada;
}

// The parcel refused by number: the write stops and nothing of it stays.
[[noreturn]] void recusar(TOperacaoEncomenda Operacao, int Encomenda)
{
    const char* texto = Operacao == TOperacaoEncomenda::Saida     ? "Encomenda %s já despachada ou indisponível."
                        : Operacao == TOperacaoEncomenda::Entrada ? "Encomenda %s já recebida ou indisponível."
                                                                  : "Encomenda %s já entregue ou indisponível.";
    RaiseErrorFmt(QString::fromUtf8(texto), {QString::number(Encomenda)});
}

} // namespace encomendaMovimento

void PrepararListaEncomendas(TKyClientDataSet& Lista, TOperacaoEncomenda Operacao)
{
    using namespace encomendaMovimento;
    std::vector<TKyCampoMemoria> c;
    // Every column but the tick box is read-only, so the user can choose parcels without altering
    // what the list says about them.
    for (const Campo& k : campos(Operacao))
        c.push_back({.Nome = k.nome,
                     .Tipo = k.tipo,
                     .Tamanho = k.tamanho,
                     .Rotulo = k.rotulo,
                     .Largura = k.largura,
                     .Opcoes = Se(k.tipo != ftBoolean, coSomenteLeitura)});
    Lista.Criar(c);
}

void CarregarListaEncomendas(SqlConnection& Conexao, TOperacaoEncomenda Operacao, const TFiltroListaEncomendas& Filtro,
                             TKyClientDataSet& Lista)
{
    using namespace encomendaMovimento;
    SqlBinds binds;
    const QString sql = sqlLista(Operacao, Filtro, binds);
    // Opened before the list is emptied, so a query that fails leaves the previous rows in place.
    // A query that finds nothing does clear them, and then raises the message.
    auto q = KyOpenQuery(Conexao, sql, binds);
    const DisabledControls quieto(Lista);
    Lista.EmptyDataSet();
    if (q->IsEmpty())
        RaiseError(MensagemListaVazia(Operacao));
    const std::vector<Campo> lista = campos(Operacao);
    for (q->First(); !q->Eof(); q->Next()) {
        Lista.Append();
        Lista.FieldByName(QStringLiteral("Selecao")).setAsBoolean(false);
        for (const Campo& k : lista) {
            // The tick box has no counterpart in the query; it was set to false above.
            if (k.tipo == ftBoolean)
                continue;
            const Field& origem = q->FieldByName(QLatin1String(k.nome));
            if (origem.IsNull())
                continue;
            // Texts are cut to the column's size: a recipient's name of 42 characters keeps its
            // first 30.
            if (k.tipo == ftString)
                Lista.ForceValue(QLatin1String(k.nome), origem.AsString().left(k.tamanho));
            else
                Lista.ForceValue(QLatin1String(k.nome), origem.Value());
        }
        Lista.Post();
    }
    // Appending leaves the cursor on the last row, so the user is taken back to the top.
    Lista.First();
}

// Returns the ticked parcels in list order, or none when the list is not open. With rows 15
// ticked, 15 ticked and 18 unticked, the result is just 15.
QList<int> EncomendasMarcadas(DataSet& Lista)
{
    using namespace encomendaMovimento;
    QList<int> ids;
    if (!Lista.Active())
        return ids;
    // Posts an edit still in progress; otherwise a box ticked on the current row and not yet
    // posted could be missed.
    Lista.CheckBrowseMode();
    // The loop below moves the cursor through the whole list, so the user's row has to be restored
    // afterwards.
    const DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
    const Field& selecao = Lista.FieldByName(QStringLiteral("Selecao"));
    const Field& encomenda = Lista.FieldByName(QStringLiteral("Encomenda"));
    // A parcel on two rows (two legs) is moved once.
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        if (!selecao.IsNull() && selecao.AsBoolean() && !ids.contains(encomenda.AsInteger()))
            ids << encomenda.AsInteger();
    return ids;
}

QString MensagemListaVazia(TOperacaoEncomenda Operacao)
{
    using namespace encomendaMovimento;
    return Operacao == TOperacaoEncomenda::Entrega
               ? QStringLiteral("Não existe encomendas para este seccionamento.")
               : QStringLiteral("Não existe encomendas para o seccionamento desejado.");
}

QString MensagemSucessoEncomendas(TOperacaoEncomenda Operacao, int Quantidade)
{
    using namespace encomendaMovimento;
    // Rows are picked by the numeric value of the operation, so they must follow the order of the
    // enumerators; columns are singular and plural.
    static const char* const textos[3][2] = {
        {"Encomenda liberada com sucesso.", "Encomendas liberadas com sucesso."},
        {"Encomenda recebida com sucesso.", "Encomendas recebidas com sucesso."},
        {"Encomenda entregue com sucesso.", "Encomendas entregues com sucesso."},
    };
    // Only exactly 1 takes the singular; 0 reads as plural.
    const char* texto = textos[int(Operacao)][Quantidade == 1 ? 0 : 1];
    return QString::fromUtf8(texto) + QStringLiteral("\r\rQuantidade: ") + QString::number(Quantidade);
}

// Starts from the database server's CURRENT_TIMESTAMP, so the workstation's clock has no part in
// the result.
TDateTime AgoraNoSeccionamento(SqlConnection& Conexao, int Seccionamento_Id)
{
    using namespace encomendaMovimento;
    return KyScalar(Conexao, QStringLiteral("SELECT qbx.Func_HoraLocalSecc(:Id, CURRENT_TIMESTAMP)"),
                    {{"Id", Seccionamento_Id}})
        .toDateTime();
}

// Each parcel is one INSERT ... SELECT that adds a row only if the parcel still qualifies, so test
// and write are a single statement. An earlier movement is looked for at the writing section
// alone, which lets a parcel be dispatched from one section and later from another.
int GravarMovimentoEncomendas(SqlConnection& Conexao, TOperacaoEncomenda Operacao, const QList<int>& Encomendas,
                              const TAutoriaMovimento& Autoria)
{
    using namespace encomendaMovimento;
    // A reception takes its date from DataRecebimento but its time from Momento: one dated
    // yesterday and saved at 09:30 today is stored as yesterday, 09:30.
    const TDateTime data =
        Operacao == TOperacaoEncomenda::Entrada ? Autoria.DataRecebimento.datePart() : Autoria.Momento.datePart();
    // The list's conditions again, under the insert's locks: a parcel another workstation moved
    // or that was returned since the list was loaded is not moved.
    QString sql = QStringLiteral(R"(
        INSERT INTO EncomendaMovimento (Encomenda_Id, Seccionamento_Id, Usuario_Id, DataRegistro, HoraRegistro, Tipo)
        SELECT e.Id, :Secao, :Usuario, :Data, :Hora, :Tipo
          FROM Encomenda AS e
         WHERE e.Id = :Encomenda AND e.Confirmada = 1
           AND NOT EXISTS (SELECT 1 FROM EncomendaDevolucao AS d WHERE d.Encomenda_Id = e.Id)
           AND NOT EXISTS (SELECT 1 FROM EncomendaMovimento AS m
                            WHERE m.Encomenda_Id = e.Id AND m.Tipo = :Tipo AND m.Seccionamento_Id = :Secao))");
    // Added for receptions alone, and paired with the "Saida" bind pushed in the loop below; the
    // two conditions must stay alike.
    if (Operacao == TOperacaoEncomenda::Entrada)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM EncomendaMovimento AS s"
                              " WHERE s.Encomenda_Id = e.Id AND s.Tipo = :Saida)");
    // Two workstations moving the same parcels in other orders meet on their locks: the batch
    // starts over, and a parcel the other one moved meanwhile is then refused.
    KyRetryOnDeadlock(Conexao, [&] {
        // An id given twice would be refused the second time, because its first insert already
        // counts as a movement. EncomendasMarcadas drops such repeats.
        for (int id : Encomendas) {
            SqlBinds binds = {
                {"Secao", Autoria.Seccionamento_Id},          {"Usuario", Autoria.Usuario_Id}, {"Data", data, ftDate},
                {"Hora", Autoria.Momento.timePart(), ftTime}, {"Tipo", tipo(Operacao)},        {"Encomenda", id}};
            if (Operacao == TOperacaoEncomenda::Entrada)
                binds.push_back({"Saida", STipoSaida});
            // Zero rows means some condition no longer holds. The message names the parcel but not
            // which condition failed.
            if (KyExecSQL(Conexao, sql, binds) != 1)
                recusar(Operacao, id);
        }
    });
    // Reached only when no parcel was refused, so the size of the list is the number moved; an
    // empty list gives 0.
    return int(Encomendas.size());
}

// Writes one EncomendaRetirada row per parcel, and an existing one blocks another whatever the
// section, since the table's insert names no section. As with movements, a repeated id would be
// refused the second time.
int GravarEntregaEncomendas(SqlConnection& Conexao, const QList<int>& Encomendas, const TAutoriaMovimento& Autoria,
                            const std::function<void(const QList<int>& Encomendas)>& Imprimir)
{
    using namespace encomendaMovimento;
    const QString sql = QStringLiteral(R"(
        INSERT INTO EncomendaRetirada (Encomenda_Id, Usuario_Id, DataRegistro, HoraRegistro)
        SELECT e.Id, :Usuario, :Data, :Hora
          FROM Encomenda AS e
         WHERE e.Id = :Encomenda
           AND EXISTS (SELECT 1 FROM EncomendaMovimento AS m WHERE m.Encomenda_Id = e.Id AND m.Tipo = :Entrada)
           AND NOT EXISTS (SELECT 1 FROM EncomendaDevolucao AS d WHERE d.Encomenda_Id = e.Id)
           AND NOT EXISTS (SELECT 1 FROM EncomendaRetirada AS r WHERE r.Encomenda_Id = e.Id))");
    // The receipt is printed last, after every write that can meet another workstation's locks.
    KyRetryOnDeadlock(Conexao, [&] {
        // The binds are rebuilt on each attempt from the same Autoria, so a batch that starts over
        // keeps its original date and time.
        for (int id : Encomendas) {
            const SqlBinds binds = {{"Usuario", Autoria.Usuario_Id},
                                    {"Data", Autoria.Momento.datePart(), ftDate},
                                    {"Hora", Autoria.Momento.timePart(), ftTime},
                                    {"Entrada", STipoEntrada},
                                    {"Encomenda", id}};
            // One refusal ends the batch before the receipt, so no receipt is printed for a list
            // that was only partly delivered.
            if (KyExecSQL(Conexao, sql, binds) != 1)
                recusar(TOperacaoEncomenda::Entrega, id);
        }
        // An empty function means no receipt. Printing ahead of the inserts would repeat the
        // receipt each time a deadlock restarted the block.
        if (Imprimir)
            Imprimir(Encomendas);
    });
    return int(Encomendas.size());
}
