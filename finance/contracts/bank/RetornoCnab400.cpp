/*
 * Turns the lines of a CNAB 400 return file into header, detail and trailer structures, compares
 * the details with their receivable titles and settles those that pass. LerRetorno cuts each line
 * by fixed positions and, on its way out, looks the titles up in bulk and leaves a verdict in
 * Mensagem, where an empty text lets the row go on. BaixarRetorno settles those rows in the local
 * database and sets BaixouQBX, and ImportarRetorno passes on only rows marked that way. The calls
 * go in that order on one TArquivoRetorno, which carries the state between them.
 */
#include "RetornoCnab400.h"

#include "DataModule.h"
#include "DateTime.h"
#include "Exception.h"
#include "KyQuery.h"
#include "KyStrUtils.h"

#include <QHash>
#include <QScopeGuard>

namespace {

// Characters of every record of the layout.
constexpr int TamanhoRegistro = 400;

// The slice of the line at 1-based positions, inclusive.
QString campo(const QString& Linha, int Inicio, int Fim)
{
    // Positions 147 to 152 become mid(146, 6). Past the end of a short line mid gives fewer
    // characters or none, without an error, so the length has to be tested before any field is
    // read.
    return Linha.mid(Inicio - 1, Fim - Inicio + 1);
}

// Only "-" and digits count; nothing left reads as 0.
std::int64_t inteiro(const QString& Linha, int Inicio, int Fim)
{
    QString t;
    // Filler is dropped rather than refused, so "00 12A" reads as 12. A minus sign is kept
    // wherever it stands.
    for (QChar c : campo(Linha, Inicio, Fim))
        if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            t += c;
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const std::int64_t n = t.toLongLong(&ok);
    // A misplaced minus such as "12-" ends here, and so does a number beyond 64 bits, which the
    // twenty positions of NumEmpresa can hold.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(t));
    return n;
}

// Two implied decimals.
Currency valor(const QString& Linha, int Inicio, int Fim)
{
    // The raw value counts ten-thousandths, so cents are multiplied by 100: "0000000012345" gives
    // 12345, raw 1234500, which is 123.45. The arithmetic stays in integers and nothing is
    // rounded.
    return Currency::fromRaw(inteiro(Linha, Inicio, Fim) * 100);
}

// DDMMYY, the year placed within fifty years of today's.
QDate data(const QString& Linha, int Inicio, int Fim)
{
    QString t;
    // The slash is the character just before "0", so one range takes digits and slashes. The
    // slashes stay in t for the error text and leave d, which must hold exactly six digits.
    for (QChar c : campo(Linha, Inicio, Fim))
        if (c >= QLatin1Char('/') && c <= QLatin1Char('9'))
            t += c;
    const QString d = QString(t).remove(QLatin1Char('/'));
    QDate r;
    if (d.size() == 6) {
        // In 2024, "74" gives 2074 and stays, while "75" gives 2075, beyond 2074, and becomes
        // 1975. In 2060, "05" gives 2005, below 2010, and becomes 2105.
        const int ano = QDate::currentDate().year();
        int y = ano / 100 * 100 + d.mid(4, 2).toInt();
        if (y > ano + 50)
            y -= 100;
        else if (y < ano - 50)
            y += 100;
        r = QDate(y, d.mid(2, 2).toInt(), d.left(2).toInt());
    }
    // Catches both a wrong number of digits, where r was never set, and an impossible day such as
    // 310224. A blank field fails too, so callers read a date only where the record must have one.
    if (!r.isValid())
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(t));
    return r;
}

// Fills the caller's header in place, so when a field fails, those read before it remain and can
// still be shown.
void lerHeader(const QString& l, TBancoRetorno Banco, THeaderRetorno& h)
{
    h.Tipo = campo(l, 3, 9);
    h.Servico = campo(l, 12, 26);
    h.NumEmpresa = inteiro(l, 27, 46);
    h.NomeEmpresa = campo(l, 47, 76);
    h.NumBanco = campo(l, 77, 79);
    h.NomeBanco = campo(l, 80, 94);
    // Tested after the bank's number and name are stored and before the dates, so that a file of
    // another bank is refused for its bank and not for a date.
    if (h.NumBanco.compare(NumeroBanco(Banco), Qt::CaseInsensitive) != 0)
        throw Exception(
            QStringLiteral("Arquivo de retorno não permitido para esta importação!\rBanco \"%1\" não é suportado.")
                .arg(h.NumBanco));
    h.DataArquivo = data(l, 95, 100);
    h.Densidade = inteiro(l, 101, 108);
    h.NumAviso = inteiro(l, 109, 113);
    if (Banco == TBancoRetorno::Bradesco)
        h.DataCredito = data(l, 380, 385);
}

// The due date, the title's value, the amount paid and the interest share their positions in both
// layouts; the other fields depend on the bank. A row of bank 237 returns with TipoLancamento
// empty and DataCredito null, because its credit date is in the header.
TTituloRetorno lerDetalhe(const QString& l, TBancoRetorno Banco)
{
    TTituloRetorno t;
    t.DataVencto = data(l, 147, 152);
    t.ValorTitulo = valor(l, 153, 165);
    t.ValorPago = valor(l, 254, 266);
    t.JurosMora = valor(l, 267, 279);
    if (Banco == TBancoRetorno::Bradesco) {
        t.NossoNumero = campo(l, 71, 82);
        t.DataOcorrencia = data(l, 111, 116);
        t.Numero = campo(l, 117, 126);
        t.DespesasCobranca = valor(l, 176, 188);
        return t;
    }
    t.Numero = campo(l, 38, 62);
    t.NossoNumero = campo(l, 63, 73);
    t.TipoLancamento = campo(l, 81, 82);
    t.DataOcorrencia = data(l, 111, 116);
    // data() raises an error on a blank field, so the credit date is read only for the entry type
    // that conferirCredisis accepts as a payment.
    if (t.TipoLancamento == QLatin1String("02"))
        t.DataCredito = data(l, 176, 181);
    t.Abatimento = valor(l, 228, 240);
    t.Desconto = valor(l, 241, 253);
    t.OutrosRecebimentos = valor(l, 280, 292);
    t.AbatimentoNaoAprov = valor(l, 293, 305);
    t.ValorLancamento = valor(l, 306, 318);
    return t;
}

void lerTrailer(const QString& l, TTrailerRetorno& t)
{
    // Tells a trailer whose totals are zero from a file without one. In the second pair below the
    // amount stands before its count, the reverse of the first pair.
    t.Lido = true;
    t.QtdCobranca = inteiro(l, 18, 25);
    t.TotalCobranca = valor(l, 26, 39);
    t.QtdLiquidados = inteiro(l, 87, 91);
    t.TotalLiquidados = valor(l, 75, 86);
}

// A receivable title as the lookup returns it. ValorTitulo already includes the title's
// differences, and Recebido and EmCaixa say whether the matching date is filled.
struct TTituloBanco {
    int Id = 0;
    QString Numero;
    QString Empresa_Codigo;
    QDate DataLancamento;
    QDate DataVencimento;
    bool Recebido = false;
    bool EmCaixa = false;
    bool Ativo = false;
    Currency ValorTitulo;
};

// The titles of those numbers (bank 237) or ids (bank 097) with their value and differences and
// their contract's company, in one statement a thousand keys at a time.
QMultiHash<QString, TTituloBanco> titulosDoArquivo(SqlConnection& Conexao, TBancoRetorno Banco,
                                                   const QList<TTituloRetorno>& Detalhes)
{
    const bool porNumero = Banco == TBancoRetorno::Bradesco;
    QList<Variant> chaves;
    QSet<QString> vistas;
    for (const TTituloRetorno& d : Detalhes) {
        // For bank 097 the number is normalized, so "000123" becomes "123", the same text that
        // QString::number(t.Id) gives further down. LerRetorno builds its search key by the same
        // rule, and the two must change together or no title will be found.
        const QString chave = porNumero ? d.Numero.trimmed() : QString::number(d.Numero.trimmed().toLongLong());
        if (!vistas.contains(chave)) {
            vistas.insert(chave);
            chaves << (porNumero ? Variant(chave) : Variant(chave.toLongLong()));
        }
    }
    QMultiHash<QString, TTituloBanco> titulos;
    // With 2500 distinct keys the slices hold 1000, 1000 and 500. Each round needs its own binds,
    // since the placeholders belong to that slice alone.
    for (qsizetype i = 0; i < chaves.size(); i += 1000) {
        SqlBinds binds;
        const QString lista = KyBindList("Chave", chaves.mid(i, 1000), binds);
        // The outer joins keep a title that has no contract or company. IFNULL does the same for
        // the value of a title without differences, which would otherwise come back as NULL.
        const auto q = KyOpenQuery(Conexao,
                                   QStringLiteral(R"(
            SELECT cr.Id, cr.Numero, cr.DataLancamento, cr.DataVencimento, cr.DataRecebimento IS NOT NULL AS Recebido,
                   cr.DataCaixa IS NOT NULL AS EmCaixa, cr.Ativo,
                   cr.Valor + IFNULL((SELECT SUM(d.Valor) FROM ContaReceberDiferenca d WHERE d.ContaReceber_Id = cr.Id), 0)
                       AS ValorTitulo,
                   pe.Codigo AS Empresa_Codigo
              FROM ContaReceber cr
              LEFT JOIN Contrato c ON c.Id = cr.Contrato_Id
              LEFT JOIN PessoaEmpresa pe ON pe.Pessoa_Id = c.Pessoa_Id_Empresa
             WHERE )") + (porNumero ? QStringLiteral("cr.Numero") : QStringLiteral("cr.Id"))
                                       + QStringLiteral(" IN (") + lista + QStringLiteral(") ORDER BY cr.Id"),
                                   binds);
        for (q->First(); !q->Eof(); q->Next()) {
            TTituloBanco t;
            t.Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
            t.Numero = q->FieldByName(QStringLiteral("Numero")).AsString();
            t.Empresa_Codigo = q->FieldByName(QStringLiteral("Empresa_Codigo")).AsString();
            t.DataLancamento = q->FieldByName(QStringLiteral("DataLancamento")).AsDateTime().toQDate();
            t.DataVencimento = q->FieldByName(QStringLiteral("DataVencimento")).AsDateTime().toQDate();
            t.Recebido = q->FieldByName(QStringLiteral("Recebido")).AsInteger() != 0;
            t.EmCaixa = q->FieldByName(QStringLiteral("EmCaixa")).AsInteger() != 0;
            t.Ativo = q->FieldByName(QStringLiteral("Ativo")).AsInteger() != 0;
            t.ValorTitulo = q->FieldByName(QStringLiteral("ValorTitulo")).AsCurrency();
            // Adds without replacing, so titles sharing a number all survive and conferirBradesco
            // can count them.
            titulos.insert(porNumero ? t.Numero : QString::number(t.Id), t);
        }
    }
    return titulos;
}

// A message the import acts on, with its occurrence.
void marcar(TTituloRetorno& t, TTituloRetorno::TOcorrencia Ocorrencia)
{
    // Code and text change together: the import tests the code, while the text being empty means
    // ready. Every code but JaRecebido gets the inclusion text, so callers pass only those two.
    t.Ocorrencia = Ocorrencia;
    t.Mensagem = Ocorrencia == TTituloRetorno::TOcorrencia::JaRecebido ? SMsgTituloJaRecebido : SMsgConfirmacaoInclusao;
}

// Keeps the first reason that applies, so the order of the branches is their precedence: a
// received title whose due date differs reports the due date. A row that passes them all keeps its
// Mensagem empty.
void conferirBradesco(TTituloRetorno& d, const QList<TTituloBanco>& achados, const THeaderRetorno& h)
{
    if (achados.isEmpty()) {
        d.Mensagem = QStringLiteral("Título não encontrado");
        return;
    }
    // Numbers are not unique: settling the first of several would pay the wrong title.
    if (achados.size() > 1) {
        d.Mensagem = QStringLiteral("Mais de um título com este número");
        return;
    }
    // The title's identity is copied before the tests, so a refused row still shows its company
    // and can be opened from the grid.
    const TTituloBanco& t = achados.first();
    d.ContaReceber_Id = t.Id;
    d.ContaReceber_Numero = t.Numero;
    d.Empresa_Codigo = t.Empresa_Codigo;
    // Without a header record the credit date is null, which QDate orders before every valid date,
    // so the title is refused here. The last branch uses the value with differences: 100.00 plus a
    // difference of 5.00 refuses a payment of 100.00, while a payment above 105.00 passes.
    if (h.DataCredito < t.DataLancamento)
        d.Mensagem = QStringLiteral("Data do crédito anterior à emissão");
    else if (d.DataVencto != t.DataVencimento)
        d.Mensagem = QStringLiteral("Vencimento não confere");
    else if (t.Recebido)
        marcar(d, TTituloRetorno::TOcorrencia::JaRecebido);
    else if (t.EmCaixa)
        d.Mensagem = QStringLiteral("Título em caixa");
    else if (d.ValorPago == Currency())
        d.Mensagem = QStringLiteral("Valor ainda não recebido");
    else if (d.ValorPago < t.ValorTitulo)
        d.Mensagem = QStringLiteral("Valor recebido é menor");
}

// The search is by id, so there is no test for several titles as with bank 237. Neither the due
// date nor a payment below the title's value is a reason for refusal here.
void conferirCredisis(TTituloRetorno& d, const QList<TTituloBanco>& achados)
{
    if (achados.isEmpty()) {
        d.Mensagem = QStringLiteral("Título não encontrado");
        return;
    }
    const TTituloBanco& t = achados.first();
    d.ContaReceber_Id = t.Id;
    d.ContaReceber_Numero = t.Numero;
    d.Empresa_Codigo = t.Empresa_Codigo;
    // The message keeps the row out of settlement, and BaixarRetorno recognizes it by its code to
    // store the nosso número.
    if (d.TipoLancamento == QLatin1String("01")) {
        marcar(d, TTituloRetorno::TOcorrencia::ConfirmacaoInclusao);
    } else if (d.TipoLancamento != QLatin1String("02")) {
        // Only a payment settles a title.
        d.Mensagem = QStringLiteral("Tipo de lançamento não tratado: %1").arg(d.TipoLancamento);
    } else if (t.Recebido) {
        marcar(d, TTituloRetorno::TOcorrencia::JaRecebido);
    } else {
        // Each test that holds overwrites the one before.
        if (d.DataCredito < t.DataLancamento)
            d.Mensagem = QStringLiteral("Data do crédito anterior à emissão");
        if (d.ValorPago == Currency())
            d.Mensagem = QStringLiteral("Valor ainda não recebido");
        // Tested last, so it prevails: an inactive title with nothing paid shows only this
        // message.
        if (!t.Ativo)
            d.Mensagem = QStringLiteral("Título/Fatura não aprovada/ativa!!!");
    }
}

// The ready titles still without a receipt, locked: of two imports of one file at once, the second
// waits here and finds them received.
QSet<int> travarAbertos(SqlConnection& Conexao, const QList<TTituloRetorno>& Titulos)
{
    // Row locks last until the transaction ends, so this must run inside the one that settles the
    // titles. Refused and unmatched rows are left out.
    QList<Variant> ids;
    for (const TTituloRetorno& t : Titulos)
        if (t.Mensagem.isEmpty() && t.ContaReceber_Id)
            ids << Variant(t.ContaReceber_Id);
    QSet<int> abertos;
    for (qsizetype i = 0; i < ids.size(); i += 1000) {
        SqlBinds binds;
        const auto q =
            KyOpenQuery(Conexao,
                        QStringLiteral("SELECT Id FROM ContaReceber WHERE DataRecebimento IS NULL AND Id IN (")
                            + KyBindList("Id", ids.mid(i, 1000), binds) + QStringLiteral(") FOR UPDATE"),
                        binds);
        for (q->First(); !q->Eof(); q->Next())
            abertos.insert(q->FieldAt(0).AsInteger());
    }
    return abertos;
}

// Used for the statement written to the log; the call itself passes its values as binds.
QString aspas(const QString& v)
{
    return QLatin1Char('"') + v + QLatin1Char('"');
}

} // namespace

QString NumeroBanco(TBancoRetorno Banco)
{
    return Banco == TBancoRetorno::Bradesco ? QStringLiteral("237") : QStringLiteral("097");
}

void LerRetorno(SqlConnection& Conexao, TBancoRetorno Banco, const QStringList& Linhas, TArquivoRetorno& Arquivo,
                const std::function<bool(int Lidas, int Total)>& Continuar)
{
    // Cleared first, so that a failed reading cannot leave rows of the previous file to be
    // imported.
    Arquivo = {};
    // The details are read first and checked against their titles together, as they are appended.
    QList<TTituloRetorno> detalhes;
    // Runs on a normal return and on an error alike, so the rows read before a bad line are still
    // checked and handed over. It is declared after detalhes and so destroyed before it, while the
    // list still exists.
    const auto conferir = qScopeGuard([&] {
        if (detalhes.isEmpty())
            return;
        try {
            const auto titulos = titulosDoArquivo(Conexao, Banco, detalhes);
            for (TTituloRetorno& d : detalhes) {
                const QString chave = Banco == TBancoRetorno::Bradesco
                                          ? d.Numero.trimmed()
                                          : QString::number(d.Numero.trimmed().toLongLong());
                QList<TTituloBanco> achados = titulos.values(chave);
                // QMultiHash returns the latest insertion first; sorting puts the lowest id in
                // front, where the checks take it.
                std::sort(achados.begin(), achados.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
                if (Banco == TBancoRetorno::Bradesco)
                    conferirBradesco(d, achados, Arquivo.Header);
                else
                    conferirCredisis(d, achados);
            }
        } catch (...) {
            // The reading's own error is the one the user must see.
        }
        Arquivo.Titulos = detalhes;
    });
    for (int i = 0; i < Linhas.size(); ++i) {
        // Asked before the line is read, so i is the number of lines already done. It stands
        // outside the try, so a cancellation leaves without a line number.
        if (Continuar && !Continuar(i, int(Linhas.size())))
            throw EAbort();
        QString linha = Linhas[i];
        if (Banco == TBancoRetorno::Credisis)
            linha = RemoveAccents(linha);
        // Letter by letter, so that every field keeps its position ("ß" would become two letters).
        for (QChar& c : linha)
            c = c.toUpper();
        // A file ending in a line break yields an empty last piece. The index still advances over
        // empty lines, so reported numbers match the file.
        if (linha.isEmpty())
            continue;
        const QChar primeiro = linha[0];
        // A first character that is not a digit counts as type 0, so such a line has to pass the
        // header's tests instead of being skipped.
        const int tipo = primeiro >= QLatin1Char('0') && primeiro <= QLatin1Char('9') ? primeiro.unicode() - '0' : 0;
        // Other types are passed over before the length test and may have any length. The trailer
        // of bank 097 is among them, so its Lido stays false.
        const bool lida = tipo == 0 || tipo == 1 || (tipo == 9 && Banco == TBancoRetorno::Bradesco);
        if (!lida)
            continue;
        // Every refusal names its line, so that the bank or the user can find it in the file.
        const QString onde = QStringLiteral("\rLinha %1 do arquivo.").arg(i + 1);
        try {
            // A cut line would read its missing fields as blanks and zeros.
            if (linha.size() != TamanhoRegistro)
                throw Exception(
                    QStringLiteral("Registro com %1 caracteres; cada registro do arquivo de retorno tem %2.")
                        .arg(linha.size())
                        .arg(TamanhoRegistro));
            if (tipo == 0)
                lerHeader(linha, Banco, Arquivo.Header);
            else if (tipo == 1)
                detalhes << lerDetalhe(linha, Banco);
            else
                lerTrailer(linha, Arquivo.Trailer);
        } catch (const EConvertError& e) {
            // The first handler that fits is taken, so this one stands before the general one and
            // a conversion error keeps its type.
            throw EConvertError(e.message() + onde);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            throw Exception(e.message() + onde);
        }
    }
    // Also reached after a complete reading, for instance of a file with just a header and a
    // trailer.
    if (detalhes.isEmpty())
        throw Exception(QStringLiteral("Nenhum registro disponível para esta operação."));
}

int BaixarRetorno(SqlConnection& conexao, TBancoRetorno Banco, TArquivoRetorno& Arquivo)
{
    if (Arquivo.Titulos.isEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    const bool bradesco = Banco == TBancoRetorno::Bradesco;
    int processados = 0;
    QList<TTituloRetorno> titulos;
    KyRetryOnDeadlock(conexao, [&] {
        // A deadlock runs this block again from the start. Copy and counter are reset here, or the
        // marks and the count of the attempt rolled back would carry over.
        titulos = Arquivo.Titulos;
        processados = 0;
        const QSet<int> abertos = travarAbertos(conexao, titulos);
        for (TTituloRetorno& t : titulos) {
            // Has to precede the test of Mensagem, because a confirmation carries a message and
            // would be skipped there.
            if (!bradesco && t.Ocorrencia == TTituloRetorno::TOcorrencia::ConfirmacaoInclusao) {
                KyExecSQL(conexao, QStringLiteral("UPDATE ContaReceber SET NossoNumero = :Nosso WHERE Id = :Id"),
                          {{"Nosso", t.NossoNumero.trimmed()}, {"Id", t.ContaReceber_Id}});
                ++processados;
                continue;
            }
            if (!t.Mensagem.isEmpty())
                continue;
            // The row was ready when the file was read, but its title is no longer open now that
            // the lock is held.
            if (!abertos.contains(t.ContaReceber_Id)) {
                marcar(t, TTituloRetorno::TOcorrencia::JaRecebido);
                continue;
            }
            // For bank 097 a row that gets this far is of type "02", so its own credit date was
            // read.
            const QDate credito = bradesco ? Arquivo.Header.DataCredito : t.DataCredito;
            KyExecSQL(
                conexao,
                QStringLiteral("CALL Proc_ContaReceber_Baixar_QBX(:NumDocumento, :DataVencimento, :DataRecebimento,"
                               " :DataCaixa, :ValorTitulo, :ValorRecebido, 'ATUALIZAR')"),
                {{"NumDocumento", bradesco ? t.Numero.trimmed() : t.ContaReceber_Numero},
                 {"DataVencimento", TDateTime::fromQDate(t.DataVencto)},
                 {"DataRecebimento", TDateTime::fromQDate(credito)},
                 {"DataCaixa", TDateTime::fromQDate(credito)},
                 {"ValorTitulo", t.ValorTitulo},
                 {"ValorRecebido", t.ValorPago}});
            // The answer is fetched before the next title is sent. Anything but "OK" becomes the
            // row's message, and the loop goes on with the other titles.
            const QString resposta =
                KyScalar(conexao, QStringLiteral("SELECT Mensagem FROM Proc_ContaReceber_Baixar_QBX")).toString();
            if (resposta == QLatin1String("OK"))
                t.BaixouQBX = true;
            else
                t.Mensagem = resposta;
        }
    });
    // Assigned only once the block has succeeded; after an error the caller's rows remain as they
    // were read.
    Arquivo.Titulos = titulos;
    return processados;
}

TResultadoRetorno ImportarRetorno(TDM& Dm, TBancoRetorno Banco, TArquivoRetorno& Arquivo, const QString& Usuario,
                                  const std::function<void()>& Aguardando)
{
    const bool bradesco = Banco == TBancoRetorno::Bradesco;
    TResultadoRetorno r;
    // An error here leaves before anything goes to the finance system. The count starts with the
    // inclusion confirmations; settled titles are added below as they are accepted.
    r.Processados = BaixarRetorno(Dm.Connection, Banco, Arquivo);
    if (Aguardando)
        Aguardando();
    QString semConexao;
    // The titles are already settled locally, so a failed connection does not stop the run: its
    // text becomes the message of each row, and each one is logged.
    try {
        Dm.ConexaoBancoQuarvo(true);
    } catch (const Exception& e) {
        semConexao = e.message();
    }
    // Closes on every way out, even after a failed opening. Errors are swallowed because an
    // exception leaving the guard's destructor would end the program.
    auto desconectar = qScopeGuard([&] {
        try {
            Dm.ConexaoBancoQuarvo(false);
        } catch (const std::exception&) {
        }
    });
    for (const TTituloRetorno& t : std::as_const(Arquivo.Titulos)) {
        if (!t.BaixouQBX)
            continue;
        const QString numero = bradesco ? t.Numero.trimmed() : t.ContaReceber_Numero;
        const QDate credito = bradesco ? Arquivo.Header.DataCredito : t.DataCredito;
        Currency juros = t.JurosMora;
        Currency desconto;
        // A title of 100.00 paid with 95.00 goes out with a discount of 5.00 and no interest. Paid
        // with 102.00 and interest of 2.00, it goes out with that interest and no discount.
        if (t.ValorTitulo > t.ValorPago) {
            juros = Currency();
            desconto = t.ValorTitulo - t.ValorPago;
        }
        // Repeats the seven values in the order of the call below, and is built before the attempt
        // so that a row never sent also has its statement in the log.
        const QString texto =
            QStringLiteral("CALL %1(%2);")
                .arg(SRotinaPagamentoFinanceiro,
                     QStringList{aspas(t.Empresa_Codigo), aspas(numero), aspas(credito.toString(Qt::ISODate)),
                                 aspas(t.ValorTitulo.toFixed(2)), aspas(juros.toFixed(2)), aspas(desconto.toFixed(2)),
                                 aspas(Usuario)}
                         .join(QStringLiteral(", ")));
        QString mensagem = semConexao;
        if (mensagem.isEmpty()) {
            try {
                KyExecSQL(Dm.ConnectionVizo,
                          QStringLiteral("CALL proc_baixanoqbx(:p_empresa, :p_seunumero, :p_datapgto, :p_valortitulo,"
                                         " :p_juros, :p_desconto, :p_usuario)"),
                          {{"p_empresa", t.Empresa_Codigo},
                           {"p_seunumero", numero},
                           {"p_datapgto", TDateTime::fromQDate(credito)},
                           {"p_valortitulo", t.ValorTitulo},
                           {"p_juros", juros},
                           {"p_desconto", desconto},
                           {"p_usuario", Usuario}});
                mensagem =
                    KyScalar(Dm.ConnectionVizo, QStringLiteral("SELECT Mensagem FROM proc_baixanoqbx")).toString();
            } catch (const Exception& e) {
                mensagem = e.message();
            }
        }
        // Lower case here, unlike the "OK" of the local procedure; both comparisons are
        // case-sensitive.
        if (mensagem == QLatin1String("ok")) {
            ++r.Processados;
            continue;
        }
        // The local settlement stands. A later reading of the file finds the title received and
        // does not send it, so this log row and Falhas are what remains to act on.
        const bool registrada = Dm.LogBanco(QStringLiteral("Vizo"), SRotinaPagamentoFinanceiro, texto, mensagem, 0);
        r.Falhas.push_back({numero, mensagem, registrada});
    }
    return r;
}
