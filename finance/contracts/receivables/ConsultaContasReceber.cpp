/*
 * Builds and loads the list of receivable titles and works on the rows ticked in it. A filter is
 * turned into one SQL statement plus named binds, the result is copied row by row into an
 * in-memory dataset laid out by a shared field table, and the totals are added up during that same
 * pass. The later functions walk the loaded dataset, taking only ticked rows that have an Id, to
 * total them or to hand them over for receipt, bank shipment or doubtful marking. The date check
 * is separate from the statement's building, so a caller has to run it first to have bad periods
 * refused.
 */
#include "ConsultaContasReceber.h"

#include "DataSet.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "ValorDevidoSql.h"

#include <QStringList>

namespace consCtaRec {

// ISO text such as 2024-03-15, the form MySQL compares as a date; an invalid date gives an empty
// string.
QString data(QDate d)
{
    return d.toString(Qt::ISODate);
}

// The bank slip by its type's description, and a contract or invoice cancelled.
const QString SBoleto = QStringLiteral("UPPER(TipoDocumento.Descricao) = 'BOLETO BANCÁRIO'");
// Both tables are reached by LEFT JOIN, so a title with neither contract nor invoice compares NULL
// here. NULL is not true in a WHERE or an IF, so such a title counts as not cancelled.
const QString SCancelado =
    QStringLiteral("(Contrato.StatusContrato = 'Cancelado' OR Fatura.StatusFatura = 'Cancelada')");

// Whether the list's field comes from the statement (Ordem and Selecao are the list's own).
bool doComando(const TKyCampoMemoria& c)
{
    // Another field that exists only in the list has to be excluded here too, otherwise
    // CarregarContasReceber looks for it among the query's columns.
    return qstrcmp(c.Nome, "Ordem") != 0 && qstrcmp(c.Nome, "Selecao") != 0;
}

Currency moeda(const DataSet& d, const char* campo)
{
    return d.FieldByName(QLatin1String(campo)).AsCurrency();
}

// The line that separates the doubtful group is a row like the others but has a null Id; every
// walk over the ticked rows tests this so as to pass over it.
bool titulo(const DataSet& d)
{
    return !d.FieldByName(QStringLiteral("Id")).IsNull();
}

// A null date becomes an invalid QDate, so callers test isValid() instead of asking the field.
QDate dia(const DataSet& d, const char* campo)
{
    const Field& f = d.FieldByName(QLatin1String(campo));
    return f.IsNull() ? QDate() : f.AsDateTime().toQDate();
}

} // namespace consCtaRec

// Raises on the first rule broken. The payment day is mandatory because amounts due, lateness and
// the overdue test are all computed against it.
void ConferirFiltroContasReceber(const TFiltroContasReceber& f)
{
    if (!f.DataPagamento.isValid())
        RaiseError(SMsgDataPagamentoObrigatoria);
    const struct {
        QDate de, ate;
        const char* msg;
    } periodos[] = {
        {f.LancamentoInicial, f.LancamentoFinal, "Data de lançamento final menor que inicial"},
        {f.VencimentoInicial, f.VencimentoFinal, "Data de vencimento final menor que inicial"},
        {f.RecebimentoInicial, f.RecebimentoFinal, "Data de recebimento final menor que inicial"},
    };
    // A period is compared only when both ends are given, and equal ends pass, which makes a
    // one-day period. A period with one end is not an error: SqlContasReceber leaves it out of the
    // statement.
    for (const auto& p : periodos)
        if (p.de.isValid() && p.ate.isValid() && p.de > p.ate)
            RaiseError(QString::fromUtf8(p.msg));
}

// Each condition that uses a placeholder is added together with its bind, so the text and the
// binds must go to the same query. Binds are appended to b, which is not cleared first. The last
// arg() call replaces its nine markers in one pass, so a percent sign inside an inserted piece is
// not taken for a marker; splitting it into chained calls would lose that. The column aliases have
// to match the names in CamposContasReceber.
QString SqlContasReceber(const TFiltroContasReceber& f, SqlBinds& b)
{
    // The payment day and the doubtful days are the program's own values, written in: a list
    // of no typed filter then goes as text, without a prepared statement's round trip and
    // binary rows.
    const QString pagamento = QLatin1Char('\'') + consCtaRec::data(f.DataPagamento) + QLatin1Char('\'');
    const QString diasDuvidoso = QString::number(f.DiasDuvidoso);
    // A bank slip whose contract or invoice was cancelled while the title's EnviadoRemessaCancel
    // is still 0.
    const QString pendente = QStringLiteral("(%1 AND ContaReceber.EnviadoRemessaCancel = 0 AND %2)")
                                 .arg(consCtaRec::SBoleto, consCtaRec::SCancelado);
    QStringList onde;
    // Inactive titles are normally left out, but a slip with a pending cancellation stays in the
    // list even when inactive. With SoCancelamentoPendente those slips are the only ones kept,
    // active or not.
    onde << (f.SoCancelamentoPendente ? pendente : QStringLiteral("(ContaReceber.Ativo <> 0 OR %1)").arg(pendente));
    if (!f.Numero.isEmpty()) {
        onde << QStringLiteral("ContaReceber.Numero LIKE :Numero ESCAPE '!'");
        b.push_back({"Numero", KyLikeContains(f.Numero)});
    }
    // Adds an equality condition and its bind together, or neither when the filter was not filled
    // in. Ids count as filled above zero, codes and texts when not empty.
    const auto igual = [&](bool dado, const char* condicao, const char* nome, const Variant& valor) {
        if (!dado)
            return;
        onde << QString::fromLatin1(condicao);
        b.push_back({nome, valor});
    };
    igual(f.Cliente_Id > 0, "ContaReceber.Pessoa_Id_Cliente = :Cliente", "Cliente", f.Cliente_Id);
    igual(f.TipoDocumento_Id > 0, "ContaReceber.TipoDocumento_Id = :TipoDocumento", "TipoDocumento",
          f.TipoDocumento_Id);
    igual(!f.Responsavel_Codigo.isEmpty(), "Responsavel.Codigo = :Responsavel", "Responsavel", f.Responsavel_Codigo);
    igual(!f.TipoContrato.isEmpty(), "Contrato.TipoContrato = :TipoContrato", "TipoContrato", f.TipoContrato);
    igual(f.Contrato_Id > 0, "ContaReceber.Contrato_Id = :Contrato", "Contrato", f.Contrato_Id);
    igual(!f.Empresa_Codigo.isEmpty(), "PessoaEmpresa.Codigo = :Empresa", "Empresa", f.Empresa_Codigo);
    igual(f.Fatura_Id > 0, "ContaReceber.Fatura_Id = :Fatura", "Fatura", f.Fatura_Id);
    if (f.Situacao == TSituacaoConsulta::AReceber)
        onde << QStringLiteral("ContaReceber.DataRecebimento IS NULL");
    else if (f.Situacao == TSituacaoConsulta::Recebidos)
        onde << QStringLiteral("ContaReceber.DataRecebimento IS NOT NULL");
    // The binds' names are literals: the values outlive this call.
    const struct {
        QDate de, ate;
        const char* coluna;
        const char* inicial;
        const char* final;
    } periodos[] = {
        {f.LancamentoInicial, f.LancamentoFinal, "DataLancamento", "LancamentoInicial", "LancamentoFinal"},
        {f.VencimentoInicial, f.VencimentoFinal, "DataVencimento", "VencimentoInicial", "VencimentoFinal"},
        {f.RecebimentoInicial, f.RecebimentoFinal, "DataRecebimento", "RecebimentoInicial", "RecebimentoFinal"},
    };
    // Both ends are needed for the condition and BETWEEN includes them: 2024-03-01 to 2024-03-31
    // takes in both days. With only one end valid the period does not filter at all.
    for (const auto& p : periodos) {
        if (!p.de.isValid() || !p.ate.isValid())
            continue;
        onde << QStringLiteral("ContaReceber.%1 BETWEEN :%2 AND :%3")
                    .arg(QLatin1String(p.coluna), QLatin1String(p.inicial), QLatin1String(p.final));
        b.push_back({p.inicial, consCtaRec::data(p.de)});
        b.push_back({p.final, consCtaRec::data(p.ate)});
    }
    if (!f.FiltroSetor.isEmpty())
        onde << f.FiltroSetor;

    // Conditions for the outer query. They name the client's address or the lateness computed in
    // the inner table, neither of which can be referred to in the inner WHERE.
    QStringList fora;
    if (f.Localidade_Id > 0) {
        fora << QStringLiteral("PessoaEndereco.Localidade_Id = :Localidade");
        b.push_back({"Localidade", f.Localidade_Id});
    }
    // The same test as the Duvidoso column of the statement, so the filter and the flag agree.
    // With DiasDuvidoso at 90, a title 90 days late is doubtful, and one 89 days late only if it
    // was marked by hand. Change both together.
    if (f.SoDuvidosos)
        fora << QStringLiteral("(T.DuvidosoMarcado <> 0 OR T.Atraso >= %1)").arg(diasDuvidoso);

    // The inner table computes each title's amount due on the payment day (ValorDevidoSql.h); the
    // client's latest residential address is joined outside it, its postcode and street falling
    // back on the postal base's.
    return QStringLiteral(R"(SELECT
  T.Empresa_Codigo, T.Id,
  IF(T.DuvidosoMarcado <> 0 OR T.Atraso >= %9, 1, 0) AS Duvidoso,
  T.Numero, T.NossoNumero, T.CodigoBarras, T.LinhaDigitavel, T.TipoDocumento_Descricao, T.Empresa,
  CONCAT(T.Cliente_Id, ' - ', IFNULL(T.Cliente_RazaoSocial, ''), ' (', IFNULL(T.Cliente_NumDocto, '0'), ')')
    AS NomeCliente,
  T.Cliente_RazaoSocial, T.DataLancamento, T.DataVencimento, T.Carencia, T.TaxaJuro, T.Atraso,
  %1 AS Valor, %2 AS Juro, %3 AS Total,
  T.DataRecebimento, T.TotalPago, T.DataCaixa AS Titulo_DataCaixa, T.Origem, T.Historico,
  T.Cliente_TipoDocto, T.Cliente_NumDocto,
  IF(IFNULL(PessoaEndereco.Logradouro, '') <> '', PessoaEndereco.Logradouro,
     UPPER(CONCAT_WS(' ', TipoLogradouro.Descricao, Logradouro.Nome))) AS Cliente_Logradouro,
  PessoaEndereco.Numero AS Cliente_Numero,
  IFNULL(NULLIF(PessoaEndereco.CEP, ''),
    LPAD(CAST(COALESCE(GrandeUsuarioCEP.CEP, CaixaPostalComunitaria.CEP, LocalidadeLogradouro.CEP,
                       UnidadeOperacionalCEP.CEP, LocalidadeCEP.CEP) AS CHAR), 8, '0')) AS Cliente_CEP,
  IF(IFNULL(PessoaEndereco.Bairro, '') <> '', PessoaEndereco.Bairro, UPPER(Bairro.Nome)) AS Cliente_Bairro,
  UPPER(Localidade.Nome) AS Cliente_Localidade,
  UPPER(UF.Sigla) AS Cliente_UF,
  T.EnviadoRemessa, T.EnviadoRemessaCancel, T.TemCancelamento
FROM (
  SELECT
    ContaReceber.Id, ContaReceber.Numero, IFNULL(ContaReceber.NossoNumero, '0') AS NossoNumero,
    ContaReceber.CodigoBarras, ContaReceber.LinhaDigitavel,
    UPPER(TipoDocumento.Descricao) AS TipoDocumento_Descricao,
    PessoaEmpresa.Codigo AS Empresa_Codigo,
    CONCAT(PessoaEmpresa.Codigo, ' - ', IFNULL(Empresa.NomeUsual, '')) AS Empresa,
    ContaReceber.Pessoa_Id_Cliente AS Cliente_Id, Cliente.Nome AS Cliente_RazaoSocial,
    IF(Cliente.Tipo = 'Fisica', '01', '02') AS Cliente_TipoDocto,
    IF(Cliente.Tipo = 'Fisica', PessoaFisica.CPF, PessoaJuridica.CNPJ) AS Cliente_NumDocto,
    ContaReceber.DataLancamento, ContaReceber.DataVencimento, ContaReceber.DataRecebimento,
    ContaReceber.DataCaixa, ContaReceber.Historico, ContaReceber.Duvidoso AS DuvidosoMarcado,
    ContaReceber.EnviadoRemessa, ContaReceber.EnviadoRemessaCancel,
    IFNULL((SELECT SUM(Item.Valor) FROM ContaRecebimentoItem AS Item
             WHERE Item.ContaRecebimento_Id = ContaReceber.ContaRecebimento_Id), 0) AS TotalPago,
    (SELECT MIN(Saldado.Numero) FROM ContaReceber AS Saldado
      WHERE Saldado.ContaRecebimento_Id = ContaReceber.ContaRecebimento_Id_Origem) AS Origem,
    IF(%4 AND %5, 1, 0) AS TemCancelamento,
    %6
  FROM ContaReceber
  LEFT JOIN Pessoa AS Cliente ON Cliente.Id = ContaReceber.Pessoa_Id_Cliente
  LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Cliente.Id
  LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Cliente.Id
  LEFT JOIN PessoaClassificacaoCliente ON PessoaClassificacaoCliente.Id = Cliente.PessoaClassificacaoCliente_Id
  LEFT JOIN Seccionamento AS Responsavel ON Responsavel.Id = ContaReceber.Seccionamento_Id_Responsavel
  LEFT JOIN Fatura ON Fatura.Id = ContaReceber.Fatura_Id
  LEFT JOIN Contrato ON Contrato.Id = ContaReceber.Contrato_Id
  LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
  LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Contrato.Pessoa_Id_Empresa
  LEFT JOIN TipoDocumento ON TipoDocumento.Id = ContaReceber.TipoDocumento_Id
  WHERE %7
) AS T
LEFT JOIN PessoaEndereco ON PessoaEndereco.Id = (SELECT MAX(Residencial.Id) FROM PessoaEndereco AS Residencial
  WHERE Residencial.Pessoa_Id = T.Cliente_Id AND Residencial.Tipo = 'Residencial')
LEFT JOIN Localidade ON Localidade.Id = PessoaEndereco.Localidade_Id
LEFT JOIN UF ON UF.Id = Localidade.UF_Id
LEFT JOIN LocalidadeLogradouro ON LocalidadeLogradouro.Id = PessoaEndereco.LocalidadeLogradouro_Id
LEFT JOIN Logradouro ON Logradouro.Id = LocalidadeLogradouro.Logradouro_Id
LEFT JOIN TipoLogradouro ON TipoLogradouro.Id = LocalidadeLogradouro.TipoLogradouro_Id
LEFT JOIN LocalidadeBairro ON LocalidadeBairro.Id = PessoaEndereco.LocalidadeBairro_Id
LEFT JOIN Bairro ON Bairro.Id = LocalidadeBairro.Bairro_Id
LEFT JOIN GrandeUsuarioCEP ON GrandeUsuarioCEP.Id = PessoaEndereco.GrandeUsuarioCEP_Id
LEFT JOIN CaixaPostalComunitaria ON CaixaPostalComunitaria.Id = PessoaEndereco.CaixaPostalComunitaria_Id
LEFT JOIN UnidadeOperacionalCEP ON UnidadeOperacionalCEP.Id = PessoaEndereco.UnidadeOperacionalCEP_Id
LEFT JOIN LocalidadeCEP ON LocalidadeCEP.Id = PessoaEndereco.LocalidadeCEP_Id
%8
ORDER BY LPAD(T.Numero, 15, ' '), T.DataVencimento)")
        .arg(
            ValorDevidoTitulo(QStringLiteral("T")), ValorDevidoJuro(QStringLiteral("T")),
            ValorDevidoTotal(QStringLiteral("T")), consCtaRec::SBoleto, consCtaRec::SCancelado,
            ValorDevidoColunas(QStringLiteral("ContaReceber"), QStringLiteral("PessoaClassificacaoCliente"), pagamento),
            onde.join(QStringLiteral("\n    AND ")),
            fora.isEmpty() ? QString() : QStringLiteral("WHERE ") + fora.join(QStringLiteral(" AND ")), diasDuvidoso);
}

// One table serves as the dataset's layout, the grid's columns and the list of columns to read
// from the query. CarregarContasReceber uses positions 1, 3, 4 and 5 (Ordem, Duvidoso, Selecao,
// Numero) as plain numbers, so inserting or moving a field among the first six means changing
// those numbers as well. It is built once and returned by reference.
const std::vector<TKyCampoMemoria>& CamposContasReceber()
{
    static const std::vector<TKyCampoMemoria> campos = {
        {"Empresa_Codigo", ftString, 10, nullptr, 0, coOculto},
        {"Ordem", ftInteger, 0, nullptr, 0, coOculto},
        {"Id", ftInteger, 0, "Id", 6, coOculto},
        {"Duvidoso", ftInteger, 0, nullptr, 0, coOculto},
        {"Selecao", ftBoolean, 0, " X ", 2},
        {"Numero", ftString, 15, "Número", 10, coSomenteLeitura},
        {"NossoNumero", ftString, 20, "Nosso número", 11, coSomenteLeitura},
        {"CodigoBarras", ftString, 60, nullptr, 0, coOculto},
        {"LinhaDigitavel", ftString, 60, nullptr, 0, coOculto},
        {"TipoDocumento_Descricao", ftString, 40, "Tipo de documento", 20, coSomenteLeitura},
        {"Empresa", ftString, 50, "Empresa", 30, coSomenteLeitura},
        {"NomeCliente", ftString, 150, nullptr, 0, coOculto},
        {"Cliente_RazaoSocial", ftString, 70, "Cliente", 50, coSomenteLeitura},
        {"DataLancamento", ftDate, 0, "Lançamento", 10, coSomenteLeitura},
        {"DataVencimento", ftDate, 0, "Vencimento", 10, coSomenteLeitura},
        {"Carencia", ftInteger, 0, "Carência", 5, coSomenteLeitura},
        {"TaxaJuro", ftCurrency, 0, "% Juro", 6, coSomenteLeitura},
        {"Atraso", ftInteger, 0, "Atraso", 6, coSomenteLeitura},
        {"Valor", ftCurrency, 0, "Valor", 13, coSomenteLeitura},
        {"Juro", ftCurrency, 0, "Juro", 10, coSomenteLeitura},
        {"Total", ftCurrency, 0, "Total", 13, coSomenteLeitura},
        {"DataRecebimento", ftDate, 0, "Pagamento", 10, coSomenteLeitura},
        {"TotalPago", ftCurrency, 0, "Total pago", 13, coSomenteLeitura},
        {"Titulo_DataCaixa", ftDate, 0, "Data caixa", 10, coSomenteLeitura},
        {"Origem", ftString, 15, "Origem", 10, coSomenteLeitura},
        {"Historico", ftString, 255, "Histórico", 25, coSomenteLeitura},
        {"Cliente_TipoDocto", ftString, 4, nullptr, 0, coOculto},
        {"Cliente_NumDocto", ftString, 25, nullptr, 0, coOculto},
        {"Cliente_Logradouro", ftString, 100, "Logradouro", 25, coSomenteLeitura},
        {"Cliente_Numero", ftString, 10, "Número", 10, coSomenteLeitura},
        {"Cliente_CEP", ftString, 10, "CEP", 10, coSomenteLeitura},
        {"Cliente_Bairro", ftString, 100, "Bairro", 15, coSomenteLeitura},
        {"Cliente_Localidade", ftString, 100, "Localidade", 15, coSomenteLeitura},
        {"Cliente_UF", ftString, 2, "UF", 5, coSomenteLeitura},
        {"EnviadoRemessa", ftInteger, 0, nullptr, 0, coOculto},
        {"EnviadoRemessaCancel", ftInteger, 0, nullptr, 0, coOculto},
        {"TemCancelamento", ftInteger, 0, nullptr, 0, coOculto},
    };
    return campos;
}

// Zero or less gives the general wording without a count; 1200 goes through the format with a
// thousands separator.
QString TextoCancelamentoPendente(int n)
{
    if (n <= 0)
        return QStringLiteral("Boleto bancário com cancelamento pendente de envio de remessa ao banco");
    return QStringLiteral("Existe(m) %1 boleto(s) bancário(s) com cancelamento pendente de envio de remessa ao banco")
        .arg(FormatFloat(QStringLiteral("#,##0"), n));
}

// The two labels follow the split made in CarregarContasReceber: for all titles the first column
// is what is still unpaid, for open ones what is overdue. Received titles are never overdue, so
// their first column stays at zero and its label is empty. AReceber leaves the switch to reach the
// final return.
std::array<QString, 2> RotulosTotais(TSituacaoConsulta s)
{
    switch (s) {
    case TSituacaoConsulta::Recebidos: return {QString(), QStringLiteral("Recebidos")};
    case TSituacaoConsulta::Todos: return {QStringLiteral("À Receber"), QStringLiteral("Recebidos")};
    case TSituacaoConsulta::AReceber: break;
    }
    return {QStringLiteral("Vencidas"), QStringLiteral("À vencer")};
}

// The grace days are added to the due date and the last of them is still in time. Due on 10 March
// with a grace of 5, a title is not overdue for payment on the 15th and is overdue on the 16th. A
// title already received, or without a due date, is never overdue.
bool TituloVencido(QDate DataVencimento, int Carencia, QDate DataRecebimento, QDate DataPagamento)
{
    return !DataRecebimento.isValid() && DataVencimento.isValid() && DataPagamento > DataVencimento.addDays(Carencia);
}

// Replaces the contents of Lista and returns the totals of what was loaded. Rows are gathered in
// two groups, ordinary and doubtful, which are joined at the end with a separator row between
// them. The selected column gets nothing here, since every row starts unticked.
TTotaisContasReceber CarregarContasReceber(SqlConnection& Conexao, const TFiltroContasReceber& f,
                                           TKyClientDataSet& Lista)
{
    const std::vector<TKyCampoMemoria>& campos = CamposContasReceber();
    SqlBinds binds;
    const auto q = KyOpenQuery(Conexao, SqlContasReceber(f, binds), binds);
    std::vector<const Field*> origem;
    // The fields are looked up once, and each pointer then gives the value of the query's current
    // row. A null pointer marks a field that belongs to the list alone. The pointers are good only
    // while q is alive.
    for (const TKyCampoMemoria& c : campos)
        origem.push_back(consCtaRec::doComando(c) ? &q->FieldByName(QLatin1String(c.Nome)) : nullptr);
    // Position of a field in the table. The name must be there, as finding it is the only thing
    // that ends the loop.
    const auto indice = [&campos](const char* nome) {
        std::size_t i = 0;
        while (qstrcmp(campos[i].Nome, nome) != 0)
            ++i;
        return i;
    };
    // These two positions are written as numbers and must agree with the order in
    // CamposContasReceber.
    const std::size_t iDuvidoso = 3;
    const std::size_t iOrdem = 1;
    const std::size_t iValor = indice("Valor"), iTotal = indice("Total"), iRecebimento = indice("DataRecebimento"),
                      iVencimento = indice("DataVencimento"), iCarencia = indice("Carencia"),
                      iCancelamento = indice("TemCancelamento");
    const auto dia = [](const Variant& v) { return v.isNullOrUnassigned() ? QDate() : v.toDateTime().toQDate(); };
    std::vector<std::vector<Variant>> comuns, duvidosos;
    comuns.reserve(std::size_t(q->RecordCount()));
    // Only the list of open titles is split into groups; in the others a doubtful title stays
    // among the rest with Ordem 1.
    const bool separar = f.Situacao == TSituacaoConsulta::AReceber;
    // The totals of the titles as they are read, those of the doubtful group apart: each row's
    // values are at hand here, and the list need not be walked again.
    TTotaisContasReceber tComuns, tDuvidosos;
    int registros = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++registros;
        std::vector<Variant> l;
        l.reserve(campos.size());
        for (std::size_t i = 0; i < campos.size(); ++i) {
            const Field* c = origem[i];
            if (!c) {
                // The list's own fields start with Selecao unticked and Ordem 1, the ordinary
                // group.
                l.push_back(campos[i].Tipo == ftBoolean ? Variant(false) : Variant(1));
                continue;
            }
            if (c->IsNull()) {
                l.push_back(Variant::null());
                continue;
            }
            // Values are converted to the type the table declares. Text is cut to the declared
            // size, so a Historico of 300 characters keeps its first 255, and dates lose their
            // time part.
            switch (campos[i].Tipo) {
            case ftString: l.push_back(Variant(c->AsString().left(campos[i].Tamanho))); break;
            case ftCurrency: l.push_back(Variant(c->AsCurrency())); break;
            case ftDate: l.push_back(Variant(c->AsDateTime().datePart())); break;
            default: l.push_back(Variant(c->AsInteger())); break;
            }
        }
        const bool duvidoso = separar && l[iDuvidoso].toInt() != 0;
        TTotaisContasReceber& t = duvidoso ? tDuvidosos : tComuns;
        const Currency valor = l[iValor].toCurrency();
        const Currency total = l[iTotal].toCurrency();
        const QDate recebido = dia(l[iRecebimento]);
        // Chooses the column of the totals. In the list of all titles the first column takes those
        // not yet received; otherwise it takes the overdue ones, and everything else goes to the
        // second.
        const bool primeira = f.Situacao == TSituacaoConsulta::Todos
                                  ? !recebido.isValid()
                                  : TituloVencido(dia(l[iVencimento]), l[iCarencia].toInt(), recebido, f.DataPagamento);
        const int coluna = primeira ? ctPrimeira : ctSegunda;
        // Valor is the amount without interest and Total the amount with it. Each title is added
        // once to its own column and once to ctTodas, so ctTodas equals the first two columns
        // together.
        t.SemJuros[coluna] += valor;
        t.ComJuros[coluna] += total;
        t.SemJuros[ctTodas] += valor;
        t.ComJuros[ctTodas] += total;
        t.Cancelamentos += l[iCancelamento].toInt();
        if (duvidoso) {
            // Ordem 2 puts the row after the ordinary titles, as the index set at the end sorts by
            // Ordem first.
            l[iOrdem] = Variant(2);
            duvidosos.push_back(std::move(l));
        } else {
            comuns.push_back(std::move(l));
        }
    }
    // Starts from the doubtful group's totals; the ordinary ones are added further down unless the
    // list shows doubtful titles alone. Without the split this group is empty and the result is
    // the ordinary totals.
    TTotaisContasReceber t = tDuvidosos;
    if (separar) {
        if (f.SoDuvidosos) {
            comuns.clear();
        } else if (!duvidosos.empty() || !comuns.empty()) {
            // The separator is null except for Ordem, Selecao and the text shown in the Numero
            // column. Its null Id keeps it out of the ticked titles even if someone ticks it. It
            // is added whenever the list has rows, even when no title is doubtful.
            std::vector<Variant> separador(campos.size(), Variant::null());
            separador[iOrdem] = Variant(2);
            separador[4] = Variant(false);
            separador[5] = Variant(SSeparadorDuvidoso);
            comuns.push_back(std::move(separador));
        }
        for (auto& l : duvidosos)
            comuns.push_back(std::move(l));
    }
    if (!separar || !f.SoDuvidosos) {
        for (std::size_t c = 0; c < t.SemJuros.size(); ++c) {
            t.SemJuros[c] += tComuns.SemJuros[c];
            t.ComJuros[c] += tComuns.ComJuros[c];
        }
        t.Cancelamentos += tComuns.Cancelamentos;
    }
    // Counts the titles read from the query, so the separator is not included.
    t.Registros = registros;
    Lista.Close();
    // The index is dropped before the dataset is recreated and set again only after the rows are
    // in.
    Lista.setIndexFieldNames(QString());
    Lista.Criar(campos, std::move(comuns));
    for (const char* c : {"Valor", "Juro", "Total", "TotalPago"})
        Lista.FieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
    Lista.FieldByName(QStringLiteral("TaxaJuro")).setDisplayFormat(QStringLiteral("#,##0.00%"));
    // Ordem comes first to keep the two groups apart; within a group titles go by due date, then
    // number. This order replaces the one of the statement.
    Lista.setIndexFieldNames(QStringLiteral("Ordem;DataVencimento;Numero"));
    Lista.First();
    return t;
}

// Keeps the selected totals current as a single row is ticked or unticked, without walking the
// list. Call it once per actual change: ticking a title of 100.00 that is 110.00 with interest
// adds those two amounts, and unticking it must take off the same two.
void AlterarSelecionadas(TTotaisContasReceber& t, bool Selecionado, Currency Valor, Currency Total)
{
    if (Selecionado) {
        t.SemJuros[ctSelecionadas] += Valor;
        t.ComJuros[ctSelecionadas] += Total;
    } else {
        t.SemJuros[ctSelecionadas] -= Valor;
        t.ComJuros[ctSelecionadas] -= Total;
    }
}

// Rebuilds the selected totals from the ticks themselves, for when many rows may have changed at
// once. The other columns are left alone, and a closed list leaves the selection at zero.
void RecontarSelecionadas(TTotaisContasReceber& t, DataSet& Lista)
{
    t.SemJuros[ctSelecionadas] = Currency();
    t.ComJuros[ctSelecionadas] = Currency();
    if (!Lista.Active())
        return;
    // The walk moves the dataset's cursor, so the guard is told to put it back, and bound controls
    // do not follow each step.
    const DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        if (consCtaRec::titulo(Lista) && Lista.FieldByName(QStringLiteral("Selecao")).AsBoolean())
            AlterarSelecionadas(t, true, consCtaRec::moeda(Lista, "Valor"), consCtaRec::moeda(Lista, "Total"));
}

// Has two outcomes, decided by the current row. If that row is ticked and already received, it is
// returned alone with Consulta set, to be looked at and not received again. Otherwise the ticked
// titles of the whole list are gathered and their Total, interest included, is summed. A closed or
// empty list gives an empty result.
TTitulosReceber TitulosParaReceber(DataSet& Lista)
{
    TTitulosReceber r;
    if (!Lista.Active() || Lista.IsEmpty())
        return r;
    // This must come before the walk below, which moves away from the row the user is on.
    if (consCtaRec::titulo(Lista) && Lista.FieldByName(QStringLiteral("Selecao")).AsBoolean()
        && consCtaRec::dia(Lista, "DataRecebimento").isValid()) {
        r.Ids << Lista.FieldByName(QStringLiteral("Id")).AsInteger();
        r.Total = consCtaRec::moeda(Lista, "Total");
        r.Consulta = true;
        return r;
    }
    const DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
    for (Lista.First(); !Lista.Eof(); Lista.Next()) {
        if (!consCtaRec::titulo(Lista) || !Lista.FieldByName(QStringLiteral("Selecao")).AsBoolean())
            continue;
        r.Ids << Lista.FieldByName(QStringLiteral("Id")).AsInteger();
        r.Total += consCtaRec::moeda(Lista, "Total");
    }
    return r;
}

// Ids of the ticked titles in the list's current order, received or not; a closed list gives none.
QList<int> TitulosSelecionados(DataSet& Lista)
{
    QList<int> ids;
    if (!Lista.Active())
        return ids;
    const DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        if (consCtaRec::titulo(Lista) && Lista.FieldByName(QStringLiteral("Selecao")).AsBoolean())
            ids << Lista.FieldByName(QStringLiteral("Id")).AsInteger();
    return ids;
}

// Copies what a bank shipment needs from each ticked title into plain records, so the caller no
// longer depends on the dataset or its cursor. No title is refused here for its document type or
// for having been sent before: the record carries the type and the sent flags for the caller to
// decide.
QList<TTituloRemessa> TitulosRemessa(DataSet& Lista)
{
    QList<TTituloRemessa> r;
    if (!Lista.Active())
        return r;
    const DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
    const auto texto = [&Lista](const char* c) { return Lista.FieldByName(QLatin1String(c)).AsString(); };
    // The flags come from the database as integers; anything but zero is true.
    const auto sim = [&Lista](const char* c) { return Lista.FieldByName(QLatin1String(c)).AsInteger() != 0; };
    for (Lista.First(); !Lista.Eof(); Lista.Next()) {
        if (!consCtaRec::titulo(Lista) || !Lista.FieldByName(QStringLiteral("Selecao")).AsBoolean())
            continue;
        TTituloRemessa t;
        t.Id = Lista.FieldByName(QStringLiteral("Id")).AsInteger();
        t.Numero = texto("Numero");
        t.NossoNumero = texto("NossoNumero");
        t.DataLancamento = consCtaRec::dia(Lista, "DataLancamento");
        t.DataVencimento = consCtaRec::dia(Lista, "DataVencimento");
        // The amount without interest, unlike TitulosParaReceber, which sums Total.
        t.Valor = consCtaRec::moeda(Lista, "Valor");
        t.TipoDocumento_Descricao = texto("TipoDocumento_Descricao");
        t.EnviadoRemessa = sim("EnviadoRemessa");
        t.EnviadoRemessaCancel = sim("EnviadoRemessaCancel");
        t.TemCancelamento = sim("TemCancelamento");
        t.Cliente_TipoDocto = texto("Cliente_TipoDocto");
        t.Cliente_NumDocto = texto("Cliente_NumDocto");
        t.Cliente_RazaoSocial = texto("Cliente_RazaoSocial");
        t.Cliente_Logradouro = texto("Cliente_Logradouro");
        t.Cliente_Numero = texto("Cliente_Numero");
        t.Cliente_Bairro = texto("Cliente_Bairro");
        t.Cliente_CEP = texto("Cliente_CEP");
        t.Cliente_Localidade = texto("Cliente_Localidade");
        t.Cliente_UF = texto("Cliente_UF");
        r << t;
    }
    return r;
}

// Flips the doubtful mark of the ticked titles and returns how many were updated. The list has to
// be open. Only the table is written: the rows in Lista keep their old Duvidoso and their place in
// the groups until the list is loaded again.
int AlternarDuvidoso(SqlConnection& Conexao, DataSet& Lista)
{
    // Pairs of title Id and new mark, collected in full before the first update. The inner block
    // ends the walk and releases the guard, so no command runs while the cursor is being moved.
    std::vector<std::pair<int, int>> mudancas;
    {
        const DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
        for (Lista.First(); !Lista.Eof(); Lista.Next())
            if (consCtaRec::titulo(Lista) && Lista.FieldByName(QStringLiteral("Selecao")).AsBoolean())
                mudancas.emplace_back(Lista.FieldByName(QStringLiteral("Id")).AsInteger(),
                                      Lista.FieldByName(QStringLiteral("Duvidoso")).AsInteger() == 1 ? 0 : 1);
    }
    // Each title commits by itself, as the list's other single-title commands do.
    for (const auto& [id, novo] : mudancas)
        KyExecSQL(Conexao, QStringLiteral("UPDATE ContaReceber SET Duvidoso = :Duvidoso WHERE Id = :Id"),
                  {{"Duvidoso", novo}, {"Id", id}});
    return int(mudancas.size());
}
