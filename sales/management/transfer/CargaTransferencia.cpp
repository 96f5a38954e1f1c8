/*
 * Decides whether an already issued ticket may be moved to another trip or seat, and pairs the
 * tickets of a run with the newly chosen seats. The model, reserve and pending-sale checks need
 * just the ticket key. Carregar then reads the ticket row and turns it into a TPassagemCarregada,
 * whose type, category and free-ticket flags feed VerificarMarcacao and VerificarQuota when a seat
 * is chosen. Parear finally assigns seats to consecutive ticket numbers. A refusal is raised as an
 * error, so later steps rely on the earlier ones having passed; the database is reached through
 * the shared DM connection.
 */
#include "CargaTransferencia.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "PassagemLegado.h"
#include "uRegistros.h"
#include "uParametro.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

// Named, not anonymous: the library is compiled in batches of files.
namespace carga_transferencia {

// RaiseErrorFmt fills the %s and %d marks in these texts from its argument list, in order.
// Rewording a message must keep the number, order and kind of its marks in step with the call that
// uses it.
const QString STurismo = QStringLiteral("Operação não disponível para esse tipo de modelo (viagem de turismo).");
const QString SReserva = QStringLiteral("Não é permitido transferir este tipo de reserva.");
const QString SEspecial =
    QStringLiteral("Não é possível transferir essa passagem.\rPassagem do tipo BP-e, Voucher ou Contingência!");
const QString SVendaPendente =
    QStringLiteral("O bilhete informado para trasnferência esta sendo usado em uma venda!\rFavor confirmar a venda "
                   "antes de transferir o bilhete informado!");
const QString SNaoEncontrada = QStringLiteral(
    "Passagem não encontrada ou indisponível no sistema.\rEmpresa: %s\rModelo: %s\rSérie: %s\rBilhete: %s");
const QString SRemarcada = QStringLiteral("Não é permitido transferir uma passagem que já tenha sido remarcada "
                                          "antes!\r\r*** Use a remarcação de passagem no Tramela PDV.");
const QString SNaoEmbarcada =
    QStringLiteral("A passagem %d não pode ser transferida porque é uma passagem não embarcada.");
const QString SEmAberto =
    QStringLiteral("A passagem %d não pode ser transferida. \rUse a \"substituição de passagem\".");
const QString SNaoMarcada = QStringLiteral("A passagem informada não está marcada.");
const QString SExcesso = QStringLiteral("A passagem %d não pode ser transferida porque é de excesso de bagagem.");
const QString SGratuidade =
    QStringLiteral("A passagem informada não pode ser transferida porque é uma gratuidade.\rPara realizar esta "
                   "operação transfira a passagem a qual ela foi vinculada.");
const QString SMilitar =
    QStringLiteral("A passagem informada não pode ser transferida porque é de transporte militar gratuito.");
const QString SVencida = QStringLiteral(
    "Transferência não permitida!\rA passagem %d emitida em %s encontra-se vencida.\rValidade de um ano.");
const QString SEstadual =
    QStringLiteral("Usuário sem permissão para desmarcar ou transferir passagem estadual após o horário do embarque.");
const QString SConfigurado =
    QStringLiteral("Não é permitido transferir uma passagem que tenha configurado o embarque.");
const QString SRemarcacaoPdv = QStringLiteral("*** Use a remarcação de passagem no Tramela PDV.");
// Starts with a line break because Carregar appends it to SConfigurado to build one question.
const QString SPerguntaConfigurado =
    QStringLiteral("\r*** Use a remarcação de passagem no QBX Novo.\r\rDeseja mesmo assim continuar a realizar a "
                   "transferência da passagem\rsem a cobrança da taxa de remarcação?");
const QString SCategoria = QStringLiteral("Categoria %s não permitida para este tipo de operação.");
const QString SEmpresaDiferente =
    QStringLiteral("Não é permitido transferir passagem para empresa diferente do impresso.");
const QString SAtraso = QStringLiteral("Usuário sem permissão para marcar passagem com atraso.");
const QString SSemEspeciais = QStringLiteral("Não existem poltronas especiais disponíveis para este horário.");
const QString SEspeciaisMarcadas =
    QStringLiteral("Já foram marcadas todas poltronas especiais disponíveis para este horário.");
const QString SSomenteEspeciais =
    QStringLiteral("As poltronas livres para este horário estão disponíveis somente para poltronas especiais.");
const QString SForaDoPrazo =
    QStringLiteral("Passagem gratuita!\r\rO atendimento a este tipo de passagem não está mais disponível.\r*** A "
                   "disponibilidade para este horário era até %s.");
const QString SAntesDoPrazo =
    QStringLiteral("Passagem gratuita! Esta passagem só poderá ser transferida\rno período entre %s até %s.");
const QString SEmbarqueDiferente =
    QStringLiteral("Não é permitido transferir passagens com embarque x desembarque diferentes em uma mesma operação.");

// Both sides of a comparison are labelled UTC from their plain date and time, so a daylight saving
// change on the machine cannot shift one against the other.
qint64 msTransferencia(TDateTime t)
{
    return QDateTime(t.toQDate(), t.toQTime(), Qt::UTC).toMSecsSinceEpoch();
}

// Negative minutes go back in time. Widening to qint64 before multiplying by 60 keeps a large
// setting from overflowing int.
TDateTime somarMinutos(TDateTime t, int Minutos)
{
    return TDateTime::fromQDateTime(t.toQDateTime().addSecs(qint64(Minutos) * 60));
}

// a strictly later than b.
bool depois(TDateTime a, TDateTime b)
{
    return msTransferencia(a) > msTransferencia(b);
}

// Counts complete years: the difference in years, less one while the anniversary has not come. A
// sale on 29 February 2024 gives 0 on 28 February 2025 and 1 on 1 March 2025.
int anos(const QDate& Venda, const QDate& Dia)
{
    int n = Dia.year() - Venda.year();
    if (Dia.month() < Venda.month() || (Dia.month() == Venda.month() && Dia.day() < Venda.day()))
        --n;
    return n;
}

// The settings read through here are used as minutes, mostly as offsets for somarMinutos.
int parametro(const char* Nome)
{
    return GetParametro().AsInteger(QString::fromLatin1(Nome));
}

// Prefix test that ignores outer spaces and case, so " bpe2" matches "BPE"; modeloIgual needs the
// whole text to match.
bool modeloComeca(const QString& Modelo, const char* Prefixo)
{
    return Modelo.trimmed().startsWith(QLatin1String(Prefixo), Qt::CaseInsensitive);
}

bool modeloIgual(const QString& Modelo, const char* Nome)
{
    return Modelo.trimmed().compare(QLatin1String(Nome), Qt::CaseInsensitive) == 0;
}

} // namespace carga_transferencia

using namespace carga_transferencia;

namespace transferenciaPassagem {

// Agora, when set, replaces the data module's clock. The time is asked for per section, so callers
// must pass the section whose clock the rule depends on.
TDateTime TCargaTransferencia::AgoraEm(const QString& Seccionamento_Codigo) const
{
    return Agora ? Agora(Seccionamento_Codigo) : DM->Seccionamento_DataHora(Seccionamento_Codigo);
}

void TCargaTransferencia::VerificarModelo(const QString& Modelo)
{
    if (modeloIgual(Modelo, "TURISMO"))
        RaiseError(STurismo);
}

// Both parts must hold: a RESERVA of another series passes.
void TCargaTransferencia::VerificarReserva(const QString& Modelo, const QString& Serie)
{
    if (modeloIgual(Modelo, "RESERVA") && Serie.trimmed() == QStringLiteral("99999"))
        RaiseError(SReserva);
}

// BPE and CON are matched as prefixes, VOUCHER as the whole model.
void TCargaTransferencia::VerificarModeloEspecial(const QString& Modelo)
{
    if (modeloComeca(Modelo, "BPE") || modeloComeca(Modelo, "CON") || modeloIgual(Modelo, "VOUCHER"))
        RaiseError(SEspecial);
}

void TCargaTransferencia::VerificarVendaPendente(const TChavePassagem& Digitada)
{
    if (DM->VerificaVendaItemTransferencia(Digitada.Codigo, Digitada.Modelo, Digitada.Serie, Digitada.Bilhete))
        RaiseError(SVendaPendente);
}

// Answers instead of raising, unlike the checks above. EXISTS yields one row with 1 or 0 even when
// no ticket matches, so the scalar can be converted directly.
bool TCargaTransferencia::ReservaVoucher(const TChavePassagem& Chave)
{
    return KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT EXISTS(SELECT 1
                        FROM AlpPassagemReserva AS R
                        JOIN RoDaz.MVDQA50 AS P ON P.Id = R.MVDQA50_Id
                       WHERE P.Codigo = :Codigo AND P.Modelo = :Modelo AND P.Serie = :Serie
                         AND P.Bilhete = :Bilhete))"),
                    Chave.Binds())
               .toInt()
           != 0;
}

// Chave finds the row, while Digitada supplies the company, model and series shown if none is
// found. An empty result means just that the user declined the question near the end; the other
// refusals raise, so the caller has to handle both outcomes.
std::optional<TPassagemCarregada> TCargaTransferencia::Carregar(const TChavePassagem& Chave,
                                                                const TChavePassagem& Digitada, bool AlterarPoltrona,
                                                                const TDireitosCarga& d) const
{
    // The inner joins on locality and state need a boarding and a landing section, so a ticket
    // lacking either counts as not found. DataHoraEmissaoLimite is the sale time plus 15 minutes:
    // sold at 14:20 gives 14:35, and a missing hour counts as midnight.
    const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT P.Id, P.CodLin, P.Sentido, P.TipoBilh, P.Venda, P.Viagem, P.HorInic, P.HorPart, P.Tarifa, P.Poltrona,
               P.Categ, P.CodOrig, SO.Nome AS Origem_Nome, P.CodDes, SD.Nome AS Destino_Nome,
               P.CodEmb, SE.Nome AS Embarque_Nome, P.Desemb, SA.Nome AS Desembarque_Nome,
               TIMESTAMP(P.Viagem, P.HorPart) AS Embarque,
               UE.Id AS UFEmbarque_Id, UD.Id AS UFDesembarque_Id,
               TIMESTAMPADD(MINUTE, 15, TIMESTAMP(P.Venda, IFNULL(P.Hora, '00:00'))) AS DataHoraEmissaoLimite,
               EXISTS(SELECT 1 FROM VendaRemarcacao AS R WHERE R.Mvdqa50_Id = P.Id) AS JaRemarcada
          FROM RoDaz.MVDQA50 AS P
          LEFT JOIN Seccionamento AS SO ON SO.Codigo = P.CodOrig
          LEFT JOIN Seccionamento AS SD ON SD.Codigo = P.CodDes
          LEFT JOIN Seccionamento AS SE ON SE.Codigo = P.CodEmb
          LEFT JOIN Seccionamento AS SA ON SA.Codigo = P.Desemb
          JOIN Localidade AS LE ON LE.Id = SE.Localidade_Id
          JOIN UF AS UE ON UE.Id = LE.UF_Id
          JOIN Localidade AS LD ON LD.Id = SA.Localidade_Id
          JOIN UF AS UD ON UD.Id = LD.UF_Id
         WHERE P.SitBilh = 'N' AND P.Codigo = :Codigo AND P.Modelo = :Modelo AND P.Serie = :Serie
           AND P.Bilhete = :Bilhete)"),
                               Chave.Binds());
    if (q->IsEmpty())
        RaiseErrorFmt(SNaoEncontrada, {Digitada.Codigo, Digitada.Modelo, Digitada.Serie, Chave.Bilhete});
    const auto texto = [&](const char* c) { return q->FieldByName(c).AsString(); };
    const int numero = Chave.Bilhete.toInt();
    TPassagemCarregada p;
    p.Id = q->FieldByName("Id").AsInteger();
    p.CodLin = texto("CodLin");
    p.Sentido = texto("Sentido");
    p.TipoBilh = texto("TipoBilh");
    p.Categ = texto("Categ");
    p.Poltrona = texto("Poltrona").trimmed();
    p.Origem_Codigo = texto("CodOrig");
    p.Origem_Nome = texto("Origem_Nome");
    p.Destino_Codigo = texto("CodDes");
    p.Destino_Nome = texto("Destino_Nome");
    p.Embarque_Codigo = texto("CodEmb");
    p.Embarque_Nome = texto("Embarque_Nome");
    p.Desembarque_Codigo = texto("Desemb");
    p.Desembarque_Nome = texto("Desembarque_Nome");
    p.Embarque = q->FieldByName("Embarque").AsDateTime();
    // Keeps the time of day alone; a null column leaves a default TDateTime.
    p.HorInic = q->FieldByName("HorInic").IsNull() ? TDateTime() : q->FieldByName("HorInic").AsDateTime().timePart();
    p.Tarifa = q->FieldByName("Tarifa").AsCurrency();
    // Trip date, departure time and seat together tell the ticket's state: date and time without a
    // seat is not boarded, none of the three is open.
    const bool temViagem = !q->FieldByName("Viagem").IsNull();
    const bool temHora = !q->FieldByName("HorPart").IsNull();

    // A mere seat change is exempt from this check and from the boarding limit further down.
    if (!AlterarPoltrona && q->FieldByName("JaRemarcada").AsInteger() != 0)
        RaiseError(SRemarcada);
    if (!d.NaoEmbarcada && temViagem && temHora && p.Poltrona.isEmpty())
        RaiseErrorFmt(SNaoEmbarcada, {numero});
    if (!d.EmAberto && !temViagem && !temHora && p.Poltrona.isEmpty())
        RaiseErrorFmt(SEmAberto, {numero});
    // The rest of the method works from the trip date, so a ticket without one stops here whatever
    // the rights in d.
    if (!temViagem)
        RaiseError(SNaoMarcada);
    if (p.Tarifa != Currency() && p.TipoBilh == QStringLiteral("13"))
        RaiseErrorFmt(SExcesso, {numero});
    // The kind flags are set for a zero fare alone, and at most one of them: a type 11 ticket with
    // a price is not Idoso. Other free types stay Gratuito with no kind and are later treated like
    // paid tickets for special seats.
    if (p.Tarifa == Currency()) {
        p.Gratuito = true;
        if (p.TipoBilh == QStringLiteral("06"))
            p.Deficiente = true;
        else if (p.TipoBilh == QStringLiteral("08"))
            RaiseError(SGratuidade);
        else if (p.TipoBilh == QStringLiteral("10"))
            p.Jovem = true;
        else if (p.TipoBilh == QStringLiteral("11"))
            p.Idoso = true;
        else if (p.TipoBilh == QStringLiteral("16"))
            RaiseError(SMilitar);
    }

    // The year of validity and the windows on the boarding section's own clock.
    const TDateTime agora = AgoraEm(p.Embarque_Codigo);
    // One complete year already counts as expired: a ticket sold on 10 May 2023 passes on 9 May
    // 2024 and is refused from 10 May 2024 unless d.Vencida is granted.
    if (!d.Vencida && anos(q->FieldByName("Venda").AsDateTime().toQDate(), agora.toQDate()) >= 1)
        RaiseErrorFmt(SVencida, {numero, DateToStr(q->FieldByName("Venda").AsDateTime())});
    // With boarding at 10:00 and a setting of 60, this is 09:00.
    const TDateTime configurado = somarMinutos(p.Embarque, -parametro("MaxAntDesmarcarPassagem"));
    // Boarding and landing in the same state make a state trip, which has a limit after boarding;
    // otherwise the ticket is Federal and its limit lies before boarding.
    if (texto("UFEmbarque_Id") == texto("UFDesembarque_Id")) {
        // The comparison is strict: with boarding at 10:00 and a setting of 30, 10:30 still
        // passes.
        if (!d.EstadualAposEmbarque
            && depois(agora, somarMinutos(p.Embarque, parametro("MaxDesmarcarTransferirPasEstAposHorEmb"))))
            RaiseError(SEstadual);
    } else {
        p.Federal = true;
        // Both times must have gone by, which leaves a fresh ticket its 15 minutes. With the limit
        // at 09:00 and a sale at 09:20, a transfer at 09:30 passes and one at 09:36 reaches the
        // block below.
        if (!AlterarPoltrona && depois(agora, configurado)
            && depois(agora, q->FieldByName("DataHoraEmissaoLimite").AsDateTime())) {
            if (!d.LimiteTempoExcedido)
                RaiseError(p.Gratuito ? SConfigurado : SConfigurado + QStringLiteral("\r\r") + SRemarcacaoPdv);
            // With the right granted, a free ticket goes through unasked; the question concerns
            // the remarking fee of a paid one.
            if (!p.Gratuito) {
                const QString pergunta = SConfigurado + SPerguntaConfigurado;
                // Perguntar, when set, takes the place of the dialog.
                if (!(Perguntar ? Perguntar(pergunta) : WarningConfirmMsg(pergunta)))
                    return std::nullopt;
            }
        }
    }
    return p;
}

// An itinerary change handles one ticket at a time. Otherwise the limit is what remains of the
// printed range, at most 10: with a last number of 120, starting at 115 gives 6 and starting at
// 101 gives 10. There is no lower limit, so a start beyond the range gives zero or less.
int TCargaTransferencia::MaxMarcacao(const TChavePassagem& Digitada, int BilheteInicial, bool AlterarItinerario)
{
    if (AlterarItinerario)
        return 1;
    const int restantes =
        DM->ImpressoIntervalo(Digitada.Codigo, Digitada.Modelo.trimmed(), Digitada.Serie.trimmed()).NumeroFinal
        - BilheteInicial + 1;
    return std::min(restantes, 10);
}

// Tests one chosen seat against the ticket from Carregar. The general rules come first, then the
// special seats, then the time window for free tickets.
void TCargaTransferencia::VerificarMarcacao(const TPassagemCarregada& p, const TMarcacaoTransferencia& m,
                                            const TDireitosCarga& d) const
{
    // Looks at the ticket type, not the flags, so it also covers types 10 and 11 with a price. A
    // category of equal or lower score than the ticket's own is accepted.
    if ((p.TipoBilh == QStringLiteral("10") || p.TipoBilh == QStringLiteral("11"))
        && DM->VerificarCategoriaNota(p.Categ) < DM->VerificarCategoriaNota(m.Categoria_Codigo))
        RaiseErrorFmt(SCategoria, {m.Categoria_Codigo});
    if (!d.EmpresaDiferente && m.Empresa_Codigo.compare(m.Empresa, Qt::CaseInsensitive) != 0)
        RaiseError(SEmpresaDiferente);
    // Uses the clock of the new boarding section, whereas the window below uses the agency's.
    if (depois(AgoraEm(m.Embarque_Codigo), somarMinutos(m.DataHoraViagem, parametro("MaxAtrasoConfirmarPassagem"))))
        RaiseError(SAtraso);

    const int I = m.PoltronaEspecialIdoso, J = m.PoltronaEspecialJovem, D = m.PoltronaEspecialDeficiente;
    // A trip without special seats refuses a ticket of a special kind and has nothing more to
    // check for the others.
    if (I <= 0 && J <= 0 && D <= 0) {
        if (p.Idoso || p.Jovem || p.Deficiente)
            RaiseError(SSemEspeciais);
        return;
    }
    const passagemLegado::TGratuidades g =
        passagemLegado::Gratuidades(DM->Connection, m.Linha_Codigo, m.Sentido, m.DataHoraSaida);
    // Only Jovem has its own pair of settings; the other tickets, paid ones included, use the
    // Idoso and Deficiente pair.
    const bool jovem = p.Jovem;
    const int minimo = parametro(jovem ? "MinAntConfPasJovem" : "MinAntConfPasIdosoDeficiente");
    const int maximo = parametro(jovem ? "MaxAntConfPasJovem" : "MaxAntConfPasIdosoDeficiente");
    const TDateTime agora = AgoraEm(m.Agencia_Codigo);
    // The window is counted back from DataHoraInicial. For a start at 12:00 with a minimum of 180
    // and a maximum of 1440, it runs from 12:00 the day before to 09:00.
    TDateTime ultimo = somarMinutos(m.DataHoraInicial, -minimo);
    const TDateTime primeiro = somarMinutos(m.DataHoraInicial, -maximo);
    // One more seat must still fit, hence the >=: with 2 special seats and 1 sold, the check
    // passes with no new marking and refuses with one.
    const auto quota = [&](int Especiais, int Vendidas) {
        if (Especiais == 0)
            RaiseError(SSemEspeciais);
        if (Vendidas + m.MarcacoesNovas >= Especiais)
            RaiseError(SEspeciaisMarcadas);
    };
    // Carregar sets at most one kind, so one branch applies. The last is for tickets without a
    // kind: until ultimo, they are refused when the unsold special seats equal the seats still
    // free. With 5 special seats and 3 sold, 2 remain; 4 free seats less 2 new markings is also 2,
    // so the sale is refused. After ultimo those seats are open to them.
    if (p.Deficiente)
        quota(D, g.Deficiente);
    else if (p.Jovem)
        quota(J, g.Jovem);
    else if (p.Idoso)
        quota(I, g.Idoso);
    else if (depois(ultimo, agora)
             && D + I + J - g.Deficiente - g.Jovem - g.Idoso == m.PoltronasLivres - m.MarcacoesNovas)
        RaiseError(SSomenteEspeciais);
    // Deficiente has no time window. Both ends of the window are themselves allowed.
    if ((p.Idoso || p.Jovem) && !d.ForaPrazo) {
        // A minimum of zero removes the closing time: ultimo becomes the present moment, so the
        // next test cannot fail.
        if (p.Jovem && minimo == 0)
            ultimo = agora;
        if (depois(agora, ultimo))
            RaiseErrorFmt(SForaDoPrazo, {DateTimeToStr(ultimo)});
        if (depois(primeiro, agora))
            RaiseErrorFmt(SAntesDoPrazo, {DateTimeToStr(primeiro), DateTimeToStr(ultimo)});
    }
}

// Reads the sold counts again, so sales made since VerificarMarcacao are included. Here
// MarcacoesNovas is taken as the full number wanted, hence > and not >=: 1 sold plus 1 new fits 2
// seats, 2 sold plus 1 new does not.
void TCargaTransferencia::VerificarQuota(const TPassagemCarregada& p, const TMarcacaoTransferencia& m)
{
    if (!p.Idoso && !p.Jovem && !p.Deficiente)
        return;
    const passagemLegado::TGratuidades g =
        passagemLegado::Gratuidades(DM->Connection, m.Linha_Codigo, m.Sentido, m.DataHoraSaida);
    // The last branch can assume Idoso because the early return has removed tickets without a
    // kind.
    const bool cheia = p.Deficiente ? g.Deficiente + m.MarcacoesNovas > m.PoltronaEspecialDeficiente
                       : p.Jovem    ? g.Jovem + m.MarcacoesNovas > m.PoltronaEspecialJovem
                                    : g.Idoso + m.MarcacoesNovas > m.PoltronaEspecialIdoso;
    if (cheia)
        RaiseError(SEspeciaisMarcadas);
}

// Gives the lowest seat to the lowest ticket number: seats 7, 3 and 5 starting at ticket 100
// become 100 with 3, 101 with 5 and 102 with 7. Marcacoes is a copy, so sorting leaves the
// caller's order alone. One refusal abandons the whole run, and no partial list is returned.
std::vector<TPassagemPareada> TCargaTransferencia::Parear(const TChavePassagem& Digitada, int BilheteInicial,
                                                          std::vector<TMarcacaoNova> Marcacoes)
{
    std::stable_sort(Marcacoes.begin(), Marcacoes.end(),
                     [](const TMarcacaoNova& a, const TMarcacaoNova& b) { return a.Poltrona < b.Poltrona; });
    std::vector<TPassagemPareada> r;
    // Without markings the IN list below would be empty.
    if (Marcacoes.empty())
        return r;
    // Every ticket of the run in one statement.
    const TChavePassagem chave = TChavePassagem::De(Digitada.Codigo, Digitada.Modelo, Digitada.Serie, BilheteInicial);
    SqlBinds binds = {{"Codigo", chave.Codigo}, {"Modelo", chave.Modelo}, {"Serie", chave.Serie}};
    QList<Variant> numeros;
    // The numbers are formatted by ChavePassagemBilhete here and again at the lookup; both must
    // agree with the text of the Bilhete column, which is the key of lidas.
    for (std::size_t i = 0; i < Marcacoes.size(); ++i)
        numeros << ChavePassagemBilhete(std::int64_t(BilheteInicial) + std::int64_t(i));
    // The raw string ends right after "IN (", and the bracket that closes the list comes with the
    // ORDER BY text.
    const auto q = KyOpenQuery(DM->Connection,
                               QStringLiteral(R"(
        SELECT Id, Bilhete, Viagem, TipoBilh, CodEmb, Desemb, NomePass, Fone, NumDoc, OrgExp
          FROM RoDaz.MVDQA50
         WHERE Codigo = :Codigo AND Modelo = :Modelo AND Serie = :Serie AND Bilhete IN ()")
                                   + KyBindList("Bilhete", numeros, binds) + QStringLiteral(") ORDER BY Bilhete, Id"),
                               binds);
    struct TLida {
        int Id;
        bool Marcada;
        QString TipoBilh, CodEmb, Desemb, Nome, Fone, NumDoc, OrgExp;
    };
    QHash<QString, TLida> lidas;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString n = q->FieldByName("Bilhete").AsString();
        // Rows arrive by Bilhete and then Id, so for a repeated number the row with the lowest Id
        // is kept. Dropping Id from the ordering would make that choice arbitrary.
        if (lidas.contains(n))
            continue;
        const auto t = [&](const char* c) { return q->FieldByName(c).AsString(); };
        lidas.insert(n, {q->FieldByName("Id").AsInteger(), !q->FieldByName("Viagem").IsNull(), t("TipoBilh"),
                         t("CodEmb"), t("Desemb"), t("NomePass"), t("Fone"), t("NumDoc"), t("OrgExp")});
    }
    QString embarque, desembarque;
    for (std::size_t i = 0; i < Marcacoes.size(); ++i) {
        const int numero = BilheteInicial + int(i);
        const auto l = lidas.constFind(ChavePassagemBilhete(std::int64_t(numero)));
        // The rows are read through l from here on, so this test must come first and must not
        // return.
        if (l == lidas.cend())
            RaiseErrorFmt(SNaoEncontrada, {Digitada.Codigo, Digitada.Modelo, Digitada.Serie,
                                           ChavePassagemBilhete(std::int64_t(numero))});
        if (!l->Marcada)
            RaiseError(SNaoMarcada);
        if (l->TipoBilh == QStringLiteral("13"))
            RaiseErrorFmt(SExcesso, {numero});
        // The first ticket fixes the boarding and landing sections that the rest of the run must
        // share.
        if (i == 0) {
            embarque = l->CodEmb;
            desembarque = l->Desemb;
        } else if (l->CodEmb != embarque || l->Desemb != desembarque) {
            RaiseError(SEmbarqueDiferente);
        }
        // Seat and Semaforo_Id come from the sorted marking, passenger data from the ticket's own
        // row, so each traveller stays with their ticket.
        r.push_back({.Id = l->Id,
                     .Bilhete = numero,
                     .Poltrona = Marcacoes[i].Poltrona,
                     .Semaforo_Id = Marcacoes[i].Semaforo_Id,
                     .Passageiro_Nome = l->Nome,
                     .Passageiro_Telefone = l->Fone,
                     .Passageiro_Identidade = l->NumDoc,
                     .Passageiro_OrgaoExpedidor = l->OrgExp});
    }
    return r;
}

} // namespace transferenciaPassagem
