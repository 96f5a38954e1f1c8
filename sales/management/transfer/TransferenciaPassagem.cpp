/*
 * Moves issued tickets to another departure and seat by rewriting their rows, together with the
 * ticket linked to each. Transferir works in two passes. The first reads each ticket without a
 * lock, judges it, may ask the user a question and remembers a text snapshot of the row. The
 * second opens one transaction, reads each ticket again under a row lock, stops if the snapshot
 * differs, repeats the checks, and then clears reservations, checks the minimum fare, writes
 * history and updates the row. The question belongs to the first pass so that no lock waits on the
 * user. One commit covers the whole list.
 */
#include "TransferenciaPassagem.h"

#include "AssentoVenda.h"
#include "ChavePassagem.h"
#include "DataModule.h"
#include "Formats.h"
#include "HistoricoPassagem.h"
#include "KyHorarioTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZQuery.h"
#include "PassagemLegado.h"
#include "SqlTransaction.h"
#include "TarifaMinima.h"
#include "uParametro.h"
#include "uRegistros.h"

#include <QHash>

#include <optional>

namespace transferenciaPassagem {

namespace {

// The placeholders are filled by position, so a reworded text must keep company, model, series and
// number in this order; ler passes the number already formatted as text.
const QString SNaoEncontrada = QStringLiteral(
    "Passagem não encontrada ou indisponível no sistema.\rEmpresa: %s\rModelo: %s\rSérie: %s\rBilhete: %s");
const QString SVinculadaNaoEncontrada = QStringLiteral("Passagem não encontrada no sistema.");
const QString SNaoMarcada = QStringLiteral("A passagem informada não está marcada.");
const QString SExcesso = QStringLiteral("A passagem %d não pode ser transferida porque é de excesso de bagagem.");
const QString SGratuidade =
    QStringLiteral("A passagem informada não pode ser transferida porque é uma gratuidade.\rPara realizar esta "
                   "operação transfira a passagem a qual ela foi vinculada.");
// Takes the ticket number first and the sale date, already turned into text, second.
const QString SVencida = QStringLiteral(
    "Transferência não permitida!\rA passagem %d emitida em %s encontra-se vencida.\rValidade de um ano.");
// Used alone and as the opening of two longer texts in verificar, one that refuses and one that
// asks, so a change of wording here shows in both.
const QString SConfigurado =
    QStringLiteral("Não é permitido transferir uma passagem que tenha configurado o embarque.");
const QString SComAtraso = QStringLiteral(
    "A passagem %d não pode ser transferida porque o usuário não tem permissão para desmarcar passagem com atraso.");
const QString SEstadual =
    QStringLiteral("Usuário sem permissão para desmarcar ou transferir passagem estadual após o horário do embarque.");
// A row that changed between the question and the write.
const QString SAlterada = QStringLiteral("A passagem foi alterada por outra operação enquanto a transferência era "
                                         "confirmada.\rConfira os dados e transfira-a novamente.");

// Reads the local date and time as if they were UTC, so no daylight saving rule of the workstation
// shifts the result. The number only serves to compare two such local moments; it is not the real
// instant.
qint64 Ms(TDateTime t)
{
    return QDateTime(t.toQDate(), t.toQTime(), Qt::UTC).toMSecsSinceEpoch();
}

// a strictly later than b plus the minutes.
bool Depois(TDateTime a, TDateTime b, int Minutos = 0)
{
    // Negative minutes move the limit before b. Equality is not later: with b at 10:00 and 30
    // minutes, 10:30 exactly gives false and one millisecond more gives true. The cast comes
    // before the product because a 32-bit int would overflow from 35792 minutes on.
    return Ms(a) > Ms(b) + qint64(Minutos) * 60000;
}

// Counts completed years between the two dates, not 365-day blocks.
int Anos(const QDate& Venda, const QDate& Dia)
{
    int anos = Dia.year() - Venda.year();
    // The anniversary itself completes the year: a sale on 10/05/2023 gives 1 - 1 = 0 on
    // 09/05/2024 and 1 on 10/05/2024. A sale on 29 February completes its year on 1 March when the
    // next year has no such day.
    if (Dia.month() < Venda.month() || (Dia.month() == Venda.month() && Dia.day() < Venda.day()))
        --anos;
    return anos;
}

int Parametro(const char* Nome)
{
    return GetParametro().AsInteger(QString::fromLatin1(Nome));
}

// One ticket row as Ler found it, kept in memory. The history text is built from it, so it still
// shows the old trip after the row is rewritten.
struct TLida {
    int Id = 0;
    QString CodLin, Sentido, CodEmb, Desemb, TipoBilh, Categ, Poltrona, CodAgExt, Operador;
    // Already formatted for the history text, and empty when the column is NULL.
    QString Saida, HorInic;
    // TemViagem must be tested before Partida is used, since Partida is computed from the same
    // trip date.
    bool TemViagem = false, Estadual = false;
    // Partida is the departure from the ticket's own boarding stop, and EmissaoLimite is 15
    // minutes after the sale.
    TDateTime Partida, Venda, EmissaoLimite;
    Currency Tarifa;
    // 0 when no other ticket is linked to this one.
    int Vinculada_Id = 0;
    // Situation, trip, stops and seat: what the first pass saw must still stand under the lock.
    QString Estado;
};

// Reads one ticket, or gives nothing when no row matches. Condicao is joined to the SQL as it
// stands, so it must be fixed text with its values passed in Binds. Travar holds the row lock only
// as long as the surrounding transaction, which makes it useful only after that has begun.
std::optional<TLida> Ler(const QString& Condicao, const SqlBinds& Binds, bool Travar)
{
    // CONCAT_WS leaves out NULL arguments, so the IFNULLs keep an empty slot for a missing value;
    // without them the later values would shift and different rows could give the same Estado.
    // SitBilh has to stay first because ler tests the prefix "N|". A sale without an hour counts
    // from midnight, which puts EmissaoLimite at 00:15 of that day.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT P.Id, P.CodLin, P.Sentido, P.CodEmb, P.Desemb, P.TipoBilh, P.Categ, P.Poltrona, P.CodAgExt,
               P.Operador, P.Saida, P.HorInic, P.Viagem, TIMESTAMP(P.Viagem, P.HorPart) AS Partida, P.Venda,
               TIMESTAMPADD(MINUTE, 15, TIMESTAMP(P.Venda, IFNULL(P.Hora, '00:00'))) AS EmissaoLimite, P.Tarifa,
               IFNULL((SELECT V.Passagem_Id_Vinculada FROM PassagemVinculo AS V
                        WHERE V.Passagem_Id_Principal = P.Id ORDER BY V.Id LIMIT 1), 0) AS Vinculada_Id,
               (SELECT L.UF_Id FROM Seccionamento AS S JOIN Localidade AS L ON L.Id = S.Localidade_Id
                 WHERE S.Codigo = P.CodEmb) AS UFEmbarque_Id,
               (SELECT L.UF_Id FROM Seccionamento AS S JOIN Localidade AS L ON L.Id = S.Localidade_Id
                 WHERE S.Codigo = P.Desemb) AS UFDesembarque_Id,
               CONCAT_WS('|', P.SitBilh, P.CodLin, P.Sentido, IFNULL(P.Saida, ''), IFNULL(P.HorInic, ''),
                         IFNULL(P.Viagem, ''), IFNULL(P.HorPart, ''), P.CodEmb, P.Desemb, IFNULL(P.Poltrona, ''),
                         P.Tarifa, P.TipoBilh) AS Estado
          FROM RoDaz.MVDQA50 AS P
         WHERE )") + Condicao + (Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                         Binds);
    if (q->IsEmpty())
        return std::nullopt;
    TLida p;
    p.Id = q->FieldByName("Id").AsInteger();
    // Pairs each column with the address of its field, so another text column needs an entry here
    // as well as in the SELECT.
    for (auto [campo, valor] :
         {std::pair{"CodLin", &p.CodLin}, std::pair{"Sentido", &p.Sentido}, std::pair{"CodEmb", &p.CodEmb},
          std::pair{"Desemb", &p.Desemb}, std::pair{"TipoBilh", &p.TipoBilh}, std::pair{"Categ", &p.Categ},
          std::pair{"Poltrona", &p.Poltrona}, std::pair{"CodAgExt", &p.CodAgExt}, std::pair{"Operador", &p.Operador}})
        *valor = q->FieldByName(campo).AsString();
    p.Saida = q->FieldByName("Saida").IsNull() ? QString() : DateToStr(q->FieldByName("Saida").AsDateTime());
    p.HorInic = q->FieldByName("HorInic").IsNull() ? QString() : TimeToStr(q->FieldByName("HorInic").AsDateTime());
    p.TemViagem = !q->FieldByName("Viagem").IsNull();
    p.Partida = q->FieldByName("Partida").AsDateTime();
    p.Venda = q->FieldByName("Venda").AsDateTime();
    p.EmissaoLimite = q->FieldByName("EmissaoLimite").AsDateTime();
    p.Tarifa = q->FieldByName("Tarifa").AsCurrency();
    p.Vinculada_Id = q->FieldByName("Vinculada_Id").AsInteger();
    // Chooses the branch of verificar: equal states follow the rule for in-state tickets,
    // different ones the rule for interstate tickets.
    p.Estadual = q->FieldByName("UFEmbarque_Id").AsString() == q->FieldByName("UFDesembarque_Id").AsString();
    p.Estado = q->FieldByName("Estado").AsString();
    return p;
}

} // namespace

// Decides from the rule's data and one parameter whether the new trip's minimum fare has to be
// checked; the check itself is VerificarTarifaMinima, called in Transferir. The right TarifaMaior
// switches it off before anything else is looked at.
bool TTransferenciaPassagem::AplicaTarifaMinima(const TRegraTarifaMinima& r)
{
    if (r.TarifaMaior)
        return false;
    static const QStringList semMinimo = {QStringLiteral("02"), QStringLiteral("05"), QStringLiteral("06"),
                                          QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("13"),
                                          QStringLiteral("14")};
    const QString modelo = r.Modelo.trimmed();
    // These ticket types skip the minimum unless the model is CONEXAO or stands in the
    // comma-separated parameter. With the parameter "AB, CD" and the model "cd", the entry is
    // trimmed and matched without regard to case, so the check goes on. Blank entries are passed
    // over, otherwise an empty parameter would match a blank model.
    if (semMinimo.contains(r.TipoBilh)) {
        bool cortesia = false;
        for (const QString& m :
             GetParametro().AsString(QStringLiteral("ModeloPassagemCortesia")).split(QLatin1Char(',')))
            cortesia = cortesia || (!m.trimmed().isEmpty() && m.trimmed().compare(modelo, Qt::CaseInsensitive) == 0);
        if (modelo.compare(QStringLiteral("CONEXAO"), Qt::CaseInsensitive) != 0 && !cortesia)
            return false;
    }
    if (!r.EstadualRO)
        return true;
    // Inside that state only an upgrade of category is checked.
    static const QStringList inferiores = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("05"),
                                           QStringLiteral("06")};
    const QString nova = r.CategoriaNova.trimmed();
    // From "02" to "07" or from "07" to "03" is checked; from "03" to "07", or staying in "07", is
    // not.
    return (inferiores.contains(r.Categoria) && (nova == QStringLiteral("07") || nova == QStringLiteral("03")))
           || (r.Categoria == QStringLiteral("07") && nova == QStringLiteral("03"));
}

// Reports every refusal by exception and returns nothing. The tickets share company, model and
// series, and differ by number, seat and seat hold.
void TTransferenciaPassagem::Transferir(const TTransferencia& T)
{
    const TPartida& p = T.Partida;
    const TDireitosTransferencia& d = T.Direitos;
    // The Agora hook, when set, replaces the section's clock on the server.
    const auto agora = [&](const QString& secc) { return Agora ? Agora(secc) : DM->Seccionamento_DataHora(secc); };
    const auto chave = [&](int Bilhete) { return TChavePassagem::De(T.Empresa, T.Modelo, T.Serie, Bilhete); };
    // Accepts only situation "N" in both passes. A ticket cancelled between them therefore ends
    // with the not-found message, before the snapshots are compared.
    const auto ler = [&](int Bilhete, bool Travar) {
        const std::optional<TLida> l = Ler(
            QStringLiteral("P.Codigo = :Codigo AND P.Modelo = :Modelo AND P.Serie = :Serie AND P.Bilhete = :Bilhete"),
            chave(Bilhete).Binds(), Travar);
        // A ticket cancelled or refunded since it was paired is no longer there to move.
        if (!l || !l->Estado.startsWith(QStringLiteral("N|")))
            RaiseErrorFmt(SNaoEncontrada, {T.Empresa, T.Modelo, T.Serie, ChavePassagemBilhete(std::int64_t(Bilhete))});
        return *l;
    };

    // The departure may still be sold, before anything is locked.
    TKyHorarioVerifica horario;
    // The reference date comes from the database server, so a wrong workstation clock cannot
    // change the answer.
    if (!horario.Executar({.Connection = &DM->Connection,
                           .Linha = p.Linha_Codigo,
                           .Sentido = p.Sentido,
                           .Origem = p.Origem_Codigo,
                           .Destino = p.Destino_Codigo,
                           .Embarque = p.Embarque_Codigo,
                           .Desembarque = p.Desembarque_Codigo,
                           .DataSaida = p.DataHoraSaida.datePart(),
                           .HoraSaida = p.DataHoraSaida.timePart(),
                           .DataRef = KyScalar(DM->Connection, QStringLiteral("SELECT CURRENT_DATE")).toDateTime(),
                           .Categoria = p.Categoria_Codigo}))
        RaiseError(horario.MsgErro());

    // The checks of one ticket; the question is asked on the first pass only, and a question the
    // first pass did not ask means the row changed meanwhile.
    bool respondida = false;
    // Runs once per ticket in each pass. The clock is read anew each time, so a limit that passes
    // while the question is open is noticed in the second pass.
    const auto verificar = [&](const TLida& l, int Bilhete, bool Repetindo) {
        // Comes first because the time rules below need Partida, which has no value without a trip
        // date.
        if (!l.TemViagem)
            RaiseError(SNaoMarcada);
        // Type alone does not decide: "13" is refused only with a fare and "08" only without one.
        if (l.Tarifa != Currency() && l.TipoBilh == QStringLiteral("13"))
            RaiseErrorFmt(SExcesso, {Bilhete});
        if (l.Tarifa == Currency() && l.TipoBilh == QStringLiteral("08"))
            RaiseError(SGratuidade);
        // The moment is that of the stop where the ticket boards today, not of the new trip's
        // boarding stop, because the limits below concern the trip being left.
        const TDateTime agoraEmbarque = agora(l.CodEmb);
        // Refused from the anniversary of the sale on, unless the user holds the right for expired
        // tickets.
        if (!d.Vencida && Anos(l.Venda.toQDate(), agoraEmbarque.toQDate()) >= 1)
            RaiseErrorFmt(SVencida, {Bilhete, DateToStr(l.Venda)});
        if (!l.Estadual) {
            // Interstate tickets: after departure the right ComAtraso is required, and departure
            // time itself is still in time.
            if (d.ComAtraso || !Depois(agoraEmbarque, l.Partida)) {
                // With MaxAntDesmarcarPassagem at 60 and departure at 14:00, the condition holds
                // from just after 13:00. The 15 minutes after the sale are exempt, so a ticket
                // sold at 13:20 meets it only after 13:35. A mere change of seat skips this rule.
                if (!T.AlterarPoltrona && Depois(agoraEmbarque, l.Partida, -Parametro("MaxAntDesmarcarPassagem"))
                    && Depois(agoraEmbarque, l.EmissaoLimite)) {
                    // Without this right the transfer ends here; with it, the user still has to
                    // confirm.
                    if (!d.LimiteTempoExcedido)
                        RaiseError(SConfigurado
                                   + QStringLiteral("\r\r*** Use a remarcação de passagem no Tramela PDV."));
                    // The second pass must not open a dialog, as rows are locked by then. If no
                    // question was answered earlier, it stops instead, which also happens when the
                    // time limit was crossed between the two passes.
                    if (Repetindo) {
                        if (!respondida)
                            RaiseError(SAlterada);
                    } else {
                        const QString texto =
                            SConfigurado
                            + QStringLiteral("\r*** Use a remarcação de passagem no QBX Novo.\r\rDeseja mesmo "
                                             "assim continuar a realizar a transferência da passagem\rsem a "
                                             "cobrança da taxa de remarcação?");
                        // A No leaves before the transaction exists, so there is nothing to undo.
                        if (!(Perguntar ? Perguntar(texto) : WarningConfirmMsg(texto)))
                            throw EAbort();
                        respondida = true;
                    }
                }
            } else {
                RaiseErrorFmt(SComAtraso, {Bilhete});
            }
        } else if (!d.EstadualAposEmbarque
                   && Depois(agoraEmbarque, l.Partida, Parametro("MaxDesmarcarTransferirPasEstAposHorEmb"))) {
            // In-state tickets have a tolerance after departure instead: with the parameter at 30
            // and departure at 14:00, 14:30 exactly is still accepted and anything later needs the
            // right.
            RaiseError(SEstadual);
        }
    };
    // What the first pass saw of each ticket and of its linked one, by number.
    QHash<int, QString> vistos;
    // Looks the linked ticket up by Id and requires only that it exists. Its situation is not
    // judged, but it is part of Estado, so a change between the passes is still caught.
    const auto vinculada = [](const TLida& l, bool Travar) {
        const std::optional<TLida> v = Ler(QStringLiteral("P.Id = :Id"), {{"Id", l.Vinculada_Id}}, Travar);
        if (!v)
            RaiseError(SVinculadaNaoEncontrada);
        return *v;
    };
    for (const TPassagemNova& n : T.Passagens) {
        const TLida l = ler(n.Bilhete, false);
        verificar(l, n.Bilhete, false);
        // The snapshot reads "N|...#0" without a link and "N|...#57#N|..." with linked ticket 57.
        // The second pass builds the same text, so both places must change together. The number is
        // enough as key because the rest of the ticket key is the same for the whole call.
        vistos.insert(n.Bilhete,
                      l.Estado + QLatin1Char('#') + QString::number(l.Vinculada_Id)
                          + (l.Vinculada_Id > 0 ? QLatin1Char('#') + vinculada(l, false).Estado : QString()));
    }

    const TKySession& s = GetSession();
    const QString funcionario = s.GetAsString("Funcionario_CodigoZVD");
    const QString sentidoCodigo = passagemLegado::SentidoCodigo(p.Sentido);
    const QString modelo = T.Modelo.trimmed();
    const bool estadualRO = DM->VerificaEstadualRO(p.Embarque_Codigo, p.Desembarque_Codigo);
    // Joins what varies by ticket, its type and present category, with what is fixed for the call.
    const auto minimoSeAplica = [&](const TLida& l) {
        return TTransferenciaPassagem::AplicaTarifaMinima({.TipoBilh = l.TipoBilh,
                                                           .Modelo = modelo,
                                                           .Categoria = l.Categ,
                                                           .CategoriaNova = p.Categoria_Codigo,
                                                           .EstadualRO = estadualRO,
                                                           .TarifaMaior = d.TarifaMaior});
    };
    // Left at zero unless fares follow the travel date; each ticket then uses its own sale date as
    // the fare's reference.
    const TDateTime referencia =
        !p.DataViagem.isZero() && DM->VendaPorDataViagemVigencia(p.DataViagem) ? p.DataViagem.datePart() : TDateTime();
    // Binds for reescrever. The ticket and its linked one receive the same trip and seat, and only
    // Id tells them apart.
    const auto valores = [&](int Id, int Poltrona) -> SqlBinds {
        return {{"Empresa", p.Empresa_Codigo},
                {"CodLin", p.Linha_Codigo},
                {"Sentido", sentidoCodigo},
                {"Categ", p.Categoria_Codigo},
                {"Saida", p.DataHoraSaida.datePart()},
                {"HorInic", FormatDateTime(QStringLiteral("hh:nn:ss"), p.DataHoraSaida)},
                {"Viagem", p.DataHoraViagem.datePart()},
                {"HorPart", FormatDateTime(QStringLiteral("hh:nn:ss"), p.DataHoraViagem)},
                {"CodOrig", p.Origem_Codigo},
                {"CodDes", p.Destino_Codigo},
                {"CodEmb", p.Embarque_Codigo},
                {"Desemb", p.Desembarque_Codigo},
                {"Poltrona", PoltronaPassagem(Poltrona)},
                {"OperConf", funcionario},
                {"Id", Id}};
    };
    // Changes trip, stops, category, seat and operator, and leaves fare, ticket type and sale date
    // as they were. It filters by Id alone, relying on the row lock and the snapshot comparison
    // made before it.
    const QString reescrever = QStringLiteral(R"(
        UPDATE RoDaz.MVDQA50
           SET Empresa = :Empresa, CodLin = :CodLin, Linha = :CodLin, Sentido = :Sentido, Categ = :Categ,
               Saida = :Saida, HorInic = :HorInic, Viagem = :Viagem, HorPart = :HorPart, CodOrig = :CodOrig,
               CodDes = :CodDes, CodEmb = :CodEmb, Desemb = :Desemb, Poltrona = :Poltrona, OperConf = :OperConf
         WHERE Id = :Id)");

    // Read once, so all history entries of the call carry the same moment.
    const TDateTime servidor = KyScalar(DM->Connection, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    // Starts only after the whole first pass, questions included. From here on an exception for
    // one ticket leaves without the commit, also for the tickets already processed.
    SqlTransaction tx(DM->Connection);
    for (const TPassagemNova& n : T.Passagens) {
        // The new seat is checked for each ticket inside the transaction, with the user's own hold
        // on it identified by Semaforo_Id.
        TVerificaPoltrona v;
        v.Agencia = p.Agencia_Codigo;
        v.Agente = funcionario;
        v.Linha = p.Linha_Codigo;
        v.DataHoraSaida = p.DataHoraSaida;
        v.Sentido = p.Sentido;
        v.Embarque = p.Embarque_Codigo;
        v.Desembarque = p.Desembarque_Codigo;
        v.Poltrona = n.Poltrona;
        v.Passagem_Id = p.Passagem_Id;
        v.Semaforo_Id = n.Semaforo_Id;
        v.PodeSobreporReserva = p.PodeSobreporReserva;
        DM->VerificarPoltrona(v);

        // The lock comes before the comparison, so the row cannot change between being compared
        // and being rewritten. A number listed twice is stopped by that comparison if its first
        // round altered a compared column.
        const TLida l = ler(n.Bilhete, true);
        std::optional<TLida> ligada;
        if (l.Vinculada_Id > 0)
            ligada = vinculada(l, true);
        // Another workstation moved, cancelled or unlinked it while the question was open.
        if (vistos.value(n.Bilhete)
            != l.Estado + QLatin1Char('#') + QString::number(l.Vinculada_Id)
                   + (ligada ? QLatin1Char('#') + ligada->Estado : QString()))
            RaiseError(SAlterada);
        // Rights and time limits are judged again on the locked row, this time without a dialog.
        verificar(l, n.Bilhete, true);

        // The open reservations of the new seat and stretch give way to the ticket.
        TAssentoVenda assento;
        // Describes the new seat and stretch, not the ticket's present ones, since it is there
        // that reservations must give way.
        assento.Empresa_Codigo = p.Empresa_Codigo;
        assento.Linha_Codigo = p.Linha_Codigo;
        assento.Origem_Codigo = p.Origem_Codigo;
        assento.Destino_Codigo = p.Destino_Codigo;
        assento.Embarque_Codigo = p.Embarque_Codigo;
        assento.Desembarque_Codigo = p.Desembarque_Codigo;
        assento.Sentido = p.Sentido;
        assento.Categoria_Codigo = p.Categoria_Codigo;
        assento.DataHoraSaida = p.DataHoraSaida;
        assento.DataHoraViagem = p.DataHoraViagem;
        assento.Poltrona = n.Poltrona;
        assento.Semaforo_Id = n.Semaforo_Id;
        const TChavePassagem c = chave(n.Bilhete);
        const std::vector<TReservaSubstituida> reservas = SubstituirReservas(DM->Connection, assento, l.Id, true);
        if (!reservas.empty()) {
            // The text names the ticket that took the place, so one text serves every reservation
            // replaced by it.
            const QString texto =
                THistoricoPassagem::DaSessao(SHistoricoSubstituicaoReserva, servidor).Bilhete(c).Texto();
            for (const TReservaSubstituida& r : reservas)
                DM->GravarHistoricoPassagem(r.Id, texto);
        }

        // The fare on the read replica; on a single server that is this transaction's connection, as
        // the fare routine would otherwise wait on the rows this transaction holds.
        if (minimoSeAplica(l))
            VerificarTarifaMinima({.ConexaoTarifa = &DM->ConexaoMySQL(DM->ConnectionLeitura),
                                   .ConexaoDesconto = &DM->Connection,
                                   .ConexaoBilhete = &DM->Connection,
                                   .Linha_Codigo = p.Linha_Codigo,
                                   .Origem_Codigo = p.Origem_Codigo,
                                   .Destino_Codigo = p.Destino_Codigo,
                                   .Embarque_Codigo = p.Embarque_Codigo,
                                   .Desembarque_Codigo = p.Desembarque_Codigo,
                                   .Categoria_Codigo = p.Categoria_Codigo,
                                   .Sentido = p.Sentido,
                                   .DataReferencia = referencia.isZero() ? l.Venda.datePart() : referencia,
                                   .DataViagem = p.DataViagem.datePart(),
                                   .DataHoraSaida = p.DataHoraSaida,
                                   .Agencia_Codigo = l.CodAgExt,
                                   .Funcionario_Id = DM->Funcionario_Id(QString(), l.Operador),
                                   .TipoVeiculo_Id = DM->TipoVeiculo_Id(p.Categoria_Codigo),
                                   .Poltrona = n.Poltrona,
                                   .Tipos = TKyDescontoTipos{dtEfetivo, dtLimite},
                                   .TipoAproveitamento = QString(),
                                   .Bilhete_Empresa = T.Empresa,
                                   .Bilhete_Modelo = T.Modelo,
                                   .Bilhete_Serie = T.Serie,
                                   .Bilhete_Numero = n.Bilhete,
                                   .Chave = c,
                                   .Tarifa = l.Tarifa,
                                   .MeiaTarifa = l.TipoBilh == QStringLiteral("11") && l.Tarifa > Currency()});

        // The row and the dialog write the direction differently; "1" and "Ida" both show as Ida,
        // and any other value shows as Volta.
        const auto sentido = [](const QString& s) {
            return s == QStringLiteral("1") || s == QStringLiteral("Ida") ? QStringLiteral("Ida")
                                                                          : QStringLiteral("Volta");
        };
        const QString cinco(5, QLatin1Char(' '));
        THistoricoPassagem h = THistoricoPassagem::DaSessao(SHistoricoTransferencia, servidor);
        // DE comes from the row as read under the lock and PARA from the chosen departure.
        h.Bloco(QStringLiteral("  DE"))
            .Linha(QStringLiteral("Linha"), l.CodLin + QStringLiteral(" - ") + DM->Linha_Descricao(l.CodLin))
            .Linha(QStringLiteral("Sentido"),
                   sentido(l.Sentido) + cinco + THistoricoPassagem::Rotulo(QStringLiteral("Poltrona")) + l.Poltrona)
            .Linha(QStringLiteral("Saída em"), l.Saida + QStringLiteral(" às ") + l.HorInic)
            .Linha(QStringLiteral("Embarque"), l.CodEmb)
            .Linha(QStringLiteral("Desembarque"), l.Desemb)
            .Bloco(QStringLiteral("  PARA"))
            .Linha(QStringLiteral("Linha"), p.Linha_Codigo + QStringLiteral(" - ") + p.Linha_Descricao)
            .Linha(QStringLiteral("Sentido"), sentido(p.Sentido) + cinco
                                                  + THistoricoPassagem::Rotulo(QStringLiteral("Poltrona"))
                                                  + PoltronaPassagem(n.Poltrona))
            .Linha(QStringLiteral("Saída em"), DateToStr(p.DataHoraSaida) + QStringLiteral(" às ")
                                                   + FormatDateTime(QStringLiteral("hh:nn"), p.DataHoraSaida))
            .Linha(QStringLiteral("Embarque"), p.Embarque_Codigo)
            .Linha(QStringLiteral("Desembarque"), p.Desembarque_Codigo);
        DM->GravarHistoricoPassagem(l.Id, h.Texto());
        KyExecSQL(DM->Connection, reescrever, valores(l.Id, n.Poltrona));
        // Removing the seat hold in the same transaction as the rewrite means the seat passes from
        // hold to ticket at the commit, with no moment in between when it looks free.
        KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM RoDaz.MVDQA90 WHERE Id = :Id"), {{"Id", n.Semaforo_Id}});

        // The linked ticket travels on the same seat, with no history of its own.
        if (ligada)
            KyExecSQL(DM->Connection, reescrever, valores(ligada->Id, n.Poltrona));
        // Asked after each ticket, the last one included. Cancelling gives up the whole transfer,
        // not just the tickets still to come.
        if (Cancelado && Cancelado())
            throw EAbort();
    }
    // Reached only when every ticket has passed; a cancel request after the last poll no longer
    // has effect.
    tx.commit();
}

} // namespace transferenciaPassagem
