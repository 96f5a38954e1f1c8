/*
 * Checks the period of a fare class report, lays out its in-memory result and fills it from the
 * database with one statement. The load does not check the period itself, and the result needs its
 * fields created before rows are appended. The list of class types also supplies the entry that
 * stands for no type filter. Optional conditions extend the statement's WHERE clause, and their
 * values join the two dates in one list of binds.
 */
#include "RelClasseTarifaria.h"

#include "KyDBClient.h"
#include "KyQuery.h"
#include "SqlConnection.h"

namespace {

// One statement for the whole report: the texts cut to the result's sizes, the situation named,
// the period's end as the start of the day after it.
const char* const SPassagensClasse = R"(
    SELECT LEFT(CONCAT(Vendedora.Codigo, ' - ', IFNULL(VendedoraPessoa.NomeUsual, '')), 50) AS Agenciadora,
           LEFT(CONCAT(Transportadora.Codigo, ' - ', IFNULL(TransportadoraPessoa.NomeUsual, '')), 50) AS Transportadora,
           LEFT(CONCAT(Agencia.Codigo, ' - ', IFNULL(Agencia.Nome, '')), 50) AS Agencia,
           Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete,
           CASE Passagem.SitBilh WHEN 'E' THEN 'Emitida' WHEN 'D' THEN 'Devolvida' WHEN 'C' THEN 'Cancelada'
                ELSE 'Normal' END AS Situacao,
           LEFT(TipoBilhete.Descricao, 30) AS TipoBilhete,
           ClasseTarifariaPassagem.Tipo, ClasseTarifariaPassagem.Percentual, ClasseTarifariaPassagem.ValorAcrescimo,
           ClasseTarifariaPassagem.DataHoraRegistro AS DataHora
      FROM ClasseTarifariaPassagem
      JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = ClasseTarifariaPassagem.Passagem_Id
      JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
      JOIN PessoaEmpresa AS Vendedora ON Vendedora.Codigo = Passagem.Codigo
      JOIN Pessoa AS VendedoraPessoa ON VendedoraPessoa.Id = Vendedora.Pessoa_Id
      JOIN PessoaEmpresa AS Transportadora ON Transportadora.Codigo = Passagem.Empresa
      JOIN Pessoa AS TransportadoraPessoa ON TransportadoraPessoa.Id = Transportadora.Pessoa_Id
      LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
     WHERE ClasseTarifariaPassagem.DataHoraRegistro >= :DataInicial
       AND ClasseTarifariaPassagem.DataHoraRegistro < DATE_ADD(:DataFinal, INTERVAL 1 DAY)
       AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA', 'PASSE')
       AND IFNULL(Passagem.TipoBilh, '') NOT IN ('04', '13', '24', '25', '27')
       AND IF(TRIM(Passagem.Modelo) = 'VOUCHER', Passagem.SitBilh IN ('N', 'S', 'E'),
              Passagem.SitBilh IN ('N', 'S', 'C', 'D')))";

} // namespace

// The first entry has a meaning of its own: CarregarPassagensClasse compares the filter with it to
// leave the type unrestricted, so it must stay in front.
const QStringList& TiposClasseTarifariaRelatorio()
{
    static const QStringList tipos = {QStringLiteral("Todos"), QStringLiteral("Light"), QStringLiteral("Standard"),
                                      QStringLiteral("Premium")};
    return tipos;
}

// The day alone decides the order: 10 May 18:00 to 10 May 08:00 is Valido, 10 May to 9 May is
// Invalido. A zero date counts as missing.
TPeriodoPassagensClasse VerificarPeriodoPassagensClasse(TDateTime DataInicial, TDateTime DataFinal)
{
    if (!DataInicial.isZero() && !DataFinal.isZero() && DataFinal.datePart() < DataInicial.datePart())
        return TPeriodoPassagensClasse::Invalido;
    if (DataInicial.isZero() || DataFinal.isZero())
        return TPeriodoPassagensClasse::Insuficiente;
    return TPeriodoPassagensClasse::Valido;
}

void PrepararPassagensClasse(TKyClientDataSet& Dados)
{
    // Names and order follow the aliases of the SELECT, and the sizes of the first three columns
    // and of TipoBilhete equal its LEFT cuts, so a change on one side needs the same on the other.
    Dados.Criar({{"Agenciadora", ftString, 50, "Empresa agênciadora", 45},
                 {"Transportadora", ftString, 50, "Empresa transportadora", 30},
                 {"Agencia", ftString, 50, "Agência emitente", 50},
                 {"Codigo", ftString, 5, nullptr, 0, coOculto},
                 {"Modelo", ftString, 10, "Modelo", 12},
                 {"Serie", ftString, 10, "Série", 12},
                 {"Bilhete", ftString, 10, "N° Bilhete", 12},
                 {"Situacao", ftString, 25, "Situação", 18},
                 {"TipoBilhete", ftString, 30, "Tipo de bilhete", 18},
                 {"Tipo", ftString, 25, "Classe tarifária", 18},
                 {"Percentual", ftCurrency, 0, "Percentual", 18},
                 {"ValorAcrescimo", ftCurrency, 0, "Valor Acréscimo", 18},
                 {"DataHora", ftDateTime, 0, "Data e hora", 22}});
    Dados.FieldByName("Percentual").setDisplayFormat(QStringLiteral("#,##0.00%"));
    Dados.FieldByName("ValorAcrescimo").setDisplayFormat(QStringLiteral("#,##0.00"));
    for (const char* f : {"Percentual", "ValorAcrescimo"})
        Dados.FieldByName(QLatin1String(f)).setAlignment(TAlignment::Right);
}

// The inner joins drop a ticket whose agency or either company has no match, while an unknown
// ticket type just leaves TipoBilhete null.
int CarregarPassagensClasse(SqlConnection& Conexao, const TFiltroPassagensClasse& Filtro, TKyClientDataSet& Dados)
{
    // The constant ends inside the WHERE clause, so each optional part begins with AND and has to
    // come before the ORDER BY. Its situation filter accepts 'E' for vouchers alone, so other
    // tickets are not shown as Emitida.
    QString sql = QString::fromUtf8(SPassagensClasse);
    // A final date of 31 May gives the limit 1 June 00:00, itself excluded, so a row registered on
    // 31 May at 23:59:59 is still listed.
    SqlBinds binds{{"DataInicial", Filtro.DataInicial, ftDate}, {"DataFinal", Filtro.DataFinal, ftDate}};
    if (!Filtro.Tipo.isEmpty() && Filtro.Tipo != TiposClasseTarifariaRelatorio().constFirst()) {
        sql += QStringLiteral("\n       AND ClasseTarifariaPassagem.Tipo = :Tipo");
        binds.push_back({"Tipo", Filtro.Tipo});
    }
    if (!Filtro.Agencia_Codigo.isEmpty()) {
        sql += QStringLiteral("\n       AND Agencia.Codigo = :Agencia_Codigo");
        binds.push_back({"Agencia_Codigo", Filtro.Agencia_Codigo});
    }
    // An empty list adds no condition, because IN with nothing between its parentheses is not
    // valid SQL.
    if (!Filtro.Agencias.isEmpty()) {
        QList<Variant> ids;
        for (int id : Filtro.Agencias)
            ids << Variant(id);
        sql += QStringLiteral("\n       AND Agencia.Id IN (%1)").arg(KyBindList("Agencia_Id", ids, binds));
    }
    // Id settles the order of rows registered at the same instant, so that repeated loads list
    // them alike.
    sql += QStringLiteral("\n     ORDER BY ClasseTarifariaPassagem.DataHoraRegistro, ClasseTarifariaPassagem.Id");
    auto linhas = KyOpenQuery(Conexao, sql, binds);
    // Rows already in Dados stay, so the result is the growth: going from 40 to 55 rows returns
    // 15.
    const int antes = Dados.RecordCount();
    Dados.AppendDataSet(*linhas);
    return Dados.RecordCount() - antes;
}
