/*
 * Decides whether a departure's seat may be marked for the ticket being confirmed, raising an
 * error at the first rule that refuses. ConsHorarioMarcarPoltrona hands the marking to a
 * short-lived Marcacao, whose Executar runs the checks in a fixed order: block, states, delay,
 * company and partial elderly first, then the military, the gratuity or the ordinary-seat rules.
 * Database reads stay in that object's optional members, so an early refusal spares the later
 * ones. The counts in g and the time in agora are filled midway through Executar, and the rules
 * after that point depend on them. VerificarPoltronaIdentificada keeps no state and can also be
 * called alone for a given seat.
 */
#include "RegrasMarcacao.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyFusoHorarioTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "PassagemLegado.h"
#include "uParametro.h"

#include <QAction>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace regrasMarcacao {
namespace {

const QString SUFNaoPermitida = QStringLiteral("%s não é uma UF permitida para este tipo de operação.");
const QString SCategoriaNaoPermitida = QStringLiteral("Categoria não permitida para este tipo de operação.");
const QString SEstudanteTrechoFederal =
    QStringLiteral("Não é permitido marcar estudante parcial ( 50% ) em trecho federal!");
const QString SEstudanteSemJovem = QStringLiteral("Atendimento estudante parcial não disponível!\rNão existem "
                                                  "poltronas especiais (Jovem) disponíveis para essa viagem.");
const QString SAtraso = QStringLiteral("Usuário sem permissão para marcar passagem com atraso.");
const QString SEmpresaDiferente = QStringLiteral("Não é permitido confirmar passagem de empresa diferente do horário.");
const QString SIdosoExecutivo = QStringLiteral("Não é possível confirmar passagem idoso em carro executivo");
const QString SIdosoParcialRondonia = QStringLiteral(
    "Esta passagem só poderá ser confirmada 1 horas antes do início do embarque.\r\rMarcação liberada a partir de %s.");
const QString SSemPoltronaEspecial = QStringLiteral("Não existem poltronas especiais disponíveis para este horário.");
const QString SCotaEsgotada =
    QStringLiteral("Já foram marcadas todas poltronas especiais disponíveis para este horário.");
const QString SForaDoPrazo = QStringLiteral("Passagem gratuita!\r\rO atendimento a este tipo de passagem não está mais "
                                            "disponível.\r*** A disponibilidade para este horário era até %s.");
// Takes the start of the window first and its end second.
const QString SAntesDoPrazo =
    QStringLiteral("Passagem gratuita! Esta passagem só poderá ser confirmada\rno período entre %s até %s.");
const QString SPerguntaJovemParcial =
    QStringLiteral("Poltronas gratuitas já atendidas!\r\rDeseja atender este cliente com 50%?");
const QString SSomenteEspeciais =
    QStringLiteral("As poltronas livres para este horário estão disponíveis somente para poltronas especiais.");
const QString SPoltronaIdentificada = QStringLiteral(
    "A poltrona %d não está disponível para esta operação.\rMarque primeiramente todas as poltronas obrigatórias.");

// The promotional window: from a year to three hours before the start of the trip.
constexpr int MinAntAcaoPromocional = 180;
// In minutes, like the parameters they replace for a promotional ticket: 365 days of 1440 minutes
// make 525600, and 3 hours make 180.
constexpr int MaxAntAcaoPromocional = 525600;

// Moments compared as whole milliseconds: two readings of the same moment may differ in the last
// bit of their day fraction, which must not decide an edge of a window.
qint64 Ms(TDateTime t)
{
    // Both sides are labelled UTC so that no daylight-saving change can shift one of them. The
    // number serves for comparison only; it is not the real instant of the local time.
    return QDateTime(t.toQDate(), t.toQTime(), Qt::UTC).toMSecsSinceEpoch();
}

// Strict, so equal moments are not "before" each other: a window tested with it still accepts a
// ticket at its exact first and last moment.
bool Antes(TDateTime a, TDateTime b)
{
    return Ms(a) < Ms(b);
}

// The parameters the rules may read (minutes, or seats for the quotas), for the session's section.
const QStringList SParametrosRegras = {
    QStringLiteral("MaxAtrasoConfirmarPassagem"),
    QStringLiteral("MinAntConfPasIdosoParcialEmRondonia"),
    QStringLiteral("QtdPoltronaEspecialMilitar_RO"),
    QStringLiteral("QtdPoltronaEspecialMilitar_AM"),
    QStringLiteral("MinAntConfPasMilitar_RO"),
    QStringLiteral("MinAntConfPasMilitar_AM"),
    QStringLiteral("MinAntConfPasJovem"),
    QStringLiteral("MaxAntConfPasJovem"),
    QStringLiteral("MinAntConfPasIdosoDeficiente"),
    QStringLiteral("MaxAntConfPasIdosoDeficiente"),
    QStringLiteral("MaxPasJovemParcial"),
    QStringLiteral("BloqueioInternacionalPorLinha"),
    QStringLiteral("BloqueioInternacionalPorAgencia"),
};

// The seat numbers of a list of identified seats, whatever separates them ("05\n12", "05, 12").
QList<int> Poltronas(const QString& lista)
{
    // Runs of digits are converted to numbers, so "05" matches seat 5. An empty list gives no
    // seats.
    static const QRegularExpression numero(QStringLiteral("\\d+"));
    QList<int> r;
    for (auto it = numero.globalMatch(lista); it.hasNext();)
        r << it.next().captured().toInt();
    return r;
}

// The valid marked tickets of the promotional ticket type on the departure. A ticket type with
// several sale configurations counts each ticket once.
int QtdPassagensAcaoPromocional(const TMarcacaoPoltrona& d, const QString& TipoBilhete)
{
    // The binds that identify the departure are the ones the gratuity counts use, so both counts
    // look at the same trip; only the ticket type is added here.
    SqlBinds binds = passagemLegado::GratuidadesPartidaBinds(d.Linha_Codigo, d.Sentido, d.DataHoraSaida);
    binds.push_back({"VendaBilhete_TipoBilhete", TipoBilhete});
    return KyScalar(DM->Connection,
                    QStringLiteral(R"(
        SELECT COUNT(*)
          FROM RoDaz.MVDQA50 AS Passagem
         WHERE Passagem.CodLin = :CodLin
           AND Passagem.Sentido = :Sentido
           AND Passagem.Saida = :Saida
           AND Passagem.HorInic = :HorInic
           AND Passagem.TipoBilh = :VendaBilhete_TipoBilhete
           AND )") + passagemLegado::SqlPassagemMarcada(QStringLiteral("Passagem"))
                        + QStringLiteral(R"(
           AND EXISTS(SELECT 1
                        FROM TipoBilhete
                        JOIN VendaBilhete ON VendaBilhete.TipoBilhete_Id = TipoBilhete.Id
                       WHERE TipoBilhete.Codigo = Passagem.TipoBilh))"),
                    binds)
        .toInt();
}

// The gratuity counts of the departure, read from its gratuity rows only: on a full departure the
// ordinary tickets are passed over before any count is evaluated (about a quarter of its time).
QString SqlGratuidades()
{
    // The condition is appended as text, so the shared statement must end inside its WHERE clause.
    // A count that comes to depend on another ticket type needs that type in this list too,
    // otherwise its rows are filtered out and the count misses them.
    return passagemLegado::SqlGratuidadesPartida()
           + QStringLiteral(" AND Passagem.TipoBilh IN ('06', '10', '11', '16', '18', '26')");
}

// Serves both statements: the plain one and the one of LerGratuidadesEAgora, which passes the same
// columns on through Contagens.*.
passagemLegado::TGratuidades LerGratuidades(const TKyZReadOnlyQuery& q)
{
    passagemLegado::TGratuidades g;
    g.Deficiente = q.FieldByName("QtdDeficiente").AsInteger();
    g.Jovem = q.FieldByName("QtdJovem").AsInteger();
    g.JovemParcial = q.FieldByName("QtdJovemParcial").AsInteger();
    g.Idoso = q.FieldByName("QtdIdoso").AsInteger();
    g.IdosoParcial = q.FieldByName("QtdIdosoParcial").AsInteger();
    g.Militar = q.FieldByName("QtdMilitar").AsInteger();
    g.EstudanteParcial = q.FieldByName("QtdEstudanteParcial").AsInteger();
    return g;
}

// Used when the counts did not come with the boarding time, which happens on a trip without
// special seats that only has a promotional quota.
passagemLegado::TGratuidades Gratuidades(const TMarcacaoPoltrona& d)
{
    const auto q = KyOpenQuery(DM->Connection, SqlGratuidades(),
                               passagemLegado::GratuidadesPartidaBinds(d.Linha_Codigo, d.Sentido, d.DataHoraSaida));
    return LerGratuidades(*q);
}

// One marking's reads, each taken once and only when a rule needs it.
class Marcacao {
public:
    // Keeps references, not copies: the marking and the screen's state must outlive this object.
    Marcacao(const TMarcacaoPoltrona& dados, const TEstadoConfirmacao& estado) : d(dados), e(estado) {}

    TMarcacaoPoltronaResultado Executar();

private:
    // The state of the session's own section, which is not necessarily the screen's agency
    // (e.Agencia_Codigo). The optional tells "not read yet" from an empty answer, so an empty
    // state is not read again.
    const QString& UFSeccionamento()
    {
        if (!m_ufSecc)
            m_ufSecc = DM->SeccionamentoUF(GetSession().GetAsString("Seccionamento_Codigo"));
        return *m_ufSecc;
    }
    const QString& UFEmbarque()
    {
        if (!m_ufEmbarque)
            m_ufEmbarque = DM->SeccionamentoUF(d.Embarque_Codigo);
        return *m_ufEmbarque;
    }
    const QString& UFDesembarque()
    {
        if (!m_ufDesembarque)
            m_ufDesembarque = DM->SeccionamentoUF(d.Desembarque_Codigo);
        return *m_ufDesembarque;
    }
    // All of them in one statement, the first time one is needed.
    const TParametrosLidos& Parametros()
    {
        // Only the names in SParametrosRegras are requested, so a rule that needs another
        // parameter must add its name there. Executar passes the whole set to its first check, so
        // the read happens at the start of a marking.
        if (!m_parametros)
            m_parametros = GetParametro().Ler(SParametrosRegras);
        return *m_parametros;
    }
    int Parametro(const char* nome) { return Parametros().AsInteger(QString::fromLatin1(nome)); }
    // A section's local time, read once per marking (the boarding section is often the agency).
    TDateTime Agora(const QString& secao)
    {
        // Keeping the first reading also makes the rules for one section compare against the same
        // moment, even if the clock moves on between them.
        auto it = m_agora.find(secao);
        if (it == m_agora.end())
            it = m_agora.insert(secao, DM->Seccionamento_DataHora(secao));
        return *it;
    }
    // A trip with special seats, or a military ticket, has its counts read: the first local time
    // the rules ask for comes with them, the agency's too, in one statement.
    TDateTime AgoraEmbarque()
    {
        // The combined read stores the boarding time in m_agora, so the Agora call below finds it
        // and sends no statement of its own.
        if (!m_agora.contains(d.Embarque_Codigo) && ContagensLidas())
            LerGratuidadesEAgora();
        return Agora(d.Embarque_Codigo);
    }
    // Must stay in step with the early exit in Executar: whenever this is true, Executar goes on
    // to use the counts. If it were true for a trip that leaves early, the counts would be read
    // for nothing.
    bool ContagensLidas() const
    {
        return d.PoltronaEspecialIdoso > 0 || d.PoltronaEspecialJovem > 0 || d.PoltronaEspecialDeficiente > 0
               || e.Militar();
    }
    void LerGratuidadesEAgora();
    int QtdPoltronaAcaoPromocional()
    {
        // Executar may ask for this quota and VerificarGratuidade asks again, up to twice; the
        // kept value makes that one read.
        if (!m_qtdAcaoPromocional)
            m_qtdAcaoPromocional = DM->QtdPoltronaEspecial_AcaoPromocional(
                d.Viagem_Id, e.Agencia_Codigo, e.VendaBilhete_TipoBilhete, d.DataHoraViagem.datePart());
        return *m_qtdAcaoPromocional;
    }

    void VerificarUF();
    void VerificarEmpresaImpresso();
    void VerificarIdosoParcial();
    void VerificarMilitar();
    TMarcacaoPoltronaResultado VerificarGratuidade();
    void VerificarPoltronasEspeciaisLivres();

    const TMarcacaoPoltrona& d;
    const TEstadoConfirmacao& e;
    // Set by Executar just before the military, gratuity and free-seat rules; the rules that run
    // earlier must not use it.
    passagemLegado::TGratuidades g;
    TDateTime agora; // at the screen's agency, once the counts are read
    std::optional<QString> m_ufSecc, m_ufEmbarque, m_ufDesembarque;
    QHash<QString, TDateTime> m_agora;
    std::optional<TParametrosLidos> m_parametros;
    std::optional<int> m_qtdAcaoPromocional;
    // Counts that arrived with the boarding time, held until Executar copies them to g. Empty
    // means that Executar still has to read them.
    std::optional<passagemLegado::TGratuidades> m_gratuidades;
};

void Marcacao::LerGratuidadesEAgora()
{
    // When the agency is the boarding section, the second time is selected as NULL and not stored,
    // because the single entry in m_agora serves both. The bind is left out too, as that text has
    // no :Agencia.
    const bool agencia = e.Agencia_Codigo != d.Embarque_Codigo;
    SqlBinds binds = passagemLegado::GratuidadesPartidaBinds(d.Linha_Codigo, d.Sentido, d.DataHoraSaida);
    binds.push_back({"Embarque", d.Embarque_Codigo});
    if (agencia)
        binds.push_back({"Agencia", e.Agencia_Codigo});
    // Two texts, made once: with the agency's time and without it.
    static const auto texto = [](bool comAgencia) {
        // %1 receives the name of a bind, not a value; the codes themselves travel in binds. Both
        // times derive from the server's CURRENT_TIMESTAMP, not from this computer's clock.
        const QString agora =
            QStringLiteral("Func_HoraLocalSecc((SELECT Id FROM Seccionamento WHERE Codigo = %1), CURRENT_TIMESTAMP)");
        return QStringLiteral("SELECT ") + agora.arg(QStringLiteral(":Embarque"))
               + QStringLiteral(" AS AgoraEmbarque, ")
               + (comAgencia ? agora.arg(QStringLiteral(":Agencia")) : QStringLiteral("NULL"))
               + QStringLiteral(" AS AgoraAgencia, Contagens.* FROM (") + SqlGratuidades()
               + QStringLiteral(") AS Contagens");
    };
    static const QString comAgencia = texto(true), semAgencia = texto(false);
    const auto q = KyOpenQuery(DM->Connection, agencia ? comAgencia : semAgencia, binds);
    m_gratuidades = LerGratuidades(*q);
    m_agora.insert(d.Embarque_Codigo, q->FieldByName("AgoraEmbarque").AsDateTime());
    if (agencia)
        m_agora.insert(e.Agencia_Codigo, q->FieldByName("AgoraAgencia").AsDateTime());
}

// Two independent rules. Partial student and military tickets are tied to the state of the
// session's section, while a contract that names only states is checked for whatever ticket kind
// is being confirmed.
void Marcacao::VerificarUF()
{
    if (e.EstudanteParcial() || e.Militar()) {
        // Boarding and alighting must both lie in the section's state. With a section in RO, a
        // trip from RO to AM is refused and the message names AM. The pointers stay valid because
        // the cached states are not reassigned once read.
        for (const QString* uf : {&UFEmbarque(), &UFDesembarque()})
            if (*uf != UFSeccionamento())
                RaiseErrorFmt(SUFNaoPermitida, {*uf});
        if (e.Militar()) {
            DM->VerificarEstadoAtendimentoMilitar();
            if (!StrInArray(d.Categoria_Codigo.trimmed(),
                            {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("06")}))
                RaiseError(SCategoriaNaoPermitida);
        }
        if (e.EstudanteParcial()) {
            DM->VerificarEstadoAtendimentoEstudanteParcial();
            if (UFEmbarque() != UFDesembarque())
                RaiseError(SEstudanteTrechoFederal);
            // A partial student takes a place meant for Jovem seats, so a trip without them
            // refuses here. Executar relies on this: its early exit does not test for partial
            // students.
            if (d.PoltronaEspecialJovem <= 0)
                RaiseError(SEstudanteSemJovem);
        }
    }
    // A contract of states only: it names no origin or destination stop.
    const TContrato& contrato = e.Contrato;
    // The codes are trimmed because a blank-filled stop counts as no stop. The refusal names the
    // trip's state, not the one the contract requires.
    if (contrato.Id > 0 && contrato.Origem_Codigo.trimmed().isEmpty() && contrato.Destino_Codigo.trimmed().isEmpty()) {
        if (UFEmbarque() != contrato.UF_Origem)
            RaiseErrorFmt(SUFNaoPermitida, {UFEmbarque()});
        if (UFDesembarque() != contrato.UF_Destino)
            RaiseErrorFmt(SUFNaoPermitida, {UFDesembarque()});
    }
}

// Applies only to the confirmation kind and outside connections. Company codes are compared
// trimmed, so padding does not make two equal codes differ.
void Marcacao::VerificarEmpresaImpresso()
{
    if (e.ConfirmarTipo != ctConfirmacao || d.Conexao_Id > 0
        || d.Empresa_Codigo.trimmed() == e.Empresa_Codigo.trimmed())
        return;
    // Forms of the partner and connection models, the AFP series and courtesies serve any company.
    const QString modelo = e.Modelo.trimmed();
    if (TextInArray(modelo, {QStringLiteral("COLATINA"), QStringLiteral("80"), QStringLiteral("050"),
                             QStringLiteral("50"), QStringLiteral("042"), QStringLiteral("CONEXAO")})
        || TextEquals(e.Serie.trimmed(), QStringLiteral("AFP"))
        || TextEquals(e.Impresso.SubTipo.trimmed(), QStringLiteral("Cortesia")))
        return;
    RaiseError(SEmpresaDiferente);
}

void Marcacao::VerificarIdosoParcial()
{
    if (!e.IdosoParcial())
        return;
    if (DM->CategoriaNaoPermitidaIdosoParcial(d.Categoria_Codigo))
        RaiseError(SIdosoExecutivo);
    // The state of boarding alone is not enough: a trip that leaves RO for another state does not
    // pass the in-state test and has no opening time.
    if (DM->VerificaTrechoEstadual(d.Embarque_Codigo, d.Desembarque_Codigo) && UFEmbarque() == QLatin1String("RO")) {
        // Counted back from DataHoraViagem, while the military and gratuity windows count back
        // from DataHoraInicial. With a parameter of 60 and a trip at 14:00 the opening is 13:00:
        // 12:59 is refused and 13:00 accepted, by the clock of the boarding section.
        const TDateTime abertura = SomarMinutos(d.DataHoraViagem, -Parametro("MinAntConfPasIdosoParcialEmRondonia"));
        if (Antes(AgoraEmbarque(), abertura))
            RaiseErrorFmt(SIdosoParcialRondonia, {DateTimeToStr(abertura)});
    }
}

void Marcacao::VerificarMilitar()
{
    // The section's state picks the quota and the lead time. Any other state keeps a quota of 0,
    // which the next test refuses even with no military ticket marked (0 + 0 >= 0).
    int cota = 0;
    int antecedencia = 0;
    if (UFSeccionamento() == QLatin1String("RO")) {
        cota = Parametro("QtdPoltronaEspecialMilitar_RO");
        antecedencia = Parametro("MinAntConfPasMilitar_RO");
    } else if (UFSeccionamento() == QLatin1String("AM")) {
        cota = Parametro("QtdPoltronaEspecialMilitar_AM");
        antecedencia = Parametro("MinAntConfPasMilitar_AM");
    }
    // New markings count on top of the tickets found in the database. With a quota of 2 and one
    // ticket marked, the first new seat passes (1 + 0 < 2) and the next is refused (1 + 1 >= 2).
    if (g.Militar + d.MarcacoesNovas >= cota)
        RaiseError(SCotaEsgotada);
    // Placed after the quota, so this permission lifts the time limit only.
    if (DM->ActionList.Permitido(QStringLiteral("actMarcarPassagemMilitarForaPrazo")))
        return;
    // There is only a closing time, no earliest one. With 180 minutes and a start at 20:00,
    // marking is accepted up to and including 17:00 at the agency.
    const TDateTime limite = SomarMinutos(d.DataHoraInicial, -antecedencia);
    if (Antes(limite, agora))
        RaiseErrorFmt(SForaDoPrazo, {DateTimeToStr(limite)});
}

// Checks the quota of the ticket's kind, then the time window, then the identified seats. The
// result differs from the default only when the operator agreed to turn a free Jovem ticket into
// one at 50%.
TMarcacaoPoltronaResultado Marcacao::VerificarGratuidade()
{
    TMarcacaoPoltronaResultado r;
    if (e.Jovem()) {
        if (d.PoltronaEspecialJovem <= 0)
            RaiseError(SSemPoltronaEspecial);
        // With the free Jovem seats used up the ticket is not refused at once: it may still go at
        // half fare, within a second quota that partial Jovem and partial student tickets share.
        if (g.Jovem + d.MarcacoesNovas >= d.PoltronaEspecialJovem) {
            if (g.JovemParcial + g.EstudanteParcial + d.MarcacoesNovas >= Parametro("MaxPasJovemParcial"))
                RaiseError(SCotaEsgotada);
            // Declining ends the marking with EAbort instead of an error message.
            if (!ConfirmMsg(SPerguntaJovemParcial))
                throw EAbort();
            // The operator agrees before the window and the identified seats are checked, so the
            // marking can still be refused afterwards. The flag reaches the caller only when those
            // checks pass.
            r.JovemParcial = true;
        }
    }
    // Same shared quota as the half-fare Jovem above: with a maximum of 2, one partial Jovem and
    // one partial student ticket already fill it.
    if (e.EstudanteParcial()
        && g.JovemParcial + g.EstudanteParcial + d.MarcacoesNovas >= Parametro("MaxPasJovemParcial"))
        RaiseError(SCotaEsgotada);
    if (e.AcaoPromocional()) {
        if (QtdPoltronaAcaoPromocional() <= 0)
            RaiseError(SSemPoltronaEspecial);
        // Counted by a query of its own, for this ticket type alone, since the counts in g have no
        // promotional figure. It runs only once the quota is known to be above zero.
        if (QtdPassagensAcaoPromocional(d, e.VendaBilhete_TipoBilhete) + d.MarcacoesNovas
            >= QtdPoltronaAcaoPromocional())
            RaiseError(SCotaEsgotada);
    }
    if (e.IdosoGratuito()) {
        if (d.PoltronaEspecialIdoso <= 0)
            RaiseError(SSemPoltronaEspecial);
        // The permission allows going past the quota, but not marking on a trip that offers no
        // elderly seats at all, which was refused just above.
        if (!DM->ActionList.Permitido(QStringLiteral("actPermitirMarcarPoltronaIdosoGratuitoAcimaLimite"))
            && g.Idoso + d.MarcacoesNovas >= d.PoltronaEspecialIdoso)
            RaiseError(SCotaEsgotada);
    }
    // Despite its name, the permission skips the window for every kind handled here, Jovem and
    // promotional included. The identified-seat check below still runs.
    if (!DM->ActionList.Permitido(QStringLiteral("actMarcarPassagemIdosoDeficienteForaPrazo"))) {
        int minimo = MinAntAcaoPromocional;
        int maximo = MaxAntAcaoPromocional;
        if (!e.AcaoPromocional()) {
            // A ticket that is neither promotional nor Jovem uses the elderly and disabled limits,
            // so a partial student falls under them as well.
            minimo = Parametro(e.Jovem() ? "MinAntConfPasJovem" : "MinAntConfPasIdosoDeficiente");
            maximo = Parametro(e.Jovem() ? "MaxAntConfPasJovem" : "MaxAntConfPasIdosoDeficiente");
        }
        // The larger lead time gives the opening and the smaller one the closing. With a maximum
        // of 600, a minimum of 180 and a start at 20:00, the window runs from 10:00 to 17:00, both
        // ends included.
        const TDateTime inicio = SomarMinutos(d.DataHoraInicial, -maximo);
        // A Jovem minimum of 0 means no closing time: the end follows the current time, so the
        // late refusal cannot occur and only the delay rule in Executar limits the marking.
        const TDateTime fim = e.Jovem() && minimo == 0 ? agora : SomarMinutos(d.DataHoraInicial, -minimo);
        if (Antes(fim, agora))
            RaiseErrorFmt(SForaDoPrazo, {DateTimeToStr(fim)});
        if (Antes(agora, inicio))
            RaiseErrorFmt(SAntesDoPrazo, {DateTimeToStr(inicio), DateTimeToStr(fim)});
    }
    TRegrasMarcacao::VerificarPoltronaIdentificada(d, e, d.PoltronaSelecionada);
    return r;
}

// Keeps ordinary tickets off the seats still owed to gratuities. From the closing moment on, the
// seats are released and the check ends.
void Marcacao::VerificarPoltronasEspeciaisLivres()
{
    const TDateTime fim = SomarMinutos(d.DataHoraInicial, -Parametro("MinAntConfPasIdosoDeficiente"));
    if (!Antes(agora, fim))
        return;
    // Example: 4 special seats with 1 gratuity marked leave 3 to keep. With 10 free seats, an
    // ordinary ticket passes after 6 new markings (3 < 4) and is refused after 7 (3 >= 3).
    // Half-fare tickets do not reduce the seats kept.
    const int especiais = d.PoltronaEspecialIdoso + d.PoltronaEspecialJovem + d.PoltronaEspecialDeficiente;
    const int gratuitas = g.Idoso + g.Jovem + g.Deficiente;
    // Kept special seats beyond the free ones (a gratuity sold on an ordinary seat) leave no seat
    // for an ordinary ticket either.
    if (especiais - gratuitas >= d.PoltronasLivres - d.MarcacoesNovas)
        RaiseError(SSomenteEspeciais);
}

// The order matters: the cheap general refusals come first, and the counts and the agency's time
// must be set before any of the last three rules runs.
TMarcacaoPoltronaResultado Marcacao::Executar()
{
    DM->VerificarBloqueioInternacional(d.Linha_Codigo, d.Sentido, Parametros());
    VerificarUF();
    // Compared with the clock of the boarding section. With a tolerance of 15 and a trip at 14:00,
    // 14:15 still passes and 14:16 is refused. This call also brings in the gratuity counts and
    // the agency's time when the trip needs them.
    if (Antes(SomarMinutos(d.DataHoraViagem, Parametro("MaxAtrasoConfirmarPassagem")), AgoraEmbarque()))
        RaiseError(SAtraso);
    VerificarEmpresaImpresso();
    VerificarIdosoParcial();

    // The promotional quota is tested last so that it is read only when nothing else already
    // requires the counts.
    if (d.PoltronaEspecialIdoso <= 0 && d.PoltronaEspecialJovem <= 0 && d.PoltronaEspecialDeficiente <= 0
        && !e.Militar() && QtdPoltronaAcaoPromocional() <= 0) {
        if (e.IdosoGratuito() || e.Jovem() || e.AcaoPromocional())
            RaiseError(SSemPoltronaEspecial);
        // An ordinary ticket on a trip with nothing reserved needs no counts and no window.
        return {};
    }

    g = m_gratuidades ? *m_gratuidades : Gratuidades(d);
    // The windows use the agency's clock, unlike the delay rule above. The value is usually in
    // m_agora already, from the combined read.
    agora = Agora(e.Agencia_Codigo);

    if (e.Militar()) {
        VerificarMilitar();
        return {};
    }
    if (e.IdosoGratuito() || e.Jovem() || e.EstudanteParcial() || e.AcaoPromocional())
        return VerificarGratuidade();
    VerificarPoltronasEspeciaisLivres();
    return {};
}

// The seat must be one of the list while fewer seats were marked than identified ones remain.
bool PoltronaObrigatoriaFora(int novas, int disponiveis, const QString& lista, int poltrona)
{
    // With 2 identified seats available and the list "05, 12", seat 7 is refused while fewer than
    // 2 seats are newly marked; after that any seat will do.
    return novas < disponiveis && disponiveis > 0 && !Poltronas(lista).contains(poltrona);
}

} // namespace
} // namespace regrasMarcacao

TMarcacaoPoltronaResultado TRegrasMarcacao::ConsHorarioMarcarPoltrona(const TMarcacaoPoltrona& Dados,
                                                                      const TEstadoConfirmacao& Estado)
{
    // A new object for each call, so counts, times and parameters are read afresh for the next
    // seat.
    return regrasMarcacao::Marcacao(Dados, Estado).Executar();
}

// Poltrona is passed apart from Dados, so a seat other than Dados.PoltronaSelecionada can be
// tested. The first kind that matches decides, and a ticket of none of the three kinds is accepted
// without a check.
void TRegrasMarcacao::VerificarPoltronaIdentificada(const TMarcacaoPoltrona& Dados, const TEstadoConfirmacao& Estado,
                                                    int Poltrona)
{
    using regrasMarcacao::PoltronaObrigatoriaFora;
    const auto recusar = [&] { RaiseErrorFmt(regrasMarcacao::SPoltronaIdentificada, {Poltrona}); };
    if (Estado.Idoso()) {
        if (PoltronaObrigatoriaFora(Dados.MarcacoesNovas, Dados.QtdPoltronaIdosoIdentDisp,
                                    Dados.PoltronaEspecialIdosoIdent, Poltrona))
            recusar();
        return;
    }
    if (Estado.Jovem()) {
        if (PoltronaObrigatoriaFora(Dados.MarcacoesNovas, Dados.QtdPoltronaJovemIdentDisp,
                                    Dados.PoltronaEspecialJovemIdent, Poltrona))
            recusar();
        return;
    }
    if (Estado.AcaoPromocional()) {
        // Unlike the two kinds above, whose lists come in Dados, the promotional list is fetched
        // on each call.
        const QString lista = DM->ListaPoltronaEspecial_AcaoPromocional(Dados.Viagem_Id, Estado.Agencia_Codigo,
                                                                        Estado.VendaBilhete_TipoBilhete,
                                                                        Dados.DataHoraViagem.datePart(), false);
        // Entries are counted by their commas: "05,12" has one comma and gives 2. A text shorter
        // than two characters counts as no list, and the seat is then accepted.
        const int tamanho = lista.size() >= 2 ? int(lista.count(QLatin1Char(','))) + 1 : 0;
        if (Dados.MarcacoesNovas < tamanho && Dados.QtdPoltronaAcaoPromocionalIdentDisp > 0
            && !regrasMarcacao::Poltronas(lista).contains(Poltrona))
            recusar();
    }
}
