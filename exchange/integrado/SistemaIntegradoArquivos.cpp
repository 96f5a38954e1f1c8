/*
 * Builds the text lines exchanged with an integrated system: stops, bus lines, schedules and
 * tickets, with columns separated by one blank. The first three are produced straight from a
 * query. Tickets take two steps: CarregarBilhetes copies them into a client dataset, which
 * BilhetesQueNaoCabem checks for amounts too large for their column and LinhasBilhetes then
 * formats. The functions return lines, names or datasets and write no file themselves. The ticket
 * functions share one list of amount fields and one field order, which must change together.
 */
#include "SistemaIntegradoArquivos.h"

#include "ArquivoIntercambio.h"
#include "Currency.h"
#include "DateTime.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "SistemasIntegrados.h"
#include "uParametro.h"

#include <QRegularExpression>

#include <optional>

namespace sistemaIntegrado {

const QString SArquivoSeccionamentos = QStringLiteral("Seccionamento.txt");
const QString SArquivoLinhas = QStringLiteral("Linhas.txt");
const QString SArquivoHorarios = QStringLiteral("Horarios.txt");
const QString SValoresNaoCabem =
    QStringLiteral("Os valores das passagens abaixo não cabem no arquivo do sistema integrado.");

namespace {

// Takes the schedule's id, a label for the code and the text found. The three go in through a
// single arg call, so a percent sign inside the text found is not taken for another placeholder.
const QString SCodigoNaoNumerico =
    QStringLiteral("O horário %1 não pode ser gravado no arquivo: o código %2 \"%3\" não é um número.");
const QString SLinhaInvalida = QStringLiteral("Linha não cadastrada ou indisponível: %1");

// The order matters twice: CarregarBilhetes stores these values by position, so it must match the
// currency fields in CriarDadosBilhetes, and LinhasBilhetes writes its amount columns in the same
// order.
const char* const kValores[] = {"Tarifa", "TaxaEmbarque", "Pedagio", "Seguro", "Balsa"};

QString Texto(DataSet& D, const char* Campo)
{
    return SemCaracteresControle(D.FieldByName(QLatin1String(Campo)).AsString());
}

// A whole number of at most nine digits (blanks around it allowed); none for any other text.
std::optional<int> Numero(const QString& Texto)
{
    // The limit of nine digits keeps toInt in range, since 999,999,999 is below the largest 32-bit
    // integer. Signs, decimal points and empty text do not match and give no number.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = Texto.trimmed();
    if (!digitos.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

// The amount in cents (rounded to them), or none when it does not fit six digits.
std::optional<int> Centavos(Currency Valor)
{
    // The raw value counts ten-thousandths, so dividing by 100 leaves cents: 12.30 is 123000 raw
    // and becomes 1230. The largest amount accepted is 9999.99, or 999999 cents; 10000.00 and
    // negative amounts give none.
    const std::int64_t centavos = Valor.rounded(2).raw() / 100;
    if (centavos < 0 || centavos > 999999)
        return std::nullopt;
    return int(centavos);
}

// Only the separators are added here. Column widths are the callers' job, so a value must arrive
// already padded.
QString Junto(const QStringList& Campos)
{
    return Campos.join(QLatin1Char(' '));
}

} // namespace

TConfiguracaoArquivos CarregarConfiguracaoArquivos(SqlConnection& Conexao)
{
    TParametro parametros(&Conexao);
    const QString sistema = QStringLiteral("SistemaIntegradoArquivo");
    const QString empresa = QStringLiteral("SistemaIntegradoArquivoEmpresa");
    const TParametrosLidos lidos = parametros.Ler({sistema, empresa}, QString());
    TConfiguracaoArquivos c;
    // An id that is unset or not a number leaves SistemaIntegrado_Id at its type's default, and no
    // error is raised.
    if (lidos.Configurado(sistema))
        if (const auto id = Numero(lidos.AsString(sistema)))
            c.SistemaIntegrado_Id = *id;
    // A blank company counts as not configured. A filled one is trimmed and padded to five places,
    // so 7 becomes 00007.
    if (lidos.Configurado(empresa) && !lidos.AsString(empresa).trimmed().isEmpty())
        c.Empresa_Codigo = StrZero(lidos.AsString(empresa).trimmed(), 5);
    return c;
}

QStringList LinhasSeccionamentos(SqlConnection& Conexao)
{
    // The Id settles the order between equal codes, so repeated runs give the lines in the same
    // sequence.
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT Codigo, Nome FROM Seccionamento ORDER BY Codigo, Id"));
    QStringList linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas << Junto({QStringLiteral("01"), StrZero(Texto(*q, "Codigo"), 4), PadLeft(Texto(*q, "Nome"), 50)});
    return linhas;
}

// The left joins keep a line whose origin or destination is missing. A prefix row counts only when
// its Prefixo is filled, so one that holds just PrefixoANTT is passed over.
QStringList LinhasLinhas(SqlConnection& Conexao)
{
    // The prefix of the line's first prefix row that has one: the regulator's when given.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Linha.Codigo,
               (SELECT COALESCE(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo)
                  FROM PrefixoLinha
                 WHERE PrefixoLinha.Linha_Id = Linha.Id AND PrefixoLinha.Prefixo IS NOT NULL
                 ORDER BY PrefixoLinha.Id
                 LIMIT 1) AS Prefixo,
               Origem.Codigo AS Origem_Codigo, Destino.Codigo AS Destino_Codigo
          FROM Linha
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
         WHERE Linha.Tipo = :Tipo
         ORDER BY Linha.Id)"),
                         {{"Tipo", QStringLiteral("Rodoviário")}});
    QStringList linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas << Junto({StrZero(Texto(*q, "Prefixo"), 11), QStringLiteral("01"), StrZero(Texto(*q, "Codigo"), 5),
                         StrZero(Texto(*q, "Origem_Codigo"), 4), StrZero(Texto(*q, "Destino_Codigo"), 4)});
    return linhas;
}

// Hoje decides which schedules appear: one with no frequency in force on that day is dropped by
// the inner join. A code that is not numeric raises an error, so the caller gets either the whole
// list or none of it.
QStringList LinhasHorarios(SqlConnection& Conexao, int SistemaIntegrado_Id, const QDate& Hoje)
{
    // The stops of the schedule that are not garages, by their kilometre on the line's itinerary in
    // the schedule's direction; the kilometre of its last stop.
    const QString paradas = QStringLiteral(R"(
          FROM HorarioItem
          JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.ComplementoRota_Id = HorarioItem.ComplementoRota_Id
           AND LinhaKmTempo.Sentido = Horario.Sentido
         WHERE HorarioItem.Horario_Id = Horario.Id AND Seccionamento.Tipo <> 'Garagem')");
    // The stops fragment is used twice, sorted up for the first stop and down for the last. MIN
    // keeps one frequency per schedule when several are in force; a null start or end date leaves
    // that side of the validity open, and a cancelled validity does not count. In the pieces
    // ending with an open parenthesis, the closing one before the quote only ends the raw string;
    // the SQL one starts the next piece. SistemaIntegrado_Id is bound for the inserted subquery,
    // as the text here does not use it.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT Horario.Id, Horario.Sentido, Horario.HoraSaida, Linha.Codigo AS Linha_Codigo,
               (SELECT PessoaEmpresa.Codigo FROM PessoaEmpresa
                 WHERE PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
                 ORDER BY PessoaEmpresa.Id LIMIT 1) AS Empresa_Codigo,
               (SELECT Seccionamento.Codigo )")
                             + paradas + QStringLiteral(R"(
                 ORDER BY LinhaKmTempo.KmPercurso, HorarioItem.Id LIMIT 1) AS Primeira,
               (SELECT Seccionamento.Codigo )")
                             + paradas + QStringLiteral(R"(
                 ORDER BY LinhaKmTempo.KmPercurso DESC, HorarioItem.Id DESC LIMIT 1) AS Ultima,
               (SELECT LinhaKmTempo.KmPercurso
                  FROM HorarioItem
                  JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
                  JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                   AND LinhaKmTempo.ComplementoRota_Id = HorarioItem.ComplementoRota_Id
                   AND LinhaKmTempo.Sentido = Horario.Sentido
                 WHERE HorarioItem.Horario_Id = Horario.Id
                 ORDER BY HorarioItem.Id DESC, ItinerarioLinhaRota.Id LIMIT 1) AS Km,
               Frequencia.Domingo, Frequencia.Segunda, Frequencia.Terca, Frequencia.Quarta, Frequencia.Quinta,
               Frequencia.Sexta, Frequencia.Sabado
          FROM Horario
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN HorarioFrequencia ON HorarioFrequencia.Id = (
               SELECT MIN(HF.Id)
                 FROM HorarioFrequencia AS HF
                 JOIN FrequenciaVigencia ON FrequenciaVigencia.Frequencia_Id = HF.Frequencia_Id
                 JOIN Vigencia ON Vigencia.Id = FrequenciaVigencia.Vigencia_Id
                WHERE HF.Horario_Id = Horario.Id
                  AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= :Hoje)
                  AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= :Hoje)
                  AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id))
          JOIN Frequencia ON Frequencia.Id = HorarioFrequencia.Frequencia_Id
         WHERE Horario.Linha_Id IN ()")
                             + SqlLinhasDoSistemaIntegrado() + QStringLiteral(R"()
         ORDER BY Horario.Id)"),
                         {{"Hoje", TDateTime::fromQDate(Hoje)}, {"SistemaIntegrado_Id", SistemaIntegrado_Id}});
    QStringList linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString horario = q->FieldByName("Id").AsString();
        // Turns a code into a number or raises an error naming the schedule, the label and the
        // text. With vazioZero a blank counts as 0 instead.
        const auto numero = [&](const char* campo, const char* nome, bool vazioZero) {
            const QString t = Texto(*q, campo);
            if (vazioZero && t.trimmed().isEmpty())
                return 0;
            const auto n = Numero(t);
            if (!n)
                RaiseError(SCodigoNaoNumerico.arg(horario, QLatin1String(nome), t));
            return *n;
        };
        // The company comes from a subquery that is null when the line's person has no company
        // row, so a blank is accepted and written as 00. The line code has no such allowance and
        // must be numeric.
        const int empresa = numero("Empresa_Codigo", "da empresa", true);
        const int linha = numero("Linha_Codigo", "da linha", false);
        QString primeira = Texto(*q, "Primeira");
        QString ultima = Texto(*q, "Ultima");
        // Primeira and Ultima were picked by lowest and highest kilometre. For a Volta schedule
        // they change places, so the stop with the highest kilometre is written first.
        if (q->FieldByName("Sentido").AsString() == QLatin1String("Volta"))
            std::swap(primeira, ultima);
        // Kilometres and metres, both truncated.
        const std::int64_t metros = q->FieldByName("Km").AsCurrency().raw() / (Currency::Scale / 1000);
        // The distance takes seven digits, four for kilometres and three for metres, with no
        // separator: 123.4567 km gives 123456 metres and is written as 0123456. The departure time
        // is hours and minutes, 14:30 becoming 1430.
        QStringList campos{IntToStrZero(empresa, 2),
                           IntToStrZero(linha, 5),
                           StrZero(primeira, 5),
                           StrZero(ultima, 5),
                           FormatDateTime(QStringLiteral("hhnn"), q->FieldByName("HoraSaida").AsDateTime()),
                           IntToStrZero(int(metros / 1000), 4) + IntToStrZero(int(metros % 1000), 3)};
        // Seven separate flags follow, Sunday first; any non-zero value counts as a day of
        // service.
        for (const char* dia : {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"})
            campos << (q->FieldByName(QLatin1String(dia)).AsInteger() != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        linhas << Junto(campos);
    }
    return linhas;
}

// The field order is a contract with CarregarBilhetes, which fills the record by position:
// thirteen identifying fields, the five amounts of kValores, then the departure and the status. A
// field added or moved here must be added or moved there too.
void CriarDadosBilhetes(TKyClientDataSet& Dados)
{
    Dados.Criar({
        {"Id", ftInteger, 0},
        {"Codigo", ftString, 5},
        {"Empresa", ftString, 2},
        {"Modelo", ftString, 10},
        {"Serie", ftString, 5},
        {"Numero", ftString, 10},
        {"AgenciaEmitente", ftString, 4},
        {"Venda", ftDate, 0},
        {"CodigoLinha", ftString, 5},
        {"CodigoOrigem", ftString, 4},
        {"CodigoDestino", ftString, 4},
        {"CodigoEmbarque", ftString, 4},
        {"CodigoDesembarque", ftString, 4},
        {"Tarifa", ftCurrency, 0},
        {"TaxaEmbarque", ftCurrency, 0},
        {"Pedagio", ftCurrency, 0},
        {"Seguro", ftCurrency, 0},
        {"Balsa", ftCurrency, 0},
        {"DataHoraViagem", ftDateTime, 0},
        {"Situacao", ftString, 1},
    });
}

// Replaces the contents of Dados with the tickets that match the filter and returns how many there
// are. The departure joins the day of Viagem with the time of HorPart in one value.
int CarregarBilhetes(SqlConnection& Conexao, const TFiltroBilhetes& Filtro, TKyClientDataSet& Dados)
{
    // Tarifa is the fare less the sum of its discounts: 50.00 with discounts of 5.00 and 2.50
    // gives 42.50. The inner COALESCE covers a null discount and the outer one a ticket with no
    // discount rows, which would otherwise make the fare null. Both ends of the sale period are
    // included. The piece after the inserted subquery opens with two closing parentheses, one for
    // each IN.
    QString sql = QStringLiteral(R"(
        SELECT Passagem.Id, Passagem.Codigo, '01' AS Empresa, TRIM(Passagem.Modelo) AS Modelo,
               TRIM(Passagem.Serie) AS Serie, TRIM(Passagem.Bilhete) AS Numero, Passagem.CodAgExt AS AgenciaEmitente,
               Passagem.Venda, Passagem.CodLin AS CodigoLinha, Passagem.CodOrig AS CodigoOrigem,
               Passagem.CodDes AS CodigoDestino, Passagem.CodEmb AS CodigoEmbarque,
               Passagem.Desemb AS CodigoDesembarque,
               Passagem.Tarifa - COALESCE((SELECT SUM(COALESCE(DescontoItem.ValorDesconto, 0))
                                             FROM RoDaz.DescontoItem
                                            WHERE DescontoItem.Empresa = Passagem.Codigo
                                              AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                                              AND DescontoItem.Serie = TRIM(Passagem.Serie)
                                              AND DescontoItem.Bilhete = Passagem.Bilhete), 0) AS Tarifa,
               Passagem.TaxaEmb AS TaxaEmbarque, Passagem.Pedagio, Passagem.Seguro, Passagem.Balsa,
               Passagem.Viagem, Passagem.HorPart, Passagem.SitBilh AS Situacao
          FROM RoDaz.MVDQA50 AS Passagem
         WHERE Passagem.CodLin IN (SELECT Linha.Codigo FROM Linha WHERE Linha.Id IN ()")
                  + SqlLinhasDoSistemaIntegrado() + QStringLiteral(R"())
           AND Passagem.Venda >= :DataInicial AND Passagem.Venda <= :DataFinal
           AND Passagem.SitBilh = 'N' AND TRIM(Passagem.Modelo) <> 'RESERVA')");
    SqlBinds binds{{"SistemaIntegrado_Id", Filtro.SistemaIntegrado_Id},
                   {"DataInicial", TDateTime::fromQDate(Filtro.DataInicial)},
                   {"DataFinal", TDateTime::fromQDate(Filtro.DataFinal)}};
    // An empty line or agency means no restriction. The condition and its bind are added together,
    // and the ORDER BY has to wait until both filters are in place.
    if (!Filtro.Linha_Codigo.isEmpty()) {
        sql += QStringLiteral(" AND Passagem.CodLin = :Linha_Codigo");
        binds.push_back({"Linha_Codigo", Filtro.Linha_Codigo});
    }
    if (!Filtro.Agencia_Codigo.isEmpty()) {
        sql += QStringLiteral(" AND Passagem.CodAgExt = :Agencia_Codigo");
        binds.push_back({"Agencia_Codigo", Filtro.Agencia_Codigo});
    }
    sql += QStringLiteral(" ORDER BY Passagem.Id");
    auto q = KyOpenQuery(Conexao, sql, binds);
    // The rows are gathered in memory first, and Dados is recreated only after the whole query has
    // been read. An error while reading therefore leaves the earlier contents of Dados in place.
    std::vector<std::vector<Variant>> registros;
    for (q->First(); !q->Eof(); q->Next()) {
        std::vector<Variant> r;
        for (const char* c : {"Id", "Codigo", "Empresa", "Modelo", "Serie", "Numero", "AgenciaEmitente", "Venda",
                              "CodigoLinha", "CodigoOrigem", "CodigoDestino", "CodigoEmbarque", "CodigoDesembarque"})
            r.push_back(q->FieldByName(QLatin1String(c)).Value());
        for (const char* c : kValores)
            r.push_back(Variant(q->FieldByName(QLatin1String(c)).AsCurrency()));
        // A missing date or time counts as 0: the system's zero date.
        r.push_back(Variant(TDateTime(q->FieldByName("Viagem").AsDateTime().datePart().value()
                                      + q->FieldByName("HorPart").AsDateTime().timePart().value())));
        r.push_back(q->FieldByName("Situacao").Value());
        registros.push_back(std::move(r));
    }
    CriarDadosBilhetes(Dados);
    for (const auto& r : registros) {
        Dados.Append();
        // Position i in the record is field i of CriarDadosBilhetes; no names are checked here.
        for (int i = 0; i < int(r.size()); ++i)
            Dados.FieldAt(i).setValue(r[i]);
        Dados.Post();
    }
    Dados.First();
    return Dados.RecordCount();
}

// Recreates NaoCabem with one row for each ticket that has at least one amount refused by
// Centavos; no rows means that all amounts fit. Run it before LinhasBilhetes, which writes zero
// for a refused amount and raises no error.
void BilhetesQueNaoCabem(DataSet& Dados, TKyClientDataSet& NaoCabem)
{
    NaoCabem.Criar({{"Id", ftInteger, 0, "Ident."},
                    {"Modelo", ftString, 10},
                    {"Serie", ftString, 5},
                    {"Numero", ftString, 10},
                    {"Tarifa", ftCurrency, 0},
                    {"TaxaEmbarque", ftCurrency, 0},
                    {"Pedagio", ftCurrency, 0},
                    {"Seguro", ftCurrency, 0},
                    {"Balsa", ftCurrency, 0},
                    {"Campos", ftString, 60}});
    // The scan moves the cursor of a dataset that belongs to the caller, so the position is saved
    // here and restored at the end if the bookmark is still valid.
    const auto marca = Dados.GetBookmark();
    for (Dados.First(); !Dados.Eof(); Dados.Next()) {
        QStringList foraDoArquivo;
        for (const char* c : kValores)
            if (!Centavos(Dados.FieldByName(QLatin1String(c)).AsCurrency()))
                foraDoArquivo << QLatin1String(c);
        if (foraDoArquivo.isEmpty())
            continue;
        NaoCabem.Append();
        for (const char* c :
             {"Id", "Modelo", "Serie", "Numero", "Tarifa", "TaxaEmbarque", "Pedagio", "Seguro", "Balsa"})
            NaoCabem.FieldByName(QLatin1String(c)).setValue(Dados.FieldByName(QLatin1String(c)).Value());
        // Names the refused amounts, such as "Tarifa, Balsa". All five names together take 44
        // characters, within the field's 60.
        NaoCabem.FieldByName("Campos").setAsString(foraDoArquivo.join(QStringLiteral(", ")));
        NaoCabem.Post();
    }
    if (Dados.BookmarkValid(marca))
        Dados.GotoBookmark(marca);
    NaoCabem.First();
}

// Gives one line per ticket in the dataset's current order, and puts the caller's cursor back
// where it was.
QStringList LinhasBilhetes(DataSet& Dados)
{
    QStringList linhas;
    const auto marca = Dados.GetBookmark();
    for (Dados.First(); !Dados.Eof(); Dados.Next()) {
        // Text columns take their width from the second argument, which matches the field size set
        // in CriarDadosBilhetes.
        const auto t = [&](const char* c, int n) { return PadLeft(Texto(Dados, c), n); };
        QStringList campos{
            t("Empresa", 2),
            t("Modelo", 10),
            t("Serie", 5),
            t("Numero", 10),
            t("AgenciaEmitente", 4),
            PadRight(FormatDateTime(QStringLiteral("yyyymmdd"), Dados.FieldByName("Venda").AsDateTime()), 8),
            t("CodigoLinha", 5),
            t("CodigoOrigem", 4),
            t("CodigoDestino", 4),
            t("CodigoEmbarque", 4),
            t("CodigoDesembarque", 4)};
        // Amounts are written in cents with six digits and no decimal point, so 12.30 becomes
        // 001230. An amount that Centavos refuses is written as 000000.
        for (const char* c : kValores)
            campos << IntToStrZero(Centavos(Dados.FieldByName(QLatin1String(c)).AsCurrency()).value_or(0), 6);
        // Departure and status are joined here with the same blank that Junto uses, so they still
        // come out as two columns.
        campos << FormatDateTime(QStringLiteral("yyyymmddhhnn"), Dados.FieldByName("DataHoraViagem").AsDateTime())
                      + QLatin1Char(' ') + PadRight(Texto(Dados, "Situacao"), 1);
        linhas << Junto(campos);
    }
    if (Dados.BookmarkValid(marca))
        Dados.GotoBookmark(marca);
    return linhas;
}

// An empty line code is allowed and leaves two underscores in a row in the name; any other code
// must be exactly five digits, so 00123 gives a name starting with Bilhetes_00123_. This also
// keeps path separators out of the file name.
QString NomeArquivoBilhetes(const QString& Linha_Codigo, const QDateTime& Momento)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{5}$"));
    const QString linha = Linha_Codigo.trimmed();
    if (!linha.isEmpty() && !digitos.match(linha).hasMatch())
        RaiseError(SLinhaInvalida.arg(linha));
    // This pattern follows Qt, where MM is the month and mm the minutes, unlike the FormatDateTime
    // patterns above, which use nn for minutes. The seconds keep names made at different moments
    // apart.
    return QStringLiteral("Bilhetes_") + linha + QLatin1Char('_') + Momento.toString(QStringLiteral("yyyyMMddHHmmss"))
           + QStringLiteral(".txt");
}

} // namespace sistemaIntegrado
