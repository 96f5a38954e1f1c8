/*
 * Derives a slip's three numbers in a chain: a locked counter gives the nosso número, which goes
 * into the 44-digit barcode, which is rearranged into the 47-digit line. Emitir runs the whole
 * chain, and the barcode and line steps check their own result before returning it. Only
 * ProximoContador touches the database, so undoing an advanced counter is left to the caller's
 * transaction.
 */
#include "NumerosBoleto.h"

#include "Exception.h"
#include "KyQuery.h"
#include "KyStrUtils.h"

namespace {

const QDate DataBaseFator(2000, 7, 3);

// A text that must be all digits; anything else is the conversion error.
const QString& digitos(const QString& Texto)
{
    // isDigit also accepts digits of other scripts, which valor would misread; an empty text
    // passes.
    for (QChar c : Texto)
        if (!c.isDigit() || c.unicode() > 127)
            throw EConvertError(QStringLiteral("'%1' não é um número válido").arg(Texto));
    return Texto;
}

QString ajustado(const QString& Texto, int Largura)
{
    // A longer text silently keeps its first characters: at width 4, "756" becomes "0756" and
    // "12345" becomes "1234".
    return Texto.size() > Largura ? Texto.left(Largura) : PadLeft(Texto, Largura, QLatin1Char('0'));
}

int valor(QChar c)
{
    return c.unicode() - '0';
}

} // namespace

TBoletoSicoob::TBoletoSicoob(QString Cooperativa, QString Cliente)
    : m_cooperativa(std::move(Cooperativa).trimmed()), m_cliente(std::move(Cliente).trimmed())
{
}

QString TBoletoSicoob::NossoNumero(std::int64_t Contador) const
{
    if (Contador < 0 || Contador > 9999999)
        throw Exception(QStringLiteral("Contador do nosso número fora da faixa: %1").arg(Contador));
    const QString n = IntToStrZero(int(Contador), 7);
    // Cooperative 1, client 1 and counter 2 give 0001 0000000001 0000002; the weights repeat from
    // the left, so 7 + 1 + 6 = 14, remainder 3, digit 8, and the result is 00000028.
    const QString s = ajustado(digitos(m_cooperativa), 4) + ajustado(digitos(m_cliente), 10) + n;
    static const int pesos[] = {3, 1, 9, 7};
    int soma = 0;
    for (int i = 0; i < s.size(); ++i)
        soma += valor(s[i]) * pesos[i % 4];
    const int r = soma % 11;
    return n + QString::number(r <= 1 ? 0 : 11 - r);
}

QString TBoletoSicoob::FatorVencimento(const QDate& Vencimento)
{
    const qint64 dias = DataBaseFator.daysTo(Vencimento);
    // daysTo answers 0 for an invalid date, which would pass as factor 1000 without the isValid
    // test.
    if (!Vencimento.isValid() || dias < 0)
        throw Exception(QStringLiteral("Data de vencimento inválida para o boleto: %1")
                            .arg(Vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
    return QString::number(1000 + dias % 9000);
}

QChar TBoletoSicoob::DigitoCodigoBarras(const QString& CodigoBarras)
{
    // The 43 digits other than position 5, weights 2 to 9 from the right.
    const QString d = digitos(CodigoBarras).left(4) + CodigoBarras.mid(5);
    int soma = 0;
    int peso = 2;
    for (int i = d.size() - 1; i >= 0; --i) {
        soma += valor(d[i]) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // A sum of 25 leaves 3 and gives 8; 10 and 11 do not fit one position and become 1.
    const int dv = 11 - soma % 11;
    return QLatin1Char(char(dv == 0 || dv == 10 || dv == 11 ? '1' : '0' + dv));
}

QChar TBoletoSicoob::DigitoCampo(const QString& Digitos)
{
    int soma = 0;
    int peso = 2;
    for (int i = digitos(Digitos).size() - 1; i >= 0; --i) {
        const int p = valor(Digitos[i]) * peso;
        // The digits of each product are added: for "18", 8 x 2 = 16 counts 7 and 1 x 1 counts 1,
        // so the sum 8 gives digit 2.
        soma += p / 10 + p % 10;
        peso = 3 - peso;
    }
    return QLatin1Char(char('0' + (10 - soma % 10) % 10));
}

QString TBoletoSicoob::CodigoBarras(const QDate& Vencimento, Currency Valor, const QString& NossoNumero) const
{
    const std::int64_t centavos = Valor.raw() / 100;
    if (centavos < 0 || centavos > 9999999999LL)
        throw Exception(QStringLiteral("Valor do boleto fora da faixa: %1").arg(Valor.toFixed(2)));
    QString codigo = QStringLiteral("7569") + QLatin1Char('0') + FatorVencimento(Vencimento)
                     + Int64ToStrZero(centavos, 10) + QLatin1Char('1') + ajustado(digitos(m_cooperativa), 4)
                     + QStringLiteral("01") + ajustado(digitos(m_cliente), 7) + ajustado(digitos(NossoNumero), 8)
                     + QStringLiteral("001");
    // The 0 at position 5 only holds the place: the digit is reckoned without that position, so it
    // can be filled in last.
    codigo[4] = DigitoCodigoBarras(codigo);
    if (codigo.size() != 44 || DigitoCodigoBarras(codigo) != codigo[4])
        throw Exception(QString::fromUtf8(SCodigoBarrasInvalido));
    return codigo;
}

QString TBoletoSicoob::LinhaDigitavel(const QString& CodigoBarras)
{
    if (CodigoBarras.size() != 44 || DigitoCodigoBarras(CodigoBarras) != CodigoBarras[4])
        throw Exception(QString::fromUtf8(SCodigoBarrasInvalido));
    // Positions 20 to 44 of the barcode go first, in pieces of 5, 10 and 10 that each get their
    // own digit (the first piece led by the bank code); the general check digit, factor and amount
    // close the line.
    const QString c1 = CodigoBarras.left(4) + CodigoBarras.mid(19, 5);
    const QString c2 = CodigoBarras.mid(24, 10);
    const QString c3 = CodigoBarras.mid(34, 10);
    const QString linha =
        c1 + DigitoCampo(c1) + c2 + DigitoCampo(c2) + c3 + DigitoCampo(c3) + CodigoBarras[4] + CodigoBarras.mid(5, 14);
    if (CodigoBarrasDaLinha(linha) != CodigoBarras)
        throw Exception(QString::fromUtf8(SLinhaDigitavelInvalida));
    return linha;
}

QString TBoletoSicoob::CodigoBarrasDaLinha(const QString& Linha)
{
    const QString invalida = QString::fromUtf8(SLinhaDigitavelInvalida);
    if (Linha.size() != 47)
        throw Exception(invalida);
    digitos(Linha);
    if (DigitoCampo(Linha.left(9)) != Linha[9] || DigitoCampo(Linha.mid(10, 10)) != Linha[20]
        || DigitoCampo(Linha.mid(21, 10)) != Linha[31])
        throw Exception(invalida);
    const QString codigo =
        Linha.left(4) + Linha[32] + Linha.mid(33, 14) + Linha.mid(4, 5) + Linha.mid(10, 10) + Linha.mid(21, 10);
    if (DigitoCodigoBarras(codigo) != codigo[4])
        throw Exception(invalida);
    return codigo;
}

std::int64_t TBoletoSicoob::ProximoContador(SqlConnection& Conexao, const QString& Nome)
{
    const auto q = KyOpenQuery(Conexao,
                               QStringLiteral("SELECT Id, Valor FROM Parametro WHERE Nome = :Nome"
                                              " ORDER BY Id LIMIT 1 FOR UPDATE"),
                               {{"Nome", Nome}});
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Parametro não configurado: %1").arg(Nome));
    const QString atual = q->FieldByName(QStringLiteral("Valor")).AsString().trimmed();
    bool ok = true;
    // The row keeps the last value issued: blank counts as 0 and issues 1, "41" issues 42.
    const std::int64_t n = atual.isEmpty() ? 0 : digitos(atual).toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número válido").arg(atual));
    // Updating by Id advances just the locked row, even if others share the name.
    KyExecSQL(Conexao, QStringLiteral("UPDATE Parametro SET Valor = :Valor WHERE Id = :Id"),
              {{"Valor", QString::number(n + 1)}, {"Id", q->FieldByName(QStringLiteral("Id")).AsInteger()}});
    return n + 1;
}

TNumerosBoleto TBoletoSicoob::Emitir(SqlConnection& Conexao, const QString& ChaveContador, const QDate& Vencimento,
                                     Currency Valor) const
{
    TNumerosBoleto n;
    // The counter moves first, so when a later step raises, the advance is pending until the
    // caller rolls back.
    n.NossoNumero = NossoNumero(ProximoContador(Conexao, ChaveContador));
    n.CodigoBarras = CodigoBarras(Vencimento, Valor, n.NossoNumero);
    n.LinhaDigitavel = LinhaDigitavel(n.CodigoBarras);
    return n;
}
