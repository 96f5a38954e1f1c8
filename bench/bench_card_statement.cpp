// The card integration statement over one month of 24,800 sales of 200 agencies (half of them
// changing company mid-month), with card situations, cash refunds, ticket cancellations and
// cancelled tickets: the statement as it runs (one prepared statement a day for every listed
// agency, its rows walked in list order with the due-date days carried over), against one
// set-based query per day that gives the same rows for every agency at once. Both sides are checked to give the same
// figures before either is timed.
#include "BenchSupport.h"
#include "DemonstrativoKycard.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZQuery.h"
#include "ModuloBench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace kycard;

namespace {

// Points at the module on main's stack and is set before the benchmarks run, so it is valid only
// while main is running.
TDM* Modulo = nullptr;
// The same agencies in the same order as AgenciaIds: the statement selects by code, the set-based
// query by id. Both lists are filled together at the end of preparar.
QStringList Agencias;
QList<Variant> AgenciaIds;

// Sale n falls on day n % 31 of the month, counted from 0, and at agency 1 + (n DIV 31) % 200,
// which gives each agency four sales a day. Sale 100 is on 8 May at agency 4 at 01:01:40, paid
// with 40 by debit card plus 5 by Pix. Even-numbered agencies pass to the second company at noon
// on 16 May, so that day can give them two rows.
void preparar()
{
    // The order matters beyond the foreign ids: payment situations are selected from the payments,
    // tickets from the sales, and ticket links and cancellations from the tickets. Run earlier,
    // those inserts would find nothing to copy. A ticket's number is its sale's id padded to ten
    // digits, which the ticket link casts back to a number. Every card payment is confirmed, and
    // those of sales ending in 2 are also cancelled, so they carry both situations.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'Paraná', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CURITIBA', 1)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (10, 'Juridica',"
                       " 'Viação Bench Ltda.', 'VIAÇÃO BENCH', 1), (11, 'Juridica', 'Expresso Bench Ltda.',"
                       " 'EXPRESSO BENCH', 1), (20, 'Fisica', 'CAIXA BENCH', 'CAIXA', 0)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (1, 10, '00001'), (2, 11, '00002')"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (20, '00020')"),
        QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Pessoa_Id_Funcionario) VALUES (1, 'BENCH', 'BENCH',"
                       " 20)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, Tipo) SELECT seq, LPAD(seq, 4,"
                       " '0'), CONCAT('AGENCIA ', seq), 1, 'Agência' FROM seq_1_to_200"),
        QStringLiteral("INSERT INTO SeccionamentoAgenciadora (Seccionamento_Id, Pessoa_Id_Empresa, DataHoraRegistro)"
                       " SELECT seq, 1, '2031-04-01 00:00:00' FROM seq_1_to_200"
                       " UNION ALL SELECT seq, 2, '2031-05-16 12:00:00' FROM seq_1_to_200 WHERE seq % 2 = 0"),
        QStringLiteral("INSERT INTO KycardVencimento (Usuario_Id, Descricao, Pessoa_Id, QtdDiasDinheiro,"
                       " QtdDiasCartaoDebito, QtdDiasCartaoCredito, DataVigenciaInicial, DataVigenciaFinal) VALUES"
                       " (1, 'MAIO', 10, 1, 2, 30, '2031-05-01', '2031-05-31'),"
                       " (1, 'MAIO', 11, 2, 3, 28, '2031-05-01', '2031-05-31')"),
        QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro,"
                       " Seccionamento_Id, Pessoa_Id_Vendedor) SELECT seq, 'Venda', 1, DATE_ADD('2031-05-01',"
                       " INTERVAL seq % 31 DAY), DATE_ADD('2031-05-01', INTERVAL seq % 31 DAY),"
                       " SEC_TO_TIME(seq * 37 % 86400), 1 + (seq DIV 31) % 200, 20 FROM seq_1_to_24800"),
        QStringLiteral("INSERT INTO VendaCancelamento (Venda_Id) SELECT seq FROM seq_1_to_24800 WHERE seq % 97 = 0"),
        QStringLiteral("INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor) SELECT seq, CASE seq % 3 WHEN 0 THEN"
                       " 'Dinheiro' WHEN 1 THEN 'Cartão de débito' ELSE 'Cartão de crédito' END, 20 + seq % 80"
                       " FROM seq_1_to_24800 UNION ALL SELECT seq, 'Pix', 5 FROM seq_1_to_24800 WHERE seq % 5 = 0"),
        QStringLiteral("INSERT INTO VendaPagamentoSituacao (VendaPagamento_Id, Situacao) SELECT Id, 'Confirmado'"
                       " FROM VendaPagamento WHERE Tipo LIKE 'Cartão%' UNION ALL SELECT Id, 'Cancelado'"
                       " FROM VendaPagamento WHERE Tipo LIKE 'Cartão%' AND Venda_Id % 10 = 2"),
        QStringLiteral("INSERT INTO DevolucaoPassagem (DataOperacao, HoraRegistro, Confirmada,"
                       " Seccionamento_Id_AgenciaEmitente, ValorRestituirViaAgencia) SELECT DATE_ADD('2031-05-01',"
                       " INTERVAL seq % 31 DAY), SEC_TO_TIME(seq * 53 % 86400), 1, 1 + seq % 200, 15 FROM"
                       " seq_1_to_2000"),
        QStringLiteral("INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor, ValorPago) VALUES (1, 10, 0, 0)"),
        QStringLiteral("INSERT INTO VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id) SELECT seq, 1 FROM seq_1_to_24800"
                       " WHERE seq % 3 = 0"),
        // One sale in twenty-five has a cancelled ticket; one in fifty a ticket cancelled at the agency.
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, TipoBilh, SitBilh, CodAgExt, Venda,
                                       Hora, Tarifa, Seguro, Balsa, TaxaEmb, Pedagio)
            SELECT '00001', '00001', LPAD('BPE', 10, ' '), LPAD('1', 5, ' '), LPAD(v.Id, 10, '0'), '01',
                   IF(v.Id % 25 = 0, 'C', 'N'), s.Codigo, v.DataRegistro, v.HoraRegistro, 40, 1, 0, 3, 2
              FROM Venda v JOIN Seccionamento s ON s.Id = v.Seccionamento_Id
             WHERE v.Id % 25 = 0 OR v.Id % 50 = 1)"),
        QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) SELECT CAST(Bilhete AS UNSIGNED), Id"
                       " FROM RoDaz.MVDQA50"),
        QStringLiteral("INSERT INTO PassagemCancelamento (MVDQA50_Id, DataHoraRegistro, Usuario_Id, Agencia_Id)"
                       " SELECT m.Id, TIMESTAMP(m.Venda, m.Hora), 1, s.Id FROM RoDaz.MVDQA50 m"
                       " JOIN Seccionamento s ON s.Codigo = m.CodAgExt WHERE m.SitBilh = 'N'"),
        QStringLiteral("ANALYZE TABLE Venda, VendaPagamento, VendaPagamentoSituacao, VendaCancelamento,"
                       " DevolucaoPassagem, RoDaz.MVDQA50, VendaItemBPe, PassagemCancelamento,"
                       " SeccionamentoAgenciadora"),
    });
    for (int i = 1; i <= 200; ++i) {
        // Pads to four digits, 7 becoming 0007, to match the codes that the seed builds with LPAD.
        Agencias << QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        AgenciaIds << Variant(i);
    }
}

// The check in main and the timed run both use these parameters. conjunto walks the same 31 days
// with its own literals, so the two ranges have to change together.
TParametrosKycard mes()
{
    return {.DataInicial = TDateTime::fromDate(2031, 5, 1),
            .DataFinal = TDateTime::fromDate(2031, 5, 31),
            .Agencias = Agencias};
}

// Every listed agency's rows of the day at once: its payments by company period and form, with the
// period's cash given back and cash of cancelled tickets, each partial sum grouped by agency and
// period as the statement's own queries take them one at a time.
QString sqlConjunto(SqlBinds& Binds)
{
    // The placeholders go into the IN list of the query and the values go out through Binds. The
    // day, :D, is not among them; conjunto adds it for each execution.
    const QString lista = KyBindList("Ag", AgenciaIds, Binds);
    // A period includes its start and excludes its end, so a sale at exactly 12:00:00 on 16 May
    // belongs to the second company and one at 11:59:59 to the first. The last period has no end.
    // arg replaces both occurrences of the marker, so each use below supplies its own time
    // expression once.
    const QString periodo = QStringLiteral("%1 >= per.Inicio AND (per.Fim IS NULL OR %1 < per.Fim)");
    // Each amount given back is summed per agency and period in its own subquery before the joins;
    // joining the raw rows would multiply the payments. The left joins turn a missing sum into
    // zero, and amounts of a period without payment rows do not appear. The small table k yields a
    // payment once per situation it has, however many situation rows exist, so a card payment both
    // confirmed and cancelled counts in both columns, while Pix matches none. DISTINCT in the last
    // subquery counts the cash of a sale once even with several cancelled tickets.
    return QStringLiteral(R"(
    WITH per AS (
        SELECT sa.Seccionamento_Id, sa.Pessoa_Id_Empresa, sa.DataHoraRegistro AS Inicio,
               LEAD(sa.DataHoraRegistro) OVER (PARTITION BY sa.Seccionamento_Id ORDER BY sa.Id) AS Fim
          FROM SeccionamentoAgenciadora sa
         WHERE sa.Seccionamento_Id IN (%1) AND sa.DataHoraRegistro < DATE_ADD(:D, INTERVAL 1 DAY))
    SELECT s.Codigo AS Agencia, pe.Codigo AS Empresa, pe.Pessoa_Id, r.Inicio, r.Dinheiro, r.Debito, r.Credito,
           r.CDebito, r.CCredito,
           IFNULL(dv.Valor, 0) + IFNULL(sb.Valor, 0) + IFNULL(pc.Valor, 0) + IFNULL(cc.Valor, 0) AS Diferenca
      FROM (SELECT per.Seccionamento_Id, per.Pessoa_Id_Empresa, per.Inicio, per.Fim,
                   SUM(IF(p.Tipo = 'Dinheiro' AND k.Situacao = 'Dinheiro', p.Valor, 0)) AS Dinheiro,
                   SUM(IF(p.Tipo = 'Cartão de débito' AND k.Situacao = 'Confirmado', p.Valor, 0)) AS Debito,
                   SUM(IF(p.Tipo = 'Cartão de crédito' AND k.Situacao = 'Confirmado', p.Valor, 0)) AS Credito,
                   SUM(IF(p.Tipo = 'Cartão de débito' AND k.Situacao = 'Cancelado', p.Valor, 0)) AS CDebito,
                   SUM(IF(p.Tipo = 'Cartão de crédito' AND k.Situacao = 'Cancelado', p.Valor, 0)) AS CCredito
              FROM per
              JOIN Venda v ON v.Seccionamento_Id = per.Seccionamento_Id AND v.Confirmada = 1 AND v.DataRegistro = :D
                          AND %2
              JOIN VendaPagamento p ON p.Venda_Id = v.Id
              JOIN (SELECT 'Dinheiro' AS Situacao UNION ALL SELECT 'Confirmado' UNION ALL SELECT 'Cancelado') k
                ON IF(k.Situacao = 'Dinheiro', p.Tipo = 'Dinheiro',
                      p.Tipo IN ('Cartão de crédito', 'Cartão de débito')
                      AND EXISTS (SELECT 1 FROM VendaPagamentoSituacao ps
                                   WHERE ps.VendaPagamento_Id = p.Id AND ps.Situacao = k.Situacao))
             WHERE NOT EXISTS (SELECT 1 FROM VendaCancelamento vc WHERE vc.Venda_Id = v.Id)
             GROUP BY per.Seccionamento_Id, per.Pessoa_Id_Empresa, per.Inicio, per.Fim) r
      JOIN Seccionamento s ON s.Id = r.Seccionamento_Id
      JOIN PessoaEmpresa pe ON pe.Id = r.Pessoa_Id_Empresa
      LEFT JOIN (SELECT per.Seccionamento_Id, per.Inicio, SUM(IFNULL(d.ValorRestituirViaAgencia, 0)) AS Valor
                   FROM per JOIN DevolucaoPassagem d ON d.Seccionamento_Id_AgenciaEmitente = per.Seccionamento_Id
                  WHERE d.Confirmada = 1 AND d.DataOperacao = :D AND %3
                    AND NOT EXISTS (SELECT 1 FROM CarteiraDigitalItem c WHERE c.Tipo = 'Devolução'
                                       AND c.Referencia_Id = d.Id)
                  GROUP BY per.Seccionamento_Id, per.Inicio) dv
             ON dv.Seccionamento_Id = r.Seccionamento_Id AND dv.Inicio = r.Inicio
      LEFT JOIN (SELECT per.Seccionamento_Id, per.Inicio, SUM(vs.ValorRestituirViaAgencia) AS Valor
                   FROM per JOIN Venda v ON v.Seccionamento_Id = per.Seccionamento_Id
                   JOIN VendaSubstituicao vs ON vs.Venda_Id = v.Id
                  WHERE v.Confirmada = 1 AND v.DataOperacao = :D AND %2
                    AND NOT EXISTS (SELECT 1 FROM VendaCancelamento vc WHERE vc.Venda_Id = v.Id)
                    AND EXISTS (SELECT 1 FROM PessoaFuncionario f WHERE f.Pessoa_Id = v.Pessoa_Id_Vendedor)
                    AND IFNULL(vs.ValorRestituirViaAgencia, 0) <> 0 AND IFNULL(vs.TipoEmissao, '') <> 'Agente fila BPe'
                  GROUP BY per.Seccionamento_Id, per.Inicio) sb
             ON sb.Seccionamento_Id = r.Seccionamento_Id AND sb.Inicio = r.Inicio
      LEFT JOIN (SELECT per.Seccionamento_Id, per.Inicio,
                        SUM(IFNULL(m.Tarifa, 0) + IFNULL(m.Seguro, 0) + IFNULL(m.Balsa, 0) + IFNULL(m.TaxaEmb, 0)
                            + IFNULL(m.Pedagio, 0) + IFNULL(mc.IntermediacaoValor, 0)) AS Valor
                   FROM per JOIN PassagemCancelamento pc ON pc.Agencia_Id = per.Seccionamento_Id
                   JOIN Usuarios u ON u.IdUser = pc.Usuario_Id
                   JOIN RoDaz.MVDQA50 m ON m.Id = pc.MVDQA50_Id
                   LEFT JOIN RoDaz.MVDQA50Complemento mc ON mc.MVDQA50_Id = m.Id
                  WHERE pc.DataHoraRegistro >= :D AND pc.DataHoraRegistro < DATE_ADD(:D, INTERVAL 1 DAY) AND %4
                    AND EXISTS (SELECT 1 FROM PessoaFuncionario f WHERE f.Pessoa_Id = u.Pessoa_Id_Funcionario)
                    AND EXISTS (SELECT 1 FROM VendaPlanoAcerto vpa JOIN PlanoAcerto pa ON pa.Id = vpa.PlanoAcerto_Id
                                 WHERE vpa.Venda_Id = Func_Venda_Id(m.Id) AND pa.PlanoPagto_Id = 10)
                    AND EXISTS (SELECT 1 FROM VendaPagamento vp WHERE vp.Venda_Id = Func_Venda_Id(m.Id)
                                   AND vp.Tipo IN ('Dinheiro', 'Pix', 'Cartão de débito'))
                  GROUP BY per.Seccionamento_Id, per.Inicio) pc
             ON pc.Seccionamento_Id = r.Seccionamento_Id AND pc.Inicio = r.Inicio
      LEFT JOIN (SELECT t.Seccionamento_Id, t.Inicio, SUM(IF(t.Dinheiro > 0, t.Dinheiro, 0)) AS Valor
                   FROM (SELECT DISTINCT per.Seccionamento_Id, per.Inicio, v.Id,
                                (SELECT SUM(vp.Valor) FROM VendaPagamento vp
                                  WHERE vp.Venda_Id = v.Id AND vp.Tipo = 'Dinheiro') AS Dinheiro
                           FROM per JOIN Seccionamento sc ON sc.Id = per.Seccionamento_Id
                           JOIN RoDaz.MVDQA50 m FORCE INDEX (Venda) ON m.Venda = :D AND m.CodAgExt = sc.Codigo
                           JOIN Venda v ON v.Id = Func_Venda_Id(m.Id)
                          WHERE m.SitBilh = 'C' AND %5
                            AND TRIM(m.Modelo) NOT IN ('CORTESIA', 'RESERVA')
                            AND NOT (TRIM(m.Modelo) LIKE 'BPE%' AND CHAR_LENGTH(TRIM(m.Serie)) = 3
                                     AND NOT EXISTS (SELECT 1 FROM Embarcado.Passagem ep WHERE ep.MVDQA50_Id = m.Id))
                            AND (TRIM(m.Modelo) = 'VOUCHER'
                                 OR NOT EXISTS (SELECT 1 FROM PassagemVinculo pv
                                                  JOIN RoDaz.MVDQA50 p ON p.Id = pv.Passagem_Id_Principal
                                                 WHERE pv.Passagem_Id_Vinculada = m.Id AND pv.Tipo IN (3, 10)
                                                   AND TRIM(p.Modelo) = 'VOUCHER' AND p.SitBilh IN ('E', 'C')))
                            AND NOT (m.TipoBilh = '24'
                                     AND EXISTS (SELECT 1 FROM PassagemVinculo pv
                                                   JOIN RoDaz.MVDQA50 p ON p.Id = pv.Passagem_Id_Principal
                                                  WHERE pv.Passagem_Id_Vinculada = m.Id AND p.SitBilh = 'D'
                                                    AND EXISTS (SELECT 1 FROM DevolucaoPassagemItem di
                                                                  JOIN DevolucaoPassagem dp
                                                                    ON dp.Id = di.DevolucaoPassagem_Id
                                                                 WHERE di.MVDQA50_Id = p.Id
                                                                   AND dp.Situacao = 'Solicitação')))
                            AND NOT EXISTS (SELECT 1 FROM VendaSubstituicao vs
                                              JOIN PassagemVinculo pv ON pv.Id = vs.PassagemVinculo_Id
                                             WHERE pv.Passagem_Id_Principal = m.Id
                                               AND vs.TipoEmissao = 'Agente fila BPe')) t
                  GROUP BY t.Seccionamento_Id, t.Inicio) cc
             ON cc.Seccionamento_Id = r.Seccionamento_Id AND cc.Inicio = r.Inicio
     ORDER BY s.Codigo, pe.Pessoa_Id, r.Inicio)")
        .arg(lista, periodo.arg(QStringLiteral("TIMESTAMP(v.DataRegistro, IFNULL(v.HoraRegistro, '00:00:00'))")),
             periodo.arg(QStringLiteral("TIMESTAMP(d.DataOperacao, IFNULL(d.HoraRegistro, '00:00:00'))")),
             periodo.arg(QStringLiteral("pc.DataHoraRegistro")),
             periodo.arg(QStringLiteral("TIMESTAMP(m.Venda, IFNULL(m.Hora, '00:00:00'))")));
}

// The month by the set-based side: per day one query for the rows and one for the due days.
struct TTotais {
    long long Linhas = 0;
    // main compares these with != and no tolerance, so conjunto and doSistema have to arrive at
    // them with the same signs and the same deductions.
    Currency Saldo, Diferenca, Debito, Credito;
    // Holds the value of the last day only; it is not a sum.
    int DiasCredito = 0;
};

// The caller creates the query once and passes it in, so the 31 days, and all the repetitions of
// the benchmark, run the same statement with different binds. Base holds the agency ids and is
// left unchanged.
TTotais conjunto(SqlConnection& Leitura, std::unique_ptr<TKyZReadOnlyQuery>& Q, const SqlBinds& Base)
{
    TTotais t;
    // Both ends are included, which gives 31 executions.
    for (TDateTime d = TDateTime::fromDate(2031, 5, 1); d <= TDateTime::fromDate(2031, 5, 31); d = d.addDays(1)) {
        // A fresh copy for each day; pushing D onto a shared list would leave one more entry of
        // that name after every turn.
        SqlBinds b = Base;
        b.push_back({"D", d.toQDate().toString(Qt::ISODate)});
        // The previous day's rows are let go before the new values are bound and the query is
        // opened again.
        Q->Close();
        Q->bind(b);
        Q->Open();
        for (Q->First(); !Q->Eof(); Q->Next()) {
            const Currency diferenca = Q->FieldByName(QStringLiteral("Diferenca")).AsCurrency();
            // The balance is the cash taken less everything given back: 100 in cash with one
            // refund of 15 leaves 85. The amount given back is also totalled by itself, so a
            // difference between the sides can be traced to one or the other.
            t.Saldo += Q->FieldByName(QStringLiteral("Dinheiro")).AsCurrency() - diferenca;
            t.Diferenca += diferenca;
            // A cancelled card payment keeps its confirmed situation and is taken off here. Sale
            // 22 puts 42 in Debito and 42 in CDebito, and so adds nothing.
            t.Debito += Q->FieldByName(QStringLiteral("Debito")).AsCurrency()
                        - Q->FieldByName(QStringLiteral("CDebito")).AsCurrency();
            // Same netting for credit: sale 2 puts 22 in both columns and comes to zero.
            t.Credito += Q->FieldByName(QStringLiteral("Credito")).AsCurrency()
                         - Q->FieldByName(QStringLiteral("CCredito")).AsCurrency();
            ++t.Linhas;
        }
        // Looked up once a day so that this side also pays for reading the due days. The highest
        // Pessoa_Id wins, which with the seeded rows is person 11 and 28 days, and each turn
        // overwrites the one before.
        t.DiasCredito = KyScalar(Leitura,
                                 QStringLiteral("SELECT QtdDiasCartaoCredito FROM KycardVencimento WHERE :D BETWEEN"
                                                " DataVigenciaInicial AND DataVigenciaFinal ORDER BY Pessoa_Id DESC,"
                                                " Id DESC LIMIT 1"),
                                 {{"D", d.toQDate().toString(Qt::ISODate)}})
                            .toInt();
    }
    return t;
}

// Reduces the statement to the same totals as conjunto. The rows already carry net debit, credit
// and balance, so they are added as they stand, with no further deduction.
TTotais doSistema(const TDemonstrativoKycard& r)
{
    TTotais t;
    for (const TLinhaKycard& l : r.Linhas) {
        t.Saldo += l.Saldo;
        t.Diferenca += l.Diferenca;
        t.Debito += l.Debito;
        t.Credito += l.Credito;
        ++t.Linhas;
    }
    // back() on an empty list is undefined, so a statement without a summary counts as 0 days.
    t.DiasCredito = r.Resumo.empty() ? 0 : r.Resumo.back().DiasCredito;
    return t;
}

// Comes from the same sqlConjunto call as the text in SqlConjunto, and the two belong together:
// the placeholders in the text are matched by these values. main fills both before the benchmarks
// start.
SqlBinds BindsConjunto;
QString SqlConjunto;

// Reports the row count of the last pass, which shows beside the time how much work was measured.
void BM_Kycard_Sistema(benchmark::State& state)
{
    long long linhas = 0;
    for (auto _ : state) {
        // A new generator for every pass, so that its construction is timed too and no pass starts
        // with what an earlier one left in the object.
        TGeradorKycard g(Modulo->ConnectionLeitura, mes());
        linhas = (long long)g.GerarDemonstrativo().Linhas.size();
    }
    state.counters["linhas"] = double(linhas);
}

void BM_Kycard_Conjunto(benchmark::State& state)
{
    // Created outside the loop, so this step is not timed; a pass covers binding, executing and
    // reading the days.
    auto q = KyReadQuery(Modulo->ConnectionLeitura, SqlConjunto);
    long long linhas = 0;
    for (auto _ : state)
        linhas = conjunto(Modulo->ConnectionLeitura, q, BindsConjunto).Linhas;
    state.counters["linhas"] = double(linhas);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    // Runs first because it also fills the agency lists, which mes and sqlConjunto read further
    // down.
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    // The benchmark functions receive nothing but their state, so they reach the connection
    // through this pointer. dm is declared in main so that it outlives the benchmark run.
    Modulo = &dm;
    // Set before any generator is built. User 1 is the one the seed gives the due-day rows and the
    // ticket cancellations to.
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));

    // Writes the agency binds into BindsConjunto as it builds the text, so it is called just once.
    SqlConjunto = sqlConjunto(BindsConjunto);
    TGeradorKycard g(dm.ConnectionLeitura, mes());
    const TTotais a = doSistema(g.GerarDemonstrativo());
    auto q = KyReadQuery(dm.ConnectionLeitura, SqlConjunto);
    const TTotais b = conjunto(dm.ConnectionLeitura, q, BindsConjunto);
    // Agreement is not enough, since two empty results would agree as well. With 200 agencies over
    // 31 days there are 6,200 agency-days, so fewer than 6,000 rows means the seed or the filters
    // went wrong. A zero Diferenca would mean that the refund and cancellation parts were compared
    // without any data in them.
    if (a.Linhas != b.Linhas || a.Linhas < 6000 || a.Saldo != b.Saldo || a.Diferenca != b.Diferenca
        || a.Debito != b.Debito || a.Credito != b.Credito || a.Diferenca == Currency()) {
        std::fprintf(stderr,
                     "the statement gives %lld rows (balance %s, given back %s, debit %s, credit %s), the set-based"
                     " side %lld (%s, %s, %s, %s)\n",
                     a.Linhas, qPrintable(a.Saldo.toString()), qPrintable(a.Diferenca.toString()),
                     qPrintable(a.Debito.toString()), qPrintable(a.Credito.toString()), b.Linhas,
                     qPrintable(b.Saldo.toString()), qPrintable(b.Diferenca.toString()),
                     qPrintable(b.Debito.toString()), qPrintable(b.Credito.toString()));
        // Leaves before anything is registered, so no time is printed for sides that disagree.
        return 1;
    }
    const std::pair<const char*, void (*)(benchmark::State&)> bancos[] = {{"BM_Kycard_Sistema", BM_Kycard_Sistema},
                                                                          {"BM_Kycard_Conjunto", BM_Kycard_Conjunto}};
    // Each pass covers a whole month, so it runs once per repetition and is repeated three times
    // instead of letting the library choose a count. Only the aggregates of the three are
    // reported.
    for (const auto& [nome, f] : bancos)
        benchmark::RegisterBenchmark(nome, f)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names have to match the registered ones exactly, as they are the only link to the
    // measurements.
    const double s = reporter.time("BM_Kycard_Sistema"), c = reporter.time("BM_Kycard_Conjunto");
    // The ratio divides by c, so the line is printed only when both times are positive. With 3,000
    // ms against 1,500 ms it reads 2.00x.
    if (s > 0 && c > 0)
        std::printf("Card statement of 31 days x 200 agencies (%lld rows): %.0f ms as the statement runs it, %.2fx one"
                    " set-based query per day with the same figures (goal: within 3x and under 30 s)\n",
                    a.Linhas, s, s / c);
    return 0;
}
