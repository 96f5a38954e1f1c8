/*
 * Builds the query that lists the vouchers sold in a period, each with the ticket linked to it if
 * there is one, and prepares the result's columns for display. SqlRelDemoVoucher adds only the
 * optional filters that are filled in; FormatarRelDemoVoucher then applies ColunasVoucher to the
 * result. The two meet in the column aliases: one renamed in the query alone loses its label,
 * width or hiding without an error.
 */
#include "RelDemoVoucher.h"

#include "DataSet.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "PassagemLegado.h"
#include "SqlValoresPassagem.h"

namespace {

struct TColunaVoucher {
    const char* Campo;
    const char* Rotulo; // none: hidden
    int Largura;
};

// Campo must match an alias of the query. Hidden columns remain in the result, so the linked
// ticket's id and key can still be read from the current row.
const TColunaVoucher ColunasVoucher[] = {
    {"Voucher_Id", "Voucher Id", 10},
    {"Voucher_Empresa", "Empresa", 8},
    {"Voucher_Modelo", "Modelo", 10},
    {"Voucher_Serie", "Série", 7},
    {"Voucher_Bilhete", "Bilhete", 11},
    {"Voucher_AgenciaEmitente", "Agência emitente", 40},
    {"CEEM", "CEEM", 30},
    {"Voucher_DataVenda", "Data de venda", 12},
    {"Voucher_Sentido", "Sentido", 8},
    {"Voucher_Trecho", "Trecho", 45},
    {"Voucher_TotalPago", "Valor pago", 18},
    {"Voucher_TipoBilhete", "Tipo de bilhete", 15},
    {"Emitido", "Passagem emitida?", 17},
    {"VoucherConfigurado", "Voucher configurado?", 19},
    {"Passagem_Id", nullptr, 0},
    {"Passagem_DataVenda", nullptr, 0},
    {"Passagem_AgenciaEmitente", "Emitente passagem", 40},
    {"Passagem_Empresa", nullptr, 0},
    {"Passagem_Modelo", nullptr, 0},
    {"Passagem_Serie", nullptr, 0},
    {"Passagem_Bilhete", nullptr, 0},
    {"Passagem_TotalPago", nullptr, 0},
    {"UF_Nome", "Estado", 30},
};

} // namespace

QString SqlRelDemoVoucher(const TParametrosRelDemoVoucher& P, SqlBinds& Binds)
{
    // A zero date is bound as NULL, and BETWEEN with a NULL limit is never true: both dates are
    // needed for the query to list anything.
    const auto data = [](TDateTime d) { return d.isZero() ? Variant::null() : Variant(d); };
    Binds.push_back({"DataInicial", data(P.DataInicial), ftDate});
    Binds.push_back({"DataFinal", data(P.DataFinal), ftDate});
    QString filtro;
    // Adds a filter's text and its value in one step, so that no placeholder is left without its
    // bind.
    const auto condicao = [&](const char* Texto, const char* Nome, const Variant& Valor, TFieldType Tipo) {
        filtro += QStringLiteral("\n   AND ") + QLatin1String(Texto);
        Binds.push_back({Nome, Valor, Tipo});
    };
    if (!P.AgenciaEmitente.trimmed().isEmpty())
        condicao("Voucher.CodAgExt = :AgenciaEmitente", "AgenciaEmitente", P.AgenciaEmitente.trimmed(), ftString);
    if (!P.UF_Sigla.trimmed().isEmpty())
        condicao("UF.Sigla = :UF_Sigla", "UF_Sigla", P.UF_Sigla.trimmed(), ftString);
    // Tested for presence and not for its value, so a code of 0 still filters.
    if (P.CEEM)
        condicao("CEEM.Codigo = :CEEM", "CEEM", *P.CEEM, ftInteger);
    // Needs no bind, as it compares with the same fixed '8' that the VoucherConfigurado column
    // shows as 'Sim'.
    if (P.VoucherConfigurado)
        filtro += QStringLiteral("\n   AND Voucher.Tipo = '8'");
    // An agency in several poles would repeat its voucher; DISTINCT merges the repeats that share
    // a CEEM, while different CEEMs or several linked tickets still give separate rows. The
    // voucher is the principal side of the type 3 link. Passagem_TotalPago is NULL without a
    // linked ticket, which keeps it apart from a ticket that cost zero.
    return QStringLiteral(R"(SELECT DISTINCT Voucher.Id AS Voucher_Id, Voucher.Codigo AS Voucher_Empresa,
       TRIM(Voucher.Modelo) AS Voucher_Modelo, TRIM(Voucher.Serie) AS Voucher_Serie,
       TRIM(Voucher.Bilhete) AS Voucher_Bilhete,
       CONCAT(VoucherAgencia.Codigo, ' - ', VoucherAgencia.Nome) AS Voucher_AgenciaEmitente,
       CEEM.Descricao AS CEEM, Voucher.Venda AS Voucher_DataVenda,
       IF(Voucher.Sentido = '1', 'Ida', 'Volta') AS Voucher_Sentido,
       CONCAT(Origem.Nome, ' x ', Destino.Nome) AS Voucher_Trecho,
       %1 AS Voucher_TotalPago,
       %2 AS Voucher_TipoBilhete,
       IF(Passagem.Id IS NULL, 'Não', 'Sim') AS Emitido,
       IF(Voucher.Tipo = '8', 'Sim', 'Não') AS VoucherConfigurado,
       Passagem.Id AS Passagem_Id, Passagem.Venda AS Passagem_DataVenda,
       CONCAT(PassagemAgencia.Codigo, ' - ', PassagemAgencia.Nome) AS Passagem_AgenciaEmitente,
       Passagem.Codigo AS Passagem_Empresa, TRIM(Passagem.Modelo) AS Passagem_Modelo,
       TRIM(Passagem.Serie) AS Passagem_Serie, TRIM(Passagem.Bilhete) AS Passagem_Bilhete,
       IF(Passagem.Id IS NULL, NULL, %3) AS Passagem_TotalPago,
       UF.Nome AS UF_Nome
  FROM RoDAZ.MVDQA50 AS Voucher
  LEFT JOIN Seccionamento AS VoucherAgencia ON VoucherAgencia.Codigo = Voucher.CodAgExt
  LEFT JOIN Localidade ON Localidade.Id = VoucherAgencia.Localidade_Id
  LEFT JOIN UF ON UF.Id = Localidade.UF_Id
  LEFT JOIN qbx.PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = VoucherAgencia.Id
  LEFT JOIN qbx.Polo ON Polo.Id = PoloSeccionamento.Polo_Id
  LEFT JOIN qbx.CEEM ON CEEM.Id = Polo.CEEM_Id
  LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = Voucher.CodOrig
  LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = Voucher.CodDes
  LEFT JOIN PassagemVinculo ON PassagemVinculo.Passagem_Id_Principal = Voucher.Id AND PassagemVinculo.Tipo = 3
  LEFT JOIN RoDAZ.MVDQA50 AS Passagem ON Passagem.Id = PassagemVinculo.Passagem_Id_Vinculada
  LEFT JOIN Seccionamento AS PassagemAgencia ON PassagemAgencia.Codigo = Passagem.CodAgExt
 WHERE Voucher.Venda BETWEEN :DataInicial AND :DataFinal
   AND TRIM(Voucher.Modelo) = 'VOUCHER')")
               .arg(SqlValorPassagem(QStringLiteral("Voucher")),
                    passagemLegado::SqlTipoBilheteDescricaoVoucher(QStringLiteral("Voucher")),
                    SqlValorPassagem(QStringLiteral("Passagem")))
           + filtro + QStringLiteral("\n ORDER BY Voucher.Id DESC");
}

void FormatarRelDemoVoucher(DataSet& Resultado)
{
    for (const TColunaVoucher& c : ColunasVoucher) {
        // A listed column that the result lacks is passed over, so a narrower result can be
        // formatted too.
        Field* f = Resultado.FindField(QLatin1String(c.Campo));
        if (!f)
            continue;
        if (!c.Rotulo) {
            f->setVisible(false);
            continue;
        }
        // Labels carry accents and are read as UTF-8, whereas field names are plain ASCII.
        // Voucher_TotalPago alone gets a number format, the ticket's total being hidden.
        SetFieldDisplay(Resultado, QLatin1String(c.Campo), QString::fromUtf8(c.Rotulo), c.Largura,
                        QLatin1String(c.Campo) == QLatin1String("Voucher_TotalPago") ? FmtNumber2 : QString());
    }
}
