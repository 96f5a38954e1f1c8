/*
 * Brings already generated trips back in line with the schedule (Horario) they came from, and also
 * confirms trips and records changes of their situation. Each operation hands executar a question,
 * a cache flag and a piece of work for one trip; executar opens the selection, lets the user
 * refuse, and runs the work trip by trip on the selection's own connection. A deadlock restarts
 * the loop at the first trip, so the work must bear being run again. Several operations come in
 * two forms, one writing sets of rows in plain SQL and one posting row by row through an audited
 * dataset.
 */
#include "uAtualizarViagem.h"

#include "CopiaHorarioViagem.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyFusoHorarioTS.h"
#include "KyKmTempo.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZDataSet.h"
#include "PeriodoDias.h"
#include "ResourceStrings.h"
#include "SqlTransaction.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

const QString SJaConfirmado = QStringLiteral("Este registro já foi confirmado.");
const QString SFaltaSeccionamentos = QStringLiteral("Falta informar os seccionamentos da viagem.");
// RaiseErrorFmt fills %s and %d from its argument list in order, so a reworded text has to keep
// the same placeholders in the same order as the calls that raise it.
const QString STemposIncorretos = QStringLiteral("Os tempos da viagem estão incorretos para o seccionamento %s.");
const QString SSeccionamentoForaViagem = QStringLiteral("O seccionamento %s não está na viagem %d.");
const QString SKmTemposIndisponiveis = QStringLiteral("Km e tempos não disponíveis para o seccionamento\r%s.");

// Puts two carriage returns between the parts, which leaves a blank line between the question and
// its explanation. The parts go through fromUtf8 because the literals hold accented letters.
QString Pergunta(const char* a, const char* b, const char* c = nullptr)
{
    // Without c the text ends after the second part, with no trailing separator.
    QString r = QString::fromUtf8(a) + QStringLiteral("\r\r") + QString::fromUtf8(b);
    if (c)
        r += QStringLiteral("\r\r") + QString::fromUtf8(c);
    return r;
}

// This question and the three below are each shared by the two forms of one operation, so the user
// reads the same text whichever form runs.
const QString PerguntaItem =
    Pergunta("Deseja atualizar os seccionamentos das viagens abaixo?",
             "Todos os seccionamentos, tempos, portões e plataformas de embarque das viagens abaixo serão atualizados"
             " com base nos respectivos horários e vigências.");
const QString PerguntaRestricao = Pergunta(
    "Deseja atualizar as restrições das viagens abaixo?",
    "As restrições das viagens selecionadas serão atualizadas com base nas restrições dos respectivos horários.");
const QString PerguntaCama =
    Pergunta("Deseja atualizar as poltronas para cama de motorista das viagens abaixo?",
             "As poltronas para cama de motorista das viagens selecionadas serão atualizadas com base nos respectivos"
             " horários.");
const QString PerguntaEspecial =
    Pergunta("Deseja atualizar as poltronas especiais das viagens abaixo?",
             "As poltronas especiais das viagens selecionadas serão atualizadas com base nos respectivos horários.");

// A validity period in force on :Data, not cancelled.
QString VigenteEm(const char* vigencia)
{
    // Both ends are inclusive and a null end is open: a period from day 10 to day 20 covers trips
    // leaving on day 10 and on day 20, and one without DataFinal covers everything from its start.
    // The single arg call fills all four %1 marks with the table name or alias, and the caller has
    // to bind :Data.
    return QStringLiteral("(%1.DataInicial IS NULL OR %1.DataInicial <= :Data) AND (%1.DataFinal IS NULL OR"
                          " %1.DataFinal >= :Data) AND ")
               .arg(QLatin1String(vigencia))
           + VigenciaNaoCancelada(vigencia);
}

// The audit row of a change written outside the dataset layer.
void Auditar(SqlConnection& c, int Viagem_Id, const char* Atributo, const Variant& Valor)
{
    // One row is added per call, with no comparison against the old value. The value is stored as
    // text and a null stays null instead of becoming an empty text. It goes over the connection
    // the caller passes, the same one that carried the change.
    KyExecSQL(c,
              QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo,"
                             " DataOperacao, HoraOperacao, Usuario) VALUES ('Alteracao', 'Viagem', :Chave, :Atributo,"
                             " :Valor, 3, CURRENT_DATE, CURRENT_TIME, :Usuario)"),
              {{"Chave", Viagem_Id},
               {"Atributo", QString::fromLatin1(Atributo)},
               {"Valor", Valor.isNull() ? Variant::null() : Variant(Valor.toString())},
               {"Usuario", GetSession().GetAsInteger("Usuario_Id")}});
}

// The new times of a trip's stops written as a post of each stop writes them, in a few statements:
// only the stops whose values change, each changed value audited in the stops' order, and a stop
// changed by another workstation since it was read refused with nothing written.
class TTemposAuditados {
public:
    // Use one object per trip: call Adicionar for each stop, then Gravar once. Only Gravar writes,
    // so an object dropped before it leaves the stops as they were. Gravar doesn't empty the
    // lists, so the object isn't meant for a second batch. The connection is held by reference and
    // has to outlive it.
    explicit TTemposAuditados(SqlConnection& c) : m_conexao(c) {}

    // The Antes values are those read from the row, kept as variants so that a null stays
    // distinguishable from 0; Gravar later uses them to detect a change made in between.
    void Adicionar(int Id, const Variant& TotalAntes, const Variant& ParadaAntes, int Total, int Parada)
    {
        // A null counts as changed even when the new value is 0, so the null is replaced by a real
        // 0 and audited.
        const auto muda = [](const Variant& antes, int novo) {
            return antes.isNullOrUnassigned() || antes.toInt() != novo;
        };
        // With 90 and 5 before and 95 and 5 now, only total is true: the row is still sent with
        // both new values, but a single audit entry, for TempoTotal, is kept. With 90 and 5 on
        // both sides the stop is dropped here, which Gravar's row count relies on.
        const bool total = muda(TotalAntes, Total), parada = muda(ParadaAntes, Parada);
        if (!total && !parada)
            return;
        // The number of rows kept so far makes the bind names unique within the one statement: the
        // first row uses Id0, TA0, PA0, TN0 and PN0, the second Id1 and so on.
        const std::size_t k = m_linhas;
        const auto nome = [k](const char* n) {
            return KeptBindName(QByteArray(n) + QByteArray::number(qulonglong(k)));
        };
        // The byte array built in nome is gone when the lambda returns, while these pointers stay
        // in m_binds until Gravar runs; KeptBindName is what makes the names last that long.
        const char *id = nome("Id"), *ta = nome("TA"), *pa = nome("PA"), *tn = nome("TN"), *pn = nome("PN");
        // One SELECT per stop, joined later with UNION ALL into a derived table. The column
        // aliases are the names the UPDATE in Gravar refers to, so the two have to change
        // together.
        m_selecoes << QStringLiteral("SELECT :%1 AS Id, :%2 AS TotalAntes, :%3 AS ParadaAntes, :%4 AS TempoTotal,"
                                     " :%5 AS TempoParada")
                          .arg(QLatin1String(id), QLatin1String(ta), QLatin1String(pa), QLatin1String(tn),
                               QLatin1String(pn));
        m_binds.push_back({id, Id});
        // The type is given because the old value may be null, and a null carries no type of its
        // own.
        m_binds.push_back({ta, TotalAntes, ftInteger});
        m_binds.push_back({pa, ParadaAntes, ftInteger});
        m_binds.push_back({tn, Total});
        m_binds.push_back({pn, Parada});
        ++m_linhas;
        // Total is queued before Parada, and stops in the order they are added, which fixes the
        // order of the audit rows.
        if (total)
            m_auditoria.push_back({Id, QStringLiteral("TempoTotal"), Total});
        if (parada)
            m_auditoria.push_back({Id, QStringLiteral("TempoParada"), Parada});
    }

    // Updates all the collected stops in one statement, checks that each of them was hit, and only
    // then writes the audit rows.
    void Gravar()
    {
        // With no rows the derived table would be empty text and the statement invalid, so a trip
        // whose times are already right costs no write at all.
        if (m_linhas == 0)
            return;
        // The WHERE compares the stored values with those read earlier, so a stop changed in
        // between doesn't match and keeps its values. The operator <=> treats two nulls as equal;
        // with a plain = a stop whose time was null would never match.
        const std::int64_t gravadas =
            KyExecSQL(m_conexao,
                      QStringLiteral("UPDATE ViagemItem JOIN (") + m_selecoes.join(QStringLiteral(" UNION ALL "))
                          + QStringLiteral(") AS Novo ON Novo.Id = ViagemItem.Id"
                                           " SET ViagemItem.TempoTotal = Novo.TempoTotal,"
                                           " ViagemItem.TempoParada = Novo.TempoParada"
                                           " WHERE ViagemItem.TempoTotal <=> Novo.TotalAntes"
                                           " AND ViagemItem.TempoParada <=> Novo.ParadaAntes"),
                      m_binds);
        // Each collected row changes at least one column, so the count equals m_linhas when nobody
        // interfered, whether matched or changed rows are counted. With 3 stops and one altered
        // elsewhere the count is 2 and the run is refused. The other 2 are already updated by
        // then, so undoing them rests on a rollback once the exception leaves.
        if (gravadas != std::int64_t(m_linhas))
            throw EDatabaseError(resText(ResText::RecordChanged));
        // Date and hour are taken from one reading of the clock, so all audit rows of the trip
        // carry the same moment and midnight can't fall between the two parts. In the formats
        // below mm is the month and nn the minutes.
        const TDateTime agora = TDateTime::now();
        const QString data = FormatDateTime(QStringLiteral("yyyy-mm-dd"), agora);
        const QString hora = FormatDateTime(QStringLiteral("hh:nn:ss"), agora);
        const int usuario = GetSession().GetAsInteger("Usuario_Id");
        // The column list here and the value template given to Add belong together: Operacao and
        // Entidade are literals in the template, and the seven listed values fill the rest in
        // order.
        KyMultiInsert historico(m_conexao,
                                QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo,"
                                               " Valor, Tipo, DataOperacao, HoraOperacao, Usuario)"));
        for (const TAuditoria& a : m_auditoria)
            historico.Add({a.Chave, a.Atributo, QString::number(a.Valor), int(ftInteger), data, hora, usuario},
                          QStringLiteral("('Alteracao', 'ViagemItem', %1, %2, %3, %4, %5, %6, %7)"));
        historico.Send();
    }

private:
    // One changed value of one stop. Chave is the Id of the ViagemItem row, and a stop with both
    // times changed has two entries.
    struct TAuditoria {
        int Chave;
        QString Atributo;
        int Valor;
    };
    SqlConnection& m_conexao;
    // Serves both as the suffix for the next row's bind names and as the row count Gravar expects
    // back from the UPDATE.
    std::size_t m_linhas = 0;
    // This list and m_binds grow together, one SELECT and five binds per stop; an entry in one
    // without the other would break the statement.
    QStringList m_selecoes;
    SqlBinds m_binds;
    std::vector<TAuditoria> m_auditoria;
};

// For references where 0 means none: the column gets null rather than an Id of 0 that points at no
// row.
Variant NuloSeZero(int v)
{
    return v == 0 ? Variant::null() : Variant(v);
}

// Reads the schedule's stops valid on the trip's departure date, in order of KmPercurso. The joins
// are inner, so a stop without a position for the schedule's line and direction is left out. A
// stop can come more than once, for instance under two periods valid on the same day.
std::vector<TParadaHorario> ParadasHorario(SqlConnection& c, const TAtualizarViagem::TViagemSel& v)
{
    // Ordering by HorarioItemDetalhe.Id within one km puts the newer detail last. Callers that
    // write a repeated stop keep the last values, so this order decides which detail wins.
    auto q = KyOpenQuery(
        c,
        QStringLiteral(
            "SELECT HorarioItem.ComplementoRota_Id, HorarioItemDetalhe.PortaoEmbarque,"
            " HorarioItemDetalhe.PlataformaEmbarque, HorarioItemDetalhe.TrocaMotorista,"
            " HorarioItemDetalhe.TrocaCobrador, HorarioItemDetalhe.IntervaloMotorista, LinhaKmTempo.KmPercurso"
            " FROM Horario"
            " JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id"
            " JOIN HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id"
            " JOIN Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id"
            " JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id"
            " JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
            " JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido"
            "  AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id"
            "  AND LinhaKmTempo.ComplementoRota_Id = HorarioItem.ComplementoRota_Id"
            " WHERE Horario.Id = :Horario_Id AND ")
            + VigenteEm("Vigencia") + QStringLiteral(" ORDER BY LinhaKmTempo.KmPercurso, HorarioItemDetalhe.Id"),
        {{"Horario_Id", v.Horario_Id}, {"Data", v.DataSaida, ftDate}});
    std::vector<TParadaHorario> r;
    for (q->First(); !q->Eof(); q->Next()) {
        TParadaHorario p;
        // FieldAt goes by position, so the numbers 0 to 6 follow the column order of the SELECT
        // above; a column added in the middle shifts them.
        p.ComplementoRota_Id = q->FieldAt(0).AsInteger();
        // Gate and platform are kept as variants because a null in the schedule has to remain
        // visible to the callers, which don't all write it the same way.
        p.PortaoEmbarque = q->FieldAt(1).Value();
        p.PlataformaEmbarque = q->FieldAt(2).Value();
        p.TrocaMotorista = q->FieldAt(3).AsInteger();
        p.TrocaCobrador = q->FieldAt(4).AsInteger();
        p.IntervaloMotorista = q->FieldAt(5).AsInteger();
        // Read as text so that it compares equal, character by character, with the key that
        // DesativarParadas builds from the same column.
        p.KmPercurso = q->FieldAt(6).AsString();
        r.push_back(p);
    }
    return r;
}

// The trip's stops seen by the stop operations (those with a position on the line), by key.
QString ChaveParada(int ComplementoRota_Id, const QString& KmPercurso)
{
    // Stop 12 at km 30.5 gives 12|30.5. The bar is needed: without it stop 1 at km 23 and stop 12
    // at km 3 would both give 123.
    return QString::number(ComplementoRota_Id) + QLatin1Char('|') + KmPercurso;
}
// Follows the same path to LinhaKmTempo as ParadasHorario, through the line and direction of the
// trip's schedule, so both sides yield comparable keys. A trip's stop without a position gives no
// row here and is therefore never deactivated by DesativarParadas.
const char* const SqlParadasViagem = "SELECT ViagemItem.ComplementoRota_Id, LinhaKmTempo.KmPercurso FROM ViagemItem"
                                     " JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id"
                                     " JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                                     " JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
                                     " JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido"
                                     "  AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id"
                                     "  AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id"
                                     " WHERE ViagemItem.Viagem_Id = :Viagem_Id";

// Deactivates the trip's stops that left the schedule; the keys of the trip's stops.
QSet<QString> DesativarParadas(SqlConnection& c, int Viagem_Id, const std::vector<TParadaHorario>& paradas,
                               QSet<int>* complementos)
{
    // The comparison uses stop and km together, so a stop that the schedule has only at another km
    // also counts as gone.
    QSet<QString> doHorario;
    for (const TParadaHorario& p : paradas)
        doHorario.insert(ChaveParada(p.ComplementoRota_Id, p.KmPercurso));
    QSet<QString> daViagem;
    auto q = KyOpenQuery(c, QString::fromLatin1(SqlParadasViagem), {{"Viagem_Id", Viagem_Id}});
    QList<int> desativar;
    for (q->First(); !q->Eof(); q->Next()) {
        const int complemento = q->FieldAt(0).AsInteger();
        const QString chave = ChaveParada(complemento, q->FieldAt(1).AsString());
        daViagem.insert(chave);
        // The caller may pass null when it doesn't need the stop Ids. AtualizarItem_V2 passes a
        // set and uses it to tell the stops to update from those to insert.
        if (complementos)
            complementos->insert(complemento);
        if (!doHorario.contains(chave))
            desativar << complemento;
    }
    // An empty list would produce IN (), which isn't valid SQL.
    if (!desativar.isEmpty()) {
        QList<Variant> ids;
        for (int complemento : desativar)
            ids << Variant(complemento);
        // The list starts with the trip's Id and is then handed to KyBindList, so that the stop
        // Ids and the trip Id end up in one set of binds for the statement.
        SqlBinds b{{"Viagem_Id", Viagem_Id}};
        // The rows stay in the table with Ativa at 0 instead of being deleted; the stop operations
        // set Ativa back to 1 when the schedule has the stop again.
        KyExecSQL(c,
                  QStringLiteral("UPDATE ViagemItem SET Ativa = 0 WHERE Viagem_Id = :Viagem_Id"
                                 " AND ComplementoRota_Id IN (")
                      + KyBindList("Complemento", ids, b) + QLatin1Char(')'),
                  b);
    }
    return daViagem;
}

// Reads the schedule's restrictions valid on the trip's departure date, leaving out those that
// name a place where the schedule no longer stops on that date.
std::vector<TRestricao> RestricoesHorario(SqlConnection& c, const TAtualizarViagem::TViagemSel& v)
{
    // The places the schedule serves on the date. The text is inserted twice below, once for each
    // end of the restriction, and its alias VP keeps its period apart from the Vigencia of the
    // restriction itself.
    const QString paradaVigente =
        QStringLiteral("SELECT ComplementoRota.Seccionamento_Id FROM HorarioItem"
                       " JOIN HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id"
                       " JOIN Vigencia AS VP ON VP.Id = HorarioItemDetalhe.Vigencia_Id"
                       " JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id"
                       " WHERE HorarioItem.Horario_Id = :Horario_Id AND ")
        + VigenteEm("VP");
    // A null end is accepted as it stands, while a filled one has to be among the places served.
    // DISTINCT is needed because a restriction linked to two periods that are both valid on the
    // day would otherwise come twice. The named binds are given once though each is used several
    // times.
    auto q = KyOpenQuery(
        c,
        QStringLiteral(
            "SELECT DISTINCT HorarioRestricao.Id, HorarioRestricao.Seccionamento_Id_Inicial AS Origem_Id,"
            " HorarioRestricao.TipoInicial, HorarioRestricao.Seccionamento_Id_Final AS Destino_Id,"
            " HorarioRestricao.TipoFinal, HorarioRestricao.Duracao, HorarioRestricao.Tipo,"
            " HorarioRestricao.Ativa, HorarioRestricao.BloquearConexao, HorarioRestricao.BloquearAproveitamento"
            " FROM HorarioRestricao"
            " JOIN HorarioRestricaoVigencia ON HorarioRestricaoVigencia.HorarioRestricao_Id = HorarioRestricao.Id"
            " JOIN Vigencia ON Vigencia.Id = HorarioRestricaoVigencia.Vigencia_Id"
            " WHERE HorarioRestricao.Horario_Id = :Horario_Id AND ")
            + VigenteEm("Vigencia")
            + QStringLiteral(" AND (HorarioRestricao.Seccionamento_Id_Inicial IS NULL OR"
                             " HorarioRestricao.Seccionamento_Id_Inicial IN (")
            + paradaVigente
            + QStringLiteral(")) AND (HorarioRestricao.Seccionamento_Id_Final IS NULL OR"
                             " HorarioRestricao.Seccionamento_Id_Final IN (")
            + paradaVigente + QStringLiteral(")) ORDER BY HorarioRestricao.Id"),
        {{"Horario_Id", v.Horario_Id}, {"Data", v.DataSaida, ftDate}});
    std::vector<TRestricao> r;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto f = [&q](const char* n) { return q->FieldByName(n).Value(); };
        // The values fill TRestricao by position, so this order has to follow its members. It
        // differs from the SELECT, where Duracao comes before Tipo; that does no harm because the
        // fields are fetched by name.
        r.push_back({f("Origem_Id"), f("TipoInicial"), f("Destino_Id"), f("TipoFinal"), f("Tipo"), f("Duracao"),
                     f("Ativa"), f("BloquearConexao"), f("BloquearAproveitamento")});
    }
    return r;
}

} // namespace

// Walks the trip's stops in km order and raises an error at the first one whose total time isn't
// later than the moment the previous stop ends. A trip with no stops passes, so a minimum number
// of stops has to be checked by the caller, as ConfirmarViagem does.
void VerificarTempoViagem(SqlConnection& Conexao, int Viagem_Id)
{
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT Seccionamento.Codigo, ViagemItem.TempoTotal, ViagemItem.TempoParada"
                                        " FROM ViagemItem"
                                        " JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id"
                                        " JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                                        " JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
                                        " JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido"
                                        "  AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id"
                                        "  AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id"
                                        " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                                        " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                                        " WHERE ViagemItem.Viagem_Id = :Viagem_Id"
                                        " ORDER BY LinhaKmTempo.KmTotal, LinhaKmTempo.KmPercurso"),
                         {{"Viagem_Id", Viagem_Id}});
    // Empty until the first stop has been read, so the first stop is accepted with any total,
    // including 0 or a negative one.
    std::optional<int> limite;
    for (q->First(); !q->Eof(); q->Next()) {
        const int total = q->FieldAt(1).AsInteger();
        // If the previous stop has a total of 60 and a halt of 10, the limit is 70: a total of 70
        // is refused and 71 is accepted. Equal times fail on purpose of the <= test, so two stops
        // can't share one moment.
        if (limite && total <= *limite)
            RaiseErrorFmt(STemposIncorretos, {q->FieldAt(0).AsString()});
        // The next stop is measured against the end of the halt here, not against the arrival.
        limite = total + q->FieldAt(2).AsInteger();
    }
}

// The selection query is created once and reused by each operation. DM has to exist before an
// object of this class is built.
TAtualizarViagem::TAtualizarViagem() : m_selecao(DM->CriarROQuery()) {}

TAtualizarViagem::~TAtualizarViagem() = default;

// The connection belongs to the selection query. Reads, locks and writes of an operation all go
// through it, so they see each other's uncommitted changes.
SqlConnection& TAtualizarViagem::conexao() const
{
    return *m_selecao->Connection();
}

// The common frame of the operations: read the selected trips, ask, run Trabalho for each one, and
// drop the schedule cache if asked to. Trabalho is called before executar returns, so the callers'
// lambdas may capture their locals and parameters by reference.
void TAtualizarViagem::executar(const QString& Pergunta, bool Invalidar,
                                const std::function<void(const TViagemSel&)>& Trabalho)
{
    // SqlSelecao adds the values its text refers to, so it has to run before bind. The query is
    // closed first because it may still hold an earlier operation's text.
    SqlBinds binds;
    m_selecao->Close();
    m_selecao->setSQL(SqlSelecao(Viagens, binds));
    m_selecao->bind(binds);
    m_selecao->Open();
    // Closes the selection on each way out, including a refusal by the user and an exception
    // thrown while a trip is being processed.
    const auto fechar = qScopeGuard([this] { m_selecao->Close(); });

    // Perguntar is optional; without it the operation goes straight to work with no confirmation.
    if (Perguntar) {
        // All fields are hidden first and the five listed below shown again, so a column added to
        // the selection for internal use doesn't appear in the question.
        for (const auto& f : m_selecao->Fields())
            f->setVisible(false);
        const struct {
            const char* campo;
            const char* titulo;
            int largura;
            const char* formato;
        } colunas[] = {{"Linha_Codigo", "Linha", 6, nullptr},
                       {"Linha_Descricao", "Descrição", 30, nullptr},
                       {"Viagem_Tipo", "Tipo", 10, nullptr},
                       {"Viagem_DataSaida", "Data saída", 10, nullptr},
                       {"Viagem_HoraSaida", "Hora saída", 5, "hh:nn"}};
        // Fields are found by name, so these names have to exist in the SELECT that SqlSelecao
        // produces. A null format leaves the field's own display format in place.
        for (const auto& c : colunas) {
            Field& f = m_selecao->FieldByName(c.campo);
            f.setVisible(true);
            f.setDisplayLabel(QString::fromUtf8(c.titulo));
            f.setDisplayWidth(c.largura);
            if (c.formato)
                f.setDisplayFormat(QString::fromLatin1(c.formato));
        }
        // A refusal returns before any trip is touched, and the cache is left alone too.
        if (!Perguntar(*m_selecao, Pergunta))
            return;
    }

    // The trips' rows are locked one after the other: two workstations over the same trips in
    // another order meet in a deadlock, and the whole run starts over.
    SqlConnection& c = conexao();
    // The loop sits inside the retried block and begins with First, because after a deadlock the
    // trips already done have to be done again. State captured by Trabalho survives the restart,
    // so it may hold only what stays right on a second pass.
    KyRetryOnDeadlock(c, [&] {
        for (m_selecao->First(); !m_selecao->Eof();) {
            // The trip is copied out of the current row, so the work deals with plain values and
            // not with the cursor. These are the values read when the selection was opened, before
            // the question was answered.
            const TViagemSel v = LerSelecao(*m_selecao);
            Trabalho(v);
            // The cursor moves on before Passo is called, so Passo runs once per finished trip.
            // After a restart it is called again for trips it had already counted.
            m_selecao->Next();
            if (Passo)
                Passo();
        }
    });
    // Done once after all the trips. The operations on driver beds and special seats pass false;
    // the others pass true.
    if (Invalidar)
        DM->InvalidarHorarioCache();
}

// Checks each trip, marks it as confirmed and, for extra trips only, gives it a number within its
// schedule and departure date. An error on one trip is raised out of the loop, so the trips after
// it aren't reached.
void TAtualizarViagem::ConfirmarViagem()
{
    SqlConnection& c = conexao();
    executar(Pergunta("Deseja confirmar as viagens listadas abaixo?",
                      "Ao confirmar uma viagem, esta se torna disponível para emissão de relatórios e digitação das"
                      " estatísticas de carro em trânsito.",
                      "Após a confirmação alguns dados serão bloqueados contra alterações."),
             true, [&c](const TViagemSel& v) {
                 // A quick refusal based on the selection as read; the conditional UPDATE below is
                 // the check that really decides.
                 if (v.Confirmada)
                     RaiseError(SJaConfirmado);
                 // A trip needs at least two stops. This also covers the empty trip, which
                 // VerificarTempoViagem would let through.
                 if (v.QtdItem < 2)
                     RaiseError(SFaltaSeccionamentos);
                 // The times are checked before the trip is marked, since the user is told that
                 // some data can't be changed after confirmation.
                 VerificarTempoViagem(c, v.Viagem_Id);
                 // An extra trip takes its schedule's numbering lock before its own row: two
                 // workstations confirming extras of one schedule wait there, not on each other's
                 // trip rows, which the numbering reads under a lock.
                 const bool extra = v.Viagem_Tipo == QLatin1String("Extra");
                 // The same text locks the schedule here and serves as the lock of KyNextNumber
                 // below. For an extra trip that second request meets a row this connection has
                 // already locked.
                 const QString bloqueio = QStringLiteral("SELECT Id FROM Horario WHERE Id = :Horario_Id FOR UPDATE");
                 if (extra)
                     KyExecSQL(c, bloqueio, {{"Horario_Id", v.Horario_Id}});
                 // Another workstation may have confirmed it since the selection was read.
                 if (KyExecSQL(c, QStringLiteral("UPDATE Viagem SET Confirmado = 1 WHERE Id = :Id AND Confirmado = 0"),
                               {{"Id", v.Viagem_Id}})
                     == 0)
                     RaiseError(SJaConfirmado);
                 // The UPDATE above bypasses the dataset layer, which writes history by itself, so
                 // the audit row has to be added by hand. It comes after the check, so a refused
                 // confirmation leaves no trace of a change.
                 Auditar(c, v.Viagem_Id, "Confirmado", 1);
                 if (!extra)
                     return;
                 // The highest number is sought per schedule and departure date, so extras of one
                 // schedule on two different days are numbered apart. On the day's first extra MAX
                 // finds no row and yields null. LOCK IN SHARE MODE makes the read see the latest
                 // committed rows instead of the transaction's snapshot.
                 KyNextNumber(c,
                              {.lock = bloqueio,
                               .lockBinds = {{"Horario_Id", v.Horario_Id}},
                               .maximum = QStringLiteral("SELECT MAX(ViagemExtra.Sequencial) FROM ViagemExtra"
                                                         " JOIN Viagem ON Viagem.Id = ViagemExtra.Viagem_Id"
                                                         " WHERE Viagem.Horario_Id = :Horario_Id"
                                                         " AND Viagem.DataSaida = :DataSaida LOCK IN SHARE MODE"),
                               .maximumBinds = {{"Horario_Id", v.Horario_Id}, {"DataSaida", v.DataSaida, ftDate}},
                               .taken = QString(),
                               .takenBinds = {}},
                              [&c, &v](std::int64_t numero) {
                                  // The insert is done inside the callback that receives the
                                  // number, which ties using the number to obtaining it.
                                  KyExecSQL(c,
                                            QStringLiteral("INSERT INTO ViagemExtra (Viagem_Id, Sequencial)"
                                                           " VALUES (:Viagem_Id, :Sequencial)"),
                                            {{"Viagem_Id", v.Viagem_Id}, {"Sequencial", numero}});
                              });
             });
}

// Overwrites the trip's vehicle type with the one of its schedule and audits it, whether or not
// the two differed.
void TAtualizarViagem::AtualizarTipoVeiculo()
{
    SqlConnection& c = conexao();
    executar(Pergunta("Deseja atualizar o tipo de veículo das viagens abaixo?",
                      "O tipo de veículo das viagens selecionadas será atualizado com base nos respectivos horários."),
             true, [&c](const TViagemSel& v) {
                 // The schedule's value comes with the selection, so a change made to the schedule
                 // while the question was on screen isn't picked up in this run.
                 KyExecSQL(c, QStringLiteral("UPDATE Viagem SET TipoVeiculo_Id = :TipoVeiculo_Id WHERE Id = :Id"),
                           {{"TipoVeiculo_Id", v.Horario_TipoVeiculo_Id}, {"Id", v.Viagem_Id}});
                 Auditar(c, v.Viagem_Id, "TipoVeiculo_Id", v.Horario_TipoVeiculo_Id);
             });
}

// Works like AtualizarTipoVeiculo, except that a missing value is possible and has to reach both
// the trip and the audit as null.
void TAtualizarViagem::AtualizarVizoPoltrona()
{
    SqlConnection& c = conexao();
    executar(
        Pergunta("Deseja atualizar o vizo de poltronas das viagens abaixo?",
                 "O vizo de poltronas das viagens selecionadas será atualizado com base nos respectivos horários."),
        true, [&c](const TViagemSel& v) {
            // A schedule without a seat map leaves its trips without one, as generation does.
            const Variant vizo = NuloSeZero(v.Horario_VizoPoltrona_Id);
            // The bind states its type because vizo may be null. The same variant goes to Auditar,
            // so the history shows what was stored and not the 0 from the selection.
            KyExecSQL(c, QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = :VizoPoltrona_Id WHERE Id = :Id"),
                      {{"VizoPoltrona_Id", vizo, ftInteger}, {"Id", v.Viagem_Id}});
            Auditar(c, v.Viagem_Id, "VizoPoltrona_Id", vizo);
        });
}

// Copies the schedule's flag to the trip with the same pair of steps, a plain UPDATE followed by a
// manual audit row.
void TAtualizarViagem::AtualizarIntermediaria()
{
    SqlConnection& c = conexao();
    executar(Pergunta("Deseja atualizar o atributo de viagem intermediária das viagens abaixo?",
                      "O atributo de viagem intermediária das viagens selecionadas será atualizado com base nos"
                      " respectivos horários."),
             true, [&c](const TViagemSel& v) {
                 KyExecSQL(c, QStringLiteral("UPDATE Viagem SET Intermediaria = :Intermediaria WHERE Id = :Id"),
                           {{"Intermediaria", v.Horario_Intermediario}, {"Id", v.Viagem_Id}});
                 Auditar(c, v.Viagem_Id, "Intermediaria", v.Horario_Intermediario);
             });
}

// Situations form a log: nothing is updated, a row is added, and the one with the highest Id
// counts as the current one. Trips already in the requested state are passed over.
void TAtualizarViagem::AdicionarSituacao(const QString& Situacao, const QString& TipoBloqueio, const QString& Obs,
                                         int Secc_Id)
{
    SqlConnection& c = conexao();
    executar(
        QStringLiteral("Deseja alterar a situação das viagens abaixo para %1?").arg(Situacao), true,
        [&](const TViagemSel& v) {
            // Ordering by Id and not by date and hour picks the row inserted last, even when two
            // were written within the same second.
            auto atual = KyOpenQuery(c,
                                     QStringLiteral("SELECT Situacao, TipoBloqueio FROM ViagemSituacao"
                                                    " WHERE Viagem_Id = :Viagem_Id ORDER BY Id DESC LIMIT 1"),
                                     {{"Viagem_Id", v.Viagem_Id}});
            // A trip without any situation yields empty texts, so it differs from any non-empty
            // Situacao and goes on to the insert.
            const QString situacao = atual->Eof() ? QString() : atual->FieldAt(0).AsString();
            const QString bloqueio = atual->Eof() ? QString() : atual->FieldAt(1).AsString();
            // Situation and block type both have to match, ignoring case, for the trip to be
            // skipped. A different Obs or place alone doesn't add a row. The return leaves only
            // this trip's work, and the loop goes on with the next one.
            if (situacao.compare(Situacao, Qt::CaseInsensitive) == 0
                && bloqueio.compare(TipoBloqueio, Qt::CaseInsensitive) == 0)
                return;
            // 0 means that no place was given and the check is skipped. Otherwise the place has to
            // be among the trip's stops, whether active or not, since the query doesn't look at
            // Ativa.
            if (Secc_Id != 0
                && KyScalar(c,
                            QStringLiteral("SELECT 1 FROM ViagemItem JOIN ComplementoRota ON ComplementoRota.Id ="
                                           " ViagemItem.ComplementoRota_Id WHERE ViagemItem.Viagem_Id = :Viagem_Id"
                                           " AND ComplementoRota.Seccionamento_Id = :Secc_Id LIMIT 1"),
                            {{"Viagem_Id", v.Viagem_Id}, {"Secc_Id", Secc_Id}})
                       .isNull())
                RaiseErrorFmt(
                    SSeccionamentoForaViagem,
                    {KyScalar(c, QStringLiteral("SELECT Codigo FROM Seccionamento WHERE Id = :Id"), {{"Id", Secc_Id}})
                         .toString(),
                     v.Viagem_Id});
            // An empty block type and a place of 0 are both stored as null, and these two binds
            // state their types for that reason. Date and hour are taken from the database server.
            KyExecSQL(c,
                      QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, TipoBloqueio, Obs,"
                                     " DataSituacao, HoraSituacao, Usuario_Id, Seccionamento_Id) VALUES"
                                     " (:Viagem_Id, :Situacao, :TipoBloqueio, :Obs, CURRENT_DATE, CURRENT_TIME,"
                                     " :Usuario_Id, :Seccionamento_Id)"),
                      {{"Viagem_Id", v.Viagem_Id},
                       {"Situacao", Situacao},
                       {"TipoBloqueio", TipoBloqueio.isEmpty() ? Variant::null() : Variant(TipoBloqueio), ftString},
                       {"Obs", Obs},
                       {"Usuario_Id", GetSession().GetAsInteger("Usuario_Id")},
                       {"Seccionamento_Id", NuloSeZero(Secc_Id), ftInteger}});
        });
}

// Brings the trip's stops in line with the schedule with few statements: one deactivates those
// that left, one updates those the trip has, and the multi-row insert adds the rest. AtualizarItem
// does the same work one audited row at a time.
void TAtualizarViagem::AtualizarItem_V2()
{
    SqlConnection& c = conexao();
    // Created outside the lambda so that a single object serves all the trips of the run, and also
    // a run restarted after a deadlock.
    TTemposViagens tempos(c);
    executar(PerguntaItem, true, [&](const TViagemSel& v) {
        const std::vector<TParadaHorario> paradas = ParadasHorario(c, v);
        QSet<int> complementos;
        // Fills complementos with the stops the trip has at this moment, active or not. That set
        // decides further down between update and insert, so it has to be taken before anything is
        // inserted.
        DesativarParadas(c, v.Viagem_Id, paradas, &complementos);
        const TTempos& t = tempos.Tempos(v);
        // A stop the schedule gives twice is written once, in its first place with its last values,
        // as a statement per stop left it.
        struct TLinha {
            const TParadaHorario* Parada;
            const TKyKmTempoItem* Item;
        };
        // The entries hold pointers into paradas and into the time table, so neither may change
        // while linhas is in use.
        std::vector<TLinha> linhas;
        // Maps a stop to its index in linhas. For the stops 7, 9, 7 linhas ends up with two
        // entries: 7 first, holding the values of its second appearance, and then 9.
        QHash<int, std::size_t> posicao;
        for (const TParadaHorario& p : paradas) {
            // A stop for which no km and times are found is skipped and keeps the times it has. It
            // isn't deactivated either, because DesativarParadas compares with the full list of
            // the schedule.
            const TKyKmTempoItem* item = t.KmTempo.Itens().BuscarComplementoRota(p.ComplementoRota_Id);
            if (!item)
                continue;
            const auto k = posicao.constFind(p.ComplementoRota_Id);
            if (k != posicao.cend()) {
                linhas[*k] = {&p, item};
            } else {
                posicao.insert(p.ComplementoRota_Id, linhas.size());
                linhas.push_back({&p, item});
            }
        }
        // Gate and platform are written as an empty text when the schedule has null, both in the
        // insert and in the update below.
        const auto texto = [](const Variant& x) { return x.isNull() ? QString() : x.toString(); };
        QStringList novos;
        SqlBinds b{{"Viagem_Id", v.Viagem_Id}};
        KyMultiInsert inserir(c, QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal,"
                                                " TempoParada, PortaoEmbarque, PlataformaEmbarque, TrocaMotorista,"
                                                " TrocaCobrador, IntervaloMotorista, Ativa)"));
        // Sorts each stop into one of two batches: values for the multi-row insert when the trip
        // lacks it, or a SELECT for the joined UPDATE when the trip has it.
        for (const TLinha& l : linhas) {
            const TParadaHorario& p = *l.Parada;
            if (!complementos.contains(p.ComplementoRota_Id)) {
                // The total is the schedule's figure less t.R, so 130 with a t.R of 30 is stored
                // as 100. The update branch and AtualizarTempo subtract the same amount; changing
                // it in one place only would make the operations disagree. The final 1 sets Ativa.
                inserir.Add({v.Viagem_Id, p.ComplementoRota_Id, l.Item->TempoTotal - t.R, l.Item->TempoParada,
                             texto(p.PortaoEmbarque), texto(p.PlataformaEmbarque), p.TrocaMotorista, p.TrocaCobrador,
                             p.IntervaloMotorista, 1});
                continue;
            }
            // Counts only the stops to be updated, since inserted ones have left the loop above.
            // The suffix keeps the names apart from row to row: C0, T0, P0 for the first, C1, T1,
            // P1 for the next.
            const std::size_t k = std::size_t(novos.size());
            const auto nome = [k](const char* n) {
                return KeptBindName(QByteArray(n) + QByteArray::number(qulonglong(k)));
            };
            const char *cr = nome("C"), *tt = nome("T"), *tp = nome("P"), *pe = nome("PE"), *pl = nome("PL"),
                       *tm = nome("TM"), *tc = nome("TC"), *im = nome("IM");
            novos << QStringLiteral("SELECT :%1 AS ComplementoRota_Id, :%2 AS TempoTotal, :%3 AS TempoParada,"
                                    " :%4 AS PortaoEmbarque, :%5 AS PlataformaEmbarque, :%6 AS TrocaMotorista,"
                                    " :%7 AS TrocaCobrador, :%8 AS IntervaloMotorista")
                         .arg(QLatin1String(cr), QLatin1String(tt), QLatin1String(tp), QLatin1String(pe),
                              QLatin1String(pl), QLatin1String(tm), QLatin1String(tc), QLatin1String(im));
            // Eight binds for each SELECT, next to the single Viagem_Id put in the list at the
            // start. The values are found by name, so a new column needs a name, an alias, a bind
            // and a SET entry.
            b.push_back({cr, p.ComplementoRota_Id});
            b.push_back({tt, l.Item->TempoTotal - t.R});
            b.push_back({tp, l.Item->TempoParada});
            b.push_back({pe, texto(p.PortaoEmbarque)});
            b.push_back({pl, texto(p.PlataformaEmbarque)});
            b.push_back({tm, p.TrocaMotorista});
            b.push_back({tc, p.TrocaCobrador});
            b.push_back({im, p.IntervaloMotorista});
        }
        // The stops the trip has, in one statement; then the new ones.
        if (!novos.isEmpty())
            KyExecSQL(c,
                      QStringLiteral("UPDATE ViagemItem JOIN (") + novos.join(QStringLiteral(" UNION ALL "))
                          + QStringLiteral(") AS Novo ON Novo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id"
                                           " SET ViagemItem.TempoTotal = Novo.TempoTotal,"
                                           " ViagemItem.TempoParada = Novo.TempoParada,"
                                           " ViagemItem.PortaoEmbarque = Novo.PortaoEmbarque,"
                                           " ViagemItem.PlataformaEmbarque = Novo.PlataformaEmbarque,"
                                           " ViagemItem.TrocaMotorista = Novo.TrocaMotorista,"
                                           " ViagemItem.TrocaCobrador = Novo.TrocaCobrador,"
                                           " ViagemItem.IntervaloMotorista = Novo.IntervaloMotorista,"
                                           " ViagemItem.Ativa = 1 WHERE ViagemItem.Viagem_Id = :Viagem_Id"),
                      b);
        // Sent after the UPDATE, so the new rows aren't matched by its join and written a second
        // time.
        inserir.Send();
    });
}

// The row by row form of AtualizarItem_V2: it loads the trip's stops into a dataset, edits or
// appends each stop of the schedule, and lets Post write the row and its history.
void TAtualizarViagem::AtualizarItem()
{
    SqlConnection& c = conexao();
    TTemposViagens tempos(c);
    executar(PerguntaItem, true, [&](const TViagemSel& v) {
        const std::vector<TParadaHorario> paradas = ParadasHorario(c, v);
        // Runs before the dataset is opened, so the rows loaded below already show the new Ativa.
        // The set of stops isn't needed here because Locate finds out whether a stop exists.
        DesativarParadas(c, v.Viagem_Id, paradas, nullptr);
        const TTempos& t = tempos.Tempos(v);
        TKyZDataSet ds;
        ds.setConnection(&c);
        ds.setIdField(QStringLiteral("Id"));
        // Marks the columns that Post writes and records in the history. KmPercurso comes from a
        // joined table and is read-only, loaded just for Locate. The LEFT JOIN in the description
        // keeps a trip's stop that has no position on the line, with a null KmPercurso; an inner
        // join would hide it from the dataset.
        const TKyMetaFieldFlags gravado = ffInsert | ffModify | ffHistory;
        // clang-format off
        ds.Metadata().Describe(
            {.TableName = "ViagemItem",
             .Joins = "JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id"
                      " JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                      " LEFT JOIN (ItinerarioLinhaRota JOIN LinhaKmTempo ON"
                      "  LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id)"
                      "  ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id AND LinhaKmTempo.Sentido = Horario.Sentido"
                      "  AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id",
             .Filter = "ViagemItem.Viagem_Id = :Viagem_Id"},
            {
                {.FieldName = "Id", .Origin = "ViagemItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
                {.FieldName = "Viagem_Id", .Origin = "ViagemItem.Viagem_Id", .DataType = ftInteger, .Flags = gravado},
                {.FieldName = "ComplementoRota_Id", .Origin = "ViagemItem.ComplementoRota_Id", .DataType = ftInteger,
                 .Flags = gravado},
                {.FieldName = "KmPercurso", .Origin = "LinhaKmTempo.KmPercurso", .DataType = ftString,
                 .Flags = ffReadOnly},
                {.FieldName = "TempoTotal", .Origin = "ViagemItem.TempoTotal", .DataType = ftInteger, .Flags = gravado},
                {.FieldName = "TempoParada", .Origin = "ViagemItem.TempoParada", .DataType = ftInteger, .Flags = gravado},
                {.FieldName = "PortaoEmbarque", .Origin = "ViagemItem.PortaoEmbarque", .DataType = ftString,
                 .Flags = gravado},
                {.FieldName = "PlataformaEmbarque", .Origin = "ViagemItem.PlataformaEmbarque", .DataType = ftString,
                 .Flags = gravado},
                {.FieldName = "TrocaMotorista", .Origin = "ViagemItem.TrocaMotorista", .DataType = ftInteger,
                 .Flags = gravado},
                {.FieldName = "TrocaCobrador", .Origin = "ViagemItem.TrocaCobrador", .DataType = ftInteger,
                 .Flags = gravado},
                {.FieldName = "IntervaloMotorista", .Origin = "ViagemItem.IntervaloMotorista", .DataType = ftInteger,
                 .Flags = gravado},
                {.FieldName = "Ativa", .Origin = "ViagemItem.Ativa", .DataType = ftInteger, .Flags = gravado},
            });
        // clang-format on
        ds.Params().Add(QStringLiteral("Viagem_Id"));
        // The filter refers to :Viagem_Id, so the parameter has to be added and given its value
        // before Open.
        ds.ParamByName("Viagem_Id").setAsInteger(v.Viagem_Id);
        ds.Tag = 1;
        ds.Open();
        for (const TParadaHorario& p : paradas) {
            // As in AtualizarItem_V2, a stop without km and times is passed over and the trip's
            // row stays as it is.
            const TKyKmTempoItem* item = t.KmTempo.Itens().BuscarComplementoRota(p.ComplementoRota_Id);
            if (!item)
                continue;
            // The search uses stop and km together, the same pair that makes the key in
            // DesativarParadas. A hit is edited in place and so keeps its Id.
            if (ds.Locate(QStringLiteral("ComplementoRota_Id;KmPercurso"), {p.ComplementoRota_Id, p.KmPercurso}))
                ds.Edit();
            else
                ds.Append();
            // The same assignments serve Edit and Append, which is why Viagem_Id and
            // ComplementoRota_Id are set even for a row found by them. Gate and platform are
            // passed on as read, null included.
            const auto set = [&ds](const char* n, const Variant& valor) { ds.FieldByName(n).setValue(valor); };
            set("Viagem_Id", v.Viagem_Id);
            set("ComplementoRota_Id", p.ComplementoRota_Id);
            set("TempoTotal", item->TempoTotal - t.R);
            set("TempoParada", item->TempoParada);
            set("PortaoEmbarque", p.PortaoEmbarque);
            set("PlataformaEmbarque", p.PlataformaEmbarque);
            set("TrocaMotorista", p.TrocaMotorista);
            set("TrocaCobrador", p.TrocaCobrador);
            set("IntervaloMotorista", p.IntervaloMotorista);
            set("Ativa", 1);
            ds.Post();
        }
    });
}

// Recalculates only the two times of the stops the trip already has; it adds no stop, removes none
// and leaves Ativa alone. Stops that the schedule doesn't have keep their times.
void TAtualizarViagem::AtualizarTempo()
{
    SqlConnection& c = conexao();
    TTemposViagens tempos(c);
    executar(Pergunta("Deseja atualizar os tempos das viagens abaixo?",
                      "Os tempos das viagens selecionadas serão recalculados com base nos tempos vigentes nos"
                      " respectivos horários."),
             true, [&](const TViagemSel& v) {
                 // The EXISTS in the query below asks only whether the schedule has the stop at
                 // all, with no regard to validity periods. Such a stop must then have km and
                 // times, or the trip is refused.
                 const TTempos& t = tempos.Tempos(v);
                 // The trip's stops that the schedule has, in time order: the first one without km and
                 // times is the one named.
                 auto q = KyOpenQuery(
                     c,
                     QStringLiteral("SELECT ViagemItem.Id, ViagemItem.ComplementoRota_Id, Seccionamento.Nome,"
                                    " ViagemItem.TempoTotal, ViagemItem.TempoParada FROM ViagemItem"
                                    " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                                    " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                                    " JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id"
                                    " WHERE ViagemItem.Viagem_Id = :Viagem_Id AND EXISTS(SELECT 1 FROM"
                                    " HorarioItem WHERE HorarioItem.Horario_Id = Viagem.Horario_Id AND"
                                    " HorarioItem.ComplementoRota_Id = ViagemItem.ComplementoRota_Id)"
                                    " ORDER BY ViagemItem.TempoTotal, ViagemItem.Id"),
                     {{"Viagem_Id", v.Viagem_Id}});
                 // A new collector for each trip, since it keeps its rows after writing. It also
                 // starts empty when the run is repeated after a deadlock.
                 TTemposAuditados gravar(c);
                 for (q->First(); !q->Eof(); q->Next()) {
                     const TKyKmTempoItem* item = t.KmTempo.Itens().BuscarComplementoRota(q->FieldAt(1).AsInteger());
                     // Stricter than the stop operations, which skip such a stop: here a missing
                     // time raises an error that names the place. Nothing of this trip has been
                     // written yet, because Gravar runs after the loop.
                     if (!item)
                         RaiseErrorFmt(SKmTemposIndisponiveis, {q->FieldAt(2).AsString()});
                     // The old values go in as variants exactly as read, nulls included, since
                     // Gravar compares them with the stored ones to notice a change by another
                     // workstation.
                     gravar.Adicionar(q->FieldAt(0).AsInteger(), q->FieldAt(3).Value(), q->FieldAt(4).Value(),
                                      item->TempoTotal - t.R, item->TempoParada);
                 }
                 gravar.Gravar();
             });
}

// Makes the trip's restrictions match the schedule's by comparing keys: those no longer in the
// schedule are deleted, those found are updated in place and the rest are inserted.
void TAtualizarViagem::AtualizarRestricao_V2()
{
    SqlConnection& c = conexao();
    // One object serves the whole run, but its place is set again for each trip before any end is
    // calculated; left unset, it would still hold the place of the previous trip.
    TKyFusoHorarioSecc fuso;
    fuso.setConnection(&c);
    executar(PerguntaRestricao, true, [&](const TViagemSel& v) {
        fuso.setSecc_Id(v.SeccRef_Id);
        const std::vector<TRestricao> doHorario = RestricoesHorario(c, v);
        // Maps the key of a restriction to the Id of its row. Rows are read in order of Id and
        // insert replaces, so of two rows with the same key the one with the higher Id stays in
        // the map.
        QHash<QString, int> daViagem;
        auto q =
            KyOpenQuery(c,
                        QStringLiteral("SELECT Id, Seccionamento_Id_Inicial AS Origem_Id, TipoInicial,"
                                       " Seccionamento_Id_Final AS Destino_Id, TipoFinal, Tipo FROM ViagemRestricao"
                                       " WHERE Viagem_Id = :Viagem_Id ORDER BY Id"),
                        {{"Viagem_Id", v.Viagem_Id}});
        for (q->First(); !q->Eof(); q->Next()) {
            const auto f = [&q](const char* n) { return q->FieldByName(n).Value(); };
            // The last four members are left empty, so matching against the schedule's
            // restrictions, which have them filled, depends on Chave resting on the first five.
            daViagem.insert(
                TRestricao{f("Origem_Id"), f("TipoInicial"), f("Destino_Id"), f("TipoFinal"), f("Tipo"), {}, {}, {}, {}}
                    .Chave(),
                q->FieldByName("Id").AsInteger());
        }
        QSet<QString> chaves;
        for (const TRestricao& r : doHorario)
            chaves.insert(r.Chave());
        // The map is only read here, so entries of deleted rows remain in it. That has no effect
        // below, because only keys present in the schedule are looked up.
        for (auto it = daViagem.cbegin(); it != daViagem.cend(); ++it)
            if (!chaves.contains(it.key()))
                KyExecSQL(c, QStringLiteral("DELETE FROM ViagemRestricao WHERE Id = :Id"), {{"Id", it.value()}});
        for (const TRestricao& r : doHorario) {
            // The schedule stores a duration while the trip stores a moment, so the end is worked
            // out per trip. When there is none, the date and the hour both become null.
            const std::optional<TDateTime> fim = FimRestricao(fuso, v, r.Duracao);
            // One bind list serves both statements below. The types are stated because these
            // values may be null in the schedule.
            SqlBinds b = {{"Viagem_Id", v.Viagem_Id},
                          {"Origem_Id", r.Origem_Id, ftInteger},
                          {"TipoInicial", r.TipoInicial, ftString},
                          {"Destino_Id", r.Destino_Id, ftInteger},
                          {"TipoFinal", r.TipoFinal, ftString},
                          {"Tipo", r.Tipo, ftString},
                          {"DataFinal", fim ? Variant(fim->datePart()) : Variant::null(), ftDate},
                          {"HoraFinal", fim ? Variant(fim->timePart()) : Variant::null(), ftTime},
                          {"Ativa", r.Ativa, ftInteger},
                          {"BloquearConexao", r.BloquearConexao, ftInteger},
                          {"BloquearAproveitamento", Inteiro(r.BloquearAproveitamento)}};
            const auto existente = daViagem.constFind(r.Chave());
            if (existente != daViagem.cend()) {
                // Only the UPDATE has an :Id, so the bind is added in this branch and not in the
                // common list.
                b.push_back({"Id", existente.value()});
                KyExecSQL(
                    c,
                    QStringLiteral("UPDATE ViagemRestricao SET Viagem_Id = :Viagem_Id, Seccionamento_Id_Inicial ="
                                   " :Origem_Id, TipoInicial = :TipoInicial, Seccionamento_Id_Final = :Destino_Id,"
                                   " TipoFinal = :TipoFinal, Tipo = :Tipo, DataFinal = :DataFinal, HoraFinal ="
                                   " :HoraFinal, Ativa = :Ativa, BloquearConexao = :BloquearConexao,"
                                   " BloquearAproveitamento = :BloquearAproveitamento"
                                   " WHERE Viagem_Id = :Viagem_Id AND Id = :Id"),
                    b);
            } else {
                KyExecSQL(
                    c,
                    QStringLiteral("INSERT INTO ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial, TipoInicial,"
                                   " Seccionamento_Id_Final, TipoFinal, Tipo, DataFinal, HoraFinal, Ativa,"
                                   " BloquearConexao, BloquearAproveitamento) VALUES (:Viagem_Id, :Origem_Id,"
                                   " :TipoInicial, :Destino_Id, :TipoFinal, :Tipo, :DataFinal, :HoraFinal, :Ativa,"
                                   " :BloquearConexao, :BloquearAproveitamento)"),
                    b);
            }
        }
    });
}

// Replaces the trip's driver beds and their stretches outright with copies of the schedule's. The
// bed rows get new Ids at each run, whereas AtualizarCamaMotorista keeps the rows that still
// apply.
void TAtualizarViagem::AtualizarCamaMotoristav2()
{
    SqlConnection& c = conexao();
    executar(PerguntaCama, false, [&c](const TViagemSel& v) {
        // The stretches go with their beds (the key cascades).
        KyExecSQL(c, QStringLiteral("DELETE FROM ViagemCamaMotorista WHERE Viagem_Id = :Viagem_Id"),
                  {{"Viagem_Id", v.Viagem_Id}});
        // DISTINCT covers a seat listed twice in the schedule: the trip gets one bed for it, and
        // the next statement gathers the stretches of both entries under that bed.
        KyExecSQL(
            c,
            QStringLiteral("INSERT INTO ViagemCamaMotorista (Viagem_Id, Poltrona) SELECT DISTINCT :Viagem_Id,"
                           " Poltrona FROM HorarioCamaMotorista WHERE Horario_Id = :Horario_Id ORDER BY Poltrona"),
            {{"Viagem_Id", v.Viagem_Id}, {"Horario_Id", v.Horario_Id}});
        // Has to come after the beds are inserted, because it joins on them to learn their new
        // Ids. The seat number is what links a trip's bed to the schedule's.
        KyExecSQL(c,
                  QStringLiteral("INSERT INTO ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id,"
                                 " Desembarque_Id) SELECT DISTINCT ViagemCamaMotorista.Id, Trecho.Embarque_Id,"
                                 " Trecho.Desembarque_Id FROM ViagemCamaMotorista"
                                 " JOIN HorarioCamaMotorista ON HorarioCamaMotorista.Horario_Id = :Horario_Id"
                                 "  AND HorarioCamaMotorista.Poltrona = ViagemCamaMotorista.Poltrona"
                                 " JOIN HorarioCamaMotoristaTrecho AS Trecho ON Trecho.HorarioCamaMotorista_Id ="
                                 "  HorarioCamaMotorista.Id"
                                 " WHERE ViagemCamaMotorista.Viagem_Id = :Viagem_Id"
                                 " ORDER BY ViagemCamaMotorista.Poltrona, Trecho.Id"),
                  {{"Viagem_Id", v.Viagem_Id}, {"Horario_Id", v.Horario_Id}});
    });
}

// Brings the special seat reservations in line by Tipo: it removes the types the schedule lacks,
// updates or inserts the others, and finally rebuilds all the seat numbers.
void TAtualizarViagem::AtualizarPoltronaEspecial_V2()
{
    SqlConnection& c = conexao();
    executar(PerguntaEspecial, false, [&c](const TViagemSel& v) {
        // Shared by the first and the last statement, both of which refer to the trip and to the
        // schedule. BINARY in the DELETE below makes the comparison exact, so types that differ
        // only in upper and lower case count as different there.
        const SqlBinds vh = {{"Viagem_Id", v.Viagem_Id}, {"Horario_Id", v.Horario_Id}};
        // The numbers go with their reservation (the key cascades).
        KyExecSQL(
            c,
            QStringLiteral("DELETE FROM ViagemPoltronaEspecial WHERE Viagem_Id = :Viagem_Id AND BINARY Tipo NOT IN"
                           " (SELECT BINARY Tipo FROM HorarioPoltronaEspecial WHERE Horario_Id = :Horario_Id)"),
            vh);
        auto q = KyOpenQuery(c,
                             QStringLiteral("SELECT DISTINCT Id, Tipo, Quantidade, VendaBilhete_Id FROM"
                                            " HorarioPoltronaEspecial WHERE Horario_Id = :Horario_Id ORDER BY Id"),
                             {{"Horario_Id", v.Horario_Id}});
        for (q->First(); !q->Eof(); q->Next()) {
            const SqlBinds b = {{"Viagem_Id", v.Viagem_Id},
                                {"Tipo", q->FieldAt(1).AsString()},
                                {"Quantidade", q->FieldAt(2).AsInteger()},
                                {"VendaBilhete_Id", q->FieldAt(3).Value(), ftInteger}};
            // A count of 0 is ambiguous: there may be no such row, or the row may already hold
            // these very values, since MySQL can report changed rows only. The SELECT settles it.
            // Without it, a second run over an unchanged trip would insert each reservation again.
            if (KyExecSQL(c,
                          QStringLiteral("UPDATE ViagemPoltronaEspecial SET Tipo = :Tipo, Quantidade = :Quantidade,"
                                         " VendaBilhete_Id = :VendaBilhete_Id WHERE Viagem_Id = :Viagem_Id"
                                         " AND BINARY Tipo = BINARY :Tipo"),
                          b)
                    == 0
                && KyScalar(c,
                            QStringLiteral("SELECT 1 FROM ViagemPoltronaEspecial WHERE Viagem_Id = :Viagem_Id"
                                           " AND BINARY Tipo = BINARY :Tipo"),
                            {{"Viagem_Id", v.Viagem_Id}, {"Tipo", q->FieldAt(1).AsString()}})
                       .isNull())
                KyExecSQL(c,
                          QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Viagem_Id, Tipo, Quantidade,"
                                         " VendaBilhete_Id) VALUES (:Viagem_Id, :Tipo, :Quantidade, :VendaBilhete_Id)"),
                          b);
        }
        // The numbers of the reservations that stayed are removed as well, so the next statement
        // can copy the full list without producing duplicates.
        KyExecSQL(c,
                  QStringLiteral("DELETE ViagemPoltronaEspecialNumero FROM ViagemPoltronaEspecialNumero"
                                 " JOIN ViagemPoltronaEspecial ON ViagemPoltronaEspecial.Id ="
                                 " ViagemPoltronaEspecialNumero.ViagemPoltronaEspecial_Id"
                                 " WHERE ViagemPoltronaEspecial.Viagem_Id = :Viagem_Id"),
                  {{"Viagem_Id", v.Viagem_Id}});
        // Depends on the reservations written in the loop, whose Ids it picks up through the join.
        // Here the types are matched in lower case, unlike the exact comparisons above.
        KyExecSQL(
            c,
            QStringLiteral("INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona,"
                           " Plataforma) SELECT ViagemPoltronaEspecial.Id, Numero.Poltrona, Numero.Plataforma"
                           " FROM ViagemPoltronaEspecial"
                           " JOIN HorarioPoltronaEspecial ON HorarioPoltronaEspecial.Horario_Id = :Horario_Id"
                           "  AND LOWER(HorarioPoltronaEspecial.Tipo) = LOWER(ViagemPoltronaEspecial.Tipo)"
                           " JOIN HorarioPoltronaEspecialNumero AS Numero ON Numero.HorarioPoltronaEspecial_Id ="
                           "  HorarioPoltronaEspecial.Id"
                           " WHERE ViagemPoltronaEspecial.Viagem_Id = :Viagem_Id"
                           " ORDER BY ViagemPoltronaEspecial.Id, Numero.HorarioPoltronaEspecial_Id, Numero.Poltrona"),
            vh);
    });
}

namespace {

// A dataset of the table restricted to one trip's rows, every written column audited.
void AbrirDaViagem(TKyZDataSet& ds, SqlConnection& c, const char* Parametro, int Valor)
{
    // The caller has to describe the metadata first, and Parametro has to be the name its filter
    // uses, since the dataset is opened right here. Callers that only append pass Nada with 0,
    // whose filter also asks for a null Id, so no existing row is loaded.
    ds.setConnection(&c);
    ds.setIdField(QStringLiteral("Id"));
    ds.Params().Add(QString::fromLatin1(Parametro));
    ds.ParamByName(Parametro).setAsInteger(Valor);
    ds.Tag = 1;
    ds.Open();
}

// For columns that are written on insert and on change and recorded in the history. Key columns
// don't get it; they are described as read-only.
const TKyMetaFieldFlags kAuditado = ffInsert | ffModify | ffHistory;

} // namespace

// The dataset form of AtualizarRestricao_V2: the same comparison by key, but each deletion, change
// and insertion goes through the dataset and its audit.
void TAtualizarViagem::AtualizarRestricao()
{
    SqlConnection& c = conexao();
    TKyFusoHorarioSecc fuso;
    fuso.setConnection(&c);
    executar(PerguntaRestricao, true, [&](const TViagemSel& v) {
        // Set before the loop that calls FimRestricao, which needs the time zone of this trip's
        // place and not that of the trip before.
        fuso.setSecc_Id(v.SeccRef_Id);
        const std::vector<TRestricao> doHorario = RestricoesHorario(c, v);
        TKyZDataSet ds;
        // clang-format off
        ds.Metadata().Describe(
            {.TableName = "ViagemRestricao", .Filter = "ViagemRestricao.Viagem_Id = :Viagem_Id",
             .Order = "ViagemRestricao.Id"},
            {
                {.FieldName = "Id", .Origin = "ViagemRestricao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
                {.FieldName = "Viagem_Id", .Origin = "ViagemRestricao.Viagem_Id", .DataType = ftInteger,
                 .Flags = kAuditado},
                {.FieldName = "Origem_Id", .Origin = "ViagemRestricao.Seccionamento_Id_Inicial", .DataType = ftInteger,
                 .Flags = kAuditado},
                {.FieldName = "TipoInicial", .Origin = "ViagemRestricao.TipoInicial", .Flags = kAuditado},
                {.FieldName = "Destino_Id", .Origin = "ViagemRestricao.Seccionamento_Id_Final", .DataType = ftInteger,
                 .Flags = kAuditado},
                {.FieldName = "TipoFinal", .Origin = "ViagemRestricao.TipoFinal", .Flags = kAuditado},
                {.FieldName = "Tipo", .Origin = "ViagemRestricao.Tipo", .Flags = kAuditado | ffRequired},
                {.FieldName = "DataFinal", .Origin = "ViagemRestricao.DataFinal", .DataType = ftDate,
                 .Flags = kAuditado},
                {.FieldName = "HoraFinal", .Origin = "ViagemRestricao.HoraFinal", .DataType = ftTime,
                 .Flags = kAuditado},
                {.FieldName = "Ativa", .Origin = "ViagemRestricao.Ativa", .DataType = ftInteger, .Flags = kAuditado},
                {.FieldName = "BloquearConexao", .Origin = "ViagemRestricao.BloquearConexao", .DataType = ftInteger,
                 .Flags = kAuditado},
                {.FieldName = "BloquearAproveitamento", .Origin = "ViagemRestricao.BloquearAproveitamento",
                 .DataType = ftInteger, .Flags = kAuditado},
            });
        // clang-format on
        AbrirDaViagem(ds, c, "Viagem_Id", v.Viagem_Id);
        // Gives the key of the row the dataset stands on at the time of the call, so its result
        // changes with each move of the cursor. The members left empty are the same ones as in
        // AtualizarRestricao_V2.
        const auto chave = [&ds] {
            const auto f = [&ds](const char* n) { return ds.FieldByName(n).Value(); };
            return TRestricao{
                f("Origem_Id"), f("TipoInicial"), f("Destino_Id"), f("TipoFinal"), f("Tipo"), {}, {}, {}, {}}
                .Chave();
        };
        QSet<QString> chaves;
        for (const TRestricao& r : doHorario)
            chaves.insert(r.Chave());
        // The cursor is advanced only when a row is kept. After a Delete the following row takes
        // its place, and a Next would skip it unchecked.
        for (ds.First(); !ds.Eof();) {
            if (chaves.contains(chave()))
                ds.Next();
            else
                ds.Delete();
        }
        for (const TRestricao& r : doHorario) {
            // The key is computed and isn't a field of the dataset, so each search is a scan from
            // the first row. Rows appended in earlier rounds are part of the scan too.
            ds.First();
            while (!ds.Eof() && chave() != r.Chave())
                ds.Next();
            // Reaching the end means that no row has this key, so a new one is added; otherwise
            // the cursor is already on the row to edit.
            if (!ds.Eof()) {
                ds.Edit();
            } else {
                ds.Append();
            }
            // Calculated anew for existing rows too, so a changed duration in the schedule reaches
            // trips that already had the restriction.
            const std::optional<TDateTime> fim = FimRestricao(fuso, v, r.Duracao);
            const auto set = [&ds](const char* n, const Variant& valor) { ds.FieldByName(n).setValue(valor); };
            set("Viagem_Id", v.Viagem_Id);
            set("Origem_Id", r.Origem_Id);
            set("TipoInicial", r.TipoInicial);
            set("Destino_Id", r.Destino_Id);
            set("TipoFinal", r.TipoFinal);
            set("Tipo", r.Tipo);
            set("DataFinal", fim ? Variant(fim->datePart()) : Variant::null());
            set("HoraFinal", fim ? Variant(fim->timePart()) : Variant::null());
            set("Ativa", Inteiro(r.Ativa));
            set("BloquearConexao", Inteiro(r.BloquearConexao));
            set("BloquearAproveitamento", Inteiro(r.BloquearAproveitamento));
            ds.Post();
        }
    });
}

// Keeps the beds that the trip and the schedule have in common, with their Ids, and changes only
// the difference. The stretches are always rebuilt, because they aren't compared one by one.
void TAtualizarViagem::AtualizarCamaMotorista()
{
    SqlConnection& c = conexao();
    executar(PerguntaCama, false, [&c](const TViagemSel& v) {
        // DISTINCT works on Id and seat together, so a seat entered twice in the schedule appears
        // twice in this list. The second pass then finds the bed with Locate and edits it, so no
        // double is added.
        QList<int> poltronas;
        auto q = KyOpenQuery(c,
                             QStringLiteral("SELECT DISTINCT Id, Poltrona FROM HorarioCamaMotorista"
                                            " WHERE Horario_Id = :Horario_Id ORDER BY Poltrona"),
                             {{"Horario_Id", v.Horario_Id}});
        for (q->First(); !q->Eof(); q->Next())
            poltronas << q->FieldAt(1).AsInteger();
        TKyZDataSet camas;
        // clang-format off
        camas.Metadata().Describe(
            {.TableName = "ViagemCamaMotorista", .Filter = "ViagemCamaMotorista.Viagem_Id = :Viagem_Id",
             .Order = "ViagemCamaMotorista.Poltrona"},
            {
                {.FieldName = "Id", .Origin = "ViagemCamaMotorista.Id", .DataType = ftInteger,
                 .Flags = ffKey | ffReadOnly},
                {.FieldName = "Viagem_Id", .Origin = "ViagemCamaMotorista.Viagem_Id", .DataType = ftInteger,
                 .Flags = kAuditado},
                {.FieldName = "Poltrona", .Origin = "ViagemCamaMotorista.Poltrona", .DataType = ftInteger,
                 .Flags = kAuditado},
            });
        // clang-format on
        AbrirDaViagem(camas, c, "Viagem_Id", v.Viagem_Id);
        // A bed that goes takes its stretches with it (the key cascades).
        for (camas.First(); !camas.Eof();) {
            // Beds are compared by seat number alone. As in AtualizarRestricao, the cursor moves
            // on only when the row is kept.
            if (poltronas.contains(camas.FieldByName("Poltrona").AsInteger()))
                camas.Next();
            else
                camas.Delete();
        }
        for (int poltrona : poltronas) {
            // For a bed that was kept, the values set below equal the stored ones; rows are really
            // added only for seats the trip lacked.
            if (camas.Locate(QStringLiteral("Poltrona"), Variant(poltrona)))
                camas.Edit();
            else
                camas.Append();
            camas.FieldByName("Viagem_Id").setAsInteger(v.Viagem_Id);
            camas.FieldByName("Poltrona").setAsInteger(poltrona);
            camas.Post();
        }
        // Deleting a bed cleared the stretches of that bed only. Those of the remaining beds have
        // to go here, or the appends below would double them.
        KyExecSQL(c,
                  QStringLiteral("DELETE ViagemCamaMotoristaTrecho FROM ViagemCamaMotoristaTrecho"
                                 " JOIN ViagemCamaMotorista ON ViagemCamaMotorista.Id ="
                                 " ViagemCamaMotoristaTrecho.ViagemCamaMotorista_Id"
                                 " WHERE ViagemCamaMotorista.Viagem_Id = :Viagem_Id"),
                  {{"Viagem_Id", v.Viagem_Id}});
        // Used only to append, so that each new stretch is audited. Its filter matches no row,
        // which spares loading the existing stretches of the table.
        TKyZDataSet trechos;
        // clang-format off
        trechos.Metadata().Describe(
            {.TableName = "ViagemCamaMotoristaTrecho", .Filter = "ViagemCamaMotoristaTrecho.Id IS NULL AND :Nada = 0"},
            {
                {.FieldName = "Id", .Origin = "ViagemCamaMotoristaTrecho.Id", .DataType = ftInteger,
                 .Flags = ffKey | ffReadOnly},
                {.FieldName = "ViagemCamaMotorista_Id", .Origin = "ViagemCamaMotoristaTrecho.ViagemCamaMotorista_Id",
                 .DataType = ftInteger, .Flags = kAuditado},
                {.FieldName = "Embarque_Id", .Origin = "ViagemCamaMotoristaTrecho.Embarque_Id", .DataType = ftInteger,
                 .Flags = kAuditado},
                {.FieldName = "Desembarque_Id", .Origin = "ViagemCamaMotoristaTrecho.Desembarque_Id",
                 .DataType = ftInteger, .Flags = kAuditado},
            });
        // clang-format on
        AbrirDaViagem(trechos, c, "Nada", 0);
        // Opened after the beds are posted, since it joins on them for the Id that each stretch
        // refers to. DISTINCT drops a stretch that two schedule entries of the same seat have in
        // common.
        auto t =
            KyOpenQuery(c,
                        QStringLiteral("SELECT DISTINCT ViagemCamaMotorista.Id, Trecho.Embarque_Id,"
                                       " Trecho.Desembarque_Id FROM ViagemCamaMotorista"
                                       " JOIN HorarioCamaMotorista ON HorarioCamaMotorista.Horario_Id = :Horario_Id"
                                       "  AND HorarioCamaMotorista.Poltrona = ViagemCamaMotorista.Poltrona"
                                       " JOIN HorarioCamaMotoristaTrecho AS Trecho"
                                       "  ON Trecho.HorarioCamaMotorista_Id = HorarioCamaMotorista.Id"
                                       " WHERE ViagemCamaMotorista.Viagem_Id = :Viagem_Id"
                                       " ORDER BY ViagemCamaMotorista.Poltrona"),
                        {{"Horario_Id", v.Horario_Id}, {"Viagem_Id", v.Viagem_Id}});
        for (t->First(); !t->Eof(); t->Next()) {
            trechos.Append();
            trechos.FieldByName("ViagemCamaMotorista_Id").setAsInteger(t->FieldAt(0).AsInteger());
            trechos.FieldByName("Embarque_Id").setAsInteger(t->FieldAt(1).AsInteger());
            trechos.FieldByName("Desembarque_Id").setAsInteger(t->FieldAt(2).AsInteger());
            trechos.Post();
        }
    });
}

// The dataset form of AtualizarPoltronaEspecial_V2. Reservations are matched by Tipo and kept in
// place where possible, and their seat numbers are cleared and appended again.
void TAtualizarViagem::AtualizarPoltronaEspecial()
{
    SqlConnection& c = conexao();
    executar(PerguntaEspecial, false, [&c](const TViagemSel& v) {
        // A copy of one schedule reservation, taken so that the list can be walked after the query
        // has been read. VendaBilhete_Id stays a variant because null has a meaning of its own
        // further down.
        struct TEspecial {
            QString Tipo;
            int Quantidade;
            Variant VendaBilhete_Id;
        };
        std::vector<TEspecial> doHorario;
        // The same types as in doHorario, held as a set for the deletion pass.
        QSet<QString> tipos;
        auto q = KyOpenQuery(c,
                             QStringLiteral("SELECT DISTINCT Id, Tipo, Quantidade, VendaBilhete_Id FROM"
                                            " HorarioPoltronaEspecial WHERE Horario_Id = :Horario_Id ORDER BY Id"),
                             {{"Horario_Id", v.Horario_Id}});
        for (q->First(); !q->Eof(); q->Next()) {
            doHorario.push_back({q->FieldAt(1).AsString(), q->FieldAt(2).AsInteger(), q->FieldAt(3).Value()});
            tipos.insert(q->FieldAt(1).AsString());
        }
        TKyZDataSet ds;
        // clang-format off
        ds.Metadata().Describe(
            {.TableName = "ViagemPoltronaEspecial", .Filter = "ViagemPoltronaEspecial.Viagem_Id = :Viagem_Id",
             .Order = "ViagemPoltronaEspecial.Id"},
            {
                {.FieldName = "Id", .Origin = "ViagemPoltronaEspecial.Id", .DataType = ftInteger,
                 .Flags = ffKey | ffReadOnly},
                {.FieldName = "Viagem_Id", .Origin = "ViagemPoltronaEspecial.Viagem_Id", .DataType = ftInteger,
                 .Flags = kAuditado},
                {.FieldName = "Tipo", .Origin = "ViagemPoltronaEspecial.Tipo", .Flags = kAuditado},
                {.FieldName = "Quantidade", .Origin = "ViagemPoltronaEspecial.Quantidade", .DataType = ftInteger,
                 .Flags = kAuditado},
                {.FieldName = "VendaBilhete_Id", .Origin = "ViagemPoltronaEspecial.VendaBilhete_Id",
                 .DataType = ftInteger, .Flags = kAuditado},
            });
        // clang-format on
        AbrirDaViagem(ds, c, "Viagem_Id", v.Viagem_Id);
        // A reservation that goes takes its seat numbers with it (the key cascades).
        for (ds.First(); !ds.Eof();) {
            // The comparison is exact: a trip's type written abc is deleted when the schedule has
            // ABC, and the loop below then adds ABC as a new reservation.
            if (tipos.contains(ds.FieldByName("Tipo").AsString()))
                ds.Next();
            else
                ds.Delete();
        }
        for (const TEspecial& e : doHorario) {
            // Searches from the first row for each type with the same exact comparison as the
            // deletion pass, so a reservation kept there is found here and edited instead of being
            // added again.
            ds.First();
            while (!ds.Eof() && ds.FieldByName("Tipo").AsString() != e.Tipo)
                ds.Next();
            if (!ds.Eof()) {
                ds.Edit();
            } else {
                ds.Append();
            }
            ds.FieldByName("Viagem_Id").setAsInteger(v.Viagem_Id);
            ds.FieldByName("Tipo").setAsString(e.Tipo);
            ds.FieldByName("Quantidade").setAsInteger(e.Quantidade);
            // The schedule without a sale configuration leaves the trip's own.
            if (!e.VendaBilhete_Id.isNullOrUnassigned())
                ds.FieldByName("VendaBilhete_Id").setValue(e.VendaBilhete_Id);
            ds.Post();
        }
        // Clears the numbers of the reservations that were kept; those of deleted ones are already
        // gone with their row.
        KyExecSQL(c,
                  QStringLiteral("DELETE ViagemPoltronaEspecialNumero FROM ViagemPoltronaEspecialNumero"
                                 " JOIN ViagemPoltronaEspecial ON ViagemPoltronaEspecial.Id ="
                                 " ViagemPoltronaEspecialNumero.ViagemPoltronaEspecial_Id"
                                 " WHERE ViagemPoltronaEspecial.Viagem_Id = :Viagem_Id"),
                  {{"Viagem_Id", v.Viagem_Id}});
        // Another append-only dataset, opened with no rows through the Nada parameter, so that
        // each seat number is written with its history.
        TKyZDataSet numeros;
        // clang-format off
        numeros.Metadata().Describe(
            {.TableName = "ViagemPoltronaEspecialNumero", .Filter = "ViagemPoltronaEspecialNumero.Id IS NULL AND :Nada = 0"},
            {
                {.FieldName = "Id", .Origin = "ViagemPoltronaEspecialNumero.Id", .DataType = ftInteger,
                 .Flags = ffKey | ffReadOnly},
                {.FieldName = "ViagemPoltronaEspecial_Id", .Origin = "ViagemPoltronaEspecialNumero.ViagemPoltronaEspecial_Id",
                 .DataType = ftInteger, .Flags = kAuditado},
                {.FieldName = "Poltrona", .Origin = "ViagemPoltronaEspecialNumero.Poltrona", .DataType = ftInteger,
                 .Flags = kAuditado},
            });
        // clang-format on
        AbrirDaViagem(numeros, c, "Nada", 0);
        // Runs after the reservations are posted, because the join supplies the Id of the trip's
        // reservation for each seat number of the schedule.
        auto n =
            KyOpenQuery(c,
                        QStringLiteral("SELECT ViagemPoltronaEspecial.Id, Numero.Poltrona FROM ViagemPoltronaEspecial"
                                       " JOIN HorarioPoltronaEspecial ON HorarioPoltronaEspecial.Horario_Id ="
                                       "  :Horario_Id AND LOWER(HorarioPoltronaEspecial.Tipo) ="
                                       "  LOWER(ViagemPoltronaEspecial.Tipo)"
                                       " JOIN HorarioPoltronaEspecialNumero AS Numero"
                                       "  ON Numero.HorarioPoltronaEspecial_Id = HorarioPoltronaEspecial.Id"
                                       " WHERE ViagemPoltronaEspecial.Viagem_Id = :Viagem_Id"
                                       " ORDER BY ViagemPoltronaEspecial.Id, Numero.HorarioPoltronaEspecial_Id,"
                                       " Numero.Poltrona"),
                        {{"Horario_Id", v.Horario_Id}, {"Viagem_Id", v.Viagem_Id}});
        // Each row of the query becomes one posted seat number, in order of reservation and seat.
        for (n->First(); !n->Eof(); n->Next()) {
            numeros.Append();
            numeros.FieldByName("ViagemPoltronaEspecial_Id").setAsInteger(n->FieldAt(0).AsInteger());
            numeros.FieldByName("Poltrona").setAsInteger(n->FieldAt(1).AsInteger());
            numeros.Post();
        }
    });
}
