/*
 * Checks card numbers, expiry dates and telephones as plain text and keeps the attempt rows of
 * AlpTransacao. The check digit and the brand are both worked out from what DigitosCartao returns,
 * so they judge the same digits. An attempt is inserted first, its id then serves to store the
 * reply, and later calls look up earlier attempts by ALP and masked number.
 */
#include "ValidacaoCartao.h"

#include "KyQuery.h"

#include <QDate>

namespace validacaoCartao {

struct TAutorizadora {
    const char* Nome;
    int Codigo;
};

// The order here is the order of Autorizadoras(). The payment dialog's combo box repeats these
// names as its own literals, so a brand added or renamed here has to be changed there too.
constexpr TAutorizadora CAutorizadoras[] = {
    {"Visa", 1}, {"Mastercard", 2}, {"American Express", 3}, {"Hipercard", 5}, {"Aura", 6}, {"Diners", 33}, {"Elo", 41},
};

} // namespace validacaoCartao

const QStringList& Autorizadoras()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList lista = [] {
        QStringList l;
        for (const auto& a : validacaoCartao::CAutorizadoras)
            l << QString::fromUtf8(a.Nome);
        return l;
    }();
    return lista;
}

int CodigoAutorizadora(const QString& Autorizadora)
{
    // The comparison is exact, case included: "visa" gives 0.
    for (const auto& a : validacaoCartao::CAutorizadoras)
        if (Autorizadora == QLatin1String(a.Nome))
            return a.Codigo;
    return 0;
}

QString DigitosCartao(const QString& Numero)
{
    QString d;
    // The cut to 20 characters comes before the filter, so spaces and dots use up part of the 20.
    for (const QChar c : Numero.left(20))
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

bool DigitoCartaoValido(const QString& Numero)
{
    const QString d = DigitosCartao(Numero);
    if (d.isEmpty())
        return false;
    int soma = 0;
    bool dobrar = true;
    // Goes leftwards from the digit before the check digit, doubling every second one. For "59", 5
    // doubles to 10 and becomes 1, and 10 - 1 = 9 matches the last digit.
    for (qsizetype i = d.size() - 2; i >= 0; --i, dobrar = !dobrar) {
        int v = d[i].digitValue();
        if (dobrar) {
            v *= 2;
            if (v >= 10)
                v -= 9;
        }
        soma += v;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of 10.
    return d.back().digitValue() == (10 - soma % 10) % 10;
}

QString AutorizadoraDoNumero(const QString& Numero)
{
    const QString d = DigitosCartao(Numero);
    switch (d.isEmpty() ? 0 : d[0].digitValue()) {
    case 3: return QStringLiteral("American Express");
    case 4: return QStringLiteral("Visa");
    case 5: return QStringLiteral("Mastercard");
    default: return QString();
    }
}

bool ValidadeCartaoValida(const QString& Validade)
{
    if (Validade.size() != 6)
        return false;
    for (const QChar c : Validade)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int ano = Validade.mid(2, 4).toInt();
    // Day 1 exists in every month, so the month decides: "122025" passes and "132025" fails.
    return ano >= 1 && QDate(ano, Validade.left(2).toInt(), 1).isValid();
}

QString MascararNumeroCartao(const QString& Numero)
{
    if (Numero.size() < 13)
        return Numero.left(6);
    // "1234567890123456" becomes "123456******3456"; a number of 15 characters keeps its last
    // three.
    return Numero.left(6) + QStringLiteral("******") + Numero.mid(12, 4);
}

bool TelefoneValido(const QString& Digitos)
{
    return Digitos.size() == 10;
}

bool CelularValido(SqlConnection& Conexao, const QString& Digitos)
{
    // "11987654321" matches: area code 11, then 9, then eight digits. A null result converts to 0
    // and so counts as invalid.
    return KyScalar(Conexao, QStringLiteral("SELECT :Celular REGEXP '^0?[1-9][0-9]9[0-9]{8}$'"), {{"Celular", Digitos}})
               .toInt()
           == 1;
}

int RegistrarTransacao(SqlConnection& Conexao, int Alp_Id, const QString& CartaoMascarado)
{
    KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO AlpTransacao (ALP_Id, DataRegistro, HoraRegistro, ClearSaleStatus, ClearSaleMensagem, CartaoNumero)
        VALUES (:ALP_Id, CURRENT_DATE, CURRENT_TIME, '', '', :CartaoNumero))"),
              {{"ALP_Id", Alp_Id}, {"CartaoNumero", CartaoMascarado}});
    // Belongs to the last insert of this connection, so no other insert may come between.
    return int(Conexao.LastInsertId());
}

void AtualizarTransacao(SqlConnection& Conexao, int Transacao_Id, int Alp_Id, const QString& Status,
                        const QString& Mensagem)
{
    // The status is cut too, to 10 characters.
    KyExecSQL(
        Conexao, QStringLiteral(R"(
        UPDATE AlpTransacao
           SET ClearSaleStatus = :Status,
               ClearSaleMensagem = :Mensagem
         WHERE Id = :Id
           AND ALP_Id = :ALP_Id)"),
        {{"Status", Status.left(10)}, {"Mensagem", Mensagem.left(500)}, {"Id", Transacao_Id}, {"ALP_Id", Alp_Id}});
}

bool VerificarTransacaoAprovada(SqlConnection& Conexao, int Alp_Id, const QString& CartaoMascarado)
{
    // The card is compared as stored, so the caller must pass the form MascararNumeroCartao gives.
    return !KyScalar(Conexao, QStringLiteral(R"(
        SELECT Id
          FROM AlpTransacao
         WHERE ALP_Id = :ALP_Id
           AND CartaoNumero = :CartaoNumero
           AND ClearSaleStatus IN ('APA', 'PAV', 'ERR', 'APQ')
         LIMIT 1)"),
                     {{"ALP_Id", Alp_Id}, {"CartaoNumero", CartaoMascarado}})
                .isNull();
}
