/*
 * Holds the database side of the discount coupons: their rule variation, issuers and limits,
 * quotas, cancellation, batch generation, the e-mail that lists a batch, and two queries that fill
 * client datasets for display. Manual coupons go through the rule cycle, which calls back the
 * quota check and the code routine described in VariacaoCupom. Generated ones are inserted already
 * confirmed by GerarCupons, and their codes then feed MensagemEmailCupons and
 * EnfileirarEmailCupons. Refusals are raised as errors with the messages defined at the top, so
 * callers read results only on success. Issuer codes run from 1 to 5 and are tied to the order of
 * the text lists.
 */
#include "Cupons.h"

#include "DataProtection.h"
#include "Formats.h"
#include "KyMultiInsert.h"
#include "KyZDataSet.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyValidation.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uParametro.h"

#include <QSet>

const QString SMsgCupomEmissorNaoInformado = QStringLiteral("Emissor não informado!");
const QString SMsgCupomPercentual = QStringLiteral("O percentual do desconto deve ser informado!");
const QString SMsgCupomDescontoLimitado = QStringLiteral("O valor do desconto limitado deve ser informado!");
const QString SMsgCupomDuplicado = QStringLiteral("Cupom duplicado!\rInforme outro cupom.");
const QString SMsgCupomLimiteExcedido = QStringLiteral("Desconto não permitido!\rLimite máximo excedido.");
const QString SMsgCupomPercentagemUsado =
    QStringLiteral("Não é possível alterar a percentagem do cupom. \r\nJá existem passagem(ns) vinculadas ao cupom de "
                   "desconto gerado.");
const QString SMsgCupomDescontoMaximoUsado =
    QStringLiteral("Não é possível alterar a desconto máximo permitido do cupom.\r\nJá existem passagem(ns) vinculadas "
                   "ao cupom de desconto gerado.");
const QString SMsgCupomCotasAgencia =
    QStringLiteral("Quantidade máxima por agência não pode ultrapassar a quantidade máxima do cupom de desconto.");
const QString SMsgCupomJaCancelado = QStringLiteral(
    "Não é possível cancelar o cupom de desconto!\rJá existe um cancelamento vinculado a este cupom de desconto.");
const QString SMsgCupomGeradorDescontoLimitado = QStringLiteral("Valor do desconto limitado deve ser informado!");
const QString SMsgCupomGeradorPercentual = QStringLiteral("Percentual do desconto deve ser informado!");

namespace {

// The position is the code less one, so "Aplicativo" at index 2 is issuer 3. Reordering or
// inserting a text would change the meaning of stored codes, and EmissoresPermitidosCupom relies
// on the same order.
const QStringList SEmissores = {QStringLiteral("Agência"), QStringLiteral("Internet"), QStringLiteral("Aplicativo"),
                                QStringLiteral("Internet e aplicativo"), QStringLiteral("Ambos")};
// Same order as SEmissores; the wording differs for code 5 alone. The CASE in ConsultarCupons
// spells out these texts again and has to be changed along with them.
const QStringList SEmissoresConsulta = {QStringLiteral("Agência"), QStringLiteral("Internet"),
                                        QStringLiteral("Aplicativo"), QStringLiteral("Internet e aplicativo"),
                                        QStringLiteral("Agência, Internet e aplicativo")};

// An agency coupon confirmed without a code gets one from the database's routine, audited with the
// flag in the confirmation's transaction.
void gerarCodigoAgencia(SqlConnection& Conexao, int Id)
{
    auto q =
        KyOpenQuery(Conexao, QStringLiteral("SELECT Emissor, Cupom FROM CupomDesconto WHERE Id = :Id"), {{"Id", Id}});
    // Issuer 1 is the agency. Other issuers keep whatever code they have, and so does an agency
    // coupon whose code was typed; a code made of spaces counts as missing.
    if (q->FieldByName("Emissor").AsInteger() != 1 || !q->FieldByName("Cupom").AsString().trimmed().isEmpty())
        return;
    const QString codigo = KyScalar(Conexao, QStringLiteral("SELECT Func_CalcularCupomDesconto() AS Cupom")).toString();
    // The change is audited before the UPDATE, while the row still holds its old code. The small
    // SELECT yields a single key, this coupon's.
    KyAuditarAlteracaoEmLote(Conexao, QStringLiteral("CupomDesconto"), QStringLiteral("Cupom"), ftString, codigo,
                             QStringLiteral("SELECT :Id AS Chave"), {{"Id", Id}});
    KyExecSQL(Conexao, QStringLiteral("UPDATE CupomDesconto SET Cupom = :Cupom WHERE Id = :Id"),
              {{"Cupom", codigo}, {"Id", Id}});
}

} // namespace

// Describes the coupon to the shared rule cycle: its tables, its words for the situations and the
// two steps of its own around a confirmation. It is built on the first call and lives until the
// program ends, so callers may keep the reference.
const TVariacaoRegra& VariacaoCupom()
{
    static const TVariacaoRegra v = [] {
        TVariacaoRegra r;
        r.TabelaRegra = "CupomDesconto";
        r.TabelaSituacao = "CupomDescontoSituacao";
        r.ColunaRegra = "CupomDesconto_Id";
        r.PerguntaConfirmar = "Deseja confirmar o cupom de desconto agora?";
        // The child tables that restrict a coupon. CupomDescontoAgencia also holds the quotas that
        // VerificarCotasCupom adds up.
        r.Listas = {"CupomDescontoCategoria",  "CupomDescontoLinha",    "CupomDescontoHorario", "CupomDescontoViagem",
                    "CupomDescontoItinerario", "CupomDescontoPoltrona", "CupomDescontoAgencia"};
        // Runs before the confirmation, and an error raised here refuses it. The code is drawn in
        // DepoisConfirmar, so a coupon refused over its quotas does not receive one.
        r.VerificarConfirmacao = [](SqlConnection& c, int id) { VerificarCotasCupom(c, id); };
        r.DepoisConfirmar = [](SqlConnection& c, int id) { gerarCodigoAgencia(c, id); };
        // A new coupon starts in the same situation an unconfirmed one has, so both settings must
        // keep the same word.
        r.SituacaoCriacao = "Pendente";
        r.SituacaoConfirmada = "Confirmado";
        r.SituacaoPendente = "Pendente";
        r.ObsCriacao = "Primeiro registro sistema";
        r.SituacaoDataHora = true;
        return r;
    }();
    return v;
}

QString TextoEmissorCupom(int Emissor)
{
    // A code outside 1 to 5 gives an empty text instead of reading past the list: 4 gives
    // "Internet e aplicativo", 0 and 6 give nothing.
    return Emissor >= 1 && Emissor <= 5 ? SEmissores[Emissor - 1] : QString();
}

QString TextoEmissorConsultaCupom(int Emissor)
{
    // Same bounds as TextoEmissorCupom, with the query's wording: 5 gives the three channels by
    // name instead of "Ambos".
    return Emissor >= 1 && Emissor <= 5 ? SEmissoresConsulta[Emissor - 1] : QString();
}

int CodigoEmissorCupom(const QString& Texto)
{
    // An unknown text is found at -1 and so becomes 0, which no issuer uses. The match is exact,
    // so the longer text the query uses for issuer 5 also gives 0, while "Ambos" gives 5.
    return int(SEmissores.indexOf(Texto)) + 1;
}

QStringList EmissoresPermitidosCupom(const TDireitosCupom& D)
{
    QStringList r;
    // The rights must stand in the order of SEmissores, because the loop pairs them by position.
    const bool direitos[] = {D.Agencia, D.Internet, D.Aplicativo, D.InternetAplicativo, D.Ambos};
    for (int i = 0; i < 5; ++i)
        if (direitos[i])
            r << SEmissores[i];
    return r;
}

// Finds the highest percentage the user may grant. The right to exceed the limit wins over
// everything else; then comes the coordinator's parameter, though only for callers that pass
// ComCoordenador; then the supervisor's; then the general one. A user who is both coordinator and
// supervisor gets the supervisor's limit when ComCoordenador is false.
TLimiteCupom LimiteCupom(TParametro& Parametros, const TDireitosCupom& D, bool ComCoordenador)
{
    // No parameter is read here. The value is still 100, so LimitarPercentualCupom goes on capping
    // at the whole fare.
    if (D.AcimaLimite)
        return {.Livre = true, .Valor = Currency(100), .Texto = QStringLiteral("100")};
    const QString nome = ComCoordenador && D.Coordenador ? QStringLiteral("LimiteDescontoAutorizadoCoordenador")
                         : D.Supervisor                  ? QStringLiteral("LimiteDescontoAutorizadoSupervisor")
                                                         : QStringLiteral("LimiteDescontoAutorizado");
    // The parameter is kept twice: as text for the label, in the form it was registered, and as a
    // number for the comparison.
    const QString texto = Parametros.AsString(nome);
    return {.Livre = false, .Valor = Parametros.AsCurrency(nome), .Texto = texto};
}

QString RotuloLimiteCupom(const TLimiteCupom& Limite)
{
    return QStringLiteral("Desconto máximo permitido: ") + Limite.Texto + QLatin1Char('%');
}

Currency LimitarPercentualCupom(Currency Valor, const TLimiteCupom& Limite)
{
    // Cuts from above only: with a limit of 15, 20 becomes 15 and 10 stays 10. Zero and negative
    // values pass unchanged and are left to other checks.
    return Valor > Limite.Valor ? Limite.Valor : Valor;
}

bool CupomDuplicado(SqlConnection& Conexao, int Id, const QString& Cupom)
{
    // The coupon's own Id is left out, so saving it again with the same code is not a duplicate.
    // Unconfirmed and cancelled coupons do count, since the query filters on neither.
    return KyScalar(Conexao,
                    QStringLiteral("SELECT EXISTS(SELECT 1 FROM CupomDesconto WHERE Cupom = :Cupom AND Id <> :Id)"),
                    {{"Cupom", Cupom}, {"Id", Id}})
               .toInt()
           == 1;
}

bool CupomUsado(SqlConnection& Conexao, int CupomDesconto_Id)
{
    // A use counts here only while its ticket row exists, because of the inner join. The
    // "CupomUsado" column of ConsultarCupons is looser: there, a use row is enough.
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT EXISTS(SELECT 1
                        FROM CupomDescontoItem
                        JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = CupomDescontoItem.MVDQA50_Id
                       WHERE CupomDescontoItem.CupomDesconto_Id = :Id))"),
                    {{"Id", CupomDesconto_Id}})
               .toInt()
           == 1;
}

// Refuses a coupon whose agencies together may use more than the coupon allows. With a maximum of
// 10, agencies of 6 and 4 pass and agencies of 6 and 5 are refused. The sum over no agencies is
// NULL in SQL, hence the IFNULL that makes it 0.
void VerificarCotasCupom(SqlConnection& Conexao, int CupomDesconto_Id)
{
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT CupomDesconto.QuantidadeMaxima,
               (SELECT IFNULL(SUM(CupomDescontoAgencia.QuantidadeMaxima), 0) FROM CupomDescontoAgencia
                 WHERE CupomDescontoAgencia.CupomDesconto_Id = CupomDesconto.Id) AS Agencias
          FROM CupomDesconto
         WHERE CupomDesconto.Id = :Id)"),
                         {{"Id", CupomDesconto_Id}});
    const int total = q->FieldByName("QuantidadeMaxima").AsInteger();
    // A maximum of 0 means there is no overall quota, so the agencies' sum is not compared with
    // it.
    if (total > 0 && total < q->FieldByName("Agencias").AsInteger())
        RaiseError(SMsgCupomCotasAgencia);
}

QString SortearCodigoCupom()
{
    // 24 random bits written as six hexadecimal digits, padded with zeros and in capitals: 255
    // becomes "0000FF". There are 16,777,216 possible codes, so repeats do occur and GerarCupons
    // has to look for them.
    return QStringLiteral("%1").arg(SecureRandomUniform(1u << 24), 6, 16, QLatin1Char('0')).toUpper();
}

bool CupomCancelado(SqlConnection& Conexao, int CupomDesconto_Id)
{
    // A coupon is cancelled by having a row in this table; its own record carries no mark for it.
    return KyScalar(Conexao,
                    QStringLiteral("SELECT EXISTS(SELECT 1 FROM CupomDescontoCancelado WHERE CupomDesconto_Id = :Id)"),
                    {{"Id", CupomDesconto_Id}})
               .toInt()
           == 1;
}

// Cancels a coupon once. The lock on the coupon's row makes a second cancellation wait, and it
// then finds the first one's row in the check that follows.
void CancelarCupom(SqlConnection& Conexao, int CupomDesconto_Id, int Usuario_Id, const QString& Observacao)
{
    // A deadlock repeats the whole block, so the lock and the check are done afresh and not
    // carried over from the failed attempt.
    KyRetryOnDeadlock(Conexao, [&] {
        // Must come before the check. With the order reversed, two users could both see the coupon
        // as active.
        BloquearRegra(Conexao, VariacaoCupom(), CupomDesconto_Id);
        if (CupomCancelado(Conexao, CupomDesconto_Id))
            RaiseError(SMsgCupomJaCancelado);
        try {
            KyExecSQL(Conexao,
                      QStringLiteral("INSERT INTO CupomDescontoCancelado (CupomDesconto_Id, Usuario_Id, Observacao)"
                                     " VALUES (:Id, :Usuario_Id, :Observacao)"),
                      {{"Id", CupomDesconto_Id}, {"Usuario_Id", Usuario_Id}, {"Observacao", Observacao.toUpper()}});
        } catch (const ESqlError& e) {
            // A writer that did not take the lock can still get in first. The table's unique key
            // then refuses this row, and the user reads the same message as in the check above.
            if (e.ErrorCode() == ErrorDuplicateKey)
                RaiseError(SMsgCupomJaCancelado);
            // Other errors go on unchanged. A deadlock has to leave this handler as it came, or
            // KyRetryOnDeadlock could not recognise it and start over.
            throw;
        }
    });
}

void VerificarGeracaoCupons(const TGeracaoCupons& G)
{
    // Zero is refused as well as negative values, and the limited amount is judged before the
    // percentage. Only the lower bounds are tested here.
    if (G.DescontoLimitado <= Currency(0))
        RaiseError(SMsgCupomGeradorDescontoLimitado);
    if (G.Percentual <= Currency(0))
        RaiseError(SMsgCupomGeradorPercentual);
}

// Creates G.Quantidade confirmed coupons and returns their codes. It works in two stages: the
// codes are first drawn in memory, without touching the database, and are then checked against the
// table and inserted in one transaction. Sortear supplies the codes and must be able to give
// enough different ones, since a repeat is simply drawn again.
QStringList GerarCupons(SqlConnection& Conexao, const TGeracaoCupons& G, const std::function<void()>& Passo,
                        const std::function<QString()>& Sortear)
{
    VerificarGeracaoCupons(G);
    QStringList codigos;
    // Nothing to generate gives an empty list, not an error. It also keeps the query below from
    // being built with an empty IN list.
    if (G.Quantidade <= 0)
        return codigos;
    // Remembers each code drawn in this call, including those later found taken, so that a
    // replacement cannot bring back a code already rejected.
    QSet<QString> sorteados;
    for (int i = 0; i < G.Quantidade; ++i) {
        // Called once per coupon, before its code is drawn, and may be left empty. No transaction
        // is open yet, so an error raised by the caller's step leaves nothing to undo.
        if (Passo)
            Passo();
        QString c = Sortear();
        while (sorteados.contains(c))
            c = Sortear();
        sorteados.insert(c);
        // The list keeps the order of drawing, which a QSet does not; the list is what gets
        // inserted and returned.
        codigos << c;
    }
    // The codes already stored are locked with the gaps where they would go, so no other writer can
    // store one of them before this batch does; those taken are drawn again. Two batches whose codes
    // fall in the same gaps hold each other's gap locks when they insert: the server ends one of them
    // in a deadlock, and it starts over with the codes drawn so far.
    KyRetryOnDeadlock(Conexao, [&] {
        // Repeats until one query finds no code taken. If B of A, B, C is already stored it is
        // replaced, say by D, and the next round asks about A, D and C again: the replacement may
        // be taken too, and it has to be locked like the rest.
        for (int rodada = 0;; ++rodada) {
            // Gives up after 100 rounds that each found a taken code, so a nearly exhausted set of
            // codes ends in an error and not in an endless loop.
            if (rodada >= 100)
                RaiseError(QStringLiteral("Não foi possível sortear códigos livres para os cupons."));
            // Built anew in each round, because the previous one may have replaced some of the
            // codes.
            QList<Variant> valores;
            for (const QString& c : codigos)
                valores << Variant(c);
            SqlBinds binds;
            auto q =
                KyOpenQuery(Conexao,
                            QStringLiteral("SELECT DISTINCT Cupom FROM CupomDesconto WHERE Cupom IN (%1) FOR UPDATE")
                                .arg(KyBindList("Cupom", valores, binds)),
                            binds);
            // All codes are free. The locks taken by this last query stay until the transaction
            // ends, which covers the insert below.
            if (q->IsEmpty())
                break;
            QSet<QString> tomados;
            // Both sides are compared in capitals. The database may match a code whatever its
            // case, and a stored "ab12cd" has to be recognised as the "AB12CD" of this batch;
            // otherwise it would never be replaced.
            for (q->First(); !q->Eof(); q->Next())
                tomados.insert(q->FieldByName("Cupom").AsString().toUpper());
            for (QString& c : codigos) {
                if (!tomados.contains(c.toUpper()))
                    continue;
                QString novo = Sortear();
                while (sorteados.contains(novo))
                    novo = Sortear();
                sorteados.insert(novo);
                // c refers to the element in codigos, so the replacement takes the place of the
                // taken code in the list that is inserted and returned.
                c = novo;
            }
        }
        // Rows are gathered and sent together. The object belongs to the attempt, so after a
        // deadlock it is built again with no rows left over from the failed one.
        KyMultiInsert linhas(Conexao, QStringLiteral("INSERT INTO CupomDesconto (Seccionamento_Id, Usuario_Id, Cupom,"
                                                     " Emissor, Tipo, DataHoraRegistro, DataVigenciaInicial,"
                                                     " DataVigenciaFinal, DataExpiracao, Percentagem, Observacao,"
                                                     " Confirmado, VendaEmAberto, DescontoMaximoPermitido)"));
        // The time of day is dropped: the validity starts today as a date, and ends on the expiry
        // date.
        const Variant hoje(G.Hoje.datePart());
        const Variant expiracao(G.DataExpiracao.datePart());
        // The ten values fill %1 to %10, and the other four columns are fixed in the text, so the
        // column list, the values and the placeholders must change together. The expiry goes in
        // twice, as the end of the validity and as the expiry itself. Confirmado is written as 1,
        // so these coupons skip the confirmation and its checks. Tipo is 0, which ConsultarCupons
        // shows as "Automático".
        for (const QString& c : codigos)
            linhas.Add({G.Seccionamento_Id, G.Usuario_Id, c, G.Emissor, hoje, expiracao, expiracao, G.Percentual,
                        G.VendaEmAberto ? 1 : 0, G.DescontoLimitado},
                       QStringLiteral("(%1, %2, %3, %4, 0, CURRENT_TIMESTAMP, %5, %6, %7, %8, 'Gerador Tramela', 1,"
                                      " %9, %10)"));
        // Has to be sent inside the block, while the locks on the codes are still held.
        linhas.Send();
    });
    return codigos;
}

// Builds the plain text that goes with a batch: who generated it and when, the terms shared by its
// coupons, then one line per code. The moment comes from the caller, so the same input gives the
// same text. The terms are taken from G and not read back from the database.
QString MensagemEmailCupons(const TGeracaoCupons& G, const QStringList& Codigos, const TEmissorEmailCupons& E,
                            TDateTime Agora)
{
    QString m = QStringLiteral("Cupom de desconto gerado pelo Tramela \r\n\r\nSeccionamento.: ");
    m += E.Seccionamento_Codigo + QStringLiteral(" - ") + E.Seccionamento_Nome + QStringLiteral("\r\n");
    m += QStringLiteral("Usuário.......: ") + E.Funcionario_CodigoZVD + QStringLiteral(" - ") + E.Funcionario_NomeUsual
         + QStringLiteral("\r\n");
    m += QStringLiteral("Data e hora...: ") + DateTimeToStr(Agora) + QStringLiteral("\r\n");
    m += QStringLiteral("Data expiração: ") + DateToStr(G.DataExpiracao) + QStringLiteral("\r\n");
    m += QStringLiteral("Desconto %....: ") + FormatPercent2(G.Percentual.toDouble()) + QStringLiteral("\r\n");
    m += QStringLiteral("Limite em R$..: ") + FormatValue2(G.DescontoLimitado.toDouble()) + QStringLiteral("\r\n");
    m += QStringLiteral("Venda aberto..? ") + (G.VendaEmAberto ? QStringLiteral("SIM") : QStringLiteral("NÃO"))
         + QStringLiteral("\r\n\r\n");
    for (const QString& c : Codigos)
        m += QStringLiteral("CUPOM: ") + c + QStringLiteral("\r\n");
    return m;
}

// Three checks in a fixed order: line breaks, length, then the form of the address. The last
// message quotes the address, so by then it is known to be a single line of bounded length. An
// address of 150 characters passes and one of 151 does not. An empty one fails in the last check.
void VerificarDestinatarioCupons(const QString& Destinatario)
{
    if (Destinatario.contains(QLatin1Char('\r')) || Destinatario.contains(QLatin1Char('\n')))
        RaiseError(QStringLiteral("O e-mail do destinatário não pode ter quebra de linha."));
    if (Destinatario.size() > 150)
        RaiseError(QStringLiteral("O e-mail do destinatário pode ter no máximo 150 caracteres."));
    if (!ValidEmail(Destinatario))
        RaiseError(QStringLiteral("Informe um único e-mail válido para o destinatário: %1").arg(Destinatario));
}

// Stores the message in the outgoing table and returns the Id of its row. Nothing is sent here, so
// success means that it was queued and not that it was delivered.
int EnfileirarEmailCupons(SqlConnection& Conexao, const QString& Remetente, const QString& Destinatario,
                          const QString& Mensagem)
{
    // Checked before the insert, so a refused address leaves no row behind.
    VerificarDestinatarioCupons(Destinatario);
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO EnviarEmail(Remetente, Destinatario, Assunto, Mensagem)"
                             " VALUES (:Remetente, :Destinatario, :Assunto, :Msg)"),
              {{"Remetente", Remetente},
               {"Destinatario", Destinatario},
               {"Assunto", SAssuntoEmailCupons},
               {"Msg", Mensagem}});
    // Belongs to the connection and its latest insert, so no other insert may come between the two
    // calls.
    return int(Conexao.LastInsertId());
}

// ---- The query

void PrepararResultadoCupons(TKyClientDataSet& R)
{
    // The names must match those of the query in ConsultarCupons, which copies by name. The two
    // "AgenciaEmitentePassagem" columns are the exception and are filled apart. The last number of
    // each entry is the width on screen, the one before the caption the size of the text.
    R.Criar({{"Id", ftInteger, 0, "Código", 7},
             {"DataHoraRegistro", ftDateTime, 0, "Data e hora de registro", 20},
             {"AgenciaEmitente_Codigo", ftString, 4, "Cód.", 8},
             {"AgenciaEmitente_Nome", ftString, 25, "Agência emitente cupom", 35},
             {"AgenciaEmitentePassagem_Codigo", ftString, 4, "Cód.", 8},
             {"AgenciaEmitentePassagem_Nome", ftString, 25, "Agência emitente passagem", 35},
             {"UsuarioEmitente_Codigo", ftInteger, 0, "Usuário", 8},
             {"UsuarioEmitente_Nome", ftString, 25, "Nome do usuário", 35},
             {"Emissor", ftString, 35, "Emissor", 25},
             {"Tipo", ftString, 10, "Tipo", 15},
             {"Cupom", ftString, 30, "Cupom", 15},
             {"DescontoPercentual", ftCurrency, 0, "Desconto %", 10},
             {"DescontoMaximoPermitido", ftCurrency, 0, "Desconto limitado", 15},
             {"Passagem_Codigo", ftString, 10, "Empresa", 10},
             {"Passagem_Modelo", ftString, 10, "Modelo", 10},
             {"Passagem_Serie", ftString, 5, "Série", 10},
             {"Passagem_Bilhete", ftString, 10, "Bilhete", 12},
             {"Passagem_TotalPago", ftCurrency, 0, "Total pago", 12},
             {"Passagem_Desconto", ftCurrency, 0, "Desconto", 12},
             {"CupomUsado", ftString, 3, "Cupom utilizado?", 16},
             {"CupomCancelado", ftString, 3, "Cupom cancelado?", 16},
             {"VendaEmAberto", ftString, 3, "Venda em aberto?", 16},
             {"Observacao", ftString, 100, "Observação", 50}});
    for (const char* c : {"DescontoPercentual"})
        R.FieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.00%"));
    for (const char* c : {"DescontoMaximoPermitido", "Passagem_TotalPago", "Passagem_Desconto"})
        R.FieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
}

// Fills Resultado with the confirmed coupons that meet the filters and returns the totals of those
// rows. A filter left blank is bound as NULL, and the query's ":X IS NULL OR" then lets all rows
// through, so one fixed statement serves every combination of filters. Finding nothing is raised
// as an error.
TTotaisConsultaCupom ConsultarCupons(SqlConnection& Conexao, const TParametrosConsultaCupom& P,
                                     TKyClientDataSet& Resultado)
{
    const auto texto = [](const QString& t) { return t.trimmed().isEmpty() ? Variant::null() : Variant(t.trimmed()); };
    // Agency codes are compared as text of four digits, so "12" is searched as "0012". A blank one
    // stays NULL, because padding it would search for agency "0000". Longer texts are not cut.
    const auto agencia = [](const QString& t) {
        const QString c = t.trimmed();
        return c.isEmpty() ? Variant::null() : Variant(c.rightJustified(4, QLatin1Char('0')));
    };
    // A period counts only with both ends given; with one end missing it is ignored. The query
    // adds a day to the last date and compares with "less than", so a period ending on the 31st
    // includes a coupon registered that day at 23:59.
    const bool emissao = !P.EmissaoInicial.isZero() && !P.EmissaoFinal.isZero();
    // The date of use is that of the use row, or the coupon's registration when it is linked to a
    // ticket directly. A coupon with neither has no date of use, and falls out of the result as
    // soon as this period is given.
    const bool utilizacao = !P.UtilizacaoInicial.isZero() && !P.UtilizacaoFinal.isZero();
    const auto data = [](bool usar, TDateTime d) { return usar ? Variant(d.datePart()) : Variant::null(); };
    // Values out of range, such as an issuer of 0 or a user of 0, turn the filter off instead of
    // finding nothing.
    const SqlBinds binds = {
        {"Cupom", texto(P.Cupom)},
        {"Emissor", P.Emissor >= 1 && P.Emissor <= 5 ? Variant(P.Emissor) : Variant::null()},
        {"AgenciaEmitente_Codigo", agencia(P.AgenciaEmitente_Codigo)},
        {"AgenciaEmitentePassagem_Codigo", agencia(P.AgenciaPassagem_Codigo)},
        {"Usuario_Id", P.Usuario_Id > 0 ? Variant(P.Usuario_Id) : Variant::null()},
        {"DataEmissao_Inicial", data(emissao, P.EmissaoInicial)},
        {"DataEmissao_Final", data(emissao, P.EmissaoFinal)},
        {"DataUtilizacao_Inicial", data(utilizacao, P.UtilizacaoInicial)},
        {"DataUtilizacao_Final", data(utilizacao, P.UtilizacaoFinal)},
    };
    // One row per use: a coupon used twice gives two rows, an unused one gives one. The ticket is
    // that of the use or, failing that, the one on the coupon. The discount is the first that
    // applies: the use's own value if not zero, the first DescontoLiquido of the ticket, zero when
    // the total paid is zero, and last the coupon's maximum. With no use value, no
    // DescontoLiquido, 80 paid and a maximum of 30, it is 30. The outer SELECT exists so that this
    // choice can use the computed total.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Dados.*,
               CASE WHEN IFNULL(Dados.UsoValor, 0) <> 0 THEN Dados.UsoValor
                    WHEN Dados.Liquido IS NOT NULL THEN Dados.Liquido
                    WHEN Dados.Passagem_TotalPago = 0 THEN 0
                    ELSE Dados.DescontoMaximoPermitido END AS Passagem_Desconto
          FROM (
        SELECT CupomDesconto.Id, CupomDesconto.DataHoraRegistro,
               Seccionamento.Codigo AS AgenciaEmitente_Codigo, Seccionamento.Nome AS AgenciaEmitente_Nome,
               AgenciaBilhete.Codigo AS AgenciaBilhete_Codigo, AgenciaBilhete.Nome AS AgenciaBilhete_Nome,
               Usuarios.IdUser AS UsuarioEmitente_Codigo, Usuarios.Nome AS UsuarioEmitente_Nome,
               CASE CupomDesconto.Emissor WHEN 1 THEN 'Agência' WHEN 2 THEN 'Internet' WHEN 3 THEN 'Aplicativo'
                    WHEN 4 THEN 'Internet e aplicativo' WHEN 5 THEN 'Agência, Internet e aplicativo' END AS Emissor,
               IF(CupomDesconto.Tipo = 1, 'Manual', 'Automático') AS Tipo, CupomDesconto.Cupom,
               CupomDesconto.Percentagem AS DescontoPercentual, CupomDesconto.DescontoMaximoPermitido,
               Passagem.Codigo AS Passagem_Codigo, TRIM(Passagem.Modelo) AS Passagem_Modelo,
               TRIM(Passagem.Serie) AS Passagem_Serie, Passagem.Bilhete AS Passagem_Bilhete,
               IF(Passagem.Id IS NULL, 0,
                  IFNULL(Passagem.Tarifa, 0) + IFNULL(PassagemComplemento.IntermediacaoValor, 0)
                  + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.Pedagio, 0)
                  + IFNULL(Passagem.TaxaEmb, 0)
                  - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                             WHERE DescontoItem.Empresa = Passagem.Codigo
                               AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                               AND DescontoItem.Serie = TRIM(Passagem.Serie)
                               AND DescontoItem.Bilhete = Passagem.Bilhete), 0)) AS Passagem_TotalPago,
               CupomDescontoItem.Valor AS UsoValor,
               (SELECT DescontoLiquido.ValorDesconto FROM RoDaz.DescontoLiquido
                 WHERE DescontoLiquido.MVDQA50_Id = Passagem.Id ORDER BY DescontoLiquido.Id LIMIT 1) AS Liquido,
               IF(EXISTS(SELECT 1 FROM CupomDescontoItem AS Uso WHERE Uso.CupomDesconto_Id = CupomDesconto.Id),
                  'Sim', 'Não') AS CupomUsado,
               IF(EXISTS(SELECT 1 FROM CupomDescontoCancelado
                          WHERE CupomDescontoCancelado.CupomDesconto_Id = CupomDesconto.Id), 'Sim', 'Não')
                   AS CupomCancelado,
               IF(CupomDesconto.VendaEmAberto = 1, 'Sim', 'Não') AS VendaEmAberto, CupomDesconto.Observacao,
               CupomDescontoItem.Id AS Uso_Id
          FROM CupomDesconto
          JOIN Seccionamento ON Seccionamento.Id = CupomDesconto.Seccionamento_Id
          JOIN Usuarios ON Usuarios.IdUser = CupomDesconto.Usuario_Id
          LEFT JOIN CupomDescontoItem ON CupomDescontoItem.CupomDesconto_Id = CupomDesconto.Id
          LEFT JOIN RoDaz.MVDQA50 AS Passagem
                 ON Passagem.Id = IFNULL(CupomDescontoItem.MVDQA50_Id, CupomDesconto.Passagem_Id)
          LEFT JOIN RoDaz.MVDQA50Complemento AS PassagemComplemento ON PassagemComplemento.MVDQA50_Id = Passagem.Id
          LEFT JOIN Seccionamento AS AgenciaBilhete ON AgenciaBilhete.Codigo = Passagem.CodAgExt
         WHERE CupomDesconto.Confirmado = 1
           AND (:Cupom IS NULL OR CupomDesconto.Cupom = :Cupom)
           AND (:Emissor IS NULL OR CupomDesconto.Emissor = :Emissor)
           AND (:AgenciaEmitente_Codigo IS NULL OR Seccionamento.Codigo = :AgenciaEmitente_Codigo)
           AND (:AgenciaEmitentePassagem_Codigo IS NULL OR AgenciaBilhete.Codigo = :AgenciaEmitentePassagem_Codigo)
           AND (:Usuario_Id IS NULL OR CupomDesconto.Usuario_Id = :Usuario_Id)
           AND (:DataEmissao_Inicial IS NULL
                OR (CupomDesconto.DataHoraRegistro >= :DataEmissao_Inicial
                    AND CupomDesconto.DataHoraRegistro < DATE_ADD(:DataEmissao_Final, INTERVAL 1 DAY)))
           AND (:DataUtilizacao_Inicial IS NULL
                OR CASE WHEN CupomDescontoItem.Id IS NOT NULL THEN DATE(CupomDescontoItem.DataHoraRegistro)
                        WHEN Passagem.Id IS NOT NULL THEN DATE(CupomDesconto.DataHoraRegistro) END
                   BETWEEN :DataUtilizacao_Inicial AND :DataUtilizacao_Final)
               ) AS Dados
         ORDER BY Dados.Id, Dados.Uso_Id)"),
                         binds);
    // Raised before the dataset is set up, so a search that finds nothing leaves the previous
    // result as it was.
    if (q->IsEmpty())
        RaiseError(SMsgNenhumRegistroDisponivel);
    PrepararResultadoCupons(Resultado);
    TTotaisConsultaCupom t;
    // These names are the same in the query and in the dataset. A column added to the result needs
    // an entry here, in the query and in PrepararResultadoCupons.
    static const char* const kCampos[] = {"Id",
                                          "DataHoraRegistro",
                                          "AgenciaEmitente_Codigo",
                                          "AgenciaEmitente_Nome",
                                          "UsuarioEmitente_Codigo",
                                          "UsuarioEmitente_Nome",
                                          "Emissor",
                                          "Tipo",
                                          "Cupom",
                                          "DescontoPercentual",
                                          "DescontoMaximoPermitido",
                                          "Passagem_Codigo",
                                          "Passagem_Modelo",
                                          "Passagem_Serie",
                                          "Passagem_Bilhete",
                                          "Passagem_TotalPago",
                                          "Passagem_Desconto",
                                          "CupomUsado",
                                          "CupomCancelado",
                                          "VendaEmAberto",
                                          "Observacao"};
    for (q->First(); !q->Eof(); q->Next()) {
        Resultado.Append();
        for (const char* c : kCampos)
            Resultado.ForceValue(QLatin1String(c), q->FieldByName(QLatin1String(c)).Value());
        // The query calls the ticket's agency AgenciaBilhete, so its two columns cannot be copied
        // by the shared list of names. They are null when there is no ticket.
        Resultado.ForceValue(QStringLiteral("AgenciaEmitentePassagem_Codigo"),
                             q->FieldByName("AgenciaBilhete_Codigo").Value());
        Resultado.ForceValue(QStringLiteral("AgenciaEmitentePassagem_Nome"),
                             q->FieldByName("AgenciaBilhete_Nome").Value());
        Resultado.Post();
        // Counts rows and not coupons: three coupons, one of them used twice, count as 4. The
        // totals add up the same rows, so they agree with what the grid shows.
        ++t.Quantidade;
        t.TotalPago += q->FieldByName("Passagem_TotalPago").AsCurrency();
        t.TotalDesconto += q->FieldByName("Passagem_Desconto").AsCurrency();
    }
    // The appends leave the dataset on its last row; the caller gets it back on the first.
    Resultado.First();
    return t;
}

// ---- The tickets that used a coupon

void PrepararPassagensCupom(TKyClientDataSet& P)
{
    // The columns are those that CarregarPassagensCupom copies by name, so both lists must agree.
    P.Criar({{"Codigo", ftString, 5, "Código", 7},
             {"Modelo", ftString, 10, "Modelo", 10},
             {"Serie", ftString, 5, "Série", 7},
             {"Bilhete", ftString, 10, "Bilhete", 12},
             {"TipoBilhete", ftString, 20, "Tipo de bilhete", 20},
             {"Tarifa", ftCurrency, 0, "Tarifa", 12},
             {"Seguro", ftCurrency, 0, "Seguro", 12},
             {"Pedagio", ftCurrency, 0, "Pedágio", 12},
             {"Balsa", ftCurrency, 0, "Balsa", 12},
             {"TaxaDeEmbarque", ftCurrency, 0, "Taxa de embarque", 17},
             {"Intermediacao", ftCurrency, 0, "Intermediação", 12},
             {"Descontos", ftCurrency, 0, "Descontos", 10},
             {"TotalPago", ftCurrency, 0, "Total pago", 12},
             {"Situacao", ftString, 10, "Situação", 10},
             {"SeccEmbarque", ftString, 35, "Embarque", 35},
             {"SeccDesembarque", ftString, 35, "Desembarque", 35}});
    // These eight are the amounts of money; the other columns keep their default format and
    // alignment.
    for (const char* c :
         {"Tarifa", "Seguro", "Pedagio", "Balsa", "TaxaDeEmbarque", "Intermediacao", "Descontos", "TotalPago"}) {
        Field& f = P.FieldByName(QLatin1String(c));
        f.setDisplayFormat(QStringLiteral("#,##0.00"));
        f.setAlignment(TAlignment::Right);
    }
}

// Lists the tickets sold with one coupon, in the order of use. The total is the sum of the charges
// less the discounts, with missing charges taken as zero: a fare of 100, insurance of 5 and toll
// of 3 with discounts of 20 give 88. The service charge enters the total although it has no
// column, so the visible amounts may add up to less. The boarding and landing points fall back to
// the ticket's origin and destination when it has none of its own.
void CarregarPassagensCupom(SqlConnection& Conexao, int CupomDesconto_Id, TKyClientDataSet& P)
{
    // Discount items are matched on the ticket's printed-form company (Codigo), as every other
    // reader of them does: a transfer between companies rewrites Empresa, not the items.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Dados.*,
               IFNULL(Dados.Tarifa, 0) + IFNULL(Dados.Intermediacao, 0) + IFNULL(Dados.TaxaServicoValor, 0)
               + IFNULL(Dados.Seguro, 0) + IFNULL(Dados.Pedagio, 0) + IFNULL(Dados.Balsa, 0)
               + IFNULL(Dados.TaxaDeEmbarque, 0) - Dados.Descontos AS TotalPago
          FROM (
        SELECT Passagem.Codigo, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie, Passagem.Bilhete,
               CONCAT(TipoBilhete.Codigo, ' - ', UPPER(TipoBilhete.Descricao)) AS TipoBilhete,
               Passagem.Tarifa, Passagem.Seguro, Passagem.Pedagio, Passagem.Balsa, Passagem.TaxaEmb AS TaxaDeEmbarque,
               PassagemComplemento.IntermediacaoValor AS Intermediacao, PassagemComplemento.TaxaServicoValor,
               IFNULL((SELECT SUM(IFNULL(DescontoItem.ValorDesconto, 0)) FROM RoDaz.DescontoItem
                        WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                          AND DescontoItem.Serie = TRIM(Passagem.Serie)
                          AND DescontoItem.Bilhete = Passagem.Bilhete), 0) AS Descontos,
               Passagem.SitBilh AS Situacao,
               CONCAT(SeccEmbarque.Codigo, ' - ', SeccEmbarque.Nome) AS SeccEmbarque,
               CONCAT(SeccDesembarque.Codigo, ' - ', SeccDesembarque.Nome) AS SeccDesembarque,
               CupomDescontoItem.Id AS Uso_Id
          FROM CupomDescontoItem
          JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = CupomDescontoItem.MVDQA50_Id
          LEFT JOIN RoDaz.MVDQA50Complemento AS PassagemComplemento ON PassagemComplemento.MVDQA50_Id = Passagem.Id
          LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
          JOIN Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb, Passagem.CodOrig)
          JOIN Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo = IFNULL(Passagem.Desemb, Passagem.CodDes)
         WHERE CupomDescontoItem.CupomDesconto_Id = :CupomDesconto_Id
               ) AS Dados
         ORDER BY Dados.Uso_Id)"),
                         {{"CupomDesconto_Id", CupomDesconto_Id}});
    // As in ConsultarCupons, an empty result is an error raised before P is touched, so P keeps
    // what it had.
    if (q->IsEmpty())
        RaiseError(SMsgNenhumRegistroDisponivel);
    PrepararPassagensCupom(P);
    // Covers all the columns of P. Uso_Id and the service charge are in the query for the order
    // and the total, and are not copied.
    static const char* const kCampos[] = {"Codigo",      "Modelo",         "Serie",         "Bilhete",
                                          "TipoBilhete", "Tarifa",         "Seguro",        "Pedagio",
                                          "Balsa",       "TaxaDeEmbarque", "Intermediacao", "Descontos",
                                          "TotalPago",   "Situacao",       "SeccEmbarque",  "SeccDesembarque"};
    for (q->First(); !q->Eof(); q->Next()) {
        P.Append();
        for (const char* c : kCampos)
            P.ForceValue(QLatin1String(c), q->FieldByName(QLatin1String(c)).Value());
        P.Post();
    }
    // Leaves the first ticket current after the appends.
    P.First();
}
