/*
 * Unmarks one sold ticket together with the gratuity linked to it, writing a history text and an
 * update for each. Desmarcar runs the whole operation: it reads a TLida snapshot through Ler, puts
 * it through Verificar, asks for the reasons, then repeats reading and checks under lock before
 * Gravar writes. The answers of the first pass reach the second in one TRespostas, so the locked
 * pass only accepts or refuses and asks nothing. Carregar stands apart: it fills the query the
 * dialog shows, and Desmarcar takes nothing from it. The static checks need no loaded ticket.
 */
#include "DesmarcacaoPassagem.h"

#include "DataModule.h"
#include "Formats.h"
#include "HistoricoPassagem.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZQuery.h"
#include "ParametrosPassagem.h"
#include "SqlTransaction.h"
#include "uParametro.h"
#include "uRegistros.h"

namespace dialogosPassagem {

namespace {

const QString STurismo = QStringLiteral("Operação não disponível para esse tipo de modelo (viagem de turismo).");
const QString SReserva = QStringLiteral("Operação não disponível para esse tipo de modelo (reserva).");
const QString SEspecial =
    QStringLiteral("Não é possível desmarcar essa passagem pelo TS.\rPassagem do tipo BP-e, Voucher ou Contingência!");
const QString SSeccionamento = QStringLiteral("Não é possivel desmarcar esta passagem!");
const QString SNaoMarcada = QStringLiteral("A passagem informada não está marcada.");
const QString SCobrador = QStringLiteral("A passagem cobrador informada não poderá ser desmarcada.");
const QString SJaNaoEmbarcada = QStringLiteral("A passagem informada já está desmarcada como não embarcada.");
const QString SGratuidade =
    QStringLiteral("A passagem informada não pode ser desmarcada porque é uma gratuidade.\rPara realizar esta "
                   "operação desmarque a passagem a qual ela foi vinculada.");
const QString SVencida = QStringLiteral(
    "Desmarcação de passagem não permitida!\rA passagem %s emitida em %s encontra-se vencida.\rValidade de um ano.");
const QString SEmAbertoConfigurado =
    QStringLiteral("Essa passagem não pode ser desmarcada em aberto, pois foi configurado o embarque.");
const QString SEstadual =
    QStringLiteral("Não é permitido desmarcar ou transferir passagem estadual após o horário do embarque.");
// An opening only, like SLimite below: Verificar appends the advice when it refuses, or the
// question when the right is held.
const QString SRemarcada = QStringLiteral("Não é permitido desmarcar uma passagem que já tenha sido remarcada antes!");
const QString SLimite = QStringLiteral("Não é permitido desmarcar uma passagem que tenha configurado o embarque.");
const QString SNaoEmbarcadaApos =
    QStringLiteral("Não é permitido desmarcar uma passagem como não embarcada após o horário do embarque.");
const QString SNaoConfigurado = QStringLiteral(
    "Esta passagem não pode ser desmarcada como não embarcada!\r*** O embarque ainda não esta configurado.");
// A row that changed between the questions and the write: the user sees it again before anything
// is written.
const QString SAlterada = QStringLiteral("A passagem foi alterada por outra operação enquanto a desmarcação era "
                                         "confirmada.\rConfira os dados e desmarque-a novamente.");

// Both parts are taken as UTC so that comparing two wall-clock times is plain arithmetic; a local
// zone could shift an hour around a daylight saving change.
qint64 Ms(TDateTime t)
{
    return QDateTime(t.toQDate(), t.toQTime(), Qt::UTC).toMSecsSinceEpoch();
}

// a strictly later than b plus the minutes.
bool Depois(TDateTime a, TDateTime b, int Minutos = 0)
{
    // The minutes may be negative: with b at 14:00 and -30, 13:30 exactly is still false and one
    // millisecond later is true. The cast comes before the multiplication so that it is done in 64
    // bits.
    return Ms(a) > Ms(b) + qint64(Minutos) * 60000;
}

int Parametro(const char* Nome)
{
    return GetParametro().AsInteger(QString::fromLatin1(Nome));
}

// Whole years from the sale to the day, counted as an age is.
int Anos(const QDate& Venda, const QDate& Dia)
{
    int anos = Dia.year() - Venda.year();
    // Sold on 15/03/2023, a ticket has 0 years on 14/03/2024 and 1 on 15/03/2024, which Verificar
    // already takes as expired. A sale of 29/02/2024 reaches 1 on 01/03/2025.
    if (Dia.month() < Venda.month() || (Dia.month() == Venda.month() && Dia.day() < Venda.day()))
        --anos;
    return anos;
}

// Has no WHERE of its own: Ler appends the key and, when asked, the lock. Partida joins the trip's
// date and time and is null when either of them is.
const QString SLer = QStringLiteral(R"(
    SELECT P.Id, P.Codigo, P.Modelo, P.Serie, P.Bilhete, P.CodLin, P.Sentido, P.Saida, P.HorInic, P.Viagem,
           P.HorPart, TIMESTAMP(P.Viagem, P.HorPart) AS Partida, P.CodEmb, P.Tarifa, P.TipoBilh, P.Poltrona, P.Venda,
           P.SitBilh,
           EXISTS(SELECT 1 FROM VendaRemarcacao WHERE VendaRemarcacao.Mvdqa50_Id = P.Id) AS JaRemarcada,
           (SELECT L.UF_Id FROM Seccionamento AS S JOIN Localidade AS L ON L.Id = S.Localidade_Id
             WHERE S.Codigo = P.CodEmb) AS UFEmbarque_Id,
           (SELECT L.UF_Id FROM Seccionamento AS S JOIN Localidade AS L ON L.Id = S.Localidade_Id
             WHERE S.Codigo = P.Desemb) AS UFDesembarque_Id
      FROM RoDaz.MVDQA50 AS P
)");

} // namespace

// One ticket as it stood at one moment, detached from its query, so that Desmarcar can compare the
// two passes and Gravar can write the old values.
struct TDesmarcacaoPassagem::TLida {
    int Id = 0;
    TChavePassagem Chave;
    QString CodLin, Sentido, CodEmb, TipoBilh, Poltrona, SitBilh;
    QString Saida, HorInic, Viagem, HorPart; // the fields' texts
    bool TemViagem = false, TemPoltrona = false, JaRemarcada = false, Estadual = false;
    TDateTime Partida, Venda;
    Currency Tarifa;

    bool Gratuita() const { return Tarifa == Currency(); }
    // A paid ticket of type "11" does not count. The result decides two things that must agree:
    // whether Desmarcar asks for a reason and whether Gravar keeps the trip.
    bool IdosoGratuito() const { return TipoBilh == QStringLiteral("11") && Gratuita(); }
};

// One flag for each question of Verificar, set by a Yes in the first pass and only tested in the
// second.
struct TDesmarcacaoPassagem::TRespostas {
    bool Remarcada = false;
    bool Limite = false;
};

// Defaulted here because the header only declares TKyZReadOnlyQuery, and the unique_ptr needs the
// complete type to delete it.
TDesmarcacaoPassagem::TDesmarcacaoPassagem() = default;
TDesmarcacaoPassagem::~TDesmarcacaoPassagem() = default;
TDesmarcacaoPassagem::TDesmarcacaoPassagem(TDesmarcacaoPassagem&&) noexcept = default;
TDesmarcacaoPassagem& TDesmarcacaoPassagem::operator=(TDesmarcacaoPassagem&&) noexcept = default;

// The model is trimmed because the stored form is padded on the left to ten characters, as the
// LPAD in ReservaWeb shows.
void TDesmarcacaoPassagem::VerificarModelo(const QString& Modelo)
{
    const QString m = Modelo.trimmed();
    if (m.compare(QStringLiteral("TURISMO"), Qt::CaseInsensitive) == 0)
        RaiseError(STurismo);
    if (m.compare(QStringLiteral("Reserva"), Qt::CaseInsensitive) == 0)
        RaiseError(SReserva);
}

void TDesmarcacaoPassagem::VerificarModeloEspecial(const QString& Modelo)
{
    const QString m = Modelo.trimmed().toUpper();
    // Has to come before the prefix test, since "CONEXAO" also begins with "CON" and would be
    // refused by it.
    if (m == QStringLiteral("CONEXAO"))
        return;
    if (m.startsWith(QStringLiteral("BPE")) || m == QStringLiteral("VOUCHER") || m.startsWith(QStringLiteral("CON")))
        RaiseError(SEspecial);
}

bool TDesmarcacaoPassagem::ReservaWeb(const TChavePassagem& Chave)
{
    // The trimmed values are padded in SQL to the stored widths: company "12" is sought as "00012"
    // and number "345" as "0000000345". EXISTS yields 1 or 0 in a single row, so a ticket that
    // does not exist answers false.
    return KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT EXISTS(SELECT 1
                        FROM RoDaz.MVDQA50 AS P
                        JOIN AlpPassagemReserva AS R ON R.MVDQA50_Id = P.Id
                        JOIN AlpPassagem ON AlpPassagem.Id = R.AlpPassagem_Id
                        JOIN Alp ON Alp.Id = AlpPassagem.ALP_Id
                       WHERE P.Codigo = LPAD(:Codigo, 5, '0')
                         AND P.Modelo = LPAD(:Modelo, 10, ' ')
                         AND P.Serie = LPAD(:Serie, 5, ' ')
                         AND P.Bilhete = LPAD(:Bilhete, 10, '0')
                         AND Alp.Tipo = 'Internet') AS ReservaWEB)"),
                    {{"Codigo", Chave.Codigo.trimmed()},
                     {"Modelo", Chave.Modelo.trimmed()},
                     {"Serie", Chave.Serie.trimmed()},
                     {"Bilhete", Chave.Bilhete.trimmed()}})
               .toInt()
           == 1;
}

void TDesmarcacaoPassagem::VerificarSeccionamento(const QString& Seccionamento_Codigo)
{
    if (Seccionamento_Codigo.compare(QStringLiteral("1751"), Qt::CaseInsensitive) == 0)
        RaiseError(SSeccionamento);
}

// The new query replaces the shown one before the checks run, so after a refusal QPassagem holds
// the result just read, not the previous ticket. The left joins keep the ticket when a section or
// line is not registered.
void TDesmarcacaoPassagem::Carregar(const TChavePassagem& Chave, const TChavePassagem& Digitada, bool Cobrador)
{
    // The line's ends swap on a return ticket; a name not found shows as "?".
    m_passagem = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT P.Id, P.Modelo,
               CONCAT(IFNULL(P.CodAgExt, ''), ' - ', IFNULL(Agencia.Nome, '?')) AS Agencia,
               CONCAT(IFNULL(P.CodLin, ''), ' - ', IFNULL(IF(P.Sentido = '1', LO.Nome, LD.Nome), '?'), ' x ',
                      IFNULL(IF(P.Sentido = '1', LD.Nome, LO.Nome), '?')) AS Linha,
               P.Categ AS Categoria,
               CONCAT(IFNULL(P.CodOrig, ''), ' - ', IFNULL(O.Nome, '?')) AS Origem,
               CONCAT(IFNULL(P.CodDes, ''), ' - ', IFNULL(D.Nome, '?')) AS Destino,
               CONCAT(IFNULL(P.CodEmb, ''), ' - ', IFNULL(E.Nome, '?')) AS Embarque,
               CONCAT(IFNULL(P.Desemb, ''), ' - ', IFNULL(DE.Nome, '?')) AS Desembarque,
               P.Saida AS DataSaida, LEFT(CAST(P.HorInic AS CHAR), 5) AS HoraSaida,
               P.Viagem AS DataViagem, LEFT(CAST(P.HorPart AS CHAR), 5) AS HoraViagem,
               P.Poltrona, P.TipoBilh,
               P.NomePass AS Passageiro_Nome, P.Fone AS Passageiro_Telefone, P.NumDoc AS Passageiro_Identidade,
               P.OrgExp AS Passageiro_OrgaoExpedidor
          FROM RoDaz.MVDQA50 AS P
          LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = P.CodAgExt
          LEFT JOIN Linha ON Linha.Codigo = P.CodLin
          LEFT JOIN Seccionamento AS LO ON LO.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS LD ON LD.Id = Linha.SeccionamentoDestino_Id
          LEFT JOIN Seccionamento AS O ON O.Codigo = P.CodOrig
          LEFT JOIN Seccionamento AS D ON D.Codigo = P.CodDes
          LEFT JOIN Seccionamento AS E ON E.Codigo = P.CodEmb
          LEFT JOIN Seccionamento AS DE ON DE.Codigo = P.Desemb
         WHERE P.Codigo = :Codigo AND P.Modelo = :Modelo AND P.Serie = :Serie AND P.Bilhete = :Bilhete
           AND P.SitBilh = 'N')"),
                             Chave.Binds());
    // A ticket that exists in a situation other than "N" ends here too. The message shows the key
    // as typed, while the search used the stored form.
    if (m_passagem->IsEmpty())
        RaiseErrorFmt(SPassagemNaoEncontrada,
                      {Digitada.Codigo, Digitada.Modelo, Digitada.Serie, ChavePassagemBilhete(Digitada.Bilhete)});
    // Tested before the seat: an open ticket has lost both trip and seat, and the seat test would
    // report it as not boarded.
    if (m_passagem->FieldByName("DataViagem").IsNull())
        RaiseError(SNaoMarcada);
    const QString modelo = m_passagem->FieldByName("Modelo").AsString().trimmed();
    // Models 506 and 102 depend on the caller's right alone; the seat test below skips them, so a
    // missing seat does not refuse them.
    const bool cobrador = modelo == QStringLiteral("506") || modelo == QStringLiteral("102");
    if (cobrador && !Cobrador)
        RaiseError(SCobrador);
    if (!cobrador && m_passagem->FieldByName("Poltrona").IsNull())
        RaiseError(SJaNaoEmbarcada);
}

// Returns nullopt when the key has no row. With Travar the row stays locked until the transaction
// ends, so the caller must already have opened one.
std::optional<TDesmarcacaoPassagem::TLida> TDesmarcacaoPassagem::Ler(const TChavePassagem& Chave, bool Travar) const
{
    auto q = KyOpenQuery(DM->Connection,
                         SLer
                             + QStringLiteral(" WHERE P.Codigo = :Codigo AND P.Modelo = :Modelo AND P.Serie = :Serie"
                                              " AND P.Bilhete = :Bilhete")
                             + (Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                         Chave.Binds());
    if (q->IsEmpty())
        return std::nullopt;
    TLida p;
    p.Id = q->FieldByName("Id").AsInteger();
    p.Chave = {q->FieldByName("Codigo").AsString(), q->FieldByName("Modelo").AsString(),
               q->FieldByName("Serie").AsString(), q->FieldByName("Bilhete").AsString()};
    p.CodLin = q->FieldByName("CodLin").AsString();
    p.Sentido = q->FieldByName("Sentido").AsString();
    p.CodEmb = q->FieldByName("CodEmb").AsString();
    p.TipoBilh = q->FieldByName("TipoBilh").AsString();
    p.SitBilh = q->FieldByName("SitBilh").AsString();
    p.Poltrona = q->FieldByName("Poltrona").AsString();
    p.TemPoltrona = !q->FieldByName("Poltrona").IsNull();
    p.TemViagem = !q->FieldByName("Viagem").IsNull();
    // A null column gives an empty text instead of a formatted zero date, so Gravar can print
    // these fields as they are.
    const auto data = [&](const char* c) {
        const Field& f = q->FieldByName(c);
        return f.IsNull() ? QString() : DateToStr(f.AsDateTime());
    };
    const auto hora = [&](const char* c) {
        const Field& f = q->FieldByName(c);
        return f.IsNull() ? QString() : TimeToStr(f.AsDateTime());
    };
    p.Saida = data("Saida");
    p.HorInic = hora("HorInic");
    p.Viagem = data("Viagem");
    p.HorPart = hora("HorPart");
    // Has a meaning only when TemViagem is true; Verificar refuses a ticket without a trip before
    // it compares any time.
    p.Partida = q->FieldByName("Partida").AsDateTime();
    p.Venda = q->FieldByName("Venda").AsDateTime();
    p.Tarifa = q->FieldByName("Tarifa").AsCurrency();
    p.JaRemarcada = q->FieldByName("JaRemarcada").AsInteger() != 0;
    // Two missing states count as one.
    p.Estadual = q->FieldByName("UFEmbarque_Id").AsString() == q->FieldByName("UFDesembarque_Id").AsString();
    return p;
}

// The data module finds the link and fills in the four key values, which then go through the same
// reading as the principal. A link whose row is not found gives nullopt, just like no link at all.
std::optional<TDesmarcacaoPassagem::TLida> TDesmarcacaoPassagem::Vinculada(int Passagem_Id, bool Travar) const
{
    TImpresso vinculada;
    if (!DM->VerificarPassagemVinculada(vinculada, Passagem_Id))
        return std::nullopt;
    return Ler({vinculada.Empresa_Codigo, vinculada.Modelo_Codigo, vinculada.Serie_Codigo, vinculada.Bilhete_NumeroStr},
               Travar);
}

TDateTime TDesmarcacaoPassagem::AgoraEm(const QString& Seccionamento_Codigo) const
{
    return Agora ? Agora(Seccionamento_Codigo) : DM->Seccionamento_DataHora(Seccionamento_Codigo);
}

// A refusal leaves as an error and a No as EAbort, so a normal return means the ticket may be
// unmarked. Each pass measures its limits against one moment, the boarding section's clock. The
// linked ticket does not go through here; it follows the decision on its principal.
void TDesmarcacaoPassagem::Verificar(const TLida& P, const TPedidoDesmarcacao& Pedido, TRespostas& Respostas,
                                     bool Repetindo) const
{
    const TDireitosDesmarcacao& d = Pedido.Direitos;
    // A question the first pass asked is answered; one it did not ask means the row changed.
    const auto perguntar = [&](bool& respondida, const QString& texto) {
        // The clock alone can also bring up a new question. For an open request with the time
        // right and a limit at 13:30, a first pass at 13:29 asks nothing; a second at 13:31 finds
        // Limite false and stops with SAlterada.
        if (Repetindo) {
            if (!respondida)
                RaiseError(SAlterada);
            return;
        }
        // Reached in the first pass only, so a No leaves Desmarcar before a transaction is open.
        if (!(Perguntar ? Perguntar(texto) : WarningConfirmMsg(texto)))
            throw EAbort();
        respondida = true;
    };
    if (!P.TemViagem)
        RaiseError(SNaoMarcada);
    // A free ticket of type "08" cannot be the one requested; it is released through the ticket it
    // is linked to, by way of Vinculada.
    if (P.TipoBilh == QStringLiteral("08") && P.Gratuita())
        RaiseError(SGratuidade);
    const TDateTime agora = AgoraEm(P.CodEmb);
    if (!d.Vencida && Anos(P.Venda.toQDate(), agora.toQDate()) >= 1)
        RaiseErrorFmt(SVencida, {ChavePassagemBilhete(P.Chave.Bilhete), DateToStr(P.Venda)});
    // Negated so that the limit falls before the departure: a parameter of 30 and a trip at 14:00
    // put it at 13:30.
    const auto limiteEmbarque = [&] { return -Parametro("MaxAntDesmarcarPassagem"); };
    // From just after that limit an open request needs the right; a not-boarded one goes on to the
    // last block.
    if (Depois(agora, P.Partida, limiteEmbarque()) && !Pedido.NaoEmbarcada && !d.LimiteTempoExcedido)
        RaiseError(SEmAbertoConfigurado);
    // This limit counts after the departure and binds both kinds of request: with 60 minutes and a
    // trip at 14:00, the refusal starts just after 15:00.
    if (P.Estadual && !d.EstadualAposEmbarque
        && Depois(agora, P.Partida, Parametro("MaxDesmarcarTransferirPasEstAposHorEmb")))
        RaiseError(SEstadual);
    // Only an open request is concerned. Without the right it is refused; with it, the user still
    // has to agree.
    if (!Pedido.NaoEmbarcada && P.JaRemarcada) {
        if (!d.JaRemarcada)
            RaiseError(SRemarcada + QStringLiteral("\r\r*** Use a remarcação de passagem no Tramela PDV."));
        perguntar(Respostas.Remarcada,
                  SRemarcada + QStringLiteral("\rDeseja mesmo assim continuar a desmarcar esta passagem?"));
    }
    // Open requests without the right were refused above, so the inner refusal meets only
    // not-boarded ones. With 30 minutes before and 15 after a 14:00 trip, these pass after 13:30
    // and up to 14:15. The right replaces that upper bound with a question.
    if (Depois(agora, P.Partida, limiteEmbarque())) {
        if (d.LimiteTempoExcedido)
            perguntar(Respostas.Limite, SLimite
                                            + QStringLiteral("\r*** Use a remarcação de passagem no QBX Novo.\r\r"
                                                             "Deseja mesmo assim continuar a desmarcar esta "
                                                             "passagem\rsem a cobrança da taxa de remarcação?"));
        else if (Depois(agora, P.Partida, Parametro("MaxDesmarcarNaoEmbarcadaAposHorEmb")))
            RaiseError(SNaoEmbarcadaApos);
    } else if (Pedido.NaoEmbarcada) {
        // Before the limit a not-boarded request is refused even with the time right, while an
        // open one passes this block without a question.
        RaiseError(SNaoConfigurado);
    }
}

// Must be called inside the transaction of Desmarcar: the history and the update are two
// statements, and a failure between them must not leave one without the other.
void TDesmarcacaoPassagem::Gravar(const TLida& P, const TPedidoDesmarcacao& Pedido, const QString& Motivo,
                                  TDateTime Servidor) const
{
    const QString estado = Pedido.NaoEmbarcada ? QStringLiteral("(Não embarcada)") : QStringLiteral("(Em aberto)");
    QStringList linhas = THistoricoPassagem::DaSessao(QStringLiteral("Desmarcação ") + estado, Servidor)
                             .Texto()
                             .split(QStringLiteral("\r\n"));
    // Index 1 places the reason right after the first line of the session text. Tickets that
    // needed no reason arrive with an empty one and get no line.
    if (!Motivo.isEmpty())
        linhas.insert(1, THistoricoPassagem::Rotulo(QStringLiteral("Motivo")) + Motivo);
    linhas << QString() << QStringLiteral("DADOS ANTERIORES") << QString();
    const auto linha = [&](const char* rotulo, const QString& valor) {
        linhas << THistoricoPassagem::Rotulo(QString::fromUtf8(rotulo)) + valor;
    };
    linha("Linha", P.CodLin);
    // Any value other than "1", an empty one included, prints as Volta.
    linha("Sentido", P.Sentido == QStringLiteral("1") ? QStringLiteral("Ida") : QStringLiteral("Volta"));
    linha("Data saída", P.Saida);
    linha("Hora saída", P.HorInic);
    linha("Data viagem", P.Viagem);
    linha("Hora viagem", P.HorPart);
    linha("Poltrona", P.Poltrona);
    DM->GravarHistoricoPassagem(P.Id, linhas.join(QStringLiteral("\r\n")));
    // Not boarded, or an elderly full gratuity, keeps its trip; any other open ticket loses it too.
    const bool soPoltrona = Pedido.NaoEmbarcada || P.IdosoGratuito();
    // CodLin, Sentido and CodEmb are not in the longer list, so an open ticket keeps its line
    // code, direction and boarding section.
    KyExecSQL(DM->Connection,
              soPoltrona ? QStringLiteral("UPDATE RoDaz.MVDQA50 SET Poltrona = NULL WHERE Id = :Id")
                         : QStringLiteral("UPDATE RoDaz.MVDQA50 SET Empresa = NULL, Saida = NULL, HorInic = NULL,"
                                          " Linha = NULL, Viagem = NULL, HorPart = NULL, Poltrona = NULL"
                                          " WHERE Id = :Id"),
              {{"Id", P.Id}});
}

// Returns normally only after the commit; a refusal, a cancelled box or a changed row leaves by
// exception with nothing committed.
void TDesmarcacaoPassagem::Desmarcar(const TPedidoDesmarcacao& Pedido)
{
    const TChavePassagem chave =
        TChavePassagem::De(Pedido.Chave.Codigo, Pedido.Chave.Modelo, Pedido.Chave.Serie, Pedido.Chave.Bilhete);
    const auto naoEncontrada = [&] {
        RaiseErrorFmt(SPassagemNaoEncontrada,
                      {Pedido.Digitada.Codigo, Pedido.Digitada.Modelo, Pedido.Digitada.Serie, chave.Bilhete});
    };
    // Gives an empty text at once for a ticket that needs no reason. A dismissed dialog cancels
    // the whole unmarking, even when the reason was for the linked ticket.
    const auto pedirMotivo = [&](const TLida& p) -> QString {
        if (!p.IdosoGratuito())
            return QString();
        std::optional<QString> motivo;
        if (Motivo) {
            motivo = Motivo();
        } else {
            TKyEditDlg dlg;
            dlg.setTitle(QStringLiteral("Desmarcando passagem idoso 100%"));
            dlg.setCaption(QStringLiteral("Motivo"));
            dlg.setMaxLength(50);
            dlg.setRequired(true);
            dlg.setEditWidth(300);
            if (dlg.Execute())
                motivo = dlg.Value().trimmed();
        }
        if (!motivo)
            throw EAbort();
        // Applies the trim and the limit of 50 again for a reason from the Motivo function, which
        // does not pass through the dialog's settings.
        return motivo->trimmed().left(50);
    };

    // The first pass: every question and reason, with no row locked.
    TRespostas respostas;
    const std::optional<TLida> principal = Ler(chave, false);
    if (!principal)
        naoEncontrada();
    Verificar(*principal, Pedido, respostas, false);
    const std::optional<TLida> vinculada = Vinculada(principal->Id, false);
    const QString motivoPrincipal = pedirMotivo(*principal);
    // The linked ticket gets a reason of its own, so two dialogs may follow one another.
    const QString motivoVinculada = vinculada ? pedirMotivo(*vinculada) : QString();

    // The second: the rows locked and checked again as they are now.
    SqlTransaction tx(DM->Connection);
    // The principal's row is locked before the linked one; keep this order, because two operations
    // locking the same pair in opposite orders could block each other.
    const std::optional<TLida> atual = Ler(chave, true);
    if (!atual)
        naoEncontrada();
    Verificar(*atual, Pedido, respostas, true);
    const std::optional<TLida> vinculadaAtual = Vinculada(atual->Id, true);
    // The reasons were given for the first snapshots. If a fare of 0 became 50 meanwhile, the
    // reason no longer fits and the trip would no longer be kept; a gratuity linked meanwhile
    // would be unmarked unannounced. The presence test comes first, which makes the later
    // dereferences of vinculadaAtual valid.
    if (vinculadaAtual.has_value() != vinculada.has_value() || (vinculada && vinculada->Id != vinculadaAtual->Id)
        || atual->IdosoGratuito() != principal->IdosoGratuito()
        || (vinculada && vinculadaAtual->IdosoGratuito() != vinculada->IdosoGratuito()))
        RaiseError(SAlterada);
    // Read once from the database, so both histories carry the same moment whatever the
    // workstation's clock says.
    const TDateTime servidor = KyScalar(DM->Connection, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    Gravar(*atual, Pedido, motivoPrincipal, servidor);
    // The same request applies to the linked ticket, but its own fare and type still decide in
    // Gravar whether an open one keeps its trip.
    if (vinculadaAtual)
        Gravar(*vinculadaAtual, Pedido, motivoVinculada, servidor);
    tx.commit();
}

} // namespace dialogosPassagem
