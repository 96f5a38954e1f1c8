#include "GlobusOutrasReceitas.h"

#include "Currency.h"
#include "DateTime.h"
#include "Formats.h"
#include "GlobusBilheteria.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyStrUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace globus {

void CriarDadosOutrasReceitas(TKyClientDataSet& Dados)
{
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

QString campo(DataSet& D, const char* nome)
{
    return SemControle(D.FieldByName(QLatin1String(nome)).AsString());
}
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
    const std::optional<Currency> v = Currency::parse(s);
    return v ? v->toFixed(2, QLatin1Char(',')).remove(QLatin1Char(',')) : QString(s).remove(QLatin1Char(','));
}

} // namespace outras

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
    return tipos.value(Descricao.toLower());
}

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
    const QJsonValue lista = raiz.value(QStringLiteral("Pagamento"));
    if (!lista.isArray())
        falha(QStringLiteral("\"Pagamento\" não é uma lista"));
    for (const QJsonValue& item : lista.toArray()) {
        const QJsonObject p = item.toObject();
        const QJsonValue v = p.value(QStringLiteral("Valor"));
        const QJsonValue t = p.value(QStringLiteral("Tipo"));
        if (!item.isObject() || !(v.isString() || v.isDouble()) || !t.isString())
            falha(QStringLiteral("pagamento sem \"Valor\" ou \"Tipo\""));
        pagamentos.push_back({v.isString() ? v.toString() : QString::number(v.toDouble(), 'f', 2), t.toString()});
    }
    return pagamentos;
}

} // namespace globus
