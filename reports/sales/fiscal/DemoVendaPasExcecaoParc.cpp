/*
 * Supplies the parts of a report on sales paid in instalments under an exception: the result's
 * columns, the SQL with its bound values, and the conversion of a query row into a record.
 * PrepararDemoVendaPasExcecaoParc creates the columns from CamposExcecao,
 * SqlDemoVendaPasExcecaoParc writes the statement, and LinhaDemoVendaPasExcecaoParc turns each row
 * of it into values in the order of those columns. Opening the query and looping over it are left
 * to the caller.
 */
#include "DemoVendaPasExcecaoParc.h"

#include "DataSet.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"

namespace {

// The order here must match the list returned by LinhaDemoVendaPasExcecaoParc, which carries no
// names. The first number is the size of a text field and is 0 for the other types.
const std::vector<TKyCampoMemoria> CamposExcecao = {
    {"IdExcecao", ftInteger, 0, "Código exceção", 30},
    {"DataHoraRegistro", ftDateTime, 0, "Data/Hora cad. exceção", 30},
    {"DataExpiracao", ftDateTime, 0, "Data/Hora expiração", 30},
    {"TempoExpiracao", ftString, 10, "Tempo expiração", 15},
    {"QtdMaxParcelas", ftInteger, 0, "Qtd parcelas exceção", 15},
    {"IdGestorAutorizacao", ftInteger, 0, "Código gestor", 10},
    {"NomeGestorAutorizacao", ftString, 30, "Nome gestor autorização", 35},
    {"Agencia", ftString, 50, "Agência emitente", 30},
    {"Venda_Id", ftInteger, 0, "Número venda", 15},
    {"DataOperacao", ftDate, 0, "Data venda", 15},
    {"QtdParcela", ftInteger, 0, "Parcelas", 15},
    {"valorparcelado", ftCurrency, 0, "Valor parcelado", 10},
    {"valorreceita", ftCurrency, 0, "Valor receita", 10},
    {"QtdExcecoesAgencia", ftInteger, 0, "Qtd. exceções agência", 15},
};

} // namespace

void PrepararDemoVendaPasExcecaoParc(TKyClientDataSet& Demo)
{
    Demo.Criar(CamposExcecao);
    // Criar comes first because these calls look up existing fields. The widths 10 and 30 repeat
    // the figures given for the same fields in CamposExcecao.
    for (const char* c : {"valorparcelado", "valorreceita"})
        SetFieldDisplay(Demo, QLatin1String(c), {}, 10, FmtNumber2);
    for (const char* c : {"DataHoraRegistro", "DataExpiracao"})
        SetFieldDisplay(Demo, QLatin1String(c), {}, 30, QStringLiteral("dd/mm/yyyy hh:nn"));
}

// Gives one row per exception and sale, for confirmed sales without a cancellation. valorparcelado
// sums the credit card payments that have instalments, while valorreceita sums all payments of the
// sale in a subquery of its own, which the filters do not reach. A sale with 300 on a card in 3
// instalments, 50 on a card with none and 100 in cash shows 300 and 450, with QtdParcela 3.
// QtdExcecoesAgencia likewise counts the agency's exception items over all time, not just the
// period.
QString SqlDemoVendaPasExcecaoParc(const TParametrosExcecaoParc& P, SqlBinds& Binds)
{
    // Each condition is added together with its bind, so no placeholder is left without a value
    // and no value without a placeholder. The pieces start with AND because they are placed after
    // the fixed WHERE conditions. Binds is appended to and not cleared, so the caller should pass
    // an empty list.
    QString filtro;
    if (!P.Agencia_Codigo.trimmed().isEmpty()) {
        filtro += QStringLiteral("\n   AND Seccionamento.Codigo = :Agencia_Codigo");
        Binds.push_back({"Agencia_Codigo", P.Agencia_Codigo.trimmed(), ftString});
    }
    // The two dates are independent: giving only one leaves the period open on the other side, and
    // each given day is itself included.
    if (!P.DataInicial.isZero()) {
        filtro += QStringLiteral("\n   AND Venda.DataOperacao >= :DataInicial");
        Binds.push_back({"DataInicial", P.DataInicial, ftDate});
    }
    if (!P.DataFinal.isZero()) {
        filtro += QStringLiteral("\n   AND Venda.DataOperacao <= :DataFinal");
        Binds.push_back({"DataFinal", P.DataFinal, ftDate});
    }
    // Sets a minimum, tested on each payment before the grouping: with 3, a payment in 2
    // instalments drops out of valorparcelado but still counts in valorreceita. Zero or less means
    // no filter.
    if (P.QtdParcela > 0) {
        filtro += QStringLiteral("\n   AND PagamentoParcelas.QtdParcela >= :QtdParcela");
        Binds.push_back({"QtdParcela", P.QtdParcela, ftInteger});
    }
    // A payment's items read once per payment, so that a payment of two items is not summed twice.
    return QStringLiteral(R"(SELECT Excecao.Id AS IdExcecao, Excecao.DataHoraRegistro, Excecao.DataExpiracao,
       TIMESTAMPDIFF(MINUTE, Excecao.DataHoraRegistro, Excecao.DataExpiracao) AS TempoExpiracao,
       Excecao.QtdMaxParcelas, PessoaFuncionario.CodigoZVD AS IdGestorAutorizacao,
       Usuarios.Nome AS NomeGestorAutorizacao, CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Agencia,
       Venda.Id AS Venda_Id, Venda.DataOperacao, MAX(PagamentoParcelas.QtdParcela) AS QtdParcela,
       SUM(IF(PagamentoParcelas.QtdParcela > 0, VendaPagamento.Valor, 0)) AS valorparcelado,
       (SELECT SUM(Receita.Valor) FROM qbx.VendaPagamento AS Receita WHERE Receita.Venda_Id = Venda.Id) AS valorreceita,
       (SELECT COUNT(*) FROM qbx.VendaParcelamentoExcecaoItem AS ItemAgencia
          JOIN qbx.VendaParcelamentoExcecao AS ExcecaoAgencia ON ExcecaoAgencia.Id = ItemAgencia.VendaParcelamentoExcecao_Id
         WHERE ExcecaoAgencia.Seccionamento_Id = Excecao.Seccionamento_Id) AS QtdExcecoesAgencia
  FROM qbx.VendaParcelamentoExcecaoItem AS Item
  JOIN qbx.VendaParcelamentoExcecao AS Excecao ON Excecao.Id = Item.VendaParcelamentoExcecao_Id
  JOIN qbx.Seccionamento ON Seccionamento.Id = Excecao.Seccionamento_Id
  LEFT JOIN qbx.Usuarios ON Usuarios.IdUser = Excecao.Usuarios_Id
  LEFT JOIN qbx.PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Usuarios.Pessoa_Id_Funcionario
  JOIN qbx.Venda ON Venda.Id = Item.Venda_Id
  JOIN qbx.VendaPagamento ON VendaPagamento.Venda_Id = Venda.Id
  JOIN (SELECT VendaPagamento_Id, MAX(IFNULL(QtdParcela, 0)) AS QtdParcela
          FROM qbx.VendaPagamentoItem GROUP BY VendaPagamento_Id) AS PagamentoParcelas
       ON PagamentoParcelas.VendaPagamento_Id = VendaPagamento.Id
 WHERE Venda.Confirmada = 1
   AND NOT EXISTS (SELECT 1 FROM qbx.VendaCancelamento WHERE VendaCancelamento.Venda_Id = Venda.Id)
   AND VendaPagamento.Tipo = 'Cartão de crédito')")
           + filtro + QStringLiteral(R"(
 GROUP BY Excecao.Id, Seccionamento.Id, Excecao.DataHoraRegistro, Excecao.DataExpiracao, Excecao.QtdMaxParcelas,
          Excecao.Usuarios_Id, Usuarios.Nome, PessoaFuncionario.CodigoZVD, Venda.Id, Venda.DataOperacao,
          VendaPagamento.Tipo
 ORDER BY Excecao.DataHoraRegistro, Excecao.Id, Venda.Id)");
}

// Reads the current row of Q without moving it. The values must keep the order of CamposExcecao.
std::vector<Variant> LinhaDemoVendaPasExcecaoParc(const DataSet& Q)
{
    const auto v = [&Q](const char* c) { return Q.FieldByName(QLatin1String(c)).Value(); };
    const Field& tempo = Q.FieldByName(QStringLiteral("TempoExpiracao"));
    const Field& gestor = Q.FieldByName(QStringLiteral("IdGestorAutorizacao"));
    // The manager's code is a number where the employee has one.
    bool numero = false;
    // toInt reports through numero whether the text was a number. "123" gives 123; an empty text
    // or "A12" gives 0 with numero false, and the column then gets null instead of a misleading 0.
    const int codigo = gestor.AsString().trimmed().toInt(&numero);
    // TempoExpiracao is a text column, so the minutes are written out: registered at 10:00 and
    // expiring at 11:30 gives "90". When either date is missing the difference is null and stays
    // null. The manager's name is cut to the 30 characters of its field.
    return {v("IdExcecao"),
            v("DataHoraRegistro"),
            v("DataExpiracao"),
            tempo.IsNull() ? Variant::null() : Variant(QString::number(tempo.AsInteger())),
            v("QtdMaxParcelas"),
            numero ? Variant(codigo) : Variant::null(),
            Variant(Q.FieldByName(QStringLiteral("NomeGestorAutorizacao")).AsString().left(30)),
            v("Agencia"),
            v("Venda_Id"),
            v("DataOperacao"),
            v("QtdParcela"),
            Q.FieldByName(QStringLiteral("valorparcelado")).AsCurrency(),
            Q.FieldByName(QStringLiteral("valorreceita")).AsCurrency(),
            v("QtdExcecoesAgencia")};
}
