/*
 * Collects revenues and expenses other than ticket sales into a working table and turns its rows
 * into fixed-width lines. CarregarOutrasReceitas recreates the table, queries one source after
 * another and appends through outras::incluir. GerarRegistroOutrasReceitas then walks the filled
 * table and builds each line with RegistroOutrasReceitas, so loading has to come first. Amounts
 * travel between the two as text and become cents only when the line is built. A ticket with a
 * payment breakdown is split by LerRateioPagamento and can give several rows.
 */
#include "GlobusOutrasReceitas.h"

#include "Currency.h"
#include "DateTime.h"
#include "Formats.h"
#include "GlobusBilheteria.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "KyMessages.h"
#include "KyStrUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace globus {

void CriarDadosOutrasReceitas(TKyClientDataSet& Dados)
{
    // Kept in the order appended, also when the set held the ticket-office rows before.
    Dados.setIndexFieldNames(QString());
    // The text sizes equal the widths RegistroOutrasReceitas gives the same columns (Descricao
    // 100, UsuarioGLobus 15, ValorLancamento 13), so a size changed here has to change there too.
    Dados.Criar({
        {"Id", ftInteger, 0},
        {"Numero", ftInteger, 0},
        {"NumeroContrato", ftInteger, 0},
        {"Tipo", ftString, 10},
        {"DataLancamento", ftDate, 0},
        {"Descricao", ftString, 100},
        {"EmpresaCodigo", ftInteger, 0},
        {"CodigoFilial", ftInteger, 0},
        {"LocalArrecadacao", ftString, 5},
        {"NumeroGuia", ftString, 25},
        {"DataMovimento", ftDate, 0},
        {"UsuarioGLobus", ftString, 15},
        {"Turno", ftInteger, 0},
        {"CodigoReceitaDespesa", ftInteger, 0},
        {"IdentificadorDespesa", ftString, 1},
        {"ValorLancamento", ftString, 13},
        {"TipoDocumentoVenda", ftString, 1},
        {"TipoPagamento", ftString, 2},
    });
}

namespace outras {

// Integer columns such as EmpresaCodigo are read through here as well as texts; only the dates
// have their own helper.
QString campo(DataSet& D, const char* nome)
{
    return SemControle(D.FieldByName(QLatin1String(nome)).AsString());
}
// A null date becomes ten blanks, the width of "dd/mm/yyyy", so the columns after it keep their
// positions.
QString data(DataSet& D, const char* campo)
{
    const Field& f = D.FieldByName(QLatin1String(campo));
    return f.IsNull() ? Spaces(10) : FormatDateTime(QStringLiteral("dd/mm/yyyy"), f.AsDateTime());
}
QString zeros(const QString& s, int n)
{
    return PadLeft(s, n, QLatin1Char('0'));
}

// The amount read as a decimal (point or comma) and written in cents, so "12.5" and "12,50" both
// give 1250; a text that is no number keeps its digits with the commas removed.
QString valor(const QString& s)
{
    // The amount is written with two decimals and a comma, and dropping the comma leaves the
    // cents: "7" becomes "7,00" and then "700".
    const std::optional<Currency> v = Currency::parse(s);
    return v ? v->toFixed(2, QLatin1Char(',')).remove(QLatin1Char(',')) : QString(s).remove(QLatin1Char(','));
}

} // namespace outras

// The widths add up to 239: 10+3+3+5+25+10+15+2+10+1+13+24+100+6+1+8+2+1, as long as no value
// exceeds its column. The "001" after the company and the "01" after the user are literals, so
// changing CodigoFilial or Turno in the table does not change the line.
QString RegistroOutrasReceitas(DataSet& D)
{
    using outras::campo;
    using outras::data;
    using outras::valor;
    using outras::zeros;
    return PadRight(data(D, "DataLancamento"), 10) + zeros(campo(D, "EmpresaCodigo"), 3) + QStringLiteral("001")
           + PadRight(campo(D, "LocalArrecadacao"), 5) + Spaces(25) + PadRight(data(D, "DataMovimento"), 10)
           + PadRight(campo(D, "UsuarioGLobus"), 15) + QStringLiteral("01")
           + zeros(campo(D, "CodigoReceitaDespesa"), 10) + PadRight(campo(D, "IdentificadorDespesa"), 1)
           + zeros(valor(campo(D, "ValorLancamento")), 13) + Spaces(24) + PadRight(campo(D, "Descricao"), 100)
           + QStringLiteral("000000") + Spaces(1) + QStringLiteral("00000000") + PadRight(campo(D, "TipoPagamento"), 2)
           + QStringLiteral("*");
}

int GerarRegistroOutrasReceitas(DataSet& Dados, QStringList& Linhas)
{
    // Lines are gathered apart and appended at the end, so an empty table or an error while
    // building a row leaves Linhas as it was.
    QStringList novas;
    for (Dados.First(); !Dados.Eof(); Dados.Next())
        novas.append(RegistroOutrasReceitas(Dados));
    if (novas.isEmpty())
        RaiseError(SNenhumRegistro);
    Linhas.append(novas);
    return int(novas.size());
}

QString TipoPagamentoGlobus(const QString& Descricao)
{
    static const QHash<QString, QString> tipos{{QStringLiteral("dinheiro"), QStringLiteral("01")},
                                               {QStringLiteral("cartão de crédito"), QStringLiteral("02")},
                                               {QStringLiteral("cartão de débito"), QStringLiteral("03")},
                                               {QStringLiteral("pix"), QStringLiteral("04")}};
    // Case is ignored but accents and outer blanks are not: "PIX" gives "04", while "cartao de
    // credito" without accents finds nothing and gives an empty text.
    return tipos.value(Descricao.toLower());
}

// Tells apart two kinds of unusable text: one that is empty, is not JSON or lacks "Pagamento"
// gives an empty list, which the caller takes as "no breakdown", while JSON of the wrong shape
// raises. The checks rely on falha not returning.
std::vector<TPagamentoRateio> LerRateioPagamento(const QString& Texto, const QString& Bilhete)
{
    std::vector<TPagamentoRateio> pagamentos;
    if (Texto.trimmed().isEmpty())
        return pagamentos;
    const auto falha = [&](const QString& motivo) {
        RaiseError(QStringLiteral("Rateio de pagamento inválido na passagem %1: %2.").arg(Bilhete, motivo));
    };
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(Texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError) {
        // A document holds only an object or an array: a lone number or text is JSON all the same.
        QJsonParseError outro;
        // Wrapping the text in brackets shows whether it was a single JSON value: 12 becomes [12],
        // one element, and raises. A text like 1,2 becomes two elements and abc still fails to
        // parse, so both give no payments.
        const QJsonDocument escalar = QJsonDocument::fromJson('[' + Texto.toUtf8() + ']', &outro);
        if (outro.error == QJsonParseError::NoError && escalar.array().size() == 1)
            falha(QStringLiteral("não é um objeto"));
        return pagamentos;
    }
    if (!doc.isObject())
        falha(QStringLiteral("não é um objeto"));
    const QJsonObject raiz = doc.object();
    if (!raiz.contains(QStringLiteral("Pagamento")))
        return pagamentos;
    // A "Pagamento" that is present but null is not an array and raises, whereas an empty array
    // passes and gives no payments.
    const QJsonValue lista = raiz.value(QStringLiteral("Pagamento"));
    if (!lista.isArray())
        falha(QStringLiteral("\"Pagamento\" não é uma lista"));
    for (const QJsonValue& item : lista.toArray()) {
        const QJsonObject p = item.toObject();
        const QJsonValue v = p.value(QStringLiteral("Valor"));
        const QJsonValue t = p.value(QStringLiteral("Tipo"));
        if (!item.isObject() || !(v.isString() || v.isDouble()) || !t.isString())
            falha(QStringLiteral("pagamento sem \"Valor\" ou \"Tipo\""));
        // A JSON number is written with a point and two decimals (12.5 as "12.50"), a JSON text is
        // kept as it came ("12,50"). outras::valor reads either separator, so both end as 1250
        // cents.
        pagamentos.push_back({v.isString() ? v.toString() : QString::number(v.toDouble(), 'f', 2), t.toString()});
    }
    return pagamentos;
}

namespace outras {

// One ticket-based source of CarregarOutrasReceitas: TipoBilh selects the tickets, and the other
// members shape the rows made from them. The texts are UTF-8 and have to be converted with
// fromUtf8 because of their accents.
struct Fonte {
    const char* TipoBilh;
    const char* Tipo;
    int Codigo;
    const char* Prefixo;
    // When false the query selects NULL in place of the breakdown function, and the row takes the
    // whole Tarifa.
    bool Rateio;
};

// Appends and posts one row, filling in the values common to all sources. Id is not a unique key
// of the table: it is repeated for each payment of a ticket, and the sources take it from
// different tables.
void incluir(TKyClientDataSet& D, const Variant& Id, const QString& Tipo, const TDateTime& Data,
             const QString& Descricao, int Empresa, const QString& Agencia, int Codigo, const QString& RD,
             const QString& Valor, const QString& Pagamento)
{
    D.Append();
    D.FieldByName(QStringLiteral("Id")).setValue(Id);
    D.FieldByName(QStringLiteral("Numero")).setValue(Id);
    D.FieldByName(QStringLiteral("Tipo")).setAsString(Tipo);
    D.FieldByName(QStringLiteral("DataLancamento")).setAsDateTime(Data);
    D.FieldByName(QStringLiteral("DataMovimento")).setAsDateTime(Data);
    D.FieldByName(QStringLiteral("Descricao")).setAsString(Descricao);
    D.FieldByName(QStringLiteral("EmpresaCodigo")).setAsInteger(Empresa);
    D.FieldByName(QStringLiteral("CodigoFilial")).setAsInteger(1);
    D.FieldByName(QStringLiteral("LocalArrecadacao")).setAsString(Agencia);
    D.FieldByName(QStringLiteral("UsuarioGLobus")).setAsString(QStringLiteral("Tramela"));
    D.FieldByName(QStringLiteral("Turno")).setAsInteger(1);
    D.FieldByName(QStringLiteral("CodigoReceitaDespesa")).setAsInteger(Codigo);
    D.FieldByName(QStringLiteral("IdentificadorDespesa")).setAsString(RD);
    D.FieldByName(QStringLiteral("ValorLancamento")).setAsString(Valor);
    D.FieldByName(QStringLiteral("TipoDocumentoVenda")).setAsString(QStringLiteral("P"));
    D.FieldByName(QStringLiteral("TipoPagamento")).setAsString(Pagamento);
    D.Post();
}

// Leading zeros and outer blanks are accepted, so "00001" gives 1; an empty or non-numeric code
// raises rather than being written as company 0.
int empresa(const QString& Codigo)
{
    bool ok = false;
    const int n = Codigo.trimmed().toInt(&ok);
    if (!ok)
        RaiseError(QStringLiteral("Código de empresa inválido: %1").arg(Codigo));
    return n;
}

QString descricaoLivre(const QString& Texto)
{
    // Line breaks are replaced before the cut, so the 100 characters are counted on the final
    // text. Only the CR LF pair is replaced here. The caller's "OCORRENCIA " takes 11 of them,
    // leaving 89 for the observation; with no observation the trim also drops the trailing blank.
    return QString(Texto).trimmed().replace(QStringLiteral("\r\n"), QStringLiteral(" ")).left(100);
}

} // namespace outras

// Rows are appended as each query is read, so an error on a later ticket leaves the earlier rows
// in Dados. Only a normal return leaves the table on its first row.
int CarregarOutrasReceitas(SqlConnection& Conexao, const QString& EmpresaCodigo, const QString& AgenciaEmitente,
                           const QDate& DataInicial, const QDate& DataFinal, TKyClientDataSet& Dados)
{
    using namespace outras;
    CriarDadosOutrasReceitas(Dados);
    const QString agencia = AgenciaEmitente.trimmed();
    // An empty agency is bound as null, which makes the ":AgenciaEmitente IS NULL" test true and
    // lets every agency through. The null carries no type of its own, hence the explicit ftString.
    const SqlBinds binds{{"DataInicial", Variant(TDateTime::fromQDate(DataInicial)), ftDate},
                         {"DataFinal", Variant(TDateTime::fromQDate(DataFinal)), ftDate},
                         {"EmpresaCodigo", Variant(EmpresaCodigo.trimmed())},
                         {"AgenciaEmitente", agencia.isEmpty() ? Variant() : Variant(agencia), ftString}};
    // The order here is the order of the rows and so of the lines. Sources "24" and "13" share
    // code 105, so in the file only the description tells them apart.
    static const Fonte fontes[] = {
        {"25", "Passagem", 137, "MULTA REMARCAÇÃO DE PASSAGEM - Modelo: ", true},
        {"24", "Passagem", 105, "MULTA 5% DEVOLUÇÃO DA PASSAGEM - Modelo: ", false},
        {"13", "Excesso de bagagem", 105, "EXCESSO DE BAGAGEM - Modelo: ", true},
        {"27", "Seguro viagem", 151, "SEGURO VIAGEM - Modelo: ", true},
    };
    for (const Fonte& f : fontes) {
        // Each source works on its own copy, because TipoBilh is a parameter of the ticket query
        // only and the two queries further down use binds without it.
        SqlBinds b = binds;
        b.push_back({"TipoBilh", Variant(QString::fromUtf8(f.TipoBilh))});
        // The LEFT JOIN keeps a ticket whose agency code has no match, but only when no agency is
        // asked for; with a filter its null Agencia.Codigo fails the comparison. A null Tarifa
        // counts as 0.
        const auto q = KyOpenQuery(
            Conexao,
            QStringLiteral("SELECT Passagem.Id, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie,"
                           " TRIM(Passagem.Bilhete) AS Bilhete, Passagem.Empresa, Passagem.Venda,"
                           " Agencia.Codigo AS Agencia, COALESCE(Passagem.Tarifa, 0) AS Valor, %1 AS Rateio"
                           " FROM RoDaz.MVDQA50 AS Passagem"
                           " LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt"
                           " WHERE Passagem.TipoBilh = :TipoBilh AND Passagem.Venda >= :DataInicial"
                           " AND Passagem.Venda <= :DataFinal AND Passagem.Empresa = :EmpresaCodigo"
                           " AND (:AgenciaEmitente IS NULL OR Agencia.Codigo = :AgenciaEmitente)"
                           " ORDER BY Passagem.Venda, Passagem.Id")
                .arg(f.Rateio ? QStringLiteral("Func_ConsRateioPagamentoPassagem(Passagem.Id)")
                              : QStringLiteral("NULL")),
            b);
        for (; !q->Eof(); q->Next()) {
            const QString bilhete = q->FieldByName("Bilhete").AsString();
            const QString descricao = QString::fromUtf8(f.Prefixo) + q->FieldByName("Modelo").AsString()
                                      + QStringLiteral(" Série: ") + q->FieldByName("Serie").AsString()
                                      + QStringLiteral(" Bilhete: ") + bilhete;
            const std::vector<TPagamentoRateio> pagamentos = LerRateioPagamento(
                q->FieldByName("Rateio").AsString(),
                DescreverBilhete(q->FieldByName("Empresa").AsString(), q->FieldByName("Modelo").AsString(),
                                 q->FieldByName("Serie").AsString(), bilhete));
            const Variant id = q->FieldByName("Id").Value();
            const TDateTime dia = q->FieldByName("Venda").AsDateTime();
            const int emp = empresa(q->FieldByName("Empresa").AsString());
            const QString ag = q->FieldByName("Agencia").AsString();
            // Without a breakdown the ticket gives one row with its full Tarifa and a blank
            // payment type.
            if (pagamentos.empty())
                incluir(Dados, id, QString::fromUtf8(f.Tipo), dia, descricao, emp, ag, f.Codigo, QStringLiteral("R"),
                        q->FieldByName("Valor").AsCurrency().toFixed(2, QLatin1Char(',')), QString());
            // With a breakdown Tarifa is not used: a ticket paid 20,00 by pix and 10,00 in cash
            // gives two rows with the same Id, typed "04" and "01".
            for (const TPagamentoRateio& p : pagamentos)
                incluir(Dados, id, QString::fromUtf8(f.Tipo), dia, descricao, emp, ag, f.Codigo, QStringLiteral("R"),
                        p.Valor, TipoPagamentoGlobus(p.Tipo));
        }
    }
    const QString dinheiro = TipoPagamentoGlobus(QStringLiteral("Dinheiro"));
    {
        // The inner joins drop an occurrence whose agency or company is not found. ABS removes the
        // sign of the amount, so the direction comes from the occurrence type alone: "Entrada"
        // gives "R", any other type "D".
        const auto q = KyOpenQuery(
            Conexao,
            QStringLiteral(
                "SELECT o.Id, o.DataMovimento, o.OcorrenciaTipo_Id, t.Tipo, o.Observacao, ABS(o.Valor) AS Valor,"
                " s.Codigo AS Agencia, e.Codigo AS Empresa"
                " FROM OcorrenciaMovimento o JOIN OcorrenciaTipo t ON t.Id = o.OcorrenciaTipo_Id"
                " JOIN Seccionamento s ON s.Id = o.Seccionamento_Id"
                " JOIN PessoaEmpresa e ON e.Pessoa_Id = o.Empresa_Id"
                " WHERE o.Confirmado = 1 AND o.DataMovimento >= :DataInicial AND o.DataMovimento <= :DataFinal"
                " AND e.Codigo = :EmpresaCodigo AND (:AgenciaEmitente IS NULL OR s.Codigo = :AgenciaEmitente)"
                " ORDER BY o.DataMovimento, o.Id"),
            binds);
        for (; !q->Eof(); q->Next())
            incluir(Dados, q->FieldByName("Id").Value(), QStringLiteral("Ocorrencia"),
                    q->FieldByName("DataMovimento").AsDateTime(),
                    descricaoLivre(QStringLiteral("OCORRENCIA ") + q->FieldByName("Observacao").AsString().trimmed()),
                    empresa(q->FieldByName("Empresa").AsString()), q->FieldByName("Agencia").AsString(),
                    q->FieldByName("OcorrenciaTipo_Id").AsInteger(),
                    q->FieldByName("Tipo").AsString() == QLatin1String("Entrada") ? QStringLiteral("R")
                                                                                  : QStringLiteral("D"),
                    q->FieldByName("Valor").AsCurrency().toFixed(2, QLatin1Char(',')), dinheiro);
    }
    {
        // The upper limit is the day after DataFinal, exclusive, so movements at any time of the
        // last day are summed. Each row is one agency and day, and its Id is the agency's,
        // repeated from day to day.
        const auto q = KyOpenQuery(
            Conexao,
            QStringLiteral(
                "SELECT s.Id, DATE(c.DataMovimento) AS Dia, s.Codigo AS Agencia, e.Codigo AS Empresa,"
                " SUM(c.ValorComissao) AS Soma"
                " FROM ComissaoMovimento c JOIN Seccionamento s ON s.Id = c.Seccionamento_Id"
                " JOIN PessoaEmpresa e ON e.Pessoa_Id = c.Empresa_Id"
                " WHERE c.DataMovimento >= :DataInicial AND c.DataMovimento < DATE_ADD(:DataFinal, INTERVAL 1 DAY)"
                " AND e.Codigo = :EmpresaCodigo AND (:AgenciaEmitente IS NULL OR s.Codigo = :AgenciaEmitente)"
                " GROUP BY s.Id, s.Codigo, e.Codigo, DATE(c.DataMovimento)"
                " ORDER BY Dia, s.Codigo, e.Codigo"),
            binds);
        for (; !q->Eof(); q->Next()) {
            const Currency soma = q->FieldByName("Soma").AsCurrency();
            // The sign picks code and direction and the amount is written without it: -80,00 gives
            // 152, "R" and "80,00", while 80,00 gives 153 and "D". A sum of zero also takes the
            // second case.
            const bool negativa = soma < Currency();
            incluir(Dados, q->FieldByName("Id").Value(), QStringLiteral("Comissão"), q->FieldByName("Dia").AsDateTime(),
                    QStringLiteral("SALDO COMISSÃO DA AGÊNCIA"), empresa(q->FieldByName("Empresa").AsString()),
                    q->FieldByName("Agencia").AsString(), negativa ? 152 : 153,
                    negativa ? QStringLiteral("R") : QStringLiteral("D"),
                    (negativa ? Currency() - soma : soma).toFixed(2, QLatin1Char(',')), dinheiro);
        }
    }
    Dados.First();
    return Dados.RecordCount();
}

} // namespace globus
