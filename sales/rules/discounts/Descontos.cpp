/*
 * Carries out the discount-rule work that needs only the database: checking percentages, turning
 * the values typed in a list row into schedule, trip or connection ids, and cloning a rule.
 * VariacaoDesconto gives the shared rule life cycle its tables, messages and callbacks, and the
 * clone uses the same description to record its first situation. The schedule and trip lookups
 * answer a missing value or no match with an empty optional, while the checks and the connection
 * lookup raise an error. Connection descriptions come from one SQL expression, so the queries that
 * embed it word them alike.
 */
#include "Descontos.h"

#include "Field.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "KyZDataSet.h"

const QString SMsgDescontoValorInvalido = QStringLiteral("Valor inválido no campo '%s'");

namespace {

QString Sql(const char* nome)
{
    return QLatin1String(nome);
}

} // namespace

const TVariacaoRegra& VariacaoDesconto()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid for whoever holds it. The callbacks capture nothing and work only on the
    // connection and rule id they are given.
    static const TVariacaoRegra v{
        .TabelaRegra = "Desconto",
        .TabelaSituacao = "DescontoSituacao",
        .ColunaRegra = "Desconto_Id",
        .FrequenciaVenda = "DescontoFrequencia",
        .FrequenciaViagem = "DescontoFrequenciaViagem",
        .MsgSemFrequencia = "Falta informar a frequência do desconto e respectiva vigência.",
        .PerguntaConfirmar =
            "Esta operação confirma o desconto, tornando-o disponível para venda de passagem conforme a frequência "
            "estabelecida. Após a confirmação as regras para este desconto serão bloqueadas contra alterações.\r\r"
            "Deseja confirmar este desconto agora?",
        .EsperaVoltarPendente =
            "Aguarde enquanto o sistema processa os dados...\rInvalidando o Cache de descontos deste registro.",
        .CancelarVigencia = true,
        .Listas = {"DescontoLinha", "DescontoCategoria", "DescontoHorario", "DescontoViagem", "DescontoItinerario",
                   "DescontoPoltrona", "DescontoAgencia", "DescontoFuncionario", "DescontoConexao",
                   "DescontoAproveitamento", "DescontoAproveitamentoSeccionamento"},
        .VerificarConfirmacao =
            [](SqlConnection& c, int id) {
                // Column 0 is the per-seat flag and column 1 counts the rule's category rows. With
                // the flag at 1, zero or two categories are refused and exactly one passes; with
                // the flag at 0 any count passes.
                auto q = KyOpenQuery(c, QStringLiteral(R"(
                    SELECT Desconto.PermitirDesctoPoltrona,
                           (SELECT COUNT(*) FROM DescontoCategoria WHERE DescontoCategoria.Desconto_Id = Desconto.Id)
                      FROM Desconto WHERE Desconto.Id = :Id)"),
                                     {{"Id", id}});
                // Eof is tested before the columns are read, so an id that finds no rule raises
                // nothing here.
                if (!q->Eof() && q->FieldAt(0).AsInteger() == 1 && q->FieldAt(1).AsInteger() != 1)
                    RaiseError(
                        QStringLiteral("Para o desconto por poltrona, é obrigatório informar apenas uma categoria."));
            },
        .VoltarPendente =
            [](SqlConnection& c, int id) {
                // Going back to pending empties both cache tables for this rule, the general one
                // and the per-seat one. Rows of other rules stay.
                KyExecSQL(c, QStringLiteral("DELETE FROM DescontoCache WHERE Desconto_Id = :Id"), {{"Id", id}});
                KyExecSQL(c, QStringLiteral("DELETE FROM DescontoPoltronaCache WHERE Desconto_Id = :Id"), {{"Id", id}});
            },
    };
    return v;
}

// Works on the scaled integer: division by 10 loses the last digit and multiplication restores the
// scale. 12.3456 is raw 123456, becomes 12345 and then 123450, which is 12.345. Integer division
// truncates, so 12.9999 gives 12.999 and is not rounded up to 13.
Currency TruncarPercentualDesconto(Currency Valor)
{
    // Four decimals held: the fourth is dropped toward zero.
    return Currency::fromRaw(Valor.raw() / 10 * 10);
}

void VerificarPercentualDesconto(Field& Percentual, const QString& Rotulo)
{
    // A null percentage passes untouched; this check does not make the field required.
    if (Percentual.IsNull())
        return;
    // The range holds for the value as typed: 100,0001 is refused, not cut down to 100.
    const Currency digitado = Percentual.AsCurrency();
    // Both ends are allowed: 0 and 100 pass, while -0.0001 is refused.
    if (digitado < Currency() || digitado > Currency(100))
        RaiseFieldErrorFmt(&Percentual, SMsgDescontoValorInvalido, {Rotulo});
    const Currency valor = TruncarPercentualDesconto(digitado);
    // Only a value that lost a digit is written back: 12.5 is left alone, 12.3456 becomes 12.345.
    if (valor != digitado)
        Percentual.setAsCurrency(valor);
}

std::optional<TItemDesconto> ResolverHorarioDesconto(SqlConnection& Conexao, const QString& Linha_Codigo,
                                                     const Variant& HoraSaida, const QString& Sentido)
{
    // With any of the three values missing there is nothing to look up, so no query is sent and
    // the caller gets the same answer as for no match.
    if (Linha_Codigo.isEmpty() || HoraSaida.isNullOrUnassigned() || Sentido.isEmpty())
        return std::nullopt;
    // The time is bound explicitly as ftTime, because a Variant alone does not fix the type the
    // column is compared with. Only the first row found is used.
    auto q = KyOpenQuery(
        Conexao, QStringLiteral(R"(
        SELECT Horario.Id, Func_HorarioDescricao(Horario.Id) AS Descricao
          FROM Horario
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Linha.Codigo = :Linha_Codigo
           AND Horario.HoraSaida = :Horario_HoraSaida
           AND Horario.Sentido = :Horario_Sentido)"),
        {{"Linha_Codigo", Linha_Codigo}, {"Horario_HoraSaida", HoraSaida, ftTime}, {"Horario_Sentido", Sentido}});
    if (q->Eof())
        return std::nullopt;
    return TItemDesconto{q->FieldAt(0).AsInteger(), q->FieldAt(1).AsString()};
}

// Works like the schedule lookup with the departure date added. The time is compared with the
// trip's own HoraSaida and not the schedule's, while the direction still comes from the schedule.
std::optional<TItemDesconto> ResolverViagemDesconto(SqlConnection& Conexao, const QString& Linha_Codigo,
                                                    const QString& Sentido, const Variant& DataSaida,
                                                    const Variant& HoraSaida)
{
    if (Linha_Codigo.isEmpty() || HoraSaida.isNullOrUnassigned() || Sentido.isEmpty() || DataSaida.isNullOrUnassigned())
        return std::nullopt;
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Viagem.Id, Func_ViagemDescricao(Viagem.Id) AS Descricao
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Linha.Codigo = :Linha_Codigo
           AND Horario.Sentido = :Horario_Sentido
           AND Viagem.DataSaida = :Viagem_DataSaida
           AND Viagem.HoraSaida = :Viagem_HoraSaida)"),
                         {{"Linha_Codigo", Linha_Codigo},
                          {"Horario_Sentido", Sentido},
                          {"Viagem_DataSaida", DataSaida, ftDate},
                          {"Viagem_HoraSaida", HoraSaida, ftTime}});
    if (q->Eof())
        return std::nullopt;
    return TItemDesconto{q->FieldAt(0).AsInteger(), q->FieldAt(1).AsString()};
}

// Returns a piece of SQL, not a description. ColunaConexao is pasted into the text in both places
// marked %1, so it must be a column name or expression written in code, never typed input.
QString SqlDescricaoConexao(const QString& ColunaConexao)
{
    // First and last are decided by the lowest and highest Id of the connection's stretches, not
    // by time. If the lowest starts at A and the highest ends at B, the text is "A x B". A
    // connection without stretches gives NULL, which IFNULL turns into "? x ?".
    return QStringLiteral(
               "IFNULL((SELECT CONCAT(Inicial.Nome, ' x ', Final.Nome)"
               " FROM HorarioConexaoTrecho AS Primeiro"
               " JOIN HorarioConexaoTrecho AS Ultimo ON Ultimo.HorarioConexao_Id = Primeiro.HorarioConexao_Id"
               " JOIN Seccionamento AS Inicial ON Inicial.Id = Primeiro.Seccionamento_Id_Inicial"
               " JOIN Seccionamento AS Final ON Final.Id = Ultimo.Seccionamento_Id_Final"
               " WHERE Primeiro.Id = (SELECT MIN(Id) FROM HorarioConexaoTrecho WHERE HorarioConexao_Id = %1)"
               " AND Ultimo.Id = (SELECT MAX(Id) FROM HorarioConexaoTrecho WHERE HorarioConexao_Id = %1)),"
               " '? x ?')")
        .arg(ColunaConexao);
}

// Resolver runs after the new code, or null, is in the field, because it may read the field to
// refresh derived columns. An unknown code raises before either step, so the field and what was
// derived from it keep their former values.
void DefinirLinhaCodigoLista(SqlConnection& Conexao, Field& Sender, const QString& Text,
                             const std::function<void()>& Resolver)
{
    const QString texto = Text.trimmed();
    if (texto.isEmpty()) {
        ForceFieldValue(Sender, Variant::null());
        Resolver();
        return;
    }
    // "42" becomes "00042". A text longer than five characters is not cut, so it is looked up as
    // typed.
    const QString codigo = texto.rightJustified(5, QLatin1Char('0'));
    if (KyScalar(Conexao, QStringLiteral("SELECT COUNT(*) FROM Linha WHERE Codigo = :Codigo"), {{"Codigo", codigo}})
            .toInt()
        == 0)
        RaiseErrorFmt(QStringLiteral("Linha não cadastrada ou indisponível: %s"), {Variant(codigo)});
    ForceFieldValue(Sender, Variant(codigo));
    Resolver();
}

void ResolverHorarioLista(TKyZDataSet& ds)
{
    // Both columns are cleared before the lookup, so an id found for an earlier line, time or
    // direction cannot stay in the row when the new values match nothing.
    ds.ForceValue(QStringLiteral("Horario_Id"), Variant::null());
    ds.ForceValue(QStringLiteral("Horario_Descricao"), Variant::null());
    const auto h = ResolverHorarioDesconto(*ds.Connection(), ds.FieldByName(QStringLiteral("Linha_Codigo")).AsString(),
                                           ds.FieldByName(QStringLiteral("Horario_HoraSaida")).Value(),
                                           ds.FieldByName(QStringLiteral("Horario_Sentido")).AsString());
    if (!h)
        return;
    ds.ForceValue(QStringLiteral("Horario_Id"), Variant(h->Id));
    ds.ForceValue(QStringLiteral("Horario_Descricao"), Variant(h->Descricao));
}

TItemDesconto ConexaoMatrizDesconto(SqlConnection& Conexao, int HorarioConexao_Id)
{
    // The description expression has its own %1 filled before it goes into this one. An id that
    // exists but is not both Matriz and Confirmado finds no row and is refused just like an
    // unknown id.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT HorarioConexao.Id AS HorarioConexao_Id, %1 AS HorarioConexao_Descricao"
                                        " FROM HorarioConexao WHERE HorarioConexao.Matriz"
                                        " AND HorarioConexao.Confirmado AND HorarioConexao.Id = :Id")
                             .arg(SqlDescricaoConexao(QStringLiteral("HorarioConexao.Id"))),
                         {{"Id", HorarioConexao_Id}});
    if (q->Eof())
        RaiseError(QStringLiteral("Horário de conexão inválido."));
    return TItemDesconto{q->FieldAt(0).AsInteger(), q->FieldAt(1).AsString()};
}

// Copies the rule row first, then its lists, then adds a situation row, since the later steps need
// the new id. Confirmado and the validity hours are not among the copied columns and take the
// table's defaults. Only the lists named in the loop are copied; seats, agencies, employees,
// connections and frequencies are not carried over.
int ClonarDesconto(SqlConnection& Conexao, int Desconto_Id, int Usuario_Id)
{
    // Declared outside the lambda because the lambda can run again after a deadlock. Each run
    // overwrites it, so the id returned is that of the run that went through.
    int novo = 0;
    KyRetryOnDeadlock(Conexao, [&] {
        const SqlBinds origem = {{"Id", Desconto_Id}};
        KyExecSQL(Conexao, QStringLiteral(R"(
            INSERT INTO Desconto (Tipo, Percentagem, Descricao, MsgPassagem, VendaEmAberto, VendaAntecipada, TipoTarifa,
                                  Progressivo, ExclusivoWEB, ExclusivoConexao, PermitirDesctoPoltrona, VendaCasada,
                                  Aproveitamento)
            SELECT Tipo, Percentagem, CONCAT('COPIA DA REGRA ', Id), MsgPassagem, VendaEmAberto, VendaAntecipada,
                   TipoTarifa, Progressivo, ExclusivoWEB, ExclusivoConexao, PermitirDesctoPoltrona, VendaCasada,
                   Aproveitamento
              FROM Desconto WHERE Id = :Id)"),
                  origem);
        // Read straight after the rule's insert, before the list inserts below produce ids of
        // their own.
        novo = int(Conexao.LastInsertId());
        // INSERT ... SELECT adds nothing when the source rule does not exist, which leaves no new
        // id. Raising here keeps the lists from being copied to rule 0.
        if (novo == 0)
            RaiseError(SMsgRegraNenhumRegistro);
        const SqlBinds ambos = {{"Id", Desconto_Id}, {"Novo", novo}};
        // Each pair gives a table and its columns besides Desconto_Id. The first one runs as
        // INSERT INTO DescontoLinha (Desconto_Id, Linha_Id, Tipo) SELECT :Novo, Linha_Id, Tipo
        // FROM DescontoLinha WHERE Desconto_Id = :Id. A column added to one of these tables has to
        // be added here too, or the copies lose it. ORDER BY Id inserts the copies in the order of
        // the source rows.
        for (const auto& [tabela, colunas] :
             {std::pair{"DescontoLinha", "Linha_Id, Tipo"}, std::pair{"DescontoCategoria", "TipoVeiculo_Id, Tipo"},
              std::pair{"DescontoHorario", "Horario_Id, Tipo"}, std::pair{"DescontoViagem", "Viagem_Id, Tipo"},
              std::pair{"DescontoItinerario", "Seccionamento_Id_Inicial, Seccionamento_Id_Final, Tipo, Percentagem"}})
            KyExecSQL(Conexao,
                      QStringLiteral("INSERT INTO %1 (Desconto_Id, %2) SELECT :Novo, %2 FROM %1"
                                     " WHERE Desconto_Id = :Id ORDER BY Id")
                          .arg(Sql(tabela), Sql(colunas)),
                      ambos);
        // The reason text names the source rule, so the copy's history shows where it came from; a
        // clone of rule 42 ends in "ID = 42".
        IncluirSituacaoRegra(Conexao, VariacaoDesconto(), novo, SSituacaoNormal,
                             QStringLiteral("Regra de desconto clonada a partir da regra ID = ")
                                 + QString::number(Desconto_Id),
                             Usuario_Id);
    });
    return novo;
}
