/*
 * Splits a total into instalments and stores them in place of the titles a contract or invoice
 * had. GerarParcelas only computes, so its list can be shown and changed before GravarParcelas
 * receives it; for that reason GravarParcelas checks the sum again with TotalParcelasConfere. Both
 * refusals come before the delete, and the delete and inserts then stand or fall together.
 */
#include "ParcelasContaReceber.h"

#include "DateTime.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

#include <QStringList>

#include <optional>

namespace {

const QString SHistorico = QStringLiteral("Título gerado automaticamente");
const QString SSemContratoFatura =
    QStringLiteral("Os títulos precisam de um contrato ou de uma fatura: nenhum título foi alterado.");

// Empty text, text that is not a whole number and a number too large for int all become null; " 12
// " gives 12, and "0" gives the value 0, not null.
Variant inteiroOuNulo(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? Variant(v) : Variant::null();
}

// A unit of work of its own inside a caller's transaction: a savepoint that the failure takes the
// connection back to, leaving the caller's earlier work.
class TUnidadeTrabalho {
public:
    explicit TUnidadeTrabalho(SqlConnection& c) : m_tx(c)
    {
        // When the transaction belongs to a caller, a rollback of it would also take the caller's
        // work, so a savepoint marks where this unit began.
        if (!m_tx.owns())
            m_ponto.emplace(c, QStringLiteral("ParcelasContaReceber"));
    }
    void commit()
    {
        // The savepoint is released while its transaction is still open, hence before the commit.
        if (m_ponto)
            m_ponto->release();
        m_tx.commit();
    }

private:
    SqlTransaction m_tx;
    // Declared after m_tx so that it is created after the transaction and destroyed before it.
    std::optional<SqlSavepoint> m_ponto;
};

} // namespace

std::vector<TParcelaContaReceber> GerarParcelas(const TPlanoParcelas& p)
{
    std::vector<TParcelaContaReceber> parcelas;
    if (p.Parcelas <= 0)
        return parcelas;
    const Currency total = p.Total.rounded(2);
    // The share in cents, rounded once: halves away from zero.
    const std::int64_t centavos = total.raw() / (Currency::Scale / 100);
    const std::int64_t n = p.Parcelas;
    // Integer division drops the fraction, so half the divisor is added first, or subtracted for a
    // negative total. For 100.00 in 3 instalments: (2 * 10000 + 3) / 6 = 3333 cents, so r is
    // 33.33.
    const std::int64_t parte = (centavos >= 0 ? 2 * centavos + n : 2 * centavos - n) / (2 * n);
    const Currency r = Currency::fromRaw(parte * (Currency::Scale / 100));
    QDate d = p.Hoje;
    for (int i = 1; i <= p.Parcelas; ++i) {
        // The date accumulates in d: with 30 and 30 the second instalment falls 60 days after
        // Hoje.
        d = d.addDays(i == 1 ? p.PrazoInicial : p.Intervalo);
        TParcelaContaReceber parcela;
        parcela.TipoDocumento_Id = p.TipoDocumento_Id;
        parcela.TipoDocumento_Descricao = p.TipoDocumento_Descricao;
        // Two digits are a minimum width; instalment 100 keeps its three.
        parcela.Parcela =
            QStringLiteral("%1/%2").arg(i, 2, 10, QLatin1Char('0')).arg(p.Parcelas, 2, 10, QLatin1Char('0'));
        // The number is not padded as Parcela is: "1.123" gives "1.123-1", and without a prefix
        // the number is just "1".
        parcela.Numero =
            p.NumeroPadrao.isEmpty() ? QString::number(i) : p.NumeroPadrao + QLatin1Char('-') + QString::number(i);
        parcela.DataVencimento = d;
        // The first instalment absorbs the rounding: 33.33 + (100.00 - 99.99) = 33.34. The rest
        // may be negative: 0.05 in 2 gives shares of 0.03, so the first is 0.02. A single
        // instalment already equals the total.
        parcela.Valor = i == 1 && p.Parcelas >= 2 ? r + (total - r * n) : r;
        parcelas.push_back(parcela);
    }
    return parcelas;
}

bool TotalParcelasConfere(const std::vector<TParcelaContaReceber>& Parcelas, Currency Total)
{
    // An empty list is refused even for a total of 0.
    if (Parcelas.empty())
        return false;
    Currency soma;
    for (const TParcelaContaReceber& p : Parcelas)
        soma += p.Valor;
    return soma.rounded(2) == Total.rounded(2);
}

void GravarParcelas(SqlConnection& Conexao, const TDadosContasReceberDlg& Dados,
                    const std::vector<TParcelaContaReceber>& Parcelas)
{
    const Variant contrato = inteiroOuNulo(Dados.Contrato_Id);
    const Variant fatura = inteiroOuNulo(Dados.Fatura_Id);
    if (contrato.isNull() && fatura.isNull())
        RaiseError(SSemContratoFatura);
    if (!TotalParcelasConfere(Parcelas, Currency::fromDouble(Dados.ValorTotal)))
        RaiseError(SMsgTotalParcelas);

    // Each id given narrows the delete, and one absent is left out, since a comparison with null
    // would match no row. The same word serves as column and bind name: "Contrato_Id =
    // :Contrato_Id". The check above guarantees a contract or invoice condition, so the delete
    // cannot run without a WHERE term.
    QStringList condicoes;
    SqlBinds binds;
    for (const auto& [coluna, texto] : {std::pair{"Contrato_Id", Dados.Contrato_Id},
                                        {"Fatura_Id", Dados.Fatura_Id},
                                        {"Pessoa_Id_Cliente", Dados.Pessoa_Id_Cliente},
                                        {"Seccionamento_Id_Responsavel", Dados.Seccionamento_Id_Responsavel}}) {
        const Variant v = inteiroOuNulo(texto);
        if (v.isNull())
            continue;
        condicoes << QStringLiteral("%1 = :%1").arg(QLatin1String(coluna));
        binds.push_back({coluna, v});
    }

    TUnidadeTrabalho unidade(Conexao);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM ContaReceber WHERE ") + condicoes.join(QStringLiteral(" AND ")),
              binds);
    KyMultiInsert titulos(Conexao, QStringLiteral("INSERT INTO ContaReceber (Contrato_Id, Seccionamento_Id_Responsavel,"
                                                  " Pessoa_Id_Cliente, TipoDocumento_Id, Numero, DataVencimento, Valor,"
                                                  " Historico, Ativo, DataLancamento, Fatura_Id)"));
    // The order of the values must follow the column list above; Ativo and CURRENT_DATE are
    // written straight into the row's pattern, between the eighth and ninth values.
    for (const TParcelaContaReceber& p : Parcelas)
        titulos.Add({{contrato, ftInteger},
                     {inteiroOuNulo(Dados.Seccionamento_Id_Responsavel), ftInteger},
                     {inteiroOuNulo(Dados.Pessoa_Id_Cliente), ftInteger},
                     {p.TipoDocumento_Id > 0 ? Variant(p.TipoDocumento_Id) : Variant::null(), ftInteger},
                     p.Numero,
                     {Variant(TDateTime::fromQDate(p.DataVencimento)), ftDate},
                     p.Valor.rounded(2),
                     SHistorico,
                     {fatura, ftInteger}},
                    QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8, 0, CURRENT_DATE, %9)"));
    // Has to come before the commit, so that the inserts belong to the same unit as the delete.
    titulos.Send();
    unidade.commit();
}
