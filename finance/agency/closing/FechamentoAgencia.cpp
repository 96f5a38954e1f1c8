/*
 * Supplies the agency closing report with its data and rules, leaving the screen outside. A period
 * is checked, then read by calling a stored routine and selecting from the table of the same name,
 * and the rows get labels and formats from CamposRelatorio. The current row of that result decides
 * which commands are open. The id of a closing leads to two further reads: the closings whose
 * balance went into it, and its payment history, which is unpacked from JSON texts into an
 * in-memory data set.
 */
#include "FechamentoAgencia.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fechamentoAgencia {

struct TCampoRelatorio {
    const char* Nome;
    const char* Rotulo; // nullptr: hidden
    int Largura;
    bool MoedaFechamento;
};

// The report's columns in their order.
constexpr TCampoRelatorio CamposRelatorio[] = {
    {"Id", "Id", 10, false},
    {"Seccionamento_Id", nullptr, 0, false},
    {"SeccionamentoCodigo", "Código agência", 13, false},
    {"SeccionamentoNome", "Agência", 30, false},
    {"Empresa_Id", nullptr, 0, false},
    {"EmpresaCodigo", "Código empresa", 13, false},
    {"EmpresaNome", "Empresa", 50, false},
    {"DataFechamentoInicial", "Data fechamento inicial", 20, false},
    {"DataFechamentoFinal", "Data fechamento final", 20, false},
    {"DataVencimento", "Data vencimento", 15, false},
    {"VendaDinheiro", "Venda em dinheiro", 15, true},
    {"ValorSaldoAnterior", "Saldo acumulado", 15, true},
    {"ValorOcorrencia", "Valor ocorrência", 15, true},
    {"ValorDinheiro", "Saldo em dinheiro", 15, true},
    {"ValorComissao", "Valor comissão", 12, true},
    {"ValorBoleto", "Valor boleto", 12, true},
    {"ValorPago", "Valor pago", 12, true},
    {"Situacao", "Situação", 20, false},
};

const QString MoedaFechamento = QStringLiteral("#,##0.00");

// The history's columns: the change object's keys, but for the descriptions, whose keys lack
// "Pagamento".
struct TCampoHistorico {
    const char* Nome;
    const char* Chave;
    TFieldType Tipo;
    int Tamanho;
    const char* Rotulo;
    int Largura;
};
// The keys have to match those HistoricoPagamentoBoleto writes. The date columns are strings
// because the dates arrive already formatted as dd/mm/yyyy text.
constexpr TCampoHistorico CamposHistorico[] = {
    {"Operacao", "Operacao", ftString, 20, "Operação", 10},
    {"DataPagamento_Anterior", "DataPagamento_Anterior", ftString, 20, "Data Pagt. Ant.", 10},
    {"DataPagamento_Novo", "DataPagamento_Novo", ftString, 20, "Data Pagt. Novo", 10},
    {"FormaDePagamento_Anterior", "FormaDePagamento_Anterior", ftString, 30, "Forma Pagt. Ant.", 16},
    {"FormaDePagamento_Novo", "FormaDePagamento_Novo", ftString, 30, "Forma Pagt. Novo", 16},
    {"DescricaoPagamento_Anterior", "Descricao_Anterior", ftString, 50, "Desc. Pagt. Ant.", 18},
    {"DescricaoPagamento_Novo", "Descricao_Novo", ftString, 50, "Desc. Pagt. Novo", 18},
    {"ValorPagamento_Anterior", "ValorPagamento_Anterior", ftCurrency, 0, "Valor. Pagt. Ant.", 18},
    {"ValorPagamento_Novo", "ValorPagamento_Novo", ftCurrency, 0, "Valor. Pagt. Novo", 18},
};

} // namespace fechamentoAgencia

using namespace fechamentoAgencia;

// The first failed check is returned with the field to focus; nullopt means the period can be
// used. Blank dates are tested first so that the day count works on two real dates.
std::optional<TErroParametroFechamento> ValidarParametrosFechamento(TDateTime DataInicial, TDateTime DataFinal)
{
    const QString branco = QStringLiteral("O campo '%1' não pode ficar em branco.");
    if (DataInicial.isZero())
        return TErroParametroFechamento{TCampoFechamento::DataInicial, branco.arg(QStringLiteral("Data inicial"))};
    if (DataFinal.isZero())
        return TErroParametroFechamento{TCampoFechamento::DataFinal, branco.arg(QStringLiteral("Data final"))};
    // Time parts are dropped, so two times on the same day count as 0 days.
    const qint64 dias = DataInicial.datePart().toQDate().daysTo(DataFinal.datePart().toQDate());
    if (dias < 0)
        return TErroParametroFechamento{TCampoFechamento::DataInicial, QStringLiteral("Período inválido.")};
    // The limit is on the difference, not on the days covered: 1 March to 1 April is 31 and
    // passes, to 2 April is 32 and is refused.
    if (dias > 31)
        return TErroParametroFechamento{TCampoFechamento::DataFinal,
                                        QStringLiteral("O intervalo não pode ser maior que 31 dias!")};
    return std::nullopt;
}

std::unique_ptr<TKyZReadOnlyQuery> ConsultarFechamentos(SqlConnection& Leitura, int Empresa_Id, TDateTime DataInicial,
                                                        TDateTime DataFinal)
{
    // Runs before the select below, which reads the table bearing the routine's name. A company id
    // of zero or less is passed as null, which asks for every company.
    KyExecSQL(Leitura, QStringLiteral("CALL Proc_ConsFechamentoAgencia(:Empresa_Id, :DataInicial, :DataFinal)"),
              {{"Empresa_Id", Empresa_Id > 0 ? Variant(Empresa_Id) : Variant::null()},
               {"DataInicial", Variant(DataInicial.datePart())},
               {"DataFinal", Variant(DataFinal.datePart())}});
    // ValorDinheiro 500.00, occurrence 20.00 and carried balance -80.00 give VendaDinheiro 500 -
    // 20 + 80 = 560.00. IFNULL lets the money columns be compared and summed without null cases.
    auto q = KyOpenQuery(Leitura, QStringLiteral(R"(
        SELECT Id, Seccionamento_Id, SeccionamentoCodigo, SeccionamentoNome, Empresa_Id, EmpresaCodigo, EmpresaNome,
               DataFechamentoInicial, DataFechamentoFinal, DataVencimento,
               IFNULL(ValorDinheiro, 0) - IFNULL(ValorOcorrencia, 0) + ABS(IFNULL(ValorSaldoAnterior, 0))
                   AS VendaDinheiro,
               IFNULL(ValorSaldoAnterior, 0) AS ValorSaldoAnterior, IFNULL(ValorOcorrencia, 0) AS ValorOcorrencia,
               IFNULL(ValorDinheiro, 0) AS ValorDinheiro, IFNULL(ValorComissao, 0) AS ValorComissao,
               IFNULL(ValorBoleto, 0) AS ValorBoleto, IFNULL(ValorPago, 0) AS ValorPago, Situacao
          FROM Proc_ConsFechamentoAgencia
         ORDER BY EmpresaNome, SeccionamentoNome, DataFechamentoInicial, DataFechamentoFinal)"));
    ConfigurarCamposFechamento(*q);
    return q;
}

void ConfigurarCamposFechamento(DataSet& Dados)
{
    for (const TCampoRelatorio& c : CamposRelatorio) {
        Field* f = Dados.FindField(QString::fromLatin1(c.Nome));
        if (!f)
            continue;
        f->setVisible(c.Rotulo != nullptr);
        if (!c.Rotulo)
            continue;
        f->setDisplayLabel(QString::fromUtf8(c.Rotulo));
        f->setDisplayWidth(c.Largura);
        if (c.MoedaFechamento) {
            f->setDisplayFormat(MoedaFechamento);
            f->setAlignment(TAlignment::Right);
        }
    }
}

TAcoesFechamento AcoesFechamento(const DataSet& Dados)
{
    // With no current row the field reads below would have nothing to work on, so every command
    // stays off.
    if (!Dados.Active() || Dados.IsEmpty())
        return {};
    const int id = Dados.FieldByName(QStringLiteral("Id")).AsInteger();
    const Currency boleto = Dados.FieldByName(QStringLiteral("ValorBoleto")).AsCurrency();
    const Currency pago = Dados.FieldByName(QStringLiteral("ValorPago")).AsCurrency();
    const Currency saldo = Dados.FieldByName(QStringLiteral("ValorSaldoAnterior")).AsCurrency();
    const bool pendente = Dados.FieldByName(QStringLiteral("Situacao")).AsString() == QStringLiteral("Pendente");
    // A boleto of 100.00 with 40.00 paid accepts a payment; with 100.00 paid, or with no boleto
    // amount, it does not. The accumulated balance needs a negative carried balance, so 0.00 keeps
    // that command off.
    return {.LancarPagamento = boleto > Currency() && pago<boleto, .DetalhesFechamento = id> 0,
            .ExtratoComissao = !pendente,
            .SaldoAcumulado = id > 0 && saldo < Currency(),
            .Imprimir = true};
}

std::unique_ptr<TKyZReadOnlyQuery> SaldoAcumuladoFechamento(SqlConnection& Leitura, int FechamentoParceiro_Id)
{
    // The column FechamentoParceiro_Id in a closing's own row names the closing that took over its
    // balance, so this finds the source closings of the given one.
    auto q = KyOpenQuery(Leitura, QStringLiteral(R"(
        SELECT Id, DataFechamentoInicial, DataFechamentoFinal, ValorEmDinheiro
          FROM FechamentoParceiro
         WHERE FechamentoParceiro_Id = :Id
         ORDER BY DataFechamentoInicial, Id)"),
                         {{"Id", FechamentoParceiro_Id}});
    const struct {
        const char* Nome;
        const char* Rotulo;
        int Largura;
    } campos[] = {{"Id", "Id Fechamento", 12},
                  {"DataFechamentoInicial", "Data fechamento inicial", 20},
                  {"DataFechamentoFinal", "Data fechamento final", 20},
                  {"ValorEmDinheiro", "Saldo acumulado", 15}};
    for (const auto& c : campos) {
        Field& f = q->FieldByName(QString::fromLatin1(c.Nome));
        f.setDisplayLabel(QString::fromUtf8(c.Rotulo));
        f.setDisplayWidth(c.Largura);
    }
    q->FieldByName(QStringLiteral("ValorEmDinheiro")).setDisplayFormat(MoedaFechamento);
    return q;
}

std::unique_ptr<TKyClientDataSet> CriarHistoricoFechamento()
{
    std::vector<TKyCampoMemoria> campos;
    for (const TCampoHistorico& c : CamposHistorico)
        campos.push_back(
            {.Nome = c.Nome, .Tipo = c.Tipo, .Tamanho = c.Tamanho, .Rotulo = c.Rotulo, .Largura = c.Largura});
    auto h = std::make_unique<TKyClientDataSet>();
    h->Criar(campos);
    // A second pass, because the fields exist only once Criar has built them from the list.
    for (const TCampoHistorico& c : CamposHistorico)
        if (c.Tipo == ftCurrency)
            h->FieldByName(QString::fromLatin1(c.Nome)).setDisplayFormat(MoedaFechamento);
    return h;
}

// Adds to whatever Historico already holds, one record per non-empty object, which lets
// HistoricoFechamento gather several texts in one data set.
void AcrescentarHistorico(TKyClientDataSet& Historico, const QByteArray& Json)
{
    // Text that fails to parse gives a null document, whose array is empty, so the loop does not
    // run.
    const QJsonDocument doc = QJsonDocument::fromJson(Json);
    // A text that is no array of objects holds no change to show.
    for (const QJsonValue& elemento : doc.array()) {
        // toObject yields an empty object for a number, text or null element; testing it before
        // Append avoids a blank record.
        const QJsonObject o = elemento.toObject();
        if (o.isEmpty())
            continue;
        Historico.Append();
        for (const TCampoHistorico& c : CamposHistorico) {
            const QJsonValue v = o.value(QString::fromLatin1(c.Chave));
            if (v.isUndefined() || v.isNull())
                continue;
            Field& f = Historico.FieldByName(QString::fromLatin1(c.Nome));
            if (c.Tipo == ftCurrency) {
                // Amounts are accepted as JSON text or number. Text that Currency cannot parse
                // yields no value and leaves the cell empty instead of showing zero.
                const auto valor =
                    v.isString() ? Currency::parse(v.toString()) : std::optional(Currency::fromDouble(v.toDouble()));
                if (valor)
                    f.setAsCurrency(*valor);
            } else {
                // A number in a text column, such as 5, goes through QVariant and becomes "5";
                // toString on the JSON value itself would give an empty string.
                f.setAsString(v.isString() ? v.toString() : v.toVariant().toString());
            }
        }
        Historico.Post();
    }
}

std::unique_ptr<TKyClientDataSet> HistoricoFechamento(SqlConnection& Leitura, int FechamentoParceiro_Id)
{
    auto h = CriarHistoricoFechamento();
    auto q = KyOpenQuery(Leitura, QStringLiteral(R"(
        SELECT FechamentoParceiro_Id, Historico, Usuario_Id, DataHoraRegistro
          FROM FechamentoParceiroHistorico
         WHERE FechamentoParceiro_Id = :Id
         ORDER BY Id)"),
                         {{"Id", FechamentoParceiro_Id}});
    for (q->First(); !q->Eof(); q->Next())
        AcrescentarHistorico(*h, q->FieldByName(QStringLiteral("Historico")).AsString().toUtf8());
    // Appending leaves the cursor on the last record, so it is moved back to the first change.
    h->First();
    return h;
}
