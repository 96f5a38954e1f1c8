/*
 * Edits the payments of one closing's boleto and records each insertion or change as JSON in the
 * closing's history. TPagamentosBoleto pairs a read-only header with an editable payment list,
 * both bound to the closing's id in the constructor and read by Abrir, which has to run before the
 * total or the question means anything. A post passes BeforePost, which checks the date and stamps
 * the row, and BeforeUpdate, which writes the history row over the same connection. The free
 * functions hold the texts and checks and need no data set.
 */
#include "PagamentoBoleto.h"

#include "Exception.h"
#include "Formats.h"
#include "KyJson.h"
#include "KyQuery.h"
#include "KySessionInfo.h"

namespace pagamentoBoleto {

const QString MoedaPagamento = QStringLiteral("#,##0.00");

QString dataTexto(const Variant& v)
{
    return FormatDateTime(QStringLiteral("dd/mm/yyyy"), v.toDateTime());
}

} // namespace pagamentoBoleto

using namespace pagamentoBoleto;

QStringList FormasPagamentoBoleto()
{
    return {QStringLiteral("Dinheiro"), QStringLiteral("PIX"),    QStringLiteral("Transferência"),
            QStringLiteral("Depósito"), QStringLiteral("Recibo"), QStringLiteral("Outros")};
}

// A null Anterior means an insertion, and no _Anterior keys are written. A change of amount from
// 100 to 120 puts 100 under ValorPagamento_Anterior and 120 under ValorPagamento_Novo, next to the
// other pairs.
QByteArray HistoricoPagamentoBoleto(const TValoresPagamento* Anterior, const TValoresPagamento& Novo)
{
    KyJsonObjeto o;
    o.Texto(QStringLiteral("Operacao"), Anterior ? QStringLiteral("Alteração") : QStringLiteral("Inserção"));
    // The member pointer lets one lambda read the same field from the old and the new values, and
    // escrever supplies the form in which it is written.
    const auto par = [&](const char* chave, const Variant TValoresPagamento::*valor, auto escrever) {
        const QString nome = QString::fromLatin1(chave);
        // An old value that was null has its key left out, while a new null is written as JSON
        // null; AcrescentarHistorico leaves the cell empty in both cases.
        if (Anterior && !((*Anterior).*valor).isNullOrUnassigned())
            escrever(nome + QStringLiteral("_Anterior"), (*Anterior).*valor);
        escrever(nome + QStringLiteral("_Novo"), Novo.*valor);
    };
    const auto texto = [&o](const QString& nome, const Variant& v) {
        if (v.isNullOrUnassigned())
            o.Nulo(nome);
        else
            o.Texto(nome, v.toString());
    };
    par("DataPagamento", &TValoresPagamento::DataPagamento, [&](const QString& nome, const Variant& v) {
        if (v.isNullOrUnassigned())
            o.Nulo(nome);
        else
            o.Texto(nome, dataTexto(v));
    });
    par("FormaDePagamento", &TValoresPagamento::FormaPagamento, texto);
    // The key is shorter than the field's name; CamposHistorico maps it back to
    // DescricaoPagamento.
    par("Descricao", &TValoresPagamento::DescricaoPagamento, texto);
    par("ValorPagamento", &TValoresPagamento::ValorPagamento, [&](const QString& nome, const Variant& v) {
        if (v.isNullOrUnassigned())
            o.Nulo(nome);
        else
            o.Decimal(nome, v.toCurrency());
    });
    // The reader walks an array, so the single change is wrapped in one; a bare object would show
    // nothing.
    return '[' + o.Json() + ']';
}

QString PerguntaConfirmacaoBoleto(Currency ValorBoleto, Currency TotalPago)
{
    QStringList linhas{QStringLiteral("Confira os dados do pagamento antes de continuar: "), QString(),
                       QStringLiteral("Valor do boleto: R$ ") + FormatCurr(MoedaPagamento, ValorBoleto),
                       QStringLiteral("Valor do pagamento: R$ ") + FormatCurr(MoedaPagamento, TotalPago), QString()};
    // Any difference, above or below, adds the warning; the payment is not refused here.
    if (TotalPago != ValorBoleto)
        linhas << QStringLiteral("ATENÇÃO: O valor do pagamento é deferente do valor do boleto!") << QString();
    linhas << QStringLiteral("Deseja realmente prosseguir?");
    return linhas.join(QStringLiteral("\r\n"));
}

void VerificarDataPagamentoBoleto(TDateTime DataPagamento, TDateTime Hoje)
{
    // Compared by day, so a payment dated today passes whatever its time.
    if (DataPagamento.datePart() > Hoje.datePart())
        throw Exception(QStringLiteral("A data de pagamento não pode ser superior a data atual."));
}

// Hoje is cut to its day, while DataHoraRegistro is taken once as given, so rows posted through
// one object share the same stamp.
TPagamentosBoleto::TPagamentosBoleto(SqlConnection& Conexao, int FechamentoParceiro_Id, TDateTime Hoje,
                                     TDateTime DataHoraRegistro, QObject* Dono)
    : QObject(Dono), m_fechamento(FechamentoParceiro_Id), m_hoje(Hoje.datePart()), m_registro(DataHoraRegistro)
{
    Cabecalho = new TKyZDataSet(this);
    Cabecalho->setObjectName(QStringLiteral("dsCabecalho"));
    Cabecalho->setConnection(&Conexao);
    Pagamentos = new TKyZDataSet(this);
    Pagamentos->setObjectName(QStringLiteral("dsPagamento"));
    Pagamentos->setConnection(&Conexao);
    Pagamentos->setIdField(QStringLiteral("Id"));
    const TKyMetaFieldFlags leitura = ffReadOnly;
    // clang-format off
    Cabecalho->Metadata().Describe({.TableName = "FechamentoParceiro",
        .Joins = "LEFT JOIN Pessoa ON Pessoa.Id = FechamentoParceiro.Empresa_Id"
                 " LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = FechamentoParceiro.Empresa_Id"
                 " LEFT JOIN Seccionamento ON Seccionamento.Id = FechamentoParceiro.Seccionamento_Id",
        .ConstFilter = "FechamentoParceiro.Id = :Id"}, {
        {.FieldName = "Id", .Origin = "FechamentoParceiro.Id", .DataType = ftInteger, .Flags = ffKey | leitura | ffHide},
        {.FieldName = "Empresa", .Origin = "CONCAT(PessoaEmpresa.Codigo, ' - ', Pessoa.Nome)", .DataType = ftString,
         .Flags = leitura},
        {.FieldName = "Agencia", .Origin = "CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome)",
         .DataType = ftString, .Flags = leitura},
        {.FieldName = "DataVencimento", .Origin = "FechamentoParceiro.DataVencimento", .DataType = ftDate,
         .Flags = leitura},
        {.FieldName = "ValorDoBoleto", .Origin = "FechamentoParceiro.ValorDoBoleto", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor", .DisplayWidth = 15, .Flags = leitura},
    });
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory | ffRequired;
    // The closing's id is the default of FechamentoParceiro_Id as well as the filter, so an added
    // payment belongs to the list it was added to.
    Pagamentos->Metadata().Describe({.TableName = "FechamentoParceiroPagamento",
        .ConstFilter = "FechamentoParceiroPagamento.FechamentoParceiro_Id = :FechamentoParceiro_Id",
        .Order = "FechamentoParceiroPagamento.Id"}, {
        {.FieldName = "Id", .Origin = "FechamentoParceiroPagamento.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "FechamentoParceiro_Id", .Origin = "FechamentoParceiroPagamento.FechamentoParceiro_Id",
         .DataType = ftInteger, .DefaultValue = Variant(FechamentoParceiro_Id),
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "DataPagamento", .Origin = "FechamentoParceiroPagamento.DataPagamento", .DataType = ftDate,
         .DisplayLabel = "Data pagto.", .DisplayWidth = 14, .DefaultValue = Variant(m_hoje), .Flags = editado},
        {.FieldName = "FormaPagamento", .Origin = "FechamentoParceiroPagamento.FormaPagamento", .DataType = ftString,
         .Size = 20, .DisplayLabel = "Forma pagamento", .DisplayWidth = 18, .Flags = editado},
        {.FieldName = "DescricaoPagamento", .Origin = "FechamentoParceiroPagamento.DescricaoPagamento",
         .DataType = ftString, .Size = 100, .DisplayLabel = "Descrição", .DisplayWidth = 30, .Flags = editado},
        {.FieldName = "ValorPagamento", .Origin = "FechamentoParceiroPagamento.ValorPagamento",
         .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor pagamento", .DisplayWidth = 18,
         .Flags = editado},
        {.FieldName = "DataHoraRegistro", .Origin = "FechamentoParceiroPagamento.DataHoraRegistro",
         .DataType = ftDateTime, .DisplayLabel = "Data hora registro", .DisplayWidth = 18,
         .DefaultValue = Variant(DataHoraRegistro), .Flags = ffInsert | ffModify | ffHide},
    });
    // clang-format on
    Cabecalho->Params().Add(QStringLiteral("Id")).setValue(Variant(FechamentoParceiro_Id));
    Pagamentos->Params().Add(QStringLiteral("FechamentoParceiro_Id")).setValue(Variant(FechamentoParceiro_Id));
    // An exception from the date check leaves the handler before the row is stamped.
    Pagamentos->BeforePost = [this](DataSet&) {
        VerificarDataPagamentoBoleto(Pagamentos->FieldByName(QStringLiteral("DataPagamento")).AsDateTime(), m_hoje);
        // DefaultValue serves new rows; forcing the value here also renews the stamp when an
        // existing payment is changed.
        Pagamentos->ForceValue(QStringLiteral("DataHoraRegistro"), Variant(m_registro));
    };
    Pagamentos->BeforeUpdate = [this](DataSet&, TUpdateKind tipo) { antesDeGravar(tipo); };
}

void TPagamentosBoleto::Abrir()
{
    // Closed first so that a repeated call reads the rows again. The parameters were already set
    // in the constructor.
    Cabecalho->Close();
    Cabecalho->Open();
    Pagamentos->Close();
    Pagamentos->Open();
}

void TPagamentosBoleto::antesDeGravar(TUpdateKind Tipo)
{
    // Removing a payment writes no history row.
    if (Tipo == ukDelete)
        return;
    // One list of columns serves both readings, with ler choosing between current and old values.
    // Its order has to follow the members of TValoresPagamento, since they are filled by position.
    const auto valores = [this](auto ler) {
        return TValoresPagamento{ler("DataPagamento"), ler("FormaPagamento"), ler("DescricaoPagamento"),
                                 ler("ValorPagamento")};
    };
    const TValoresPagamento novo =
        valores([this](const char* c) { return Pagamentos->FieldByName(QString::fromLatin1(c)).Value(); });
    QByteArray historico;
    if (Tipo == ukInsert) {
        historico = HistoricoPagamentoBoleto(nullptr, novo);
    } else {
        // OldValue gives the values from before the edit, which the fields no longer show.
        const TValoresPagamento anterior =
            valores([this](const char* c) { return Pagamentos->OldValue(QString::fromLatin1(c)); });
        historico = HistoricoPagamentoBoleto(&anterior, novo);
    }
    // Inside the post's transaction: a post refused after this takes the history row with it.
    KyExecSQL(*Pagamentos->Connection(),
              QStringLiteral("INSERT INTO FechamentoParceiroHistorico (FechamentoParceiro_Id, Historico, Usuario_Id)"
                             " VALUES (:Fechamento, :Historico, :Usuario)"),
              {{"Fechamento", m_fechamento},
               {"Historico", QString::fromUtf8(historico)},
               {"Usuario", Variant(GetSession().GetAsInteger("Usuario_Id"))}});
}

Currency TPagamentosBoleto::Total() const
{
    Currency total;
    const Field& valor = Pagamentos->FieldByName(QStringLiteral("ValorPagamento"));
    // A closed list counts as zero rows and gives a total of zero. Rows are addressed by number,
    // without First or Next.
    for (int r = 0, n = Pagamentos->Active() ? Pagamentos->ViewRowCount() : 0; r < n; ++r) {
        const Variant v = Pagamentos->ViewValue(r, valor);
        // A row without an amount is passed over: 100.00, null and 50.50 add up to 150.50.
        if (!v.isNullOrUnassigned())
            total += v.toCurrency();
    }
    return total;
}

QString TPagamentosBoleto::Pergunta() const
{
    // The header must be open, since the boleto's amount comes from its current row.
    return PerguntaConfirmacaoBoleto(Cabecalho->FieldByName(QStringLiteral("ValorDoBoleto")).AsCurrency(), Total());
}
