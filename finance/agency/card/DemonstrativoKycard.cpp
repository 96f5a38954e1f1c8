/*
 * Builds the card statement day by day: one query gathers a day's figures for the listed agencies,
 * the generator turns them into rows and daily totals, and the last functions load the result into
 * two in-memory datasets. GerarDemonstrativo drives the run: lerDia fills FGrupos by agency code,
 * processarAgencia takes the agencies from it in list order and adds to the day's sums, and
 * fecharDia writes those sums as one summary entry and clears them. FDias lives through the whole
 * run, so a day's forecast can rest on counts read on an earlier day.
 */
#include "DemonstrativoKycard.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QLocale>

namespace kycard {

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be private to its source file.
const QString SMsgNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");

namespace {

// The day as ISO text, such as 2026-03-01, with the time dropped. The statement compares it with
// date columns and derives the end of the day from it with DATE_ADD, so a time part would shift
// both.
QString dia(TDateTime D)
{
    return D.toQDate().toString(Qt::ISODate);
}

// Every listed agency's rows of the day in one statement: per agency and company period its
// payments by form, the cash given back and the cash of cancelled tickets inside the period, and
// the company's due-date days covering the day. The periods are the agency's company rows
// registered up to the day, each ending where the next one (by Id) starts; a sale at that very
// moment is the next company's. Each payment counts once, however many situation rows it has of
// one kind, and two equal payments of one sale are two payments. %1 is the agencies' code list.
QString sqlDia(const QString& Agencias)
{
    // A half-open test, so that a moment falls in one period at most. With companies registered at
    // 08:00 and 14:00, a sale at 13:59:59 belongs to the first and one at 14:00:00 to the second.
    // The latest period has a null Fim and stays open. Both %1 marks take the same moment
    // expression, which differs for each source table.
    const QString periodo = QStringLiteral("%1 >= per.Inicio AND (per.Fim IS NULL OR %1 < per.Fim)");
    // TIMESTAMP of a null time would be null and the row would fail the period test. A sale
    // without a time counts as made at midnight, so it goes to the company already in charge when
    // the day began.
    const QString venda = QStringLiteral("TIMESTAMP(v.DataRegistro, IFNULL(v.HoraRegistro, '00:00:00'))");
    // The payment subquery r leads and the other amounts hang on it by left joins, so a period
    // without a counted payment gives no row. Each amount is summed before it is joined, which
    // keeps the joins from multiplying one another. Fim is matched with <=> because the open
    // period's is null and a plain = would lose its amounts. The list k yields a card payment once
    // for each kind it has: 100 confirmed and later cancelled adds 100 to both columns, a net of
    // 0. The arg call fills all five marks in one pass.
    return QStringLiteral(R"(
    WITH per AS (
        SELECT sa.Seccionamento_Id, sa.Pessoa_Id_Empresa, sa.DataHoraRegistro AS Inicio,
               LEAD(sa.DataHoraRegistro) OVER (PARTITION BY sa.Seccionamento_Id ORDER BY sa.Id) AS Fim
          FROM SeccionamentoAgenciadora sa
          JOIN Seccionamento sc ON sc.Id = sa.Seccionamento_Id AND sc.Codigo IN (%1)
         WHERE sa.DataHoraRegistro < DATE_ADD(:D, INTERVAL 1 DAY))
    SELECT s.Codigo AS Agencia, pe.Codigo, CONCAT(pe.Codigo, ' - ', UPPER(s.Nome)) AS AgenciaEmitente,
           r.Dinheiro, r.Debito, r.Credito, r.CanceladoDebito, r.CanceladoCredito,
           IFNULL(dv.Valor, 0) + IFNULL(sb.Valor, 0) + IFNULL(pc.Valor, 0) AS Devolvido,
           IFNULL(cc.Valor, 0) AS Cancelado,
           kv.QtdDiasDinheiro, kv.QtdDiasCartaoDebito, kv.QtdDiasCartaoCredito
      FROM (SELECT per.Seccionamento_Id, per.Pessoa_Id_Empresa, per.Inicio, per.Fim,
                   SUM(IF(k.Situacao = 'Dinheiro', p.Valor, 0)) AS Dinheiro,
                   SUM(IF(k.Situacao = 'Confirmado' AND p.Tipo = 'Cartão de débito', p.Valor, 0)) AS Debito,
                   SUM(IF(k.Situacao = 'Confirmado' AND p.Tipo = 'Cartão de crédito', p.Valor, 0)) AS Credito,
                   SUM(IF(k.Situacao = 'Cancelado' AND p.Tipo = 'Cartão de débito', p.Valor, 0)) AS CanceladoDebito,
                   SUM(IF(k.Situacao = 'Cancelado' AND p.Tipo = 'Cartão de crédito', p.Valor, 0)) AS CanceladoCredito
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
      LEFT JOIN KycardVencimento kv
             ON kv.Id = (SELECT n.Id FROM KycardVencimento n
                          WHERE n.Pessoa_Id = pe.Pessoa_Id AND :D BETWEEN n.DataVigenciaInicial AND n.DataVigenciaFinal
                          ORDER BY n.Id DESC LIMIT 1)
      LEFT JOIN (SELECT per.Seccionamento_Id, per.Inicio, per.Fim, SUM(IFNULL(d.ValorRestituirViaAgencia, 0)) AS Valor
                   FROM per
                   JOIN DevolucaoPassagem d ON d.Seccionamento_Id_AgenciaEmitente = per.Seccionamento_Id
                  WHERE d.Confirmada = 1 AND d.DataOperacao = :D AND %3
                    AND NOT EXISTS (SELECT 1 FROM CarteiraDigitalItem c
                                     WHERE c.Tipo = 'Devolução' AND c.Referencia_Id = d.Id)
                  GROUP BY per.Seccionamento_Id, per.Inicio, per.Fim) dv
             ON dv.Seccionamento_Id = r.Seccionamento_Id AND dv.Inicio = r.Inicio AND dv.Fim <=> r.Fim
      LEFT JOIN (SELECT per.Seccionamento_Id, per.Inicio, per.Fim, SUM(vs.ValorRestituirViaAgencia) AS Valor
                   FROM per
                   JOIN Venda v ON v.Seccionamento_Id = per.Seccionamento_Id
                   JOIN VendaSubstituicao vs ON vs.Venda_Id = v.Id
                  WHERE v.Confirmada = 1 AND v.DataOperacao = :D AND %2
                    AND NOT EXISTS (SELECT 1 FROM VendaCancelamento vc WHERE vc.Venda_Id = v.Id)
                    AND EXISTS (SELECT 1 FROM PessoaFuncionario f WHERE f.Pessoa_Id = v.Pessoa_Id_Vendedor)
                    AND IFNULL(vs.ValorRestituirViaAgencia, 0) <> 0
                    AND IFNULL(vs.TipoEmissao, '') <> :TipoFila
                  GROUP BY per.Seccionamento_Id, per.Inicio, per.Fim) sb
             ON sb.Seccionamento_Id = r.Seccionamento_Id AND sb.Inicio = r.Inicio AND sb.Fim <=> r.Fim
      LEFT JOIN (SELECT per.Seccionamento_Id, per.Inicio, per.Fim,
                        SUM(IFNULL(m.Tarifa, 0) + IFNULL(m.Seguro, 0) + IFNULL(m.Balsa, 0) + IFNULL(m.TaxaEmb, 0)
                            + IFNULL(m.Pedagio, 0) + IFNULL(mc.IntermediacaoValor, 0)) AS Valor
                   FROM per
                   JOIN PassagemCancelamento pc ON pc.Agencia_Id = per.Seccionamento_Id
                   JOIN Usuarios u ON u.IdUser = pc.Usuario_Id
                   JOIN RoDaz.MVDQA50 m ON m.Id = pc.MVDQA50_Id
                   LEFT JOIN RoDaz.MVDQA50Complemento mc ON mc.MVDQA50_Id = m.Id
                  WHERE pc.DataHoraRegistro >= :D AND pc.DataHoraRegistro < DATE_ADD(:D, INTERVAL 1 DAY) AND %4
                    AND EXISTS (SELECT 1 FROM PessoaFuncionario f WHERE f.Pessoa_Id = u.Pessoa_Id_Funcionario)
                    AND EXISTS (SELECT 1 FROM VendaPlanoAcerto vpa
                                  JOIN PlanoAcerto pa ON pa.Id = vpa.PlanoAcerto_Id
                                 WHERE vpa.Venda_Id = Func_Venda_Id(m.Id) AND pa.PlanoPagto_Id = :Plano)
                    AND EXISTS (SELECT 1 FROM VendaPagamento vp
                                 WHERE vp.Venda_Id = Func_Venda_Id(m.Id)
                                   AND vp.Tipo IN ('Dinheiro', 'Pix', 'Cartão de débito'))
                  GROUP BY per.Seccionamento_Id, per.Inicio, per.Fim) pc
             ON pc.Seccionamento_Id = r.Seccionamento_Id AND pc.Inicio = r.Inicio AND pc.Fim <=> r.Fim
      LEFT JOIN (SELECT t.Seccionamento_Id, t.Inicio, t.Fim, SUM(IF(t.Dinheiro > 0, t.Dinheiro, 0)) AS Valor
                   FROM (SELECT DISTINCT per.Seccionamento_Id, per.Inicio, per.Fim, v.Id,
                                (SELECT SUM(vp.Valor) FROM VendaPagamento vp
                                  WHERE vp.Venda_Id = v.Id AND vp.Tipo = 'Dinheiro') AS Dinheiro
                           FROM per
                           JOIN Seccionamento sc ON sc.Id = per.Seccionamento_Id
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
                                               AND vs.TipoEmissao = :TipoFila)) t
                  GROUP BY t.Seccionamento_Id, t.Inicio, t.Fim) cc
             ON cc.Seccionamento_Id = r.Seccionamento_Id AND cc.Inicio = r.Inicio AND cc.Fim <=> r.Fim
     ORDER BY s.Codigo, pe.Pessoa_Id, pe.Codigo, r.Inicio, r.Fim)")
        .arg(Agencias, periodo.arg(venda),
             periodo.arg(QStringLiteral("TIMESTAMP(d.DataOperacao, IFNULL(d.HoraRegistro, '00:00:00'))")),
             periodo.arg(QStringLiteral("pc.DataHoraRegistro")),
             periodo.arg(QStringLiteral("TIMESTAMP(m.Venda, IFNULL(m.Hora, '00:00:00'))")));
}

} // namespace

// The connection is kept by reference and must outlive the generator; the parameters are the
// generator's own.
TGeradorKycard::TGeradorKycard(SqlConnection& Leitura, TParametrosKycard Parametros)
    : FLeitura(Leitura), FParametros(std::move(Parametros))
{
}

// Defaulted here and not in the header, where TKyZReadOnlyQuery is only forward declared:
// unique_ptr needs the complete type to delete the query.
TGeradorKycard::~TGeradorKycard() = default;

// Runs the days in order and, within each, the agencies in list order, which is the order of the
// rows. The result is also kept in FResultado, so Resultado and the day-count getters answer for
// the latest run.
TDemonstrativoKycard TGeradorKycard::GerarDemonstrativo(const std::function<bool()>& Continuar)
{
    // A second run on the same object must not add to the first one's rows or start from its day
    // counts. The prepared query and its fixed binds are not reset, as the parameters they come
    // from stay the same.
    FDias[0] = FDias[1] = FDias[2] = 0;
    FResultado = {};
    FDiaDinheiro = FDiaDebito = FDiaCredito = Currency();
    bool parar = false;
    // The times are cut from both ends so that the last day is not missed. From 01/03 15:30 to
    // 03/03 08:00 there are three passes; with the times left in, 03/03 15:30 would already be
    // past the end. A start after the end gives no pass at all and ends in the message below.
    for (TDateTime d = FParametros.DataInicial.datePart(); !parar && d <= FParametros.DataFinal.datePart();
         d = d.addDays(1)) {
        // The day is read only once its first agency is let through, so a stop at that point costs
        // no query.
        bool lido = false;
        for (const QString& codigo : FParametros.Agencias) {
            // An empty Continuar means the run is not interruptible; calling an empty
            // std::function would throw.
            if (Continuar && !Continuar()) {
                parar = true;
                break;
            }
            if (!lido) {
                lerDia(d);
                lido = true;
            }
            processarAgencia(codigo, d);
        }
        // A day stopped halfway keeps the rows of the agencies already done but gets no summary
        // entry, as its sums would be partial.
        if (!parar)
            fecharDia(d);
    }
    // The rows decide, not the summary: a completed day without sales still has a summary entry of
    // zeros. A run stopped before its first row ends here too.
    if (FResultado.Linhas.empty())
        RaiseInfo(SMsgNenhumRegistro);
    return FResultado;
}

// Replaces FGrupos with the groups of day D. The query object is made on the first call and serves
// the later days with only the date changed.
void TGeradorKycard::lerDia(TDateTime D)
{
    // The agency list becomes part of the statement text here, once, so it cannot change during
    // the life of the generator.
    if (!FDia) {
        QList<Variant> codigos;
        for (const QString& c : FParametros.Agencias)
            codigos << Variant(c);
        // The two fixed binds come before the call to KyBindList, which receives FBindsDia:
        // assigning them afterwards would wipe whatever the map already held.
        FBindsDia = {{"TipoFila", FParametros.TipoEmissaoFila}, {"Plano", FParametros.PlanoPagtoDinheiro}};
        FDia = KyReadQuery(FLeitura, sqlDia(KyBindList("Ag", codigos, FBindsDia)));
    }
    // The date goes into a copy. Pushed into FBindsDia itself, it would pile up, and the second
    // day would carry two values for D.
    SqlBinds binds = FBindsDia;
    binds.push_back({"D", dia(D)});
    // The query may still be open from a day that failed while being read, so it is closed before
    // the new values are bound.
    FDia->Close();
    FDia->bind(binds);
    FDia->Open();
    // Without this the previous day's groups would be counted again under the new date.
    FGrupos.clear();
    // The fields are looked up once for each opening and not for each row; the references then
    // give the values of whichever row the cursor is on.
    const Field& agencia = FDia->FieldByName(QStringLiteral("Agencia"));
    const Field& codigo = FDia->FieldByName(QStringLiteral("Codigo"));
    const Field& emitente = FDia->FieldByName(QStringLiteral("AgenciaEmitente"));
    const Field& dinheiro = FDia->FieldByName(QStringLiteral("Dinheiro"));
    const Field& debito = FDia->FieldByName(QStringLiteral("Debito"));
    const Field& credito = FDia->FieldByName(QStringLiteral("Credito"));
    const Field& cDebito = FDia->FieldByName(QStringLiteral("CanceladoDebito"));
    const Field& cCredito = FDia->FieldByName(QStringLiteral("CanceladoCredito"));
    const Field& devolvido = FDia->FieldByName(QStringLiteral("Devolvido"));
    const Field& cancelado = FDia->FieldByName(QStringLiteral("Cancelado"));
    const Field& diasDinheiro = FDia->FieldByName(QStringLiteral("QtdDiasDinheiro"));
    const Field& diasDebito = FDia->FieldByName(QStringLiteral("QtdDiasCartaoDebito"));
    const Field& diasCredito = FDia->FieldByName(QStringLiteral("QtdDiasCartaoCredito"));
    for (FDia->First(); !FDia->Eof(); FDia->Next()) {
        // The statement's two deductions become one: 80 given back and 20 from cancelled tickets
        // make a Diferenca of 100. The card cancellations stay apart, because they are taken from
        // their own form in processarAgencia.
        TGrupoKycard g{.Codigo = codigo.AsString(),
                       .AgenciaEmitente = emitente.AsString(),
                       .Dinheiro = dinheiro.AsCurrency(),
                       .Debito = debito.AsCurrency(),
                       .Credito = credito.AsCurrency(),
                       .CanceladoDebito = cDebito.AsCurrency(),
                       .CanceladoCredito = cCredito.AsCurrency(),
                       .Diferenca = devolvido.AsCurrency() + cancelado.AsCurrency()};
        // The day counts come from a left join, so a null here means that the company has no
        // due-date row covering the day. TemVencimento keeps that case apart from a real count of
        // zero days.
        if (!diasDinheiro.IsNull()) {
            g.TemVencimento = true;
            g.Dias[0] = diasDinheiro.AsInteger();
            g.Dias[1] = diasDebito.AsInteger();
            g.Dias[2] = diasCredito.AsInteger();
        }
        // Appending keeps the statement's ORDER BY inside each agency, so its periods come out by
        // company and then by start.
        FGrupos[agencia.AsString()].push_back(std::move(g));
    }
    // The groups are copied out by now, so the cursor need not stay open while the agencies are
    // processed.
    FDia->Close();
}

// Works from FGrupos alone, without touching the database, so lerDia must have run for the same D.
void TGeradorKycard::processarAgencia(const QString& Codigo, TDateTime D)
{
    // An agency without rows on this day has no key in the map and adds nothing. The code from the
    // list has to equal the one the database returned, letter case included.
    const auto it = FGrupos.find(Codigo);
    if (it == FGrupos.end())
        return;
    for (const TGrupoKycard& g : it->second) {
        // The last group with due-date days wins for the whole day. If one agency brings 1, 1 and
        // 30 and the next brings 2, 2 and 28, the day closes with 2, 2 and 28; a group without
        // them leaves the counts as they stand.
        if (g.TemVencimento)
            std::copy(std::begin(g.Dias), std::end(g.Dias), std::begin(FDias));
        // With cash 500 and a Diferenca of 100, Dinheiro stays 500 and Saldo is 400. With debit
        // 300 and credit 500, of which 50 and 100 were cancelled, Debito is 250, Credito 400 and
        // TotalCartao 650.
        TLinhaKycard l{.EmpresaAgenciadora = g.Codigo,
                       .DataDeVenda = D,
                       .AgenciaEmitente = g.AgenciaEmitente,
                       .Dinheiro = g.Dinheiro,
                       .Saldo = g.Dinheiro - g.Diferenca,
                       .Diferenca = g.Diferenca,
                       .Debito = g.Debito - g.CanceladoDebito,
                       .Credito = g.Credito - g.CanceladoCredito,
                       .TotalCartao = g.Debito + g.Credito - (g.CanceladoDebito + g.CanceladoCredito)};
        // The summary's cash is the balance after deductions, not the gross Dinheiro of the row.
        // The sums are taken before the row is moved into the result.
        FDiaDinheiro += l.Saldo;
        FDiaDebito += l.Debito;
        FDiaCredito += l.Credito;
        FResultado.Linhas.push_back(std::move(l));
    }
}

// Called once for each completed day, after its last agency, when both the sums and FDias are
// final for that day.
void TGeradorKycard::fecharDia(TDateTime D)
{
    // The day counts are copied into the entry, because a later day may change FDias while this
    // day's forecast must stay as it was.
    FResultado.Resumo.push_back({.DataDeVenda = D,
                                 .Dinheiro = FDiaDinheiro,
                                 .Debito = FDiaDebito,
                                 .Credito = FDiaCredito,
                                 .DiasDinheiro = FDias[0],
                                 .DiasDebito = FDias[1],
                                 .DiasCredito = FDias[2]});
    // Only the sums go back to zero. FDias is left alone, so a following day whose companies have
    // no due-date row is forecast with the latest counts found.
    FDiaDinheiro = FDiaDebito = FDiaCredito = Currency();
}

QString DataDeVendaKycard(TDateTime D)
{
    // The locale is fixed so that the weekday does not follow the workstation's language. Its
    // short names may end in a dot, which is removed: "dom." becomes "DOM".
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QDate d = D.toQDate();
    return (d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
            + br.dayName(d.dayOfWeek(), QLocale::ShortFormat).remove(QLatin1Char('.')))
        .toUpper();
}

namespace {

// The order here is a contract with PreencherKycard, which gives its values by position; a field
// added or moved here must be added or moved there too. The names are also used by
// CamposSomadosKycard.
const std::vector<TKyCampoMemoria>& camposDados()
{
    // A local static is built on the first call and shared afterwards, which makes returning a
    // reference valid.
    static const std::vector<TKyCampoMemoria> r = {
        {"EmpresaAgenciadora", ftString, 10, "Agenciadora", 10},
        {"DataDeVenda", ftString, 20, "Data de venda", 15},
        {"AgenciaEmitente", ftString, 100, "Agência emitente", 50},
        {"TotalEmDinheiro", ftCurrency, 0, "Dinheiro", 15},
        {"SaldoEmDinheiro", ftCurrency, 0, "Saldo em dinheiro", 15},
        {"DiferencaEmDinheiro", ftCurrency, 0, "Diferença", 15},
        {"TotalEmCartaoDebito", ftCurrency, 0, "Débito", 15},
        {"TotalEmCartaoCredito", ftCurrency, 0, "Crédito", 15},
        {"TotalEmCartao", ftCurrency, 0, "Total em cartão", 15},
    };
    return r;
}

// Each form's amount is followed by its forecast date, the order in which PreencherKycard gives
// the values. The three forecast labels have no number yet; RotularResumoKycard adds it.
const std::vector<TKyCampoMemoria>& camposResumo()
{
    static const std::vector<TKyCampoMemoria> r = {
        {"DataDeVenda", ftString, 20, "Data de venda", 15},
        {"TotalEmDinheiro", ftCurrency, 0, "Dinheiro", 15},
        {"DataPrevisaoDeDinheiro", ftString, 20, "Previsão D+", 15},
        {"TotalEmCartaoDebito", ftCurrency, 0, "Débito", 15},
        {"DataPrevisaoDeCartaoDebito", ftString, 20, "Previsão D+", 15},
        {"TotalEmCartaoCredito", ftCurrency, 0, "Crédito", 15},
        {"DataPrevisaoDeCartaoCredito", ftString, 20, "Previsão D+", 15},
    };
    return r;
}

// Works on the fields that Criar makes, so it has to be called after it. Text fields keep their
// own format.
void formatar(TKyClientDataSet& Lista)
{
    for (const auto& f : Lista.Fields())
        if (f->DataType() == ftCurrency)
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
}

} // namespace

// Gives both datasets their fields without any row, so they can be bound and laid out before a
// statement is generated.
void CriarCamposKycard(TKyClientDataSet& Dados, TKyClientDataSet& Resumo)
{
    Dados.Criar(camposDados());
    Resumo.Criar(camposResumo());
    formatar(Dados);
    formatar(Resumo);
}

void PreencherKycard(const TDemonstrativoKycard& Demonstrativo, TKyClientDataSet& Dados, TKyClientDataSet& Resumo)
{
    std::vector<std::vector<Variant>> linhas;
    linhas.reserve(Demonstrativo.Linhas.size());
    // Nine values in the order of camposDados. The date is sent as finished text because its field
    // is a string that carries the weekday.
    for (const TLinhaKycard& l : Demonstrativo.Linhas)
        linhas.push_back({l.EmpresaAgenciadora, DataDeVendaKycard(l.DataDeVenda), l.AgenciaEmitente, l.Dinheiro,
                          l.Saldo, l.Diferenca, l.Debito, l.Credito, l.TotalCartao});
    std::vector<std::vector<Variant>> dias;
    dias.reserve(Demonstrativo.Resumo.size());
    // Each forecast is the sale day plus that day's own count, in calendar days with no skipping
    // of weekends or holidays: 01/03/2026 with 30 days gives "31/03/2026 - TER".
    for (const TResumoKycard& r : Demonstrativo.Resumo)
        dias.push_back({DataDeVendaKycard(r.DataDeVenda), r.Dinheiro,
                        DataDeVendaKycard(r.DataDeVenda.addDays(r.DiasDinheiro)), r.Debito,
                        DataDeVendaKycard(r.DataDeVenda.addDays(r.DiasDebito)), r.Credito,
                        DataDeVendaKycard(r.DataDeVenda.addDays(r.DiasCredito))});
    // The fields are defined again along with the rows, so the money format has to be applied
    // again after this.
    Dados.Criar(camposDados(), std::move(linhas));
    Resumo.Criar(camposResumo(), std::move(dias));
    formatar(Dados);
    formatar(Resumo);
    // Leaves both cursors on the first row, whatever position the filling left them in.
    Dados.First();
    Resumo.First();
}

// The titles take one count for each form, while every summary row was dated with the counts of
// its own day. The fields must already exist, through CriarCamposKycard or PreencherKycard.
void RotularResumoKycard(TKyClientDataSet& Resumo, int DiasDinheiro, int DiasDebito, int DiasCredito)
{
    // Field names are plain ASCII and can pass as Latin-1; the labels have accents and therefore
    // come as QString.
    const auto rotulo = [&Resumo](const char* campo, const QString& texto) {
        Field& f = Resumo.FieldByName(QLatin1String(campo));
        f.setDisplayLabel(texto);
        f.setDisplayWidth(15);
    };
    // The count is appended to the bare label, so 30 gives "Previsão D+30".
    const auto previsao = [](int dias) { return QStringLiteral("Previsão D+") + QString::number(dias); };
    rotulo("DataDeVenda", QStringLiteral("Data de venda"));
    rotulo("TotalEmDinheiro", QStringLiteral("Dinheiro"));
    rotulo("DataPrevisaoDeDinheiro", previsao(DiasDinheiro));
    rotulo("TotalEmCartaoDebito", QStringLiteral("Débito"));
    rotulo("DataPrevisaoDeCartaoDebito", previsao(DiasDebito));
    rotulo("TotalEmCartaoCredito", QStringLiteral("Crédito"));
    rotulo("DataPrevisaoDeCartaoCredito", previsao(DiasCredito));
}

// These names must match those in camposDados, since they are plain strings that the compiler
// cannot check against it.
const QStringList& CamposSomadosKycard()
{
    static const QStringList r = {QStringLiteral("TotalEmDinheiro"), QStringLiteral("SaldoEmDinheiro"),
                                  QStringLiteral("TotalEmCartaoDebito"), QStringLiteral("TotalEmCartaoCredito"),
                                  QStringLiteral("TotalEmCartao")};
    return r;
}

} // namespace kycard
