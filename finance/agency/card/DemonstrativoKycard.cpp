#include "DemonstrativoKycard.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QLocale>

namespace kycard {

const QString SMsgNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");

namespace {

QString dia(TDateTime D)
{
    return D.toQDate().toString(Qt::ISODate);
}

// The agency's payments of the day by company, period and form. The periods are the agency's
// company rows registered up to the day, each ending where the next one (by Id) starts; a sale at
// that very moment is the next company's. Each payment counts once, however many situation rows
// it has of one kind, and two equal payments of one sale are two payments.
const char* const SVendas = R"(
    SELECT pe.Pessoa_Id AS Pessoa_Id_Emitente, s.Id AS Seccionamento_Id, pe.Codigo,
           CONCAT(pe.Codigo, ' - ', UPPER(s.Nome)) AS AgenciaEmitente, SUM(p.Valor) AS Valor,
           IF(k.Situacao = 'Cancelado', CONCAT('Cancelado ', p.Tipo), p.Tipo) AS FormaPagamento,
           per.Inicio AS InicioAgenciadora, per.Fim AS FimAgenciadora
      FROM Seccionamento s
      JOIN (SELECT sa.Seccionamento_Id, sa.Pessoa_Id_Empresa, sa.DataHoraRegistro AS Inicio,
                   (SELECT n.DataHoraRegistro FROM SeccionamentoAgenciadora n
                     WHERE n.Seccionamento_Id = sa.Seccionamento_Id AND n.Id > sa.Id
                       AND n.DataHoraRegistro < DATE_ADD(:D, INTERVAL 1 DAY)
                     ORDER BY n.Id LIMIT 1) AS Fim
              FROM SeccionamentoAgenciadora sa
              JOIN Seccionamento sc ON sc.Id = sa.Seccionamento_Id AND sc.Codigo = :Codigo
             WHERE sa.DataHoraRegistro < DATE_ADD(:D, INTERVAL 1 DAY)) per ON per.Seccionamento_Id = s.Id
      LEFT JOIN PessoaEmpresa pe ON pe.Id = per.Pessoa_Id_Empresa
      JOIN Venda v ON v.Seccionamento_Id = s.Id AND v.Confirmada = 1 AND v.DataRegistro = :D
                  AND TIMESTAMP(v.DataRegistro, IFNULL(v.HoraRegistro, '00:00:00')) >= per.Inicio
                  AND (per.Fim IS NULL OR TIMESTAMP(v.DataRegistro, IFNULL(v.HoraRegistro, '00:00:00')) < per.Fim)
      JOIN VendaPagamento p ON p.Venda_Id = v.Id
      JOIN (SELECT 'Dinheiro' AS Situacao UNION ALL SELECT 'Confirmado' UNION ALL SELECT 'Cancelado') k
        ON IF(k.Situacao = 'Dinheiro', p.Tipo = 'Dinheiro',
              p.Tipo IN ('Cartão de crédito', 'Cartão de débito')
              AND EXISTS (SELECT 1 FROM VendaPagamentoSituacao ps
                           WHERE ps.VendaPagamento_Id = p.Id AND ps.Situacao = k.Situacao))
     WHERE s.Codigo = :Codigo
       AND NOT EXISTS (SELECT 1 FROM VendaCancelamento vc WHERE vc.Venda_Id = v.Id)
     GROUP BY pe.Pessoa_Id, pe.Codigo, per.Inicio, per.Fim, s.Id, s.Nome, FormaPagamento
     ORDER BY pe.Pessoa_Id, pe.Codigo, per.Inicio, FormaPagamento)";

const char* const SVencimento = R"(
    SELECT QtdDiasDinheiro, QtdDiasCartaoDebito, QtdDiasCartaoCredito
      FROM KycardVencimento
     WHERE Pessoa_Id = :Empresa AND :D BETWEEN DataVigenciaInicial AND DataVigenciaFinal
     ORDER BY Id DESC
     LIMIT 1)";

// The moment of a row inside the company period [:Inicio, :Fim).
QString noPeriodo(const char* Momento)
{
    return QStringLiteral("%1 >= :Inicio AND (:Fim IS NULL OR %1 < :Fim)").arg(QLatin1String(Momento));
}

// Refunds, rebookings and ticket cancellations paid back in cash at the agency, each counted.
QString sqlDevolvido()
{
    return QStringLiteral(R"(
    SELECT IFNULL((SELECT SUM(IFNULL(d.ValorRestituirViaAgencia, 0))
                     FROM DevolucaoPassagem d
                    WHERE d.Confirmada = 1 AND d.Seccionamento_Id_AgenciaEmitente = :Agencia
                      AND d.DataOperacao = :D AND %1
                      AND NOT EXISTS (SELECT 1 FROM CarteiraDigitalItem c
                                       WHERE c.Tipo = 'Devolução' AND c.Referencia_Id = d.Id)), 0)
         + IFNULL((SELECT SUM(vs.ValorRestituirViaAgencia)
                     FROM Venda v
                     JOIN VendaSubstituicao vs ON vs.Venda_Id = v.Id
                    WHERE v.Confirmada = 1 AND v.Seccionamento_Id = :Agencia AND v.DataOperacao = :D
                      AND NOT EXISTS (SELECT 1 FROM VendaCancelamento vc WHERE vc.Venda_Id = v.Id)
                      AND EXISTS (SELECT 1 FROM PessoaFuncionario f WHERE f.Pessoa_Id = v.Pessoa_Id_Vendedor)
                      AND IFNULL(vs.ValorRestituirViaAgencia, 0) <> 0
                      AND IFNULL(vs.TipoEmissao, '') <> :TipoFila AND %2), 0)
         + IFNULL((SELECT SUM(IFNULL(m.Tarifa, 0) + IFNULL(m.Seguro, 0) + IFNULL(m.Balsa, 0) + IFNULL(m.TaxaEmb, 0)
                              + IFNULL(m.Pedagio, 0) + IFNULL(mc.IntermediacaoValor, 0))
                     FROM PassagemCancelamento pc
                     JOIN Usuarios u ON u.IdUser = pc.Usuario_Id
                     JOIN RoDaz.MVDQA50 m ON m.Id = pc.MVDQA50_Id
                     LEFT JOIN RoDaz.MVDQA50Complemento mc ON mc.MVDQA50_Id = m.Id
                    WHERE pc.Agencia_Id = :Agencia
                      AND pc.DataHoraRegistro >= :D AND pc.DataHoraRegistro < DATE_ADD(:D, INTERVAL 1 DAY)
                      AND %3
                      AND EXISTS (SELECT 1 FROM PessoaFuncionario f WHERE f.Pessoa_Id = u.Pessoa_Id_Funcionario)
                      AND EXISTS (SELECT 1 FROM VendaPlanoAcerto vpa
                                    JOIN PlanoAcerto pa ON pa.Id = vpa.PlanoAcerto_Id
                                   WHERE vpa.Venda_Id = Func_Venda_Id(m.Id) AND pa.PlanoPagto_Id = :Plano)
                      AND EXISTS (SELECT 1 FROM VendaPagamento vp
                                   WHERE vp.Venda_Id = Func_Venda_Id(m.Id)
                                     AND vp.Tipo IN ('Dinheiro', 'Pix', 'Cartão de débito'))), 0) AS Valor)")
        .arg(noPeriodo("TIMESTAMP(d.DataOperacao, IFNULL(d.HoraRegistro, '00:00:00'))"),
             noPeriodo("TIMESTAMP(v.DataRegistro, IFNULL(v.HoraRegistro, '00:00:00'))"),
             noPeriodo("pc.DataHoraRegistro"));
}

// The cash of the sales whose legacy tickets of the agency and day were cancelled, once a sale.
QString sqlCancelado()
{
    return QStringLiteral(R"(
    SELECT IFNULL(SUM(IF(c.Dinheiro > 0, c.Dinheiro, 0)), 0) AS Valor
      FROM (SELECT (SELECT SUM(vp.Valor) FROM VendaPagamento vp
                     WHERE vp.Venda_Id = v.Id AND vp.Tipo = 'Dinheiro') AS Dinheiro
              FROM Venda v
             WHERE v.Id IN (SELECT Func_Venda_Id(m.Id)
                      FROM RoDaz.MVDQA50 m FORCE INDEX (Venda)
                     WHERE m.Venda = :D AND m.CodAgExt = :Codigo AND m.SitBilh = 'C'
                       AND %1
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
                                                             JOIN DevolucaoPassagem dp ON dp.Id = di.DevolucaoPassagem_Id
                                                            WHERE di.MVDQA50_Id = p.Id
                                                              AND dp.Situacao = 'Solicitação')))
                       AND NOT EXISTS (SELECT 1 FROM VendaSubstituicao vs
                                         JOIN PassagemVinculo pv ON pv.Id = vs.PassagemVinculo_Id
                                        WHERE pv.Passagem_Id_Principal = m.Id AND vs.TipoEmissao = :TipoFila))) c)")
        .arg(noPeriodo("TIMESTAMP(m.Venda, IFNULL(m.Hora, '00:00:00'))"));
}

} // namespace

TGeradorKycard::TGeradorKycard(SqlConnection& Leitura, TParametrosKycard Parametros)
    : FLeitura(Leitura), FParametros(std::move(Parametros))
{
}

TGeradorKycard::~TGeradorKycard() = default;

TKyZReadOnlyQuery& TGeradorKycard::consulta(std::unique_ptr<TKyZReadOnlyQuery>& Q, const QString& Sql)
{
    if (!Q)
        Q = KyReadQuery(FLeitura, Sql);
    Q->Close();
    return *Q;
}

TDemonstrativoKycard TGeradorKycard::GerarDemonstrativo(const std::function<bool()>& Continuar)
{
    FDias[0] = FDias[1] = FDias[2] = 0;
    FResultado = {};
    FDiaDinheiro = FDiaDebito = FDiaCredito = Currency();
    bool parar = false;
    for (TDateTime d = FParametros.DataInicial.datePart(); !parar && d <= FParametros.DataFinal.datePart();
         d = d.addDays(1)) {
        for (const QString& codigo : FParametros.Agencias) {
            if (Continuar && !Continuar()) {
                parar = true;
                break;
            }
            ProcessarAgencia(codigo, d);
        }
        if (!parar)
            fecharDia(d);
    }
    if (FResultado.Linhas.empty())
        RaiseError(SMsgNenhumRegistro);
    return FResultado;
}

void TGeradorKycard::fecharDia(TDateTime D)
{
    FResultado.Resumo.push_back({.DataDeVenda = D,
                                 .Dinheiro = FDiaDinheiro,
                                 .Debito = FDiaDebito,
                                 .Credito = FDiaCredito,
                                 .DiasDinheiro = FDias[0],
                                 .DiasDebito = FDias[1],
                                 .DiasCredito = FDias[2]});
    FDiaDinheiro = FDiaDebito = FDiaCredito = Currency();
}

void TGeradorKycard::ProcessarAgencia(const QString& Codigo, TDateTime D)
{
    TKyZReadOnlyQuery& q = consulta(FVendas, QString::fromUtf8(SVendas));
    q.bind({{"Codigo", Codigo}, {"D", dia(D)}});
    q.Open();
    // The rows of one company and period are one statement row; read them all before the
    // look-ups, which reuse other statements.
    struct TGrupo {
        int Empresa = 0;
        int Agencia = 0;
        QString Codigo;
        QString AgenciaEmitente;
        TPeriodoAgenciadora Periodo;
        Currency Dinheiro{}, Debito{}, Credito{}, CanceladoDebito{}, CanceladoCredito{};
    };
    std::vector<TGrupo> grupos;
    for (q.First(); !q.Eof(); q.Next()) {
        const Variant empresa = q.FieldByName(QStringLiteral("Pessoa_Id_Emitente")).Value();
        if (empresa.isNullOrUnassigned())
            continue;
        const QString codigo = q.FieldByName(QStringLiteral("Codigo")).AsString();
        const Variant inicio = q.FieldByName(QStringLiteral("InicioAgenciadora")).Value();
        if (grupos.empty() || grupos.back().Codigo != codigo || !(grupos.back().Periodo.Inicio == inicio))
            grupos.push_back({.Empresa = empresa.toInt(),
                              .Agencia = q.FieldByName(QStringLiteral("Seccionamento_Id")).AsInteger(),
                              .Codigo = codigo,
                              .AgenciaEmitente = q.FieldByName(QStringLiteral("AgenciaEmitente")).AsString(),
                              .Periodo = {inicio, q.FieldByName(QStringLiteral("FimAgenciadora")).Value()}});
        TGrupo& g = grupos.back();
        const QString forma = q.FieldByName(QStringLiteral("FormaPagamento")).AsString();
        const Currency valor = q.FieldByName(QStringLiteral("Valor")).AsCurrency();
        if (forma == QStringLiteral("Dinheiro"))
            g.Dinheiro += valor;
        else if (forma == QStringLiteral("Cartão de débito"))
            g.Debito += valor;
        else if (forma == QStringLiteral("Cartão de crédito"))
            g.Credito += valor;
        else if (forma == QStringLiteral("Cancelado Cartão de débito"))
            g.CanceladoDebito += valor;
        else if (forma == QStringLiteral("Cancelado Cartão de crédito"))
            g.CanceladoCredito += valor;
    }
    q.Close();
    for (const TGrupo& g : grupos) {
        CarregarVencimento(g.Empresa, D);
        const Currency diferenca =
            ValorDinheiroDevolvido(g.Agencia, D, g.Periodo) + ValorDinheiroCancelado(Codigo, D, g.Periodo);
        TLinhaKycard l{.EmpresaAgenciadora = g.Codigo,
                       .DataDeVenda = D,
                       .AgenciaEmitente = g.AgenciaEmitente,
                       .Dinheiro = g.Dinheiro,
                       .Saldo = g.Dinheiro - diferenca,
                       .Diferenca = diferenca,
                       .Debito = g.Debito - g.CanceladoDebito,
                       .Credito = g.Credito - g.CanceladoCredito,
                       .TotalCartao = g.Debito + g.Credito - (g.CanceladoDebito + g.CanceladoCredito)};
        FDiaDinheiro += l.Saldo;
        FDiaDebito += l.Debito;
        FDiaCredito += l.Credito;
        FResultado.Linhas.push_back(std::move(l));
    }
}

bool TGeradorKycard::CarregarVencimento(int Empresa_Id, TDateTime D)
{
    TKyZReadOnlyQuery& q = consulta(FVencimento, QString::fromUtf8(SVencimento));
    q.bind({{"Empresa", Empresa_Id}, {"D", dia(D)}});
    q.Open();
    const bool achou = !q.IsEmpty();
    if (achou) {
        FDias[0] = q.FieldByName(QStringLiteral("QtdDiasDinheiro")).AsInteger();
        FDias[1] = q.FieldByName(QStringLiteral("QtdDiasCartaoDebito")).AsInteger();
        FDias[2] = q.FieldByName(QStringLiteral("QtdDiasCartaoCredito")).AsInteger();
    }
    q.Close();
    return achou;
}

Currency TGeradorKycard::ValorDinheiroDevolvido(int Agencia_Id, TDateTime D, const TPeriodoAgenciadora& Periodo)
{
    TKyZReadOnlyQuery& q = consulta(FDevolvido, sqlDevolvido());
    q.bind({{"Agencia", Agencia_Id},
            {"D", dia(D)},
            {"Inicio", Periodo.Inicio},
            {"Fim", Periodo.Fim},
            {"TipoFila", FParametros.TipoEmissaoFila},
            {"Plano", FParametros.PlanoPagtoDinheiro}});
    q.Open();
    const Currency r = q.FieldByName(QStringLiteral("Valor")).AsCurrency();
    q.Close();
    return r;
}

Currency TGeradorKycard::ValorDinheiroCancelado(const QString& Agencia_Codigo, TDateTime D,
                                                const TPeriodoAgenciadora& Periodo)
{
    TKyZReadOnlyQuery& q = consulta(FCancelado, sqlCancelado());
    q.bind({{"Codigo", Agencia_Codigo},
            {"D", dia(D)},
            {"Inicio", Periodo.Inicio},
            {"Fim", Periodo.Fim},
            {"TipoFila", FParametros.TipoEmissaoFila}});
    q.Open();
    const Currency r = q.FieldByName(QStringLiteral("Valor")).AsCurrency();
    q.Close();
    return r;
}

QString DataDeVendaKycard(TDateTime D)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QDate d = D.toQDate();
    return (d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
            + br.dayName(d.dayOfWeek(), QLocale::ShortFormat).remove(QLatin1Char('.')))
        .toUpper();
}

namespace {

const std::vector<TKyCampoMemoria>& camposDados()
{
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

void formatar(TKyClientDataSet& Lista)
{
    for (const auto& f : Lista.Fields())
        if (f->DataType() == ftCurrency)
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
}

} // namespace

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
    for (const TLinhaKycard& l : Demonstrativo.Linhas)
        linhas.push_back({l.EmpresaAgenciadora, DataDeVendaKycard(l.DataDeVenda), l.AgenciaEmitente, l.Dinheiro,
                          l.Saldo, l.Diferenca, l.Debito, l.Credito, l.TotalCartao});
    std::vector<std::vector<Variant>> dias;
    dias.reserve(Demonstrativo.Resumo.size());
    for (const TResumoKycard& r : Demonstrativo.Resumo)
        dias.push_back({DataDeVendaKycard(r.DataDeVenda), r.Dinheiro,
                        DataDeVendaKycard(r.DataDeVenda.addDays(r.DiasDinheiro)), r.Debito,
                        DataDeVendaKycard(r.DataDeVenda.addDays(r.DiasDebito)), r.Credito,
                        DataDeVendaKycard(r.DataDeVenda.addDays(r.DiasCredito))});
    Dados.Criar(camposDados(), std::move(linhas));
    Resumo.Criar(camposResumo(), std::move(dias));
    formatar(Dados);
    formatar(Resumo);
    Dados.First();
    Resumo.First();
}

void RotularResumoKycard(TKyClientDataSet& Resumo, int DiasDinheiro, int DiasDebito, int DiasCredito)
{
    const auto rotulo = [&Resumo](const char* campo, const QString& texto) {
        Field& f = Resumo.FieldByName(QLatin1String(campo));
        f.setDisplayLabel(texto);
        f.setDisplayWidth(15);
    };
    const auto previsao = [](int dias) { return QStringLiteral("Previsão D+") + QString::number(dias); };
    rotulo("DataDeVenda", QStringLiteral("Data de venda"));
    rotulo("TotalEmDinheiro", QStringLiteral("Dinheiro"));
    rotulo("DataPrevisaoDeDinheiro", previsao(DiasDinheiro));
    rotulo("TotalEmCartaoDebito", QStringLiteral("Débito"));
    rotulo("DataPrevisaoDeCartaoDebito", previsao(DiasDebito));
    rotulo("TotalEmCartaoCredito", QStringLiteral("Crédito"));
    rotulo("DataPrevisaoDeCartaoCredito", previsao(DiasCredito));
}

const QStringList& CamposSomadosKycard()
{
    static const QStringList r = {QStringLiteral("TotalEmDinheiro"), QStringLiteral("SaldoEmDinheiro"),
                                  QStringLiteral("TotalEmCartaoDebito"), QStringLiteral("TotalEmCartaoCredito"),
                                  QStringLiteral("TotalEmCartao")};
    return r;
}

} // namespace kycard
