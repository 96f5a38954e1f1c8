/*
 * Translates codes of the legacy ticket record into labels and builds the SQL that counts a
 * departure's free and reduced tickets. One constant table feeds the label functions and the SQL
 * label expression alike, so an edit there changes both and keeps them in step. For the counts,
 * the column list and the seat condition are separate pieces of text that the departure query
 * joins; a companion function fills its named parameters, and the last one runs it and copies the
 * single row into a struct.
 */
#include "PassagemLegado.h"

#include "KyQuery.h"
#include "KyStrUtils.h"

namespace passagemLegado {

namespace {

// The labels are UTF-8 and must be read with fromUtf8; the codes are plain ASCII. A null
// Alternativa or VoucherPago falls back to another label of the row, whereas a null Voucher makes
// the code unknown to the voucher statement.
struct TTipoBilhete {
    const char* Codigo;
    const char* Descricao;
    const char* Alternativa;
    // The voucher statement's label (none: "Desconhecido" there), and the one of a paid ticket
    // where it differs.
    const char* Voucher;
    const char* VoucherPago = nullptr;
};

// The second label where two readers print a type differently; the voucher statement's labels.
const TTipoBilhete TiposBilhete[] = {
    {"01", "Normal", nullptr, "Normal"},
    {"02", "Requisitada", nullptr, "Requisitada"},
    {"03", "ALP", nullptr, "ALP"},
    {"04", "Reserva", nullptr, "Reserva"},
    {"05", "Passe livre", nullptr, "Passe livre"},
    {"06", "Passe deficiente", "Passe", "Passe deficiente"},
    {"07", "Normal", nullptr, "Normal"},
    {"08", "Passe criança", "Criança", "Passe criança"},
    {"09", "Passe auditor fiscal", "Conexão", "Passe auditor fiscal"},
    {"10", "Passe jovem", nullptr, "Passe jovem"},
    {"11", "Idoso gratuita", "Idoso parcial", "Idoso gratuito", "Idoso parcial"},
    {"12", "Televenda", nullptr, "Televenda"},
    {"13", "Excesso de bagagem", nullptr, "Excesso de bagagem"},
    {"14", "Cliente com desconto", nullptr, "Cliente com desconto"},
    {"15", "Internet", nullptr, "Internet"},
    {"16", "Passe militar", nullptr, "Passe militar"},
    {"17", "Cortesia", nullptr, "Cortesia"},
    {"18", "Estudante parcial", nullptr, "Estudante parcial"},
    {"19", "Turismo", nullptr, "Turismo"},
    {"20", "Ação 55 Anos", nullptr, nullptr},
    {"21", "Ação KIDS", nullptr, nullptr},
    {"22", "Passe deficiente 50%", nullptr, nullptr},
    {"23", "Criança 10 anos", nullptr, nullptr},
    {"24", "Multa de devolução", nullptr, nullptr},
    {"25", "Multa de remarcação", nullptr, nullptr},
    {"26", "Passe militar", nullptr, "Passe militar"},
    {"27", "Seguro viagem", nullptr, nullptr},
};

// The text is compared exactly, so "1" does not find "01". The pointer leads into the constant
// table and stays valid; null means the code is not there.
const TTipoBilhete* tipoBilhete(const QString& Codigo)
{
    for (const TTipoBilhete& t : TiposBilhete)
        if (Codigo == QLatin1String(t.Codigo))
            return &t;
    return nullptr;
}

const QString SDesconhecido = QStringLiteral("Desconhecido");

} // namespace

// The comparison is case-sensitive: "ida" and an empty text also give "2".
QString SentidoCodigo(const QString& Sentido)
{
    return Sentido == QLatin1String("Ida") ? QStringLiteral("1") : QStringLiteral("2");
}

QString TipoBilheteDescricao(const QString& Codigo)
{
    const TTipoBilhete* t = tipoBilhete(Codigo);
    return t ? QString::fromUtf8(t->Descricao) : SDesconhecido;
}

// "08" gives "Criança", while "01" has no second label and gives "Normal".
QString TipoBilheteDescricaoAlternativa(const QString& Codigo)
{
    const TTipoBilhete* t = tipoBilhete(Codigo);
    if (!t)
        return SDesconhecido;
    return QString::fromUtf8(t->Alternativa ? t->Alternativa : t->Descricao);
}

QString TipoBilheteDescricaoVoucher(const QString& Codigo, bool Pago)
{
    const TTipoBilhete* t = tipoBilhete(Codigo);
    if (!t || !t->Voucher)
        return SDesconhecido;
    // "11" gives "Idoso parcial" when paid and "Idoso gratuito" when not. For the other codes Pago
    // changes nothing, as only that row has a VoucherPago.
    return QString::fromUtf8(Pago && t->VoucherPago ? t->VoucherPago : t->Voucher);
}

QString SqlTipoBilheteDescricaoVoucher(const QString& Alias)
{
    // The labels are this table's own constants, none with a quote.
    QString sql = QStringLiteral("CASE %1.TipoBilh").arg(Alias);
    // Codes without a voucher label get no WHEN and reach the ELSE, which matches the function
    // above. The "11" row becomes an IF on the fare, where IFNULL makes a NULL fare count as free.
    for (const TTipoBilhete& t : TiposBilhete) {
        if (!t.Voucher)
            continue;
        sql += QStringLiteral(" WHEN '%1' THEN ").arg(QLatin1String(t.Codigo));
        if (t.VoucherPago)
            sql += QStringLiteral("IF(IFNULL(%1.Tarifa, 0) > 0, '%2', '%3')")
                       .arg(Alias, QString::fromUtf8(t.VoucherPago), QString::fromUtf8(t.Voucher));
        else
            sql += QLatin1Char('\'') + QString::fromUtf8(t.Voucher) + QLatin1Char('\'');
    }
    return sql + QStringLiteral(" ELSE 'Desconhecido' END");
}

// Substituted ("S") and issued ("E") tickets do not count as closed here.
bool SituacaoEncerrada(const QString& SitBilh)
{
    return SitBilh == SituacaoCancelada || SitBilh == SituacaoDevolvida;
}

// The text has no outer parentheses, so it must be wrapped before a NOT is put in front. A seat of
// "01" passes, while "00", an empty text and NULL do not.
QString SqlPassagemMarcada(const QString& Alias)
{
    // "00" and below as text: an empty seat never reaches a number conversion, which a write
    // statement in strict mode would refuse.
    return QStringLiteral("%1.SitBilh = 'N' AND %1.Viagem IS NOT NULL AND %1.Poltrona > '00'").arg(Alias);
}

// MySQL gives a comparison as 1 or 0, so each SUM counts the rows that meet it: "11" tickets with
// fares 0, 0 and 35.50 give QtdIdoso 2 and QtdIdosoParcial 1. A NULL fare falls in neither. The
// outer IFNULL turns the NULL sum of no rows into 0.
QString SqlGratuidadesColunas(const QString& Alias)
{
    return QStringLiteral(R"(
           IFNULL(SUM(%1.TipoBilh = '06' AND %1.Tarifa = 0), 0) AS QtdDeficiente,
           IFNULL(SUM(%1.TipoBilh = '10' AND %1.Tarifa = 0), 0) AS QtdJovem,
           IFNULL(SUM(%1.TipoBilh = '10' AND %1.Tarifa > 0), 0) AS QtdJovemParcial,
           IFNULL(SUM(%1.TipoBilh = '11' AND %1.Tarifa = 0), 0) AS QtdIdoso,
           IFNULL(SUM(%1.TipoBilh = '11' AND %1.Tarifa > 0), 0) AS QtdIdosoParcial,
           IFNULL(SUM(%1.TipoBilh IN ('16', '26') AND %1.Tarifa = 0), 0) AS QtdMilitar,
           IFNULL(SUM(%1.TipoBilh = '18' AND %1.Tarifa > 0), 0) AS QtdEstudanteParcial)")
        .arg(Alias);
}

QString SqlGratuidadesPartida()
{
    // The raw text ends in "AND ", where the seat condition is attached. Without a GROUP BY the
    // sums give exactly one row, even for a departure with no tickets.
    return QStringLiteral("SELECT") + SqlGratuidadesColunas(QStringLiteral("Passagem")) + QStringLiteral(R"(
      FROM RoDaz.MVDQA50 AS Passagem
     WHERE Passagem.CodLin = :CodLin
       AND Passagem.Sentido = :Sentido
       AND Passagem.Saida = :Saida
       AND Passagem.HorInic = :HorInic
       AND )")
           + SqlPassagemMarcada(QStringLiteral("Passagem"));
}

// The names here must match the placeholders of SqlGratuidadesPartida, and the direction goes in
// as its code, not as "Ida" or "Volta".
SqlBinds GratuidadesPartidaBinds(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataHoraSaida)
{
    return {{"CodLin", Linha_Codigo},
            {"Sentido", SentidoCodigo(Sentido)},
            {"Saida", DataHoraSaida.datePart(), ftDate},
            {"HorInic", DataHoraSaida.timePart(), ftTime}};
}

TGratuidades Gratuidades(SqlConnection& Conexao, const QString& Linha_Codigo, const QString& Sentido,
                         TDateTime DataHoraSaida)
{
    const auto q =
        KyOpenQuery(Conexao, SqlGratuidadesPartida(), GratuidadesPartidaBinds(Linha_Codigo, Sentido, DataHoraSaida));
    // Read without a test for an empty result, because the query yields one row in any case.
    TGratuidades g;
    g.Deficiente = q->FieldByName("QtdDeficiente").AsInteger();
    g.Jovem = q->FieldByName("QtdJovem").AsInteger();
    g.JovemParcial = q->FieldByName("QtdJovemParcial").AsInteger();
    g.Idoso = q->FieldByName("QtdIdoso").AsInteger();
    g.IdosoParcial = q->FieldByName("QtdIdosoParcial").AsInteger();
    g.Militar = q->FieldByName("QtdMilitar").AsInteger();
    g.EstudanteParcial = q->FieldByName("QtdEstudanteParcial").AsInteger();
    return g;
}

} // namespace passagemLegado
