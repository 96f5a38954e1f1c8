// The data module's sale and ticket services: sales and their items with the payment step,
// tickets of the legacy schema by their printed key, reservation numbering, the RMD number, trip
// motives, requisitioned tickets, fares and discounts through the sale engines, dynamic pricing
// and the promotional special seats of a trip.

#include "DataModule.h"

#include "ChavePassagem.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDataSetDlg.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "SistemaTEF.h"
#include "uMotoresVenda.h"
#include "uParametro.h"
#include "uRegistros.h"
#include "DataModuleImpressoSql.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// ConfirmarVendaSitef hands this text to ReceberVenda, which shows it at the end of a round that
// brought no payment.
const QString SOperacaoNaoConcluida =
    QStringLiteral("não foi possível concluir a operação!\rPor favor, tente novamente.");
// PegarMotivo_Descricao appends the Id it was asked for, so the text has to end ready for a
// number.
const QString SMotivoNaoEncontrado = QStringLiteral("Viagem motivo tipo não encontrado ou indisponível: ");
// Id has to stay the first column: PegarMotivo_Id_Default reads this query as a scalar, while
// PegarMotivo_Descricao_Default picks its column by name.
const QString SPrimeiroMotivo =
    QStringLiteral("SELECT Id, Codigo, Descricao FROM ViagemMotivoTipo ORDER BY ID ASC LIMIT 1");
// A duplicate number (a writer that took no lock) is taken again this many times.
constexpr int TentativasNumeracao = 3;

// A ticket by its key as the legacy schema keeps it (the values padded by TChavePassagem).
const QString SChavePassagem = QStringLiteral(R"(
       MVDQA50.Codigo = :Codigo
   AND MVDQA50.Modelo = :Modelo
   AND MVDQA50.Serie = :Serie
   AND MVDQA50.Bilhete = :Bilhete)");

// Has to be defined after SChavePassagem, because the two strings are joined while the namespace's
// constants are initialized, in the order they are written. The key fragment qualifies its columns
// with MVDQA50, so it fits queries that use the table without an alias.
const QString SPassagemPorChave = QStringLiteral(R"(
    SELECT Id
      FROM RoDAZ.MVDQA50
     WHERE)") + SChavePassagem;

// Builds the binds that SChavePassagem names. A query that embeds that fragment takes its values
// from here or from TChavePassagem directly, since raw screen values would be compared without the
// padding of the stored columns.
SqlBinds chavePassagem(const QString& Empresa, const QString& Modelo, const QString& Serie, const QString& Bilhete)
{
    return TChavePassagem::De(Empresa, Modelo, Serie, Bilhete).Binds();
}

// A printed form of a product, from its individual row.
const QString SImpressoJoins = QStringLiteral(R"(
  JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id)")
                               + SProdutoImpressoJoins;

// The last digit of a number written as text (0 when it is not a number).
int ultimoDigito(const QString& texto)
{
    // Two-digit codes shrink to one digit this way: "03" gives 3 and "15" gives 5. GerarNumRmd
    // needs that to keep each code to one position in its key.
    const auto v = TryStrToInt64(texto);
    return v ? int(*v % 10) : 0;
}

// Lets GerarNumRmd add up codes that may be blank or hold letters: such a code counts as 0 in the
// sum instead of stopping the calculation.
std::int64_t inteiroOuZero(const QString& texto)
{
    return TryStrToInt64(texto).value_or(0);
}

// x * p / 100 rounded to cents, halves away from zero, without an intermediate rounding.
Currency percentualCentavos(Currency valor, Currency percentual)
{
    // Both factors carry four decimals, so the product of two large 64-bit values could overflow;
    // hence the 128-bit type. For 10.50 at 5 percent the product is 105000 * 50000 = 5250000000.
    const __int128 produto = __int128(valor.raw()) * percentual.raw();  // units of 1e-8
    // The product counts units of 1e-8. Dividing by 1e8 undoes the scale of both factors, the
    // percentage and the step to cents all at once: 5250000000 / 100000000 = 52.5 cents.
    constexpr __int128 unidade = __int128(Currency::Scale) * 100 * 100; // to cents, and / 100
    // Half a cent in the product's own unit. Added before the truncating division, it turns 52.5
    // into 53.
    const __int128 meio = unidade / 2;
    // Integer division truncates towards zero, so a negative product is rounded by its magnitude
    // and given its sign back. -52.5 cents becomes -53, the mirror of the positive case, where
    // adding the half directly would give -52.
    const __int128 centavos = produto >= 0 ? (produto + meio) / unidade : -((-produto + meio) / unidade);
    // One cent is 100 raw units: 53 cents become raw 5300, which is 0.53.
    return Currency::fromRaw(std::int64_t(centavos * 100));
}

// Rounds raw / divisor to the nearest integer, ties to even.
std::int64_t divPar(__int128 raw, __int128 divisor)
{
    // The divisor has to be positive. C++ truncates the quotient towards zero and gives the
    // remainder the sign of the dividend, so the sign of r tells which way q has to move.
    __int128 q = raw / divisor;
    __int128 r = raw % divisor;
    if (r < 0) {
        r = -r;
        // The remainder is doubled rather than the divisor halved, so an odd divisor loses
        // nothing. With -35 / 10, q is -3 and r is 5 after the sign change; the tie meets an odd
        // q, which moves to -4.
        const __int128 dobro = 2 * r;
        if (dobro > divisor || (dobro == divisor && (q % 2) != 0))
            --q;
    } else {
        // The positive case: 25 / 10 has q = 2 and a tie, and stays at 2 because 2 is even; 35 /
        // 10 has q = 3 and goes up to 4.
        const __int128 dobro = 2 * r;
        if (dobro > divisor || (dobro == divisor && (q % 2) != 0))
            ++q;
    }
    return std::int64_t(q);
}

} // namespace

// ---- Sales

int TDM::GravarVenda(const QString& TipoVenda, int Agencia, int Agente)
{
    // The moment starts from the database server's clock, not the workstation's, and is converted
    // for the agency. It is read once and bound to all three date and time columns below, so they
    // cannot fall on different sides of midnight.
    const TDateTime local =
        KyScalar(Connection, QStringLiteral("SELECT Func_HoraLocalSecc(:Agencia_Id, CURRENT_TIMESTAMP)"),
                 {{"Agencia_Id", Agencia}})
            .toDateTime();
    // The sale is born with Confirmada = 0, the state that VerificarVendaAberta looks for and that
    // ReceberVenda ends. Type, agency, seller and user are stored here exactly because that search
    // matches on all four.
    const auto q = KyReadQuery(Connection, QStringLiteral(R"(
        INSERT INTO Venda
           SET Tipo = :TipoVenda,
               Confirmada = 0,
               DataOperacao = :DataHoraLocalSecc,
               DataRegistro = :DataHoraLocalSecc,
               HoraRegistro = :DataHoraLocalSecc,
               Seccionamento_Id = :Agencia_Id,
               Pessoa_Id_Vendedor = :Agente_Id,
               Usuarios_Id = :Usuario_Id)"),
                               {{"TipoVenda", TipoVenda},
                                {"DataHoraLocalSecc", local},
                                {"Agencia_Id", Agencia},
                                {"Agente_Id", Agente},
                                {"Usuario_Id", GetSession().GetAsInteger("Usuario_Id")}});
    q->ExecSQL();
    // The new Id comes from the same query object that ran the insert, which is why the statement
    // does not go through KyExecSQL.
    return int(q->LastInsertId());
}

int TDM::VerificarVendaAberta(const QString& TipoVenda, const QString& Agencia, int Agente)
{
    // Finds what GravarVenda left open for the same type, agency, seller and session user; another
    // user's open sale is not returned. With several open, the newest Id wins and the older ones
    // stay as they are. The agency arrives here as a code and is turned into its Id, whereas
    // GravarVenda takes the Id.
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT Id
          FROM Venda
         WHERE Tipo = :TipoVenda
           AND Confirmada = 0
           AND Seccionamento_Id = :Agencia_Id
           AND Pessoa_Id_Vendedor = :Agente_Id
           AND Usuarios_Id = :Usuario_Id
         ORDER BY Id DESC
         LIMIT 1)"),
                    {{"TipoVenda", TipoVenda},
                     {"Agencia_Id", Seccionamento_Id(Agencia)},
                     {"Agente_Id", Agente},
                     {"Usuario_Id", GetSession().GetAsInteger("Usuario_Id")}})
        .toInt();
}

void TDM::GravarVendaItem(int Venda, const QString& Empresa, const QString& Modelo, const QString& Serie,
                          const QString& Bilhete)
{
    // A printed ticket has two rows to be tied to the sale: the ticket in the legacy table and the
    // individual printed form in the product tables. Both are looked up from the same four values,
    // each in the format its table uses.
    const int passagem_Id =
        KyScalar(Connection, SPassagemPorChave, chavePassagem(Empresa, Modelo, Serie, Bilhete)).toInt();

    // The printed form is matched by a numeric value, so spaces and leading zeros have to go:
    // "0000001234" is searched as 1234.
    const int numero = StrToInt(Bilhete.trimmed());
    // Model and series are trimmed here, unlike in the ticket's key above, which is padded. Using
    // the padded values of chavePassagem for this query would compare them in the wrong format.
    const int impresso_Id =
        KyScalar(Connection,
                 QStringLiteral(R"(
        SELECT ProdutoIndividual.Id
          FROM ProdutoIndividual)")
                     + SImpressoJoins + SProdutoImpressoChave + QStringLiteral(R"(
           AND ProdutoIndividual.Numero = :Numero)"),
                 {{"Empresa", Empresa}, {"Modelo", Modelo.trimmed()}, {"Serie", Serie.trimmed()}, {"Numero", numero}})
            .toInt();

    // The Ids go to the overload below, which does the only insert into VendaItem.
    GravarVendaItem(Venda, passagem_Id, impresso_Id);
}

void TDM::GravarVendaItem(int Venda, int Passagem_Id, int ProdutoIndividual_Id)
{
    KyExecSQL(Connection, QStringLiteral(R"(
        INSERT INTO VendaItem
           SET Venda_Id = :Venda_Id,
               MVDQA50_Id = :MVDQA50_Id,
               ProdutoIndividual_Id = :ProdutoIndividual_Id)"),
              {{"Venda_Id", Venda}, {"MVDQA50_Id", Passagem_Id}, {"ProdutoIndividual_Id", ProdutoIndividual_Id}});
}

void TDM::GravarVendaItemReserva(int Venda, int Reserva)
{
    // A reservation is a row of the same legacy table as a ticket, under the model RESERVA, so its
    // Id goes into the MVDQA50_Id column.
    KyExecSQL(Connection, QStringLiteral(R"(
        INSERT INTO VendaItemReserva
           SET Venda_Id = :Venda_Id,
               MVDQA50_Id = :Reserva_Id)"),
              {{"Venda_Id", Venda}, {"Reserva_Id", Reserva}});
}

void TDM::GravarVendaItemReserva(int Venda, const QString& Empresa, const QString& Modelo, const QString& Serie,
                                 const QString& Bilhete)
{
    // Resolves the printed key to the row's Id and leaves the insert to the overload that takes
    // the Id.
    const int reserva = KyScalar(Connection, QStringLiteral(R"(
        SELECT Id
          FROM RoDaz.MVDQA50
         WHERE)") + SChavePassagem,
                                 chavePassagem(Empresa, Modelo, Serie, Bilhete))
                            .toInt();
    GravarVendaItemReserva(Venda, reserva);
}

bool TDM::VerificaVendaItemTransferencia(const QString& pEmpresa, const QString& pModelo, const QString& pSerie,
                                         const QString& pBilhete)
{
    // Answers whether the ticket belongs to a sale still unconfirmed. Two item tables can hold it:
    // VendaItemECF is searched through the ticket row, VendaItem through the printed form. The
    // bracket added after the key fragment closes the EXISTS, so no condition may follow it.
    const bool ecf = KyScalar(Connection, QStringLiteral(R"(
        SELECT EXISTS(
          SELECT 1
            FROM VendaItemECF
            JOIN Venda ON Venda.Id = VendaItemECF.Venda_Id
            JOIN RoDaz.MVDQA50 ON MVDQA50.Id = VendaItemECF.MVDQA50_Id
           WHERE Venda.Confirmada = 0
             AND)") + SChavePassagem + QStringLiteral(")"),
                              chavePassagem(pEmpresa, pModelo, pSerie, pBilhete))
                         .toInt()
                     != 0;
    // One open sale is enough for the answer, so the second query is spared.
    if (ecf)
        return true;

    // This search goes by the individual product's number and the product's own key, not by
    // MVDQA50_Id. The condition on Confirmada is what keeps tickets of finished sales out.
    return KyScalar(Connection,
                    QStringLiteral(R"(
        SELECT EXISTS(
          SELECT 1
            FROM VendaItem
            JOIN Venda ON Venda.Id = VendaItem.Venda_Id
            JOIN ProdutoIndividual ON ProdutoIndividual.Id = VendaItem.ProdutoIndividual_Id)")
                        + SImpressoJoins + SProdutoImpressoChave + QStringLiteral(R"(
             AND Venda.Confirmada = 0
             AND ProdutoIndividual.Numero = :Numero))"),
                    {{"Empresa", pEmpresa}, {"Modelo", pModelo}, {"Serie", pSerie}, {"Numero", pBilhete}})
               .toInt()
           != 0;
}

void TDM::ConfirmarVendaSitef(int Venda_Id)
{
    // A ready-made set of texts and choices for ReceberVenda. PodeCartao is not set here, so this
    // route adds no permission check of its own before the payment program.
    TRecebimentoVenda r;
    r.PerguntaCartao = QStringLiteral("Deseja chamar o programa de recebimento agora?");
    // Makes Yes the preselected button of the card question.
    r.PerguntaPadraoSim = true;
    r.MsgNaoConcluida = SOperacaoNaoConcluida;
    // Cancel leaves the sale open: the sale screen offers it again through its open-sale check,
    // instead of the only other way out being cash that was never received.
    r.AvisarAoCancelar = false;
    ReceberVenda(Venda_Id, r);
}

void TDM::ReceberVenda(int Venda_Id, const TRecebimentoVenda& Recebimento)
{
    // The one step that closes a sale in this payment flow. It is called from two places: cash,
    // and a card payment whose record was found.
    const auto confirmar = [&] {
        KyExecSQL(Connection, QStringLiteral("UPDATE Venda SET Confirmada = 1 WHERE Id = :Venda_Id"),
                  {{"Venda_Id", Venda_Id}});
    };
    // The loop has two kinds of exit: a return after the sale was confirmed, or an exception. A
    // caller that gets control back normally can therefore count on the update having been issued;
    // anything it does for a paid sale belongs after this call, not in a handler.
    for (;;) {
        int forma = 0;
        // The order of the two texts gives forma its meaning: 0 is cash, 1 the other forms.
        // Reordering or inserting an option means changing the comparisons below.
        if (!TKyRadioDlg::ClassExecute(QStringLiteral("Forma de pagamento"),
                                       {QStringLiteral("Dinheiro"), QStringLiteral("Outras formas")}, forma)) {
            // The setting governs the message alone. The exception is thrown either way, so that
            // cancelling cannot be taken for a payment; the sale keeps Confirmada = 0.
            if (Recebimento.AvisarAoCancelar)
                InfoMsg(Recebimento.MsgNaoConcluida);
            throw EAbort();
        }
        // Cash has no outside record to wait for: the operator's choice itself confirms the sale.
        if (forma == 0) {
            confirmar();
            return;
        }
        // Answering No skips the whole block, shows the message at the end of the loop and returns
        // to the choice of payment, without cancelling the sale.
        if (forma == 1
            && MessageDlgDef(Recebimento.PerguntaCartao, mtConfirmation, {mbYes, mbNo},
                             Recebimento.PerguntaPadraoSim ? mbYes : mbNo)
                   == mrYes) {
            // The check is optional and runs again on each attempt, after the operator agreed to
            // start the program. A permission granted between two attempts is thus taken into
            // account.
            if (Recebimento.PodeCartao && !Recebimento.PodeCartao()) {
                // Refused before the program starts: the choice is offered again.
                WarningMsg(Recebimento.MsgSemPermissao);
                // Goes straight back to the payment choice, so the operator gets the permission
                // warning without the general message on top of it.
                continue;
            }
            // The command is built outside the try block: an error in preparing it leaves this
            // method, while an error in running it is shown and the payment offered again.
            const SistemaTEF::TComando comando = SistemaTEF::Comando(
                GetParametro().AsString(QStringLiteral("SistemaConfPassagem")), SistemaTEF::OperacaoVenda(Venda_Id));
            // The handler for EAbort has to come before the general one; behind it, an abort that
            // is also an Exception would be shown as an error and the loop would go on.
            try {
                SistemaTEF::Executar(comando);
            } catch (const EAbort&) {
                // An abort ends the payment just as cancelling the first dialog does, without
                // reading the payment record.
                throw;
            } catch (const Exception& e) {
                // The user learns the program did not start, not only that the sale is not paid;
                // the choice of payment is offered again below.
                ErrorMsg(e.message());
            }
            // A locking read: inside an open transaction it still sees the row the program
            // committed after the transaction's snapshot was taken.
            if (!KyScalar(Connection, QStringLiteral(R"(
                    SELECT Id
                      FROM VendaAcertoTEF
                     WHERE Venda_Id = :Venda_Id
                     LIMIT 1
                      LOCK IN SHARE MODE)"),
                          {{"Venda_Id", Venda_Id}})
                     .isNull()) {
                // The proof of payment is the row in VendaAcertoTEF, not the fact that the program
                // returned. The row is looked for even after a start that reported an error, and
                // without it the sale stays open.
                confirmar();
                return;
            }
        }
        // Reached after a No to the card question and after a run that left no payment record. The
        // loop then starts over.
        InfoMsg(Recebimento.MsgNaoConcluida);
    }
}

// ---- Tickets

int TDM::PegarPassagemID(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero)
{
    // Takes the number as an integer and lets TChavePassagem bring it to the stored text format,
    // so callers need not pad it. Finding no ticket gives 0.
    return KyScalar(Connection, SPassagemPorChave, TChavePassagem::De(Empresa, Modelo, Serie, Numero).Binds()).toInt();
}

int TDM::ValidarAgenciaEmitentePassagem(const QString& sEmpresa, const QString& sModelo, const QString& sSerie,
                                        const QString& sBilhete)
{
    // Returns an Id, not a verdict: the agency whose code equals the ticket's CodAgExt. The caller
    // compares it. A result of 0 covers two cases, a ticket that does not exist and an agency code
    // without a Seccionamento row.
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT Seccionamento.Id
          FROM RoDaz.MVDQA50
          JOIN Seccionamento ON Seccionamento.Codigo = MVDQA50.CodAgExt
         WHERE)") + SChavePassagem,
                    chavePassagem(sEmpresa, sModelo, sSerie, sBilhete))
        .toInt();
}

bool TDM::VerificarPassagemVinculada(TImpresso& Impresso, int Passagem_Id)
{
    // The ticket table is joined twice under two names: the given Id has to be the principal
    // ticket, and the data returned are those of the linked one. SitBilh = "N" is asked of the
    // principal; the linked ticket's own situation is not examined.
    const auto q = KyOpenQuery(Connection, QStringLiteral(R"(
        SELECT PassagemVinculada.Id,
               PassagemVinculada.Codigo,
               PassagemVinculada.Modelo,
               PassagemVinculada.Serie,
               PassagemVinculada.Bilhete
          FROM PassagemVinculo
          JOIN RoDAZ.MVDQA50 AS PassagemVinculada ON PassagemVinculada.Id = PassagemVinculo.Passagem_Id_Vinculada
          JOIN RoDAZ.MVDQA50 AS PassagemPrincipal ON PassagemPrincipal.Id = PassagemVinculo.Passagem_Id_Principal
         WHERE PassagemPrincipal.Id = :PassagemPrincipal_Id
           AND PassagemPrincipal.SitBilh = "N"
         LIMIT 1)"),
                               {{"PassagemPrincipal_Id", Passagem_Id}});
    // Impresso is left as the caller passed it, so its contents mean something only when the
    // result is true.
    if (q->IsEmpty())
        return false;
    // The codes are copied as the legacy table stores them, with any padding. Code that compares
    // them with trimmed values has to trim them first.
    Impresso.Id = q->FieldByName("Id").AsInteger();
    Impresso.Empresa_Codigo = q->FieldByName("Codigo").AsString();
    Impresso.Modelo_Codigo = q->FieldByName("Modelo").AsString();
    Impresso.Serie_Codigo = q->FieldByName("Serie").AsString();
    Impresso.Bilhete_NumeroStr = q->FieldByName("Bilhete").AsString();
    // The number is kept in both forms: the stored text above and its value here, so "0000004321"
    // also yields 4321. Text that is not a number yields 0.
    Impresso.Bilhete_Numero = int(inteiroOuZero(Impresso.Bilhete_NumeroStr.trimmed()));
    return true;
}

int TDM::GerarNumBilheteReserva(const QString& Empresa)
{
    // The empty function means that nothing is written while the number is being taken. The caller
    // has to insert the reservation itself within the same transaction, because the numbering lock
    // lasts no longer than that.
    return GerarNumBilheteReserva(Connection, Empresa, GetSession().GetAsString("Funcionario_CodigoZVD"),
                                  GetSession().GetAsInteger("Usuario_Id"), {});
}

int TDM::GerarNumBilheteReserva(const QString& Empresa, const std::function<void(int Numero)>& Gravar)
{
    // With Gravar the row is written inside the numbering, so a duplicate that shows up on insert
    // can still be answered with another number.
    return GerarNumBilheteReserva(Connection, Empresa, GetSession().GetAsString("Funcionario_CodigoZVD"),
                                  GetSession().GetAsInteger("Usuario_Id"), Gravar);
}

// The connection, operator and user come as parameters instead of from the session. The highest
// number is sought per operator, but the test for a taken number covers the whole company series,
// so it has no Operador. Numbers are zero-padded text of ten positions, which lets MAX order them
// as numbers. An operator without reservations starts at the user Id followed by 01: user 37
// begins at 3701.
int TDM::GerarNumBilheteReserva(SqlConnection& Conexao, const QString& Empresa, const QString& Operador, int Usuario_Id,
                                const std::function<void(int Numero)>& Gravar)
{
    // The series' lock row is taken for the rest of the transaction: a second workstation waits
    // there until the first one's ticket is written and committed. Numbers of other operators of
    // the company may lie ahead of this one's, and are passed over.
    const KyNumbering reserva{
        .lock = QStringLiteral(R"(
            INSERT INTO BloqueioNumeracao (Nome)
            VALUES (:Nome)
                ON DUPLICATE KEY UPDATE Nome = VALUES(Nome))"),
        .lockBinds = {{"Nome", QStringLiteral("Reserva:") + Empresa}},
        .maximum = QStringLiteral(R"(
            SELECT MAX(Bilhete) AS Bilhete
              FROM RoDaz.MVDQA50
             WHERE Codigo = :Codigo
               AND Modelo = LPAD("RESERVA", 10, " ")
               AND Serie = LPAD(:Serie, 5, " ")
               AND Operador = :Operador
              LOCK IN SHARE MODE)"),
        .maximumBinds = {{"Codigo", Empresa}, {"Serie", QStringLiteral("99999")}, {"Operador", Operador}},
        .taken = QStringLiteral(R"(
            SELECT COUNT(*)
              FROM RoDaz.MVDQA50
             WHERE Codigo = :Codigo
               AND Modelo = LPAD("RESERVA", 10, " ")
               AND Serie = LPAD(:Serie, 5, " ")
               AND Bilhete = LPAD(:Numero, 10, "0")
              LOCK IN SHARE MODE)"),
        .takenBinds = {{"Codigo", Empresa}, {"Serie", QStringLiteral("99999")}},
        .first = StrToInt64(QString::number(Usuario_Id) + QStringLiteral("01")),
        .attempts = TentativasNumeracao,
    };
    // Gravar may run more than once, each time with a different number, when an attempt meets a
    // duplicate. It should therefore not keep results of an earlier call; the number that counts
    // is the one returned.
    return int(KyNextNumber(Conexao, reserva, [&](std::int64_t numero) {
        if (Gravar)
            Gravar(int(numero));
    }));
}

void TDM::AtualizarSemaforo(int Semaforo_Id)
{
    // Date and time are taken from the database server, so the stamps of workstations whose clocks
    // differ remain comparable. An Id without a row changes nothing and is not reported.
    KyExecSQL(Connection, QStringLiteral(R"(
        UPDATE RoDaz.MVDQA90
           SET dGrav = CURRENT_DATE,
               cHoraGr =CURRENT_TIME,
               Sistema = "QBX"
         WHERE Id = :Id)"),
              {{"Id", Semaforo_Id}});
}

void TDM::VerificarPoltrona(const TVerificaPoltrona& Dados)
{
    // Adds this module's connection and passes the request on unchanged; the seat rules live in
    // the sale engine.
    MotoresVenda().VerificarPoltrona(Connection, Dados);
}

QString TDM::GerarNumRmd(TDateTime dVenda, const QString& cTipoBilh, const QString& cTipLin, const QString& cClass,
                         const QString& cTipoSI, const QString& cCodOAg, const QString& cCodAgExt)
{
    // A blank type becomes "00", whose last digit 0 still fills its position in the key below.
    const QString tipoSI = cTipoSI.trimmed().isEmpty() ? QStringLiteral("00") : cTipoSI;
    // A missing sale date adds nothing to the sum, as all five digits are zero.
    QString data = QStringLiteral("00000");
    if (!dVenda.isZero()) {
        const TDateTime::Parts p = dVenda.decode();
        // Day, month and the last digit of the year make five digits: 7 March 2024 becomes
        // "07034". The same day ten years later gives the same text.
        data = IntToStrZero(p.day, 2) + IntToStrZero(p.month, 2) + QString::number(p.year % 10);
    }
    // This ticket type has a fixed number, whatever the other arguments hold.
    if (cTipoBilh == QLatin1String("04"))
        return QStringLiteral("000000");
    // The key has three shapes, and the order of the tests matters: type 02 leaves out the ticket
    // type even when the class is 03, and class 03 leaves out the class digit. In the last shape
    // type 03 counts as 01; under class 03 it keeps its own code. Type 01, line type 01, class 02
    // and a blank cTipoSI give "01" + "01" + "2" + "0" = "010120".
    QString chave;
    if (cTipoBilh == QLatin1String("02"))
        chave = cTipLin + QString::number(ultimoDigito(cClass)) + QString::number(ultimoDigito(tipoSI));
    else if (cClass == QLatin1String("03"))
        chave = cTipoBilh + cTipLin + QString::number(ultimoDigito(tipoSI));
    else
        chave = (cTipoBilh == QLatin1String("03") ? QStringLiteral("01") : cTipoBilh) + cTipLin
                + QString::number(ultimoDigito(cClass)) + QString::number(ultimoDigito(tipoSI));
    // The parts are added as numbers, so leading zeros do not count: key "010120", date "07034"
    // and agencies "12" and "345" give 10120 + 7034 + 12 + 345 = 17511.
    const std::int64_t soma =
        inteiroOuZero(chave) + inteiroOuZero(data) + inteiroOuZero(cCodOAg) + inteiroOuZero(cCodAgExt);
    // The sum is filled up to six digits, 17511 becoming "017511". A sum of seven digits keeps its
    // first six: 1234567 becomes "123456".
    return Int64ToStrZero(soma, 6).left(6);
}

void TDM::GerarNumRmd(DataSet& dsPassagem)
{
    const auto texto = [&](const char* nome) { return dsPassagem.FieldByName(nome).AsString(); };
    // Either field being filled is enough to leave the ticket's NumRmd untouched; the number is
    // worked out for tickets where both are blank.
    if (!texto("ModRmd").trimmed().isEmpty() || !texto("SerieRmd").trimmed().isEmpty())
        return;
    const QString rmd =
        GerarNumRmd(dsPassagem.FieldByName(QStringLiteral("Venda")).AsDateTime(), texto("TipoBilh"), texto("TipLin"),
                    texto("Class"), texto("TipoSI"), texto("CodOAg"), texto("CodAgExt"));
    // Sets the field without posting the record, which remains the caller's step.
    dsPassagem.FieldByName(QStringLiteral("NumRmd")).setAsString(rmd);
}

// ---- Trip motives

int TDM::PegarMotivo_Codigo(const QString& MotivoViagem)
{
    const auto q = KyOpenQuery(
        Connection, QStringLiteral("SELECT Id, Codigo, Descricao FROM ViagemMotivoTipo WHERE Descricao = :Descricao"),
        {{"Descricao", MotivoViagem}});
    // Despite the method's name the result is the Id, not the Codigo column. A description that
    // matches no row falls back to 1 without any error, unlike PegarMotivo_Descricao, which raises
    // one.
    return q->IsEmpty() ? 1 : q->FieldByName("Id").AsInteger();
}

QString TDM::PegarMotivo_Descricao(int MotivoViagem)
{
    const auto q =
        KyOpenQuery(Connection, QStringLiteral("SELECT Id, Codigo, Descricao FROM ViagemMotivoTipo WHERE Id = :Id"),
                    {{"Id", MotivoViagem}});
    // An unknown Id stops the operation here, and the message carries the Id that was asked for.
    if (q->IsEmpty())
        RaiseError(SMotivoNaoEncontrado + QString::number(MotivoViagem));
    return q->FieldByName("Descricao").AsString();
}

QString TDM::PegarMotivo_Descricao_Default()
{
    const auto q = KyOpenQuery(Connection, SPrimeiroMotivo);
    // The default is the motive with the lowest Id; an empty table gives an empty text instead of
    // an error.
    return q->IsEmpty() ? QString() : q->FieldByName("Descricao").AsString();
}

int TDM::PegarMotivo_Id_Default()
{
    // Reads the Id of the same row that supplies the default description, so the two defaults
    // agree.
    return KyScalar(Connection, SPrimeiroMotivo).toInt();
}

int TDM::PegarMotivo_Defeult_Acompanhante()
{
    // Matches the word anywhere in the description and takes the highest Id, the opposite order to
    // the general default.
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT Id, Codigo, Descricao
          FROM ViagemMotivoTipo
         WHERE Descricao LIKE "%Acompanhante%"
         ORDER BY ID DESC
         LIMIT 1)"))
        .toInt();
}

TViagemMotivoTipo TDM::PegarMotivo_Lista()
{
    TViagemMotivoTipo motivo;
    // The query is declared before the dialog and so is destroyed after it, which matters because
    // the dialog works on the data set through a plain pointer.
    const auto q =
        KyOpenQuery(Connection, QStringLiteral("SELECT Id, Codigo, Descricao FROM ViagemMotivoTipo ORDER BY ID ASC"));
    TKyDataSetDlg dlg;
    dlg.setDataSet(q.get());
    dlg.setTitle(QStringLiteral("Motivo da viagem"));
    // The dialog's choice is read from the query's current row. The test for an empty list guards
    // against accepting a dialog that had no row to stand on; then, as after a cancel, the motive
    // is returned with its initial values.
    if (dlg.Execute() && !q->IsEmpty()) {
        motivo.Id = q->FieldByName("Id").AsInteger();
        motivo.Codigo = q->FieldByName("Codigo").AsString();
        motivo.Descricao = q->FieldByName("Descricao").AsString();
    }
    return motivo;
}

// ---- Requisitioned tickets

namespace {

// One insert serves two kinds of data set that name their fields differently. With aberta set,
// names such as Origem_Codigo and TarifaTela are read; without it, CodOrig and Tarifa. A new
// column has to be checked against both kinds.
void gravarPassagemTemp(SqlConnection& conexao, DataSet& ds, const TContrato& Contrato, bool aberta)
{
    const auto campo = [&](const char* nome) -> Field& { return ds.FieldByName(nome); };
    const auto texto = [&](const char* nome) { return campo(nome).AsString(); };
    QString sql = QStringLiteral(R"(
        INSERT INTO PassagemTemp
           SET Contrato_Id = :Contrato_Id,
               PassagemRequisitadaItinerario_Id = :PassagemRequisitadaItinerario_Id,
               A50Codigo = :Codigo,)");
    // The company column is written for a data set that is not of the open kind. Its bind is added
    // under the same condition further down, and the two have to change together.
    if (!aberta)
        sql += QStringLiteral(R"(
               A50cEmpresa = :Empresa,)");
    sql += QStringLiteral(R"(
               A50cModelo = :Modelo,
               A50cSerie = :Serie,
               A50cBilhete = :Bilhete,
               A50cCodOrig = :Origem,
               A50cCodDes = :Destino,
               A50cCodEmb = :Embarque,
               A50cCodDesemb = :Desembarque,
               A50cCodLin = :CodLin,
               A50cCodAgExt = :CodAgExt,
               A50nTarifa = :Tarifa,
               Seguro = :Seguro,
               Adicionais = :Adicionais,
               TaxaEmbarque = :TaxaEmbarque,
               ValorDesconto = :Desc,
               ValorAcrescimo = :Acres,
               DataVenda = :DataVenda,
               Situacao = "Normal")");
    // The ticket's key as the ticket row keeps it, which the requisitions compare it with.
    const TChavePassagem chave = TChavePassagem::De(texto("Codigo"), texto("Modelo"), texto("Serie"), texto("Bilhete"));
    // A contract or itinerary Id that is not positive is stored as NULL instead of 0, with the
    // integer type given explicitly because a null value carries none. Add-ons come as one amount
    // in the open kind and as Pedagio plus Balsa in the other: 4.50 and 2.00 are stored as 6.50.
    // Discount and surcharge are written as zero.
    SqlBinds valores = {
        {"Contrato_Id", Contrato.Id > 0 ? Variant(Contrato.Id) : Variant::null(), ftInteger},
        {"PassagemRequisitadaItinerario_Id",
         Contrato.Itinerario_Id > 0 ? Variant(Contrato.Itinerario_Id) : Variant::null(), ftInteger},
        {"Codigo", chave.Codigo},
        {"Modelo", chave.Modelo},
        {"Serie", chave.Serie},
        {"Bilhete", chave.Bilhete},
        {"Origem", texto(aberta ? "Origem_Codigo" : "CodOrig")},
        {"Destino", texto(aberta ? "Destino_Codigo" : "CodDes")},
        {"Embarque", texto(aberta ? "Embarque_Codigo" : "CodEmb")},
        {"Desembarque", texto(aberta ? "Desembarque_Codigo" : "Desemb")},
        {"CodLin", texto(aberta ? "Linha_Codigo" : "CodLin")},
        {"CodAgExt", texto("CodAgExt")},
        {"Tarifa", campo(aberta ? "TarifaTela" : "Tarifa").AsCurrency()},
        {"Seguro", campo("Seguro").AsCurrency()},
        {"Adicionais",
         aberta ? campo("Adicional").AsCurrency() : campo("Pedagio").AsCurrency() + campo("Balsa").AsCurrency()},
        {"TaxaEmbarque", campo(aberta ? "TaxaEmbarque" : "TaxaEmb").AsCurrency()},
        {"Desc", Currency()},
        {"Acres", Currency()},
        {"DataVenda", campo("Venda").AsDateTime(), ftDate},
    };
    // Added apart from the list because the open variant of the statement has no :Empresa
    // parameter.
    if (!aberta)
        valores.push_back({"Empresa", texto("Empresa")});
    KyExecSQL(conexao, sql, valores);
}

} // namespace

void TDM::GravarPassagemTemp(DataSet& dsPassagem, const TContrato& Contrato)
{
    // Expects the field names of the ticket row, among them CodOrig, Desemb, TaxaEmb and Empresa.
    gravarPassagemTemp(Connection, dsPassagem, Contrato, false);
}

void TDM::GravarPassagemTempAberta(DataSet& dsPassagem, const TContrato& Contrato)
{
    // Expects the names of the open kind, among them Origem_Codigo, Desembarque_Codigo, TarifaTela
    // and Adicional; Empresa is not read.
    gravarPassagemTemp(Connection, dsPassagem, Contrato, true);
}

// ---- Fares and discounts

struct TMemoriaTarifaDados {
    // Fares by line, stretch, category and date joined into one text. A search that found no fare
    // is not kept.
    QHash<QString, TResultadoTarifa> Tarifas;
    // Vehicle type Id by category code.
    QHash<QString, int> TiposVeiculo;
    // Whether a travel day is priced by its own date, by session agency and day.
    QHash<QString, bool> VendaPorDataViagem;
};

// A scope guard: while one lives, BuscarTarifaDesconto reuses what it has already looked up.
// Scopes may nest, and a counter in the module makes the inner ones share the outermost one's
// memory. The guard keeps a reference, so the module has to outlive it.
TDM::TMemoriaTarifa::TMemoriaTarifa(TDM& Modulo) : m_modulo(Modulo)
{
    if (m_modulo.m_memoriaTarifaNivel++ == 0)
        m_modulo.m_memoriaTarifa = std::make_shared<TMemoriaTarifaDados>();
}

TDM::TMemoriaTarifa::~TMemoriaTarifa()
{
    // The memory goes with the last guard. With two nested scopes the counter runs 1, 2, 1, 0, and
    // the answers are dropped at 0, so fares changed in the database are seen by the next scope.
    if (--m_modulo.m_memoriaTarifaNivel == 0)
        m_modulo.m_memoriaTarifa.reset();
}

TTarifaDesconto TDM::BuscarTarifaDesconto(const TItinerarioTarifaDesconto& pItinerario,
                                          const TItinerarioTarifaDesconto& pItinerarioConexao,
                                          const QString& pLinha_Codigo, const QString& pCategoriaZVD,
                                          const QString& pSentido, const QString& TipoAproveitamento, int pPoltrona,
                                          TDateTime pDataOperacao, TDateTime pDataViagem, TDateTime pDataSaida,
                                          bool eExclusivoConexao, bool eIdosoParcial, int pViagemConexao_Id)
{
    // Runs in three stages: settle the date the price is taken from, fetch the fare for the
    // passenger's own stretch, then search a discount and work it into the result. A missing fare
    // raises an error; a missing discount leaves the plain fare.
    TMotoresVenda& motores = MotoresVenda();
    // Null when no TMemoriaTarifa is alive. The lookups then go to the database each time, so the
    // memory changes the cost of a call but not the path it takes.
    TMemoriaTarifaDados* memoria = m_memoriaTarifa.get();
    TDateTime dataOperacao = pDataOperacao;
    // Without a travel date there is nothing to test, and the operation date stays in force.
    if (!pDataViagem.isZero()) {
        bool pelaViagem = false;
        // The day is written as a whole number without its time, so departures at different hours
        // of one day share the answer. The agency is part of the key, so a change of session
        // agency does not reuse another agency's answer.
        const QString dia = GetSession().GetAsString("Seccionamento_Id") + QLatin1Char('/')
                            + QString::number(pDataViagem.datePart().value(), 'f', 0);
        if (memoria && memoria->VendaPorDataViagem.contains(dia)) {
            pelaViagem = memoria->VendaPorDataViagem.value(dia);
        } else {
            pelaViagem = VendaPorDataViagemVigencia(pDataViagem);
            if (memoria)
                memoria->VendaPorDataViagem.insert(dia, pelaViagem);
        }
        // From here on the travel day stands in for the operation date, in the fare search and
        // also as the discount's sale date. A ticket sold on 10 May for 20 July is then priced as
        // of 20 July.
        if (pelaViagem)
            dataOperacao = pDataViagem.datePart();
    }

    TConsultaTarifa tarifa;
    tarifa.Connection = &Connection;
    tarifa.Linha = pLinha_Codigo;
    tarifa.Origem = pItinerario.Origem_Codigo;
    tarifa.Destino = pItinerario.Destino_Codigo;
    tarifa.Embarque = pItinerario.Embarque_Codigo;
    tarifa.Desembarque = pItinerario.Desembarque_Codigo;
    tarifa.Categoria = pCategoriaZVD;
    tarifa.DataOperacao = dataOperacao;
    tarifa.BuscarLinhaEstadual = true;
    tarifa.BuscarAdicionalLista = true;
    // Holds each input of the fare search that varies between calls; another varying input of
    // tarifa has to be added here too, or calls would receive each other's fares. The line break
    // keeps "1" and "23" apart from "12" and "3". The date includes its time of day, so two
    // moments of one day are separate entries.
    const QString chaveTarifa = QStringList{pLinha_Codigo,
                                            pItinerario.Origem_Codigo,
                                            pItinerario.Destino_Codigo,
                                            pItinerario.Embarque_Codigo,
                                            pItinerario.Desembarque_Codigo,
                                            pCategoriaZVD,
                                            QString::number(dataOperacao.value(), 'f', 8)}
                                    .join(QLatin1Char('\n'));
    TResultadoTarifa t;
    if (memoria && memoria->Tarifas.contains(chaveTarifa)) {
        t = memoria->Tarifas.value(chaveTarifa);
    } else {
        t = motores.BuscarTarifa(tarifa);
        // A failed search is left out, so the next call asks the engine again.
        if (memoria && t.Encontrada)
            memoria->Tarifas.insert(chaveTarifa, t);
    }
    // The engine's own message explains which fare is lacking; nothing below can work without one.
    if (!t.Encontrada)
        RaiseError(t.MsgErro);

    TTarifaDesconto r;
    // The three amounts start out equal. TarifaSemCalculo keeps the undiscounted fare, while the
    // other two may be changed by the discount below.
    r.Tarifa = r.TarifaReal = r.TarifaSemCalculo = t.Tarifa;
    r.TarifaReferencial = t.TarifaReferencial;
    r.Adicional = t.Adicional;
    r.Seguro = t.Seguro;
    r.TaxaEmbarque = t.TaxaEmbarque;
    r.DescontoRecurso = t.DescontoRecurso;
    r.TipoRecurso = t.RecursoTipo;
    // The list is copied when the total of the add-ons is positive; otherwise its places keep
    // their initial values.
    if (t.Adicional > Currency()) {
        // The record holds 11 add-ons; a longer list keeps its first 11.
        const std::size_t n = std::min(t.AdicionalLista.size(), r.AdicionalListaId.size());
        for (std::size_t i = 0; i < n; ++i) {
            r.AdicionalListaId[i] = t.AdicionalLista[i].Id;
            r.AdicionalListaValor[i] = t.AdicionalLista[i].Valor.toDouble();
        }
    }

    // The stretch on the leg of a connection that issues its discount (pViagemConexao_Id, the
    // departure of this line, direction and moment) takes the connection's discount of the whole
    // journey, as the connection's own search does.
    bool exclusivoConexao = eExclusivoConexao;
    // The cheap tests come first, so the query runs when a connection departure is given, its
    // stretch is filled in and the caller has not already declared the journey exclusive. The
    // departure must match in line, direction, day and time; any difference leaves the discount on
    // the passenger's own stretch.
    if (!exclusivoConexao && pViagemConexao_Id > 0 && !pItinerarioConexao.Origem_Codigo.isEmpty())
        exclusivoConexao = !KyScalar(Connection, QStringLiteral(R"(
            SELECT Viagem.Id
              FROM Viagem
              JOIN Horario ON Horario.Id = Viagem.Horario_Id
              JOIN Linha ON Linha.Id = Horario.Linha_Id
             WHERE Viagem.Id = :Viagem_Id
               AND Linha.Codigo = :Linha
               AND Horario.Sentido = :Sentido
               AND Viagem.DataSaida = :DataSaida
               AND Viagem.HoraSaida = :HoraSaida)"),
                                     {{"Viagem_Id", pViagemConexao_Id},
                                      {"Linha", pLinha_Codigo},
                                      {"Sentido", pSentido},
                                      {"DataSaida", pDataSaida.datePart(), ftDate},
                                      {"HoraSaida", pDataSaida.timePart(), ftTime}})
                                .isNull();
    // The choice affects the discount search alone. The fare was already fetched for pItinerario,
    // so a connection can lend its discount while the price remains that of this leg.
    const TItinerarioTarifaDesconto& trecho = exclusivoConexao ? pItinerarioConexao : pItinerario;
    TConsultaDesconto desconto;
    desconto.Connection = &Connection;
    desconto.Efetivo = true;
    desconto.DataVenda = dataOperacao;
    desconto.DataViagem = pDataViagem.datePart();
    desconto.DataSaida = pDataSaida.datePart();
    desconto.HoraSaida = pDataSaida.timePart();
    desconto.Linha_Codigo = pLinha_Codigo;
    desconto.Horario_Sentido = pSentido;
    desconto.Origem_Codigo = trecho.Origem_Codigo;
    desconto.Destino_Codigo = trecho.Destino_Codigo;
    desconto.Embarque_Codigo = trecho.Embarque_Codigo;
    desconto.Desembarque_Codigo = trecho.Desembarque_Codigo;
    desconto.Poltrona = pPoltrona;
    desconto.Agencia_Codigo = GetSession().GetAsString("Seccionamento_Codigo");
    desconto.Funcionario_Id = GetSession().GetAsInteger("Funcionario_Id");
    // The search is made with a zero fare, and the percentage it brings back is applied below to
    // the fare fetched above.
    desconto.Tarifa = Currency();
    // An Id once looked up is reused for the category, whatever value the lookup gave.
    if (memoria && memoria->TiposVeiculo.contains(pCategoriaZVD)) {
        desconto.TipoVeiculo_Id = memoria->TiposVeiculo.value(pCategoriaZVD);
    } else {
        desconto.TipoVeiculo_Id = TipoVeiculo_Id(pCategoriaZVD);
        if (memoria)
            memoria->TiposVeiculo.insert(pCategoriaZVD, desconto.TipoVeiculo_Id);
    }
    desconto.ExclusivoConexao = exclusivoConexao;
    desconto.TipoAproveitamento = TipoAproveitamento;
    const TResultadoDesconto d = motores.BuscarDesconto(desconto);

    // Applies percentage discounts: one that carries a fixed ValorTarifa is not worked into the
    // amounts here, nor is any discount when eIdosoParcial is set.
    if (d.Encontrado && !eIdosoParcial && d.Efetivo.ValorTarifa == Currency()) {
        r.TipoDesconto = QStringLiteral("Efetivo");
        r.TipoTarifa = d.Efetivo.TipoTarifa;
        r.MsgDesconto = d.Efetivo.MsgPassagem;
        // Rounded to cents before it is subtracted, so the fare and the discount add up exactly:
        // 15 percent of 80.00 is 12.00.
        r.DescontoEfetivo = percentualCentavos(t.Tarifa, d.Efetivo.Percentagem);
        // A net fare has the discount taken out of the price: 80.00 becomes 68.00 and
        // DescontoEfetivo returns to zero, or the 12.00 would count twice. For other types the
        // fare stays at 80.00 and the 12.00 is reported beside it.
        if (TextEquals(d.Efetivo.TipoTarifa, QStringLiteral("Líquida"))) {
            r.Tarifa = t.Tarifa - r.DescontoEfetivo;
            r.TarifaReal = r.Tarifa;
            r.DescontoEfetivo = Currency();
        } else {
            r.TarifaReal = r.Tarifa;
        }
    }
    // Stands outside the block above so that the fare type reaches the caller even when the
    // discount was not applied, as with a fixed value.
    if (!d.Efetivo.TipoTarifa.isEmpty())
        r.TipoTarifa = d.Efetivo.TipoTarifa;
    // Works from the reference fare, not the fare charged: a reference of 90.00 gives
    // TarifaReferencial 45.00 and TarifaReal 90.00. The division uses the engine's value, and
    // r.Tarifa is not changed.
    if (eIdosoParcial) {
        r.TarifaReferencial = t.TarifaReferencial / 2;
        r.TarifaReal = t.TarifaReferencial;
    }
    return r;
}

void TDM::CalcularDesconto(TDesctoProgressivo& Desconto)
{
    // The call hands back no values here; its result is read from the table that bears the
    // procedure's name, so the query has to follow the call directly.
    KyExecSQL(Connection, QStringLiteral(R"(
        CALL Proc_ConsTarifaDesconto(
          :Tarifa_Real,
          :Tarifa_DesctoRecurso,
          :Descto_TipoTarifa,
          :Descto_Percentagem,
          :Descto_ValorTarifa,
          :Descto_ValorLiquido,
          :Descto_ValorCheio))"),
              {{"Tarifa_Real", Desconto.Tarifa},
               {"Tarifa_DesctoRecurso", Desconto.DescRecurso},
               {"Descto_TipoTarifa", Desconto.DesctoEfetivo.TipoTarifa},
               {"Descto_Percentagem", Desconto.DesctoEfetivo.Percentagem},
               {"Descto_ValorTarifa", Desconto.DesctoEfetivo.ValorTarifa},
               {"Descto_ValorLiquido", Desconto.DesctoEfetivo.ValorLiquido},
               {"Descto_ValorCheio", Desconto.DesctoEfetivo.ValorCheio}});
    const auto q = KyOpenQuery(Connection, QStringLiteral(R"(
        SELECT Tarifa,
               TarifaLiquida,
               DesctoEfetivoRecibo
          FROM Proc_ConsTarifaDesconto)"));
    // Without a result row the record keeps the fare and discount it came with.
    if (q->IsEmpty())
        return;
    // Tarifa is both input and output. Calling this again on the same record would feed the
    // calculated fare back in as the original one.
    Desconto.Tarifa = q->FieldByName("Tarifa").AsCurrency();
    Desconto.DescEfetivo = q->FieldByName("DesctoEfetivoRecibo").AsCurrency();
}

void TDM::CalcularDescontos(std::vector<TDesctoProgressivo>& Descontos)
{
    // Spares the two procedure calls and an insert without rows.
    if (Descontos.empty())
        return;
    // The batch form of CalcularDesconto: the requests go into one table, a single call works them
    // all out, and the answers are read back together. This call comes before the inserts into the
    // table of the same name.
    KyExecSQL(Connection, QStringLiteral("CALL Proc_ConsTarifaDescontoPedidos()"));
    KyMultiInsert pedidos(Connection, QStringLiteral(R"(
        INSERT INTO Proc_ConsTarifaDescontoPedidos (Pedido, Tarifa_Real, Tarifa_DesctoRecurso, Descto_TipoTarifa,
                                                    Descto_Percentagem, Descto_ValorTarifa, Descto_ValorLiquido,
                                                    Descto_ValorCheio))"));
    // The position in the vector travels as Pedido and is what ties an answer to its request, so
    // the vector must keep its order until the results are read.
    for (std::size_t i = 0; i < Descontos.size(); ++i) {
        const TDesctoProgressivo& d = Descontos[i];
        pedidos.Add({int(i), d.Tarifa, d.DescRecurso, d.DesctoEfetivo.TipoTarifa, d.DesctoEfetivo.Percentagem,
                     d.DesctoEfetivo.ValorTarifa, d.DesctoEfetivo.ValorLiquido, d.DesctoEfetivo.ValorCheio});
    }
    // The collected rows have to reach the table before the list procedure is called, or it would
    // work on an incomplete set.
    pedidos.Send();
    KyExecSQL(Connection, QStringLiteral("CALL Proc_ConsTarifaDescontoLista()"));
    const auto q = KyOpenQuery(
        Connection, QStringLiteral("SELECT Pedido, Tarifa, DesctoEfetivoRecibo FROM Proc_ConsTarifaDescontoLista"));
    // The order in which the answers come does not matter, as each names its request. A request
    // without an answer keeps its values, as in the single form.
    for (; !q->Eof(); q->Next()) {
        const int i = q->FieldByName("Pedido").AsInteger();
        // Guards the vector's bounds against a Pedido that matches no position.
        if (i < 0 || std::size_t(i) >= Descontos.size())
            continue;
        Descontos[std::size_t(i)].Tarifa = q->FieldByName("Tarifa").AsCurrency();
        Descontos[std::size_t(i)].DescEfetivo = q->FieldByName("DesctoEfetivoRecibo").AsCurrency();
    }
}

Currency TDM::CalcularDescontoProgressivo(Currency Value1, Currency Value2)
{
    // What is left of 100 after each discount in turn, kept to four decimals (ties to even).
    std::int64_t resto = Currency(100).raw();
    // The second discount applies to what the first one left: 10 and 5 percent leave 100 - 10 =
    // 90, then 90 - 4.5 = 85.5, a joint discount of 14.50 and not 15. The 128-bit product keeps
    // the multiplication from overflowing.
    for (const Currency v : {Value1, Value2})
        resto -= divPar(__int128(resto) * v.raw(), __int128(Currency::Scale) * 100);
    const std::int64_t desconto = Currency(100).raw() - resto;
    // The raw units in a hundredth of a percent, 100 of them at four decimals.
    constexpr std::int64_t centesimo = Currency::Scale / 100;
    // The result is cut to two decimals, not rounded. 3.33 and 3.33 leave raw 934509 of 1000000,
    // so the discount is 6.5491 and 6.54 is returned.
    return Currency::fromRaw(desconto / centesimo * centesimo);
}

Currency TDM::DescontoCalculaMulta(Currency Total)
{
    // The fine is worked out entirely by the database function; no rounding is added on this side.
    return KyScalar(Connection, QStringLiteral("SELECT Func_DevolucaoCalculaMulta(:Total) AS Multa"),
                    {{"Total", Total}})
        .toCurrency();
}

bool TDM::ePrecificacao(TDateTime pVendaData, TDateTime pViagemData, const QString& pCodOrigem,
                        const QString& pCodDestino, const QString& pCodEmbarque, const QString& pCodDesembarque,
                        const QString& pCodAgencia, const QString& pLinha, int pHorario_Id, int pViagem_Id,
                        int pCategoria_Id)
{
    // Stretch and agency codes are turned into Ids before the call, while the line's code is
    // resolved inside the statement. The sales channel is fixed to the own agencies, so the answer
    // does not speak for other channels. Any result other than 0 counts as active pricing.
    return KyScalar(Connection, QStringLiteral(R"(
        SELECT Func_ConsPrecificacaoAtiva(:VendaData, :ViagemData, :Origem_Id, :Destino_Id, :Embarque_Id, :Desembarque_Id,
                 :Agencia_Id, (select linha.id from linha where linha.codigo = :linha_codigo limit 1), :Horario_Id, :Viagem_Id,
                 :Categoria_Id, "agências próprias") AS ExistePrecificacao)"),
                    {{"VendaData", pVendaData, ftDate},
                     {"ViagemData", pViagemData, ftDate},
                     {"Origem_Id", Seccionamento_Id(pCodOrigem)},
                     {"Destino_Id", Seccionamento_Id(pCodDestino)},
                     {"Embarque_Id", Seccionamento_Id(pCodEmbarque)},
                     {"Desembarque_Id", Seccionamento_Id(pCodDesembarque)},
                     {"Agencia_Id", Seccionamento_Id(pCodAgencia)},
                     {"linha_codigo", pLinha},
                     {"Horario_Id", pHorario_Id},
                     {"Viagem_Id", pViagem_Id},
                     {"Categoria_Id", pCategoria_Id}})
               .toInt()
           != 0;
}

namespace {

// Follows a FROM that names ViagemPoltronaEspecial, and already contains the WHERE: further joins
// go before it, ordering after it. Although the joins are LEFT, the condition on
// TipoBilhete.Codigo drops rows without a ticket type, so a seat group with no VendaBilhete does
// not count.
const QString SPoltronaEspecialFiltro = QStringLiteral(R"(
  LEFT JOIN VendaBilhete ON VendaBilhete.Id = ViagemPoltronaEspecial.VendaBilhete_Id
  LEFT JOIN TipoBilhete ON TipoBilhete.Id = VendaBilhete.TipoBilhete_Id
 WHERE ViagemPoltronaEspecial.Viagem_Id = :Viagem_Id
   AND ViagemPoltronaEspecial.Tipo = "Ação promocional"
   AND TipoBilhete.Codigo = :TipoBilhete_Codigo
   AND IF(ViagemPoltronaEspecial.Tipo = "Ação promocional",
          Func_VendaBilheteFrequencia(VendaBilhete.Id, :Viagem_Data, :Agencia_Codigo), 1))");

// Supplies the four parameters the filter names, so the count and the list of seats are asked
// under the same conditions. The travel moment is bound as a plain date.
SqlBinds poltronaEspecial(int Viagem_Id, const QString& Agencia_Codigo, const QString& TipoBilhete_Codigo,
                          TDateTime Viagem_Data)
{
    return {{"Viagem_Id", Viagem_Id},
            {"TipoBilhete_Codigo", TipoBilhete_Codigo},
            {"Viagem_Data", Viagem_Data, ftDate},
            {"Agencia_Codigo", Agencia_Codigo}};
}

} // namespace

int TDM::QtdPoltronaEspecial_AcaoPromocional(int Viagem_Id, const QString& Agencia_Codigo,
                                             const QString& TipoBilhete_Codigo, TDateTime Viagem_Data)
{
    // Returns the Quantidade of one matching row; the quantities of several rows are not added up.
    // No match gives 0.
    return KyScalar(Connection,
                    QStringLiteral(R"(
        SELECT ViagemPoltronaEspecial.Quantidade
          FROM ViagemPoltronaEspecial)")
                        + SPoltronaEspecialFiltro,
                    poltronaEspecial(Viagem_Id, Agencia_Codigo, TipoBilhete_Codigo, Viagem_Data))
        .toInt();
}

QString TDM::ListaPoltronaEspecial_AcaoPromocional(int Viagem_Id, const QString& Agencia_Codigo,
                                                   const QString& TipoBilhete_Codigo, TDateTime Viagem_Data,
                                                   bool RetornarStringList)
{
    // The seat number table is joined before the shared filter, because that one ends in a WHERE.
    // Being an inner join, it leaves out a promotion that has a quantity but no numbered seats, so
    // this list can be empty while QtdPoltronaEspecial_AcaoPromocional returns more than 0.
    const auto q = KyOpenQuery(Connection,
                               QStringLiteral(R"(
        SELECT ViagemPoltronaEspecialNumero.Poltrona
          FROM ViagemPoltronaEspecial
          JOIN ViagemPoltronaEspecialNumero
            ON ViagemPoltronaEspecialNumero.ViagemPoltronaEspecial_Id = ViagemPoltronaEspecial.Id)")
                                   + SPoltronaEspecialFiltro + QStringLiteral(R"(
 ORDER BY ViagemPoltronaEspecialNumero.Poltrona)"),
                               poltronaEspecial(Viagem_Id, Agencia_Codigo, TipoBilhete_Codigo, Viagem_Data));
    QStringList poltronas;
    // Seats get at least two digits, 7 becoming "07". They are sorted by the database before that,
    // on the column's own value.
    for (q->First(); !q->Eof(); q->Next())
        poltronas << IntToStrZero(q->FieldAt(0).AsInteger(), 2);
    // Seats 7 and 12 come back as "07, 12" here, and as "07" and "12" on separate lines otherwise.
    // No seats give an empty text in both forms.
    if (!RetornarStringList)
        return poltronas.join(QStringLiteral(", "));
    // One number per line, each line ended as a string list's text ends it.
    QString linhas;
    for (const QString& p : poltronas)
        linhas += p + QStringLiteral("\r\n");
    return linhas;
}
